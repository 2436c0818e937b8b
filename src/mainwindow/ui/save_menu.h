#pragma once
// The File menu's saving commands for structures and data, and their windows:
// the multiple-structure window (MFJ and SD files), the Tinker atom types and
// the STL preferences.
#include <QDialog>
#include <QSize>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct TPicture;
struct TScene;

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The file name chosen in a save dialog (filter in Qt form, preset name); empty
// when cancelled. Tests replace it.
extern std::function<std::string(QWidget* parent, const std::string& filter, const std::string& preset)>
    SaveCommandsFileChooser;
// The job of the node focused in the results window (0 when there is none).
extern std::function<int()> SaveCommandsSelectedJob;

// The save dialog (or the test chooser) starting in the folder of the open file.
std::string SaveCommandsChooseFile(QWidget* parent, const std::string& filter, const std::string& preset);
// Asks before any of the names is overwritten; true when writing may go on.
bool ConfirmOverwriteFiles(const std::vector<std::string>& names);

class TSaveMFJForm : public QDialog {
    Q_OBJECT
public:
    explicit TSaveMFJForm(QWidget* parent = nullptr);
    void ProceedSavingMFJ();
    void ProceedSavingMultipleMFJs();
    void ProceedSavingSDF(int jobnum);

    QCheckBox* SavePropsCheck = nullptr;
    QComboBox* PropsList = nullptr;
    QCheckBox* OrigNamesCheck = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* SaveButton = nullptr;

private:
    bool Prepare(int savetype, int jobnum);
    // The chosen file name with its extension, after the overwrite question; empty when cancelled.
    std::string ChooseName(const std::string& ext, const std::string& filter);
    int FSaveType = 0;
};
TSaveMFJForm& SaveMFJForm();

class TTinkerAtomTypesForm : public QDialog {
    Q_OBJECT
public:
    explicit TTinkerAtomTypesForm(QWidget* parent = nullptr);
    // One Tinker type per atom of the current molecule; none when cancelled or unreadable.
    std::optional<std::vector<int>> Proceed();
    QPlainTextEdit* AtomsMemo = nullptr;
    QPlainTextEdit* TypesMemo = nullptr;
};
TTinkerAtomTypesForm& TinkerAtomTypesForm();

class TChooseSTLParamsForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseSTLParamsForm(QWidget* parent = nullptr);
    // Fills the fields from the options; on "Ok" stores them (and saves the options when asked).
    bool DoEditPrefs();
    QLineEdit* mmperangstromedit = nullptr;
    QLineEdit* triangmmsizeedit = nullptr;
    QCheckBox* SavePrefsCheck = nullptr;

private:
    bool ReadFields(double& mmperangs, double& trianglemm);
};
TChooseSTLParamsForm& ChooseSTLParamsForm();

// The commands; regenerate rebuilds the scene of the current molecule and redraws.
void SaveMultipleStructuresXYZCommand(QWidget* parent);
void SaveMultipleXYZFilesCommand(QWidget* parent);
void SaveSdfCommand(QWidget* parent);
void SaveTinkerCommand(QWidget* parent);
void SaveStlCommand(QWidget* parent, TPicture& pic, const std::function<void()>& regenerate);
// "Save all data from Data Explorer to a single file": the name always ends ".qvd".
void SaveAllDataToQvdCommand(QWidget* parent);
// The windows of these two are kept by owner and work on pic.
void SaveMultipleImagesCommand(QWidget& owner, TPicture& pic, TScene& scene, QSize picturesize,
                               const std::function<void()>& redraw);
void CopyImageCommand(QWidget& owner, TPicture& pic, QSize picturesize, const std::function<void()>& redraw);
