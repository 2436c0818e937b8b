#pragma once
// "Save picture": the current picture as a bitmap, JPEG, GIF or metafile at a chosen size.
#include <QDialog>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class TMolecule;
class TResultData;
struct TPicture;
struct TScene;

class TSavepicturedialog : public QDialog {
    Q_OBJECT
public:
    // Saves what is drawn in pic (the scene is rebuilt for each job of results saved).
    TSavepicturedialog(QWidget* parent, TPicture& pic, TScene& scene, TMolecule& mol, TResultData& results);
    int formwidth = 0, formheight = 0;
    double kformh = 0.75;
    bool FMultFiles = false; // one picture per job
    bool FSizeSoft = false;
    // Shows the dialog with the picture's size; false when cancelled.
    bool Execute();
    // The same saving one picture per job of the results, each job's main geometry shown in turn.
    bool ExecMultFileSaving();
    // The names written for a chosen name: itself, or one per job.
    std::vector<std::string> TargetNames(const std::string& filename) const;
    // Saves the picture, or one picture per job in multiple-file mode.
    bool SaveAll(const std::string& filename);
    // The chosen name as it is written: kept when it ends in a picture extension (whose kind is
    // then written), else with the chosen kind's extension.
    std::string NameWithExt(const std::string& name, bool emf) const;
    void WatchEnabled();
    // Fills the size edits from formwidth and formheight and shows the window modally.
    bool RunDialog();
    // Renders and writes the picture in the chosen kind (0 bitmap, 1 JPEG, 2 GIF, 3 metafile).
    bool SaveTo(const std::string& filename);
    int SaveType() const;
    QAbstractButton* SaveButton() const { return FSaveButton; }
    QRadioButton* Types[4] = {};
    QCheckBox* proportcheck = nullptr;
    QCheckBox* cutpiccheck = nullptr;
    QCheckBox* TempImEnlargeCheck = nullptr;
    QLineEdit* picwidthedit = nullptr;
    QLineEdit* picheightedit = nullptr;
    QLineEdit* formwidthedit = nullptr;
    QLineEdit* formheightedit = nullptr;

private:
    TPicture& FPicture;
    TScene& FScene;
    TMolecule& FMolecule;
    TResultData& FResults;
    QAbstractButton* FSaveButton = nullptr;
};

// The save window owner keeps, saving what is drawn in pic.
TSavepicturedialog& Savepicturedialog(QWidget& owner, TPicture& pic, TScene& scene, TMolecule& mol, TResultData& results);
