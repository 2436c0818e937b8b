#pragma once
// "Enter unit cell parameters or lattice vectors": a crystal cell as six parameters or as three
// lattice vectors.
#include "molecule/cell_parameters.h"

#include <QDialog>

class QListWidget;
class QPushButton;
class TOriginGrid;

class TGetCellParamsForm : public QDialog {
    Q_OBJECT
public:
    explicit TGetCellParamsForm(QWidget* parent = nullptr);

    // Modal; true on "Ok" or "Apply current structure as .cif file" (ApplyResData tells which),
    // false leaves cellabc unchanged. A cell that is not a number raises the conversion error.
    bool GetCellParams(TCrystABCParams& cellabc, bool canapplyresdata, bool& ApplyResData);
    // Writes cellabc into the cell grid first.
    bool GetCellParamsWithInit(TCrystABCParams& cellabc, bool canapplyresdata, bool& ApplyResData);
    // Reads the visible grid (after the dialog was accepted).
    void ReadVisibleGrid(TCrystABCParams& cellabc);
    void ShowVectorGrid(bool vectors);
    void PasteIntoVisibleGrid();
    void CopyVisibleGrid();

    QListWidget* ModeList;
    TOriginGrid* CellGrid;
    TOriginGrid* VectorGrid;
    QPushButton* PasteButton;
    QPushButton* CopyButton;
    QPushButton* OkButton;
    QPushButton* CancelButton;
    QPushButton* HelpButton;
    QPushButton* ApplyCifButton;

private:
    bool FApplyPressed = false;
};

TGetCellParamsForm& GetCellParamsForm();
