#pragma once
// "Extract energies or other properties from a series of output files".
#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TExtractPropsFromSerieForm : public QDialog {
    Q_OBJECT
public:
    explicit TExtractPropsFromSerieForm(QWidget* parent = nullptr);

    QPlainTextEdit* OutFilesMemo;
    QLabel* LinesCountLabel;
    QLineEdit* outfileextedit;
    QComboBox* WhatToExtractCombo;
    QCheckBox* IncreaseFreqsCheck;
    QLineEdit* FreqsIncreaseThresholdEdit;
    QPlainTextEdit* EnergiesMemo;
    QPushButton* Button10; // Add files
    QMenu* AddFilesPopup;
    QPushButton* Button5;  // Process files

    void WatchCompsEnabled();
    void ProcessFiles();
    // The add operations of AddFilesPopup (0: one file, 1: a file with several jobs,
    // 2: several files until cancelled, 3: every file below a folder).
    void AddFiles(int how);

private:
    void AppendLines(const QStringList& lines);
    // The open dialog (title, filter, several files); empty when cancelled.
    QStringList ChooseFiles(const QString& title, const QString& filter, bool multiple);
    // The folder dialog; the folder ends with "/", empty when cancelled.
    QString ChooseFolder();
};

TExtractPropsFromSerieForm& ExtractPropsFromSerieForm();
