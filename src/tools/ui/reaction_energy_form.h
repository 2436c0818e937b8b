/*
 * Declares two calculator windows for reaction energies. One holds the editable lines of both
 * sides of a reaction, with room for seven lines a side, and keeps the computed energy beside its
 * controls. The other is handed weights and energies for both sides through ShowWithParams and
 * works with them in a grid. A free accessor function returns a reference to each window.
 */
#pragma once
// "Calculate the energy of a reaction" and its homologues table.
#include "tools/reaction_energy.h"
#include "tools/ui/calculator_window_helpers.h"

#include <array>
#include <vector>

class QComboBox;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QLabel;
class QMenu;
class TOriginGrid;

// The widgets of one reaction line; the pointers stay null until a line is built.
struct TReactLineControls {
    QWidget* Row = nullptr;
    QLineEdit* NumEdit = nullptr;
    QPushButton* NumPlus = nullptr;
    QPushButton* NumMinus = nullptr;
    QLineEdit* EnergyEdit = nullptr;
    QPushButton* PasteButton = nullptr;
};

class TReactCalculatorForm : public TCalcWindow {
    Q_OBJECT
public:
    explicit TReactCalculatorForm(QWidget* parent = nullptr);
    void Proceed();
    // Side 0 reactants, 1 products.
    void SetLinesCount(int side, int count);
    // The side indexes the array unchecked, so it must be 0 or 1.
    int LinesCount(int side) const { return FLinesCount[side]; }
    // Reads the visible lines (raises on a bad number).
    void UpdateValues();
    double GetEnCoefFromControls() const;
    void CalculateClick();
    void CalculateForManyClick();
    void CopyClick();

    // Indexed by side first, then by line: Lines[1][0] is the first product line. Seven is the
    // fixed capacity of a side.
    std::array<std::array<TReactLineControls, 7>, 2> Lines;
    std::array<QPushButton*, 2> SidePlus{};
    std::array<QPushButton*, 2> SideMinus{};
    QComboBox* OutputEnUnitsCombo;
    QLineEdit* DivideByNumEdit;
    QPushButton* DivPlus;
    QPushButton* DivMinus;
    QCheckBox* MultByMin1Check;
    QPushButton* CalculateButton;
    QPushButton* CalcManyButton;
    QPushButton* CloseButton;
    QLineEdit* ResEdit;
    QPushButton* CopyButton;
    double FComputedEnergyau = 0;

private:
    // Both sides start with one line.
    std::array<int, 2> FLinesCount{1, 1};
    std::array<std::vector<TReactLine>, 2> FSourceData;
};

class TMultMolsReactEnCalcForm : public TCalcWindow {
    Q_OBJECT
public:
    explicit TMultMolsReactEnCalcForm(QWidget* parent = nullptr);
    void ShowWithParams(const std::vector<int>& reagweights, const std::vector<int>& prodweights,
                        const std::vector<double>& reagenergies, const std::vector<double>& prodenergies, double enrecunits);
    void DoCalcAll();
    void CopyAll();
    void CopyCalculated();
    void ShowFormula(bool origin);

    TOriginGrid* OriginGrid1;
    QLineEdit* EnRecUnitsEdit;
    QPushButton* CalculateButton;
    QPushButton* FormulaButton;
    QPushButton* CopyAllButton;
    QPushButton* CopyCalcButton;
    QPushButton* CloseButton;
    QMenu* FormulaMenu;

    std::vector<int> FReagWeights, FProdWeights;
    std::vector<double> FReagEnergies, FProdEnergies;
    double FEnRecUnits = 1;

private:
    int LastFilledRow(int fromcol, int tocol) const;
};

TReactCalculatorForm& ReactCalculatorForm();
TMultMolsReactEnCalcForm& MultMolsReactEnCalcForm();
