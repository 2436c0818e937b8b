#pragma once
// The crystal tools' windows: "Choose crystal subcells", "Choose custom cell boundaries" and
// the cell-parameters window. Each mirrors the results window's crystal state
// (explorer/crystal_view.h) and hands its changes back to it.
#include <QDialog>
#include <QPointer>
#include <array>
#include <functional>

#include "molecule/cell_parameters.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollBar;
class QTableWidget;
class TCrystView;
class TStepGeometry;
class Tresultdataform;

class TChooseCrystSubcellsForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseCrystSubcellsForm(QWidget* parent = nullptr);
    // Shows the window on the crystal state (already reset to 3x3x3 and applied).
    void ProceedShow(TCrystView& view);
    // The list and combos from the state.
    void Mirror();

    QComboBox* ComboBox1 = nullptr;
    QComboBox* XSupercellCombo = nullptr;
    QComboBox* YSupercellCombo = nullptr;
    QComboBox* ZSupercellCombo = nullptr;
    QListWidget* CheckListBox1 = nullptr;
    QCheckBox* AutoUpdateCheck = nullptr;
    QCheckBox* ShowCellBoundariesCheck = nullptr;

private:
    void ChecksChanged(bool apply);
    TCrystView* FView = nullptr;
    bool FUpdating = false;
    bool FPlaced = false;
};

class TChooseCrystFloatBoundariesForm : public QDialog {
    Q_OBJECT
public:
    explicit TChooseCrystFloatBoundariesForm(QWidget* parent = nullptr);
    void ProceedShow(TCrystView& view);
    void Mirror();
    // Reads the edits into the state and applies it.
    void ApplyChanges();

    std::array<QLineEdit*, 6> Edits{};
    std::array<QScrollBar*, 6> Scrolls{};
    QListWidget* ShowStyleList = nullptr;
    QCheckBox* AutoUpdateCheck = nullptr;
    QCheckBox* ShowCellBoundariesCheck = nullptr;

protected:
    void done(int r) override;

private:
    TCrystView* FView = nullptr;
    bool FUpdating = false;
    bool FPlaced = false;
    bool FRestore = false;
};

class TShowCrystCellParamsForm : public QDialog {
    Q_OBJECT
public:
    explicit TShowCrystCellParamsForm(QWidget* parent = nullptr);
    // results: the results window rebuilt for the job after a change (none: nothing is rebuilt).
    void ShowABCParams(bool hasabc, const TCrystABCParams& abcparams, TStepGeometry* geom, int jobnum,
                       const TLatticeVects& latvect, Tresultdataform* results = nullptr);
    // Stores the edited values; false (said) when all are zero or one is no number.
    bool SetNewABCButtonClick();

    QTableWidget* CellGrid = nullptr;
    QTableWidget* VectsGrid = nullptr;
    QPushButton* SetNewABCButton = nullptr;
    QPointer<Tresultdataform> FResultsWindow;
    TStepGeometry* FGeom = nullptr;
    int FJobNum = 0;

private:
    bool FPlaced = false;
};

TChooseCrystSubcellsForm& ChooseCrystSubcellsForm();
TChooseCrystFloatBoundariesForm& ChooseCrystFloatBoundariesForm();
TShowCrystCellParamsForm& ShowCrystCellParamsForm();
