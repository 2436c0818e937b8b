#pragma once
// "Select individual residues": the bonded groups of a structure by gross formula; checked
// residues are selected in the picture or opened as frames in a new copy of the program.
#include "molecule/mol_data.h"
#include "tools/residues.h"

#include <QDialog>


class QCheckBox;
class QComboBox;
class QListWidget;
class QMenu;
class TMolecule;
class QAction;
class QPushButton;
class QToolButton;

class TDivideByResidForm : public QDialog {
    Q_OBJECT
public:
    explicit TDivideByResidForm(QWidget* parent = nullptr);
    // Shows the residues of moldata; the selection is made in mol.
    void Proceed(TMolecule& mol, const TMolData& moldata);
    void UpdateComponents();
    void DoShowSelection();
    void ShowInSeparateWindow();
    std::vector<bool> Checked() const;
    void SetChecked(const std::vector<bool>& checked);
    // The molecule the shown residues belong to (none while hidden); a change of its gross formula
    // closes the window.
    const TMolecule* Molecule() const { return FMol; }

    TMolData FMolData;
    std::vector<TResidData> FReses;

    QComboBox* ShowTypeCombo;
    QListWidget* ResesList;
    QCheckBox* CountHBondsCheck;
    QToolButton* SpeedButton1; // +
    QToolButton* SpeedButton2; // -
    QToolButton* SpeedButton3; // *
    QToolButton* SpeedButton8; // [.]
    QPushButton* Button2;
    QPushButton* Button3;
    QMenu* PopupMenu1;
    QAction* PlaceEachResIntoCentMenu;
    QPushButton* Button1;

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;

private:
    // What Proceed was given, while the window is shown.
    TMolecule* FMol = nullptr;
};
TDivideByResidForm& DivideByResidForm();
// The window when it was made, else null.
TDivideByResidForm* DivideByResidFormIfCreated();
