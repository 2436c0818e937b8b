/*
 * Calculates reaction energies, for one reaction or for a series that shares the same
 * coefficients. In the first window each side has up to seven lines of a count and an energy;
 * UpdateValues parses the visible ones into FSourceData, from which CalculateClick shows one
 * result. CalculateForManyClick instead passes counts, energies and the unit coefficient to the
 * second window, where each grid row is a separate reaction. There the coefficients stay fixed
 * until ShowWithParams is called again, and DoCalcAll recalculates every row from the cells.
 */
#include "tools/ui/reaction_energy_form.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "foundation/ui/table_grid.h"
#include "foundation/text_basic.h"
#include "platform/clipboard.h"
#include "tools/ui/long_line_form.h"

#include <QCheckBox>
#include <cmath>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace reactformimpl {
// Auto-default is off so that Enter in a dialog doesn't press a step button.
QPushButton* SmallButton(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setFixedWidth(28);
    b->setAutoDefault(false);
    return b;
}

// "+"/"-" on an edit holding a whole number: never below 1; nothing for a non-number.
void StepEdit(QLineEdit* e, int delta) {
    // For example "1" with -1 stays "1" and "3" with +1 becomes "4". The divisor uses this too: it
    // is read as a floating-point number, but the buttons step it only while it holds an integer.
    int v = 0;
    if (!TryStrToInt(StdStr(e->text()), v)) return;
    e->setText(QString::number(std::max(1, v + delta)));
}
} // namespace reactformimpl

TReactCalculatorForm::TReactCalculatorForm(QWidget* parent) : TCalcWindow(parent) {
    using namespace reactformimpl;
    setWindowTitle("Calculate the energy of a reaction");
    auto* lay = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout();
    const char* names[2] = {"Reactants", "Products"};
    // Side 0 is the reactants and side 1 the products; Lines, FLinesCount and FSourceData are all
    // indexed this way.
    for (int s = 0; s < 2; ++s) {
        auto* box = new QGroupBox(this);
        auto* v = new QVBoxLayout(box);
        auto* head = new QHBoxLayout();
        head->addWidget(new QLabel(names[s], box));
        SidePlus[std::size_t(s)] = SmallButton("+", box);
        SideMinus[std::size_t(s)] = SmallButton("-", box);
        head->addStretch();
        head->addWidget(SidePlus[std::size_t(s)]);
        head->addWidget(SideMinus[std::size_t(s)]);
        v->addLayout(head);
        // All seven lines are created at once and merely shown or hidden later, so a line that was
        // removed and added again still has its text.
        for (int i = 0; i < 7; ++i) {
            TReactLineControls& c = Lines[std::size_t(s)][std::size_t(i)];
            // The container widget lets SetLinesCount hide a whole line with one call.
            c.Row = new QWidget(box);
            auto* g = new QHBoxLayout(c.Row);
            g->setContentsMargins(0, 0, 0, 0);
            g->addWidget(new QLabel("Number", c.Row));
            c.NumEdit = new QLineEdit("1", c.Row);
            c.NumEdit->setFixedWidth(40);
            g->addWidget(c.NumEdit);
            c.NumPlus = SmallButton("+", c.Row);
            c.NumMinus = SmallButton("-", c.Row);
            g->addWidget(c.NumPlus);
            g->addWidget(c.NumMinus);
            g->addWidget(new QLabel("Energy (a.u.)", c.Row));
            c.EnergyEdit = new QLineEdit("0.0", c.Row);
            g->addWidget(c.EnergyEdit);
            c.PasteButton = new QPushButton("Paste", c.Row);
            c.PasteButton->setAutoDefault(false);
            g->addWidget(c.PasteButton);
            v->addWidget(c.Row);
            // The edit's pointer is copied into the lambda. Capturing the reference c would leave
            // it dangling once this loop pass is over.
            connect(c.NumPlus, &QPushButton::clicked, this, [e = c.NumEdit] { StepEdit(e, 1); });
            connect(c.NumMinus, &QPushButton::clicked, this, [e = c.NumEdit] { StepEdit(e, -1); });
            connect(c.PasteButton, &QPushButton::clicked, this,
                    [e = c.EnergyEdit] { e->setText(QStr(qv::GetClipboard().GetText())); });
        }
        v->addStretch();
        sides->addWidget(box);
        // The side is captured by value, but the count is read at the time of the click. Going out
        // of range is harmless here because SetLinesCount clamps it.
        connect(SidePlus[std::size_t(s)], &QPushButton::clicked, this, [this, s] { SetLinesCount(s, FLinesCount[std::size_t(s)] + 1); });
        connect(SideMinus[std::size_t(s)], &QPushButton::clicked, this, [this, s] { SetLinesCount(s, FLinesCount[std::size_t(s)] - 1); });
    }
    lay->addLayout(sides);
    auto* res = new QGridLayout();
    res->addWidget(new QLabel("Energy units:", this), 0, 0);
    OutputEnUnitsCombo = new QComboBox(this);
    // GetEnCoef receives the index as the unit, so the order of the items is part of its contract.
    // The initial index 1 is kJoule/mol.
    OutputEnUnitsCombo->addItems({"kcal/mol", "kJoule/mol", "eV", "A.U."});
    OutputEnUnitsCombo->setCurrentIndex(1);
    res->addWidget(OutputEnUnitsCombo, 0, 1);
    res->addWidget(new QLabel("Divide by:", this), 0, 2);
    DivideByNumEdit = new QLineEdit("1", this);
    DivideByNumEdit->setFixedWidth(50);
    res->addWidget(DivideByNumEdit, 0, 3);
    DivPlus = SmallButton("+", this);
    DivMinus = SmallButton("-", this);
    res->addWidget(DivPlus, 0, 4);
    res->addWidget(DivMinus, 0, 5);
    MultByMin1Check = new QCheckBox("Multiply by -1", this);
    res->addWidget(MultByMin1Check, 0, 6);
    res->addWidget(new QLabel("E=", this), 1, 0);
    ResEdit = new QLineEdit(this);
    ResEdit->setReadOnly(true);
    res->addWidget(ResEdit, 1, 1, 1, 5);
    CopyButton = new QPushButton("Copy", this);
    CopyButton->setAutoDefault(false);
    res->addWidget(CopyButton, 1, 6);
    lay->addLayout(res);
    auto* buttons = new QHBoxLayout();
    CalculateButton = new QPushButton("Calculate", this);
    CalcManyButton = new QPushButton("Calculate for many compounds", this);
    CloseButton = new QPushButton("Close", this);
    // CalculateButton is left out on purpose of this loop, so it keeps Qt's default handling of
    // Enter.
    for (QPushButton* b : {CalcManyButton, CloseButton}) b->setAutoDefault(false);
    buttons->addWidget(CalculateButton);
    buttons->addWidget(CalcManyButton);
    buttons->addStretch();
    buttons->addWidget(CloseButton);
    lay->addLayout(buttons);
    connect(DivPlus, &QPushButton::clicked, this, [this] { StepEdit(DivideByNumEdit, 1); });
    connect(DivMinus, &QPushButton::clicked, this, [this] { StepEdit(DivideByNumEdit, -1); });
    connect(CalculateButton, &QPushButton::clicked, this, [this] { RunReportingErrors([this] { CalculateClick(); }); });
    connect(CalcManyButton, &QPushButton::clicked, this, [this] { RunReportingErrors([this] { CalculateForManyClick(); }); });
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    OnEnter = [this] { RunReportingErrors([this] { CalculateClick(); }); };
    OnCopy = [this] { CopyClick(); };
    // Called after all rows exist, since it goes through all seven of the side; it leaves one
    // visible line for reactants and one for products.
    SetLinesCount(0, 1);
    SetLinesCount(1, 1);
    AlignForm(this);
}

void TReactCalculatorForm::Proceed() {
    show();
    raise();
    activateWindow();
}

void TReactCalculatorForm::SetLinesCount(int side, int count) {
    count = std::clamp(count, 0, 7);
    FLinesCount[std::size_t(side)] = count;
    for (int i = 0; i < 7; ++i) Lines[std::size_t(side)][std::size_t(i)].Row->setVisible(i < count);
}

// Rebuilds FSourceData from the visible lines, so values left in hidden lines don't enter the sum.
// It has to run before each calculation, because edits to the fields don't update the data by
// themselves.
void TReactCalculatorForm::UpdateValues() {
    for (int s = 0; s < 2; ++s) {
        FSourceData[std::size_t(s)].clear();
        for (int i = 0; i < FLinesCount[std::size_t(s)]; ++i) {
            const TReactLineControls& c = Lines[std::size_t(s)][std::size_t(i)];
            FSourceData[std::size_t(s)].push_back({StrToInt(StdStr(c.NumEdit->text())), FreeStrToFloat(StdStr(c.EnergyEdit->text()))});
        }
    }
}

// Combines unit, divisor and sign into one factor, which both the single result and the
// many-compounds window use.
double TReactCalculatorForm::GetEnCoefFromControls() const {
    return GetEnCoef(OutputEnUnitsCombo->currentIndex(), StrToFloat(StdStr(DivideByNumEdit->text())), MultByMin1Check->isChecked());
}

// The energy is stored in atomic units in FComputedEnergyau, and the factor is applied just to the
// displayed text.
void TReactCalculatorForm::CalculateClick() {
    UpdateValues();
    FComputedEnergyau = CalcReactEnFromValues(FSourceData[0], FSourceData[1]);
    // Hartree unless a unit (or a factor) other than one is chosen.
    const double coef = GetEnCoefFromControls();
    // The absolute value makes a factor of -1, a mere change of sign, count as Hartree too. The
    // choice affects how ShownValueText formats the number.
    const TShownQuantity unit = std::fabs(coef) == 1 ? TShownQuantity::Hartree : TShownQuantity::EnergyUnits;
    ResEdit->setText(QStr(ShownValueText(coef * FComputedEnergyau, unit)));
}

// Splits each line into a count and an energy, held in parallel vectors per side, so that index i
// in both refers to the same compound.
void TReactCalculatorForm::CalculateForManyClick() {
    UpdateValues();
    std::array<std::vector<int>, 2> w;
    std::array<std::vector<double>, 2> e;
    for (int s = 0; s < 2; ++s)
        for (const TReactLine& l : FSourceData[std::size_t(s)]) {
            w[std::size_t(s)].push_back(l.count);
            e[std::size_t(s)].push_back(l.energy);
        }
    MultMolsReactEnCalcForm().ShowWithParams(w[0], w[1], e[0], e[1], GetEnCoefFromControls());
}

void TReactCalculatorForm::CopyClick() {
    // Copies the displayed text, so the clipboard has the shown digits and not the full precision
    // of FComputedEnergyau. Selecting the text shows the user what was copied.
    qv::GetClipboard().SetText(StdStr(ResEdit->text()));
    ResEdit->selectAll();
}

TMultMolsReactEnCalcForm::TMultMolsReactEnCalcForm(QWidget* parent) : TCalcWindow(parent) {
    setWindowTitle("Calculate Reaction Energies for Multiple Homologues");
    auto* lay = new QVBoxLayout(this);
    OriginGrid1 = new TOriginGrid(this);
    OriginGrid1->SetEditing(true);
    OriginGrid1->SetDefaultColWidth(180);
    lay->addWidget(OriginGrid1);
    auto* row = new QHBoxLayout();
    row->addWidget(new QLabel("Energy recount units", this));
    EnRecUnitsEdit = new QLineEdit(this);
    row->addWidget(EnRecUnitsEdit);
    lay->addLayout(row);
    auto* buttons = new QHBoxLayout();
    CalculateButton = new QPushButton("Calculate", this);
    FormulaButton = new QPushButton("Show formula for Excel or Origin", this);
    CopyAllButton = new QPushButton("Copy all", this);
    CopyCalcButton = new QPushButton("Copy calculated energies", this);
    CloseButton = new QPushButton("Close", this);
    // With auto-default off on all five buttons, Enter is left to the OnEnter handler set below.
    for (QPushButton* b : {CalculateButton, FormulaButton, CopyAllButton, CopyCalcButton, CloseButton}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    lay->addLayout(buttons);
    FormulaMenu = new QMenu(this);
    connect(FormulaMenu->addAction("Excel"), &QAction::triggered, this, [this] { ShowFormula(false); });
    connect(FormulaMenu->addAction("Origin"), &QAction::triggered, this, [this] { ShowFormula(true); });
    // Opens the menu at the lower left corner of the button; popup needs global coordinates and
    // returns without waiting for a choice.
    connect(FormulaButton, &QPushButton::clicked, this,
            [this] { FormulaMenu->popup(FormulaButton->mapToGlobal(QPoint(0, FormulaButton->height()))); });
    connect(CalculateButton, &QPushButton::clicked, this, [this] { DoCalcAll(); });
    connect(CopyAllButton, &QPushButton::clicked, this, [this] { CopyAll(); });
    connect(CopyCalcButton, &QPushButton::clicked, this, [this] { CopyCalculated(); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    OnEnter = [this] { DoCalcAll(); };
    resize(760, 420);
    AlignForm(this);
}

// Starts a new series: the parameters are copied, the grid is emptied and the given reaction
// becomes its first row. Anything entered for an earlier series is lost.
void TMultMolsReactEnCalcForm::ShowWithParams(const std::vector<int>& reagweights, const std::vector<int>& prodweights,
                                              const std::vector<double>& reagenergies, const std::vector<double>& prodenergies,
                                              double enrecunits) {
    FReagWeights = reagweights;
    FProdWeights = prodweights;
    FReagEnergies = reagenergies;
    FProdEnergies = prodenergies;
    FEnRecUnits = enrecunits;
    EnRecUnitsEdit->setText(QStr(FloatToStr(enrecunits)));
    const std::vector<std::string> heads = ReactGridHeaders(FReagWeights, FProdWeights);
    OriginGrid1->Clear();
    OriginGrid1->SetFixedCols(0);
    OriginGrid1->SetFixedRows(1);
    // The headings determine the number of columns. DoCalcAll relies on one column per reactant,
    // then one per product, then the result.
    OriginGrid1->SetColCount(int(heads.size()));
    // One heading row and 49 rows for reactions.
    OriginGrid1->SetRowCount(50);
    OriginGrid1->ClearCells();
    for (std::size_t c = 0; c < heads.size(); ++c) OriginGrid1->SetCells(int(c), 0, heads[c]);
    // The column runs on from reactants to products, the order in which DoCalcAll reads the cells:
    // with 2 reactants and 1 product the energies go to columns 0, 1 and 2.
    int col = 0;
    for (double e : FReagEnergies) OriginGrid1->SetCells(col++, 1, FloatToStr(e));
    for (double e : FProdEnergies) OriginGrid1->SetCells(col++, 1, FloatToStr(e));
    // Fills the result of the first row before the window appears.
    DoCalcAll();
    show();
    raise();
}

// Recalculates every row below the heading from its cell texts. Results are written over on each
// run, so values typed into the result column don't last.
void TMultMolsReactEnCalcForm::DoCalcAll() {
    // Number of compounds and at the same time the index of the result column: 2 reactants and 1
    // product give 3, so cells 0 to 2 are read and cell 3 is written.
    const int n = int(FReagWeights.size() + FProdWeights.size());
    for (int r = 1; r < OriginGrid1->RowCount(); ++r) {
        std::vector<std::string> cells;
        for (int c = 0; c < n; ++c) cells.push_back(OriginGrid1->Cells(c, r));
        const double e = CalculateReactionEnergy(cells, FReagWeights, FProdWeights, FEnRecUnits);
        const TShownQuantity unit = std::fabs(FEnRecUnits) == 1 ? TShownQuantity::Hartree : TShownQuantity::EnergyUnits;
        // The constant kReactRowFailed marks a row that gave no energy. Its result cell is
        // blanked, which also removes a result from an earlier run. The comparison uses a small
        // tolerance because the values are floating-point.
        OriginGrid1->SetCells(n, r, std::abs(e - kReactRowFailed) < 1e-10 ? std::string() : ShownValueText(e, unit));
    }
}

// Finds the lowest row with a filled cell in the given columns, both ends included. The scan
// doesn't stop at a gap: with rows 1 and 4 filled it returns 4.
int TMultMolsReactEnCalcForm::LastFilledRow(int fromcol, int tocol) const {
    // Starting at 1 means that an empty grid still gives a valid selection of the first data row.
    int last = 1;
    for (int r = 1; r < OriginGrid1->RowCount(); ++r)
        for (int c = fromcol; c <= tocol; ++c)
            if (GridCellFilled(OriginGrid1->Cells(c, r))) last = r;
    return last;
}

void TMultMolsReactEnCalcForm::CopyAll() {
    const int last = OriginGrid1->ColCount() - 1;
    // The selection is given as left, top, right, bottom. It starts at row 1, so the headings
    // aren't copied, and ends at the last filled row, so the empty tail isn't either.
    OriginGrid1->SetSelection({0, 1, last, LastFilledRow(0, last)});
    OriginGrid1->CopySelectedToClipboard();
}

void TMultMolsReactEnCalcForm::CopyCalculated() {
    const int last = OriginGrid1->ColCount() - 1;
    // Left and right are both the result column. Rows without a result above the last one are
    // included, which keeps the copied values in step with the rows of the grid.
    OriginGrid1->SetSelection({last, 1, last, LastFilledRow(last, last)});
    OriginGrid1->CopySelectedToClipboard();
}

// The formula is generated from the stored coefficients and factor, not from the cells, so it is
// the same whatever energies are entered.
void TMultMolsReactEnCalcForm::ShowFormula(bool origin) {
    ShowLongStringForm().ShowString(GenerateFormula(FReagWeights, FProdWeights, FEnRecUnits, origin),
                                    origin ? "Formula for Origin" : "Formula for Excel");
}

TReactCalculatorForm& ReactCalculatorForm() {
    static TReactCalculatorForm* f = new TReactCalculatorForm();
    return *f;
}

TMultMolsReactEnCalcForm& MultMolsReactEnCalcForm() {
    // Shared by all calls, so opening a new series replaces the one shown before instead of adding
    // a second window.
    static TMultMolsReactEnCalcForm* f = new TMultMolsReactEnCalcForm();
    return *f;
}
