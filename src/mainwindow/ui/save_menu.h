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

class TMolecule;
class TResultData;
struct TPicture;
struct TScene;

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The file name chosen in the save dialog (filter in Qt form, preset name), starting in the
// folder of the results' file; empty when cancelled.
std::string SaveCommandsChooseFile(QWidget* parent, const TResultData& results, const std::string& filter,
                                   const std::string& preset);
// Whether the molecule holds atoms to save; else says so (EmptyStructureText).
bool HaveAtomsToSave(const TMolecule& mol);
// Asks before any of the names is overwritten; true when writing may go on.
bool ConfirmOverwriteFiles(const std::vector<std::string>& names);

class TSaveMFJForm : public QDialog {
    Q_OBJECT
public:
    explicit TSaveMFJForm(QWidget* parent = nullptr);
    // The file names start from mol's name; with no jobs mol itself is saved.
    void ProceedSavingMFJ(TMolecule& mol, TResultData& results);
    void ProceedSavingMultipleMFJs(TMolecule& mol, const TResultData& results);
    void ProceedSavingSDF(TMolecule& mol, const TResultData& results, int jobnum);

    QCheckBox* SavePropsCheck = nullptr;
    QComboBox* PropsList = nullptr;
    QCheckBox* OrigNamesCheck = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* SaveButton = nullptr;

private:
    bool Prepare(const TResultData& results, int savetype, int jobnum);
    // The chosen file name with its extension, after the overwrite question; empty when cancelled.
    std::string ChooseName(TMolecule& mol, const TResultData& results, const std::string& ext, const std::string& filter);
    int FSaveType = 0;
};
TSaveMFJForm& SaveMFJForm();

class TTinkerAtomTypesForm : public QDialog {
    Q_OBJECT
public:
    explicit TTinkerAtomTypesForm(QWidget* parent = nullptr);
    // One Tinker type per atom of mol; none when cancelled or unreadable.
    std::optional<std::vector<int>> Proceed(TMolecule& mol);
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

// The commands, on the loaded results and the molecule shown (mol), whose name the file names start from.
void SaveMultipleStructuresXYZCommand(TMolecule& mol, QWidget* parent, const TResultData& results);
void SaveMultipleXYZFilesCommand(TMolecule& mol, QWidget* parent, const TResultData& results);
// "Save .sdf file": job jobnum (the one chosen in the results tree), job 0 when none is chosen.
void SaveSdfCommand(TMolecule& mol, QWidget* parent, TResultData& results, int jobnum);
void SaveTinkerCommand(TMolecule& mol, QWidget* parent, const TResultData& results);
void SaveStlCommand(TMolecule& mol, QWidget* parent, const TResultData& results, TPicture& pic);
// "Save all data from Data Explorer to a single file": the name always ends ".qvd".
void SaveAllDataToQvdCommand(TMolecule& mol, QWidget* parent, const TResultData& results);
// The windows of these two are kept by owner and work on pic.
void SaveMultipleImagesCommand(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol, TResultData& results, QSize picturesize);
void CopyImageCommand(QWidget& owner, TPicture& pic, QSize picturesize);
