#pragma once
// The Z-matrix builder's tool window and the Z-matrix view.
#include <QDialog>

#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "jobs/zmatrix_builder.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QTimer;

// What the builder asks of the main picture it borrows for a build; the main window handles each
// kind (InstallZmatPictureHooks).
struct TZmatPrepare { // takes the picture's atom clicks, stops deselection on clicks, saves labels and objects
    std::function<void(int atom)> OnAtomClick;
};
struct TZmatRestore {}; // gives the clicks back and puts back what TZmatPrepare saved
struct TZmatShowAtoms { // labels (atom, text), selected atoms and black lines between atoms
    std::vector<std::pair<int, std::string>> Labels;
    std::vector<std::pair<int, int>> Lines;
};
struct TZmatCaption { std::string Text; }; // the main window's caption; empty: its own again
struct TZmatFocus {};                      // the main window takes the focus
using TZmatPictureRequest = std::variant<TZmatPrepare, TZmatRestore, TZmatShowAtoms, TZmatCaption, TZmatFocus>;

// The picture is the main window's: the builder borrows it through one typed request.
struct TZmatPictureHooks {
    std::function<void(const TZmatPictureRequest&)> Request;
};
extern TZmatPictureHooks ZmatPictureHooks;

class TZmatParamsForm : public QDialog {
    Q_OBJECT
public:
    explicit TZmatParamsForm(QWidget* parent = nullptr);
    // Starts a build on mol of the format (0 Gaussian, 1 KCED, 2 GAMESS, 3 Molpro); returns at once.
    void GetZmat(TMolecule& mol, int format, const TChargeMultRec& chargemult = {});
    // Ends the build (also "Close" and closing the window).
    void EndBuild();
    bool Building() const { return FBuilding; }
    // An atom click of the picture; refused ones beep.
    void ZmatAtomClick(int atom);

    TZmatBuilder Builder;
    QLabel* ParamAtomsLabel;
    QListWidget* ParamTypeList;
    QPushButton* SetParamButton;
    QPushButton* UndoButton;
    QPushButton* RedoButton;
    QLabel* AssignParamLabel;
    QListWidget* SelectParamList;
    QPushButton* AutoButton;
    QPushButton* StopButton;
    QPushButton* CartesiansButton;
    QCheckBox* FastModeCheck;
    QPushButton* ShowButton;
    QPushButton* CloseButton;

    void AutoCompleteClick();
    void RefreshControls();

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // Runs an action of the build and shows what it changed (also when it throws).
    void Act(const std::function<void()>& action);
    void ShowChanges();
    void ShowAtoms();
    void AutoTick();
    bool FBuilding = false;
    bool FRefreshing = false;
    QTimer* FAutoTimer;
};
TZmatParamsForm& ZmatParamsForm();
// The builder window when it exists (no creation).
TZmatParamsForm* ZmatParamsFormIfCreated();

class TZmatShowForm : public QDialog {
    Q_OBJECT
public:
    explicit TZmatShowForm(QWidget* parent = nullptr);
    // Shows a Z-matrix of mol; Rebuild moves mol's atoms.
    void ShowZmat(TMolecule& mol, const TZmat& zmat);
    void ReShowLines();
    void ShowParams();
    // Reads the table back and moves the atoms; false (nothing changed) when a value does not
    // read or the parameters give no geometry.
    bool Rebuild();

    TZmat FZmat;
    TMolecule* FMol = nullptr; // the molecule of the shown Z-matrix
    std::vector<QString> FShownValues; // the table's texts as filled
    QPlainTextEdit* Memo1;
    QTableWidget* StringGrid1;
    QCheckBox* AutoCleanCheck;
    QPushButton* RebuildButton;
    QPushButton* RebuildMoleculeButton;
    QPushButton* CopyButton;
};
TZmatShowForm& ZmatShowForm();
