#pragma once
// "Generate .bat file": a script that converts every output of chosen folders and extensions with
// this program's "-c" switch, as a POSIX shell script (the default here) or a Windows batch file.
#include "jobs/batch_files.h"

#include <QDialog>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

class TBatScriptsForm : public QDialog {
    Q_OBJECT
public:
    explicit TBatScriptsForm(QWidget* parent = nullptr);
    void Proceed();
    void WatchEnabled();
    // Fills ResMemo; false (ResMemo unchanged) after a message when the property number is no integer.
    bool GenerateScript();
    void AddSourceDir();
    void BrowseDestDir();
    // Asks for a file name, generates and saves (CR LF for the batch file, LF for the shell script).
    void GenerateAndSave();
    TConversionScript ScriptSettings(bool& ok) const;

    QPlainTextEdit* SourceDirsMemo;
    QPlainTextEdit* ExtensionsMemo;
    QComboBox* ProducedFileTypesCombo;
    QLineEdit* DestDirEdit;
    QCheckBox* SavePropsCheck;
    QLabel* propnumlabel;
    QLineEdit* propnumedit;
    QRadioButton* ShellRadio;   // POSIX shell script
    QRadioButton* WindowsRadio; // Windows batch file
    QPlainTextEdit* ResMemo;
};

TBatScriptsForm& BatScriptsForm();
