#pragma once
// Windows opened on the shown molecule: atom numbers of the selection, a coordinate range,
// statistics on atom and bond types, principal axes and moments, and the radii table chooser.
#include "foundation/geometry.h"
#include "molecule/mol_data.h"

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TOriginGrid;
class TMolecule;

class TShowEditNumsOfSelAtomsForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowEditNumsOfSelAtomsForm(QWidget* parent = nullptr);
    // Lists the selected atoms of mol; Apply selects in mol.
    void Proceed(TMolecule& mol);
    // 0-based numbers of the list, each once; raises the conversion error for a line that is no integer.
    std::vector<int> GetAtomNumsFromMemo() const;
    void Apply();

    QPlainTextEdit* AtomsMemo;
    QComboBox* SelModeCombo;
    QPushButton *Button1, *Button2, *Button3, *Button4; // Apply, Close, Copy, Paste

protected:
    void hideEvent(QHideEvent* e) override;

private:
    // What Proceed was given, while the window is shown.
    TMolecule* FMol = nullptr;
};
TShowEditNumsOfSelAtomsForm& ShowEditNumsOfSelAtomsForm();

// A range field: "" or "-" gives no bound (-1e50 for "from", +1e50 for "to").
double DoExtractVal(const std::string& text, bool isfrom);

class TChooseCoordsRangeForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseCoordsRangeForm(QWidget* parent = nullptr);
    bool DoGetRange(double& begx, double& lastx, double& begy, double& lasty, double& begz, double& lastz);
    // Reads the six fields; false (window stays open) after a conversion error.
    bool ApplyFields();

    QLineEdit *XFromEdit, *XToEdit, *YFromEdit, *YToEdit, *ZFromEdit, *ZToEdit;
    QPushButton *Button1, *Button2;
    double FRBegx = 0, FRLastx = 0, FRBegy = 0, FRlasty = 0, FRBegz = 0, FRLastz = 0;
    bool FRes = false;
};
TChooseCoordsRangeForm& ChooseCoordsRangeForm();

class TShowStatOnAtBondTypesForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowStatOnAtBondTypesForm(QWidget* parent = nullptr);
    void DoShowStatistics(const TMolData& moldata);

    QPlainTextEdit* Memo1;
    QPushButton* Button1;
};
TShowStatOnAtBondTypesForm& ShowStatOnAtBondTypesForm();

class TShowMomentOfInertiaForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowMomentOfInertiaForm(QWidget* parent = nullptr);
    // Fills the grids; with wait, shows the window and returns when it is hidden.
    void ShowPrAxesAndMomentsOfIn(const TVect& centpos, const TRotMatrix& praxes, const TVect& moments, bool wait = true);

    TOriginGrid *CentPosGrid, *PrAxesGrid, *InertMomGrid;
    QPushButton *Button1, *Button2, *Button3, *Button4;
};
TShowMomentOfInertiaForm& ShowMomentOfInertiaForm();

class TChooseVanRadiiSourceForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseVanRadiiSourceForm(QWidget* parent = nullptr);
    // Shows the radii of mol's elements (modal).
    void Proceed(TMolecule& mol);
    void UpdateAtomsMemo();

    QComboBox* ChosenTableCombo;
    QPlainTextEdit* AtomsMemo;
    QPushButton *Button1, *Button3, *Button2, *Button4;
    std::vector<int> FBrutto; // elements of the molecule in formula order
};
TChooseVanRadiiSourceForm& ChooseVanRadiiSourceForm();
