/*
 * Builds two tool windows around editable grids. The occupancy calculator reads energies, and
 * degeneracies if asked for, from its left grid, passes them with the temperature to CalcOccs and
 * writes the table made by OccsTable to the right grid, row for row. The table formatter copies
 * its source grid into a vector of rows, has FormatTable rework it by the chosen options and sizes
 * the destination grid to the result. In both, the main button and OnEnter run the same
 * calculation through RunReportingErrors. Each window is created on the first call of its accessor
 * and reused afterwards.
 */
#include "tools/ui/occupancies_table_forms.h"
#include "foundation/ui/web_pages.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "foundation/ui/table_grid.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/clipboard.h"
#include "tools/occupancies.h"
#include "tools/table_formatter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace occsformimpl {
// In a Qt dialog a push button is auto-default unless told otherwise and may then be triggered by
// Enter. Switching that off keeps Enter from setting off Copy, Paste, Clear, Help or Close.
QPushButton* Button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}
} // namespace occsformimpl

TOccsCalculatorForm::TOccsCalculatorForm(QWidget* parent) : TCalcWindow(parent) {
    using occsformimpl::Button;
    setWindowTitle("Occupancies calculator");
    setWindowFlag(Qt::WindowStaysOnTopHint);
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout();
    top->addWidget(new QLabel("Temperature:", this));
    TempEdit = new QLineEdit("298.15", this);
    top->addWidget(TempEdit);
    TempUnitsCombo = new QComboBox(this);
    // CalcShowOccs tests for index 1 to detect Celsius, so the order of these two items matters.
    TempUnitsCombo->addItems({"Kelvin", "Celsius"});
    top->addWidget(TempUnitsCombo);
    CalculateButton = new QPushButton("Calculate", this);
    top->addWidget(CalculateButton);
    top->addStretch();
    lay->addLayout(top);
    auto* g = new QGridLayout();
    g->addWidget(new QLabel("Energies:", this), 0, 0);
    EnergiesGrid = new TOriginGrid(this);
    EnergiesGrid->SetFixedCols(0);
    EnergiesGrid->SetColCount(1);
    // Row 0 carries the heading, which leaves 39 rows for levels; pasting may change the count.
    EnergiesGrid->SetRowCount(40);
    EnergiesGrid->SetCells(0, 0, "Energy");
    EnergiesGrid->SetEditing(true);
    g->addWidget(EnergiesGrid, 1, 0);
    UseDegLevelsCheck = new QCheckBox("Enter degeneracy coefficients", this);
    g->addWidget(UseDegLevelsCheck, 2, 0);
    auto* inunits = new QHBoxLayout();
    inunits->addWidget(new QLabel("Energy units:", this));
    InputEnUnitsCombo = new QComboBox(this);
    // The index itself is handed to CalcOccs as the unit, so items can't be reordered or inserted
    // here alone. Index 3, A.U., is the initial choice.
    InputEnUnitsCombo->addItems({"kcal/mol", "kJoule/mol", "eV", "A.U."});
    InputEnUnitsCombo->setCurrentIndex(3);
    inunits->addWidget(InputEnUnitsCombo);
    g->addLayout(inunits, 3, 0);
    auto* inbuttons = new QHBoxLayout();
    CopyInButton = Button("Copy", this);
    PasteButton = Button("Paste", this);
    ClearButton = Button("Clear", this);
    inbuttons->addWidget(CopyInButton);
    inbuttons->addWidget(PasteButton);
    inbuttons->addWidget(ClearButton);
    g->addLayout(inbuttons, 4, 0);
    TempLabel = new QLabel(this);
    g->addWidget(TempLabel, 0, 1);
    OccsGrid = new TOriginGrid(this);
    OccsGrid->SetFixedCols(0);
    OccsGrid->SetColCount(3);
    OccsGrid->SetRowCount(40);
    OccsGrid->SetCells(0, 0, "Rel. energy");
    OccsGrid->SetCells(1, 0, "Rel. occupancy");
    OccsGrid->SetCells(2, 0, "Occupancy");
    g->addWidget(new QLabel("Occupancies:", this), 0, 2);
    g->addWidget(OccsGrid, 1, 1, 1, 2);
    auto* outunits = new QHBoxLayout();
    outunits->addWidget(new QLabel("Energy units:", this));
    OutputEnUnitsCombo = new QComboBox(this);
    // Same order as the input units, but chosen independently: this index goes to OccsTable, so
    // energies can be entered in one unit and shown in another.
    OutputEnUnitsCombo->addItems({"kcal/mol", "kJoule/mol", "eV", "A.U."});
    OutputEnUnitsCombo->setCurrentIndex(3);
    outunits->addWidget(OutputEnUnitsCombo);
    g->addLayout(outunits, 2, 1, 1, 2);
    CopyOutButton = Button("Copy", this);
    g->addWidget(CopyOutButton, 4, 1);
    lay->addLayout(g);
    auto* bottom = new QHBoxLayout();
    auto* help = Button("Help", this);
    auto* close = Button("Close", this);
    bottom->addStretch();
    bottom->addWidget(help);
    bottom->addWidget(close);
    lay->addLayout(bottom);
    connect(CalculateButton, &QPushButton::clicked, this, [this] { RunReportingErrors([this] { CalcShowOccs(); }); });
    connect(UseDegLevelsCheck, &QCheckBox::clicked, this, [this] { DegeneracyClick(); });
    connect(CopyInButton, &QPushButton::clicked, this, [this] { EnergiesGrid->CopyAllToClipboard(); });
    connect(PasteButton, &QPushButton::clicked, this, [this] {
        // The old cells go first, so that a shorter paste leaves no earlier energies below it.
        // UpdateComponents comes last because it puts back the column count and the headings for
        // the current state of the check box.
        EnergiesGrid->ClearCells();
        EnergiesGrid->PasteFromClipboardAdjustingRowCount();
        UpdateComponents();
    });
    connect(ClearButton, &QPushButton::clicked, this, [this] { EnergiesGrid->ClearCells(); });
    connect(CopyOutButton, &QPushButton::clicked, this, [this] { OccsGrid->CopyAllToClipboard(); });
    connect(help, &QPushButton::clicked, this, [] { OpenHelpPage("occscalcwindow.html"); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    // Takes the same path as the Calculate button, including the error reporting.
    OnEnter = [this] { RunReportingErrors([this] { CalcShowOccs(); }); };
    OnCopy = [this] { OccsGrid->CopyAllToClipboard(); };
    resize(620, 560);
    AlignForm(this, 0, 0.7);
}

// Matches the energy grid to the check box: one column without degeneracies, two with them. The
// headings are written again each time, so it can be called after anything that may have altered
// the grid.
void TOccsCalculatorForm::UpdateComponents() {
    EnergiesGrid->SetColCount(UseDegLevelsCheck->isChecked() ? 2 : 1);
    EnergiesGrid->SetCells(0, 0, "Energy");
    if (UseDegLevelsCheck->isChecked()) EnergiesGrid->SetCells(1, 0, "Degeneracy");
}

void TOccsCalculatorForm::DegeneracyClick() {
    // The second column has to exist before the loop below writes to it.
    UpdateComponents();
    if (!UseDegLevelsCheck->isChecked()) return;
    // Each time the box is checked, every row whose energy cell reads as a number gets a
    // degeneracy of 1.0, replacing what was entered there before. Row 0 is the heading and is
    // skipped.
    for (int r = 1; r < EnergiesGrid->RowCount(); ++r)
        EnergiesGrid->SetCells(1, r, StringCanBeDigitWithAnySeparator(EnergiesGrid->Cells(0, r)) ? "1.0" : "");
}

// Converts the temperature first, then gathers the whole energy grid, calculates and shows the
// result. Everything is read from the controls at this moment, so a changed unit or temperature
// takes effect at the next calculation.
void TOccsCalculatorForm::CalcShowOccs() {
    const double t = OccsTemperature(StdStr(TempEdit->text()), TempUnitsCombo->currentIndex() == 1);
    TempLabel->setText(QStr(OccsTemperatureLabel(t)));
    const bool deg = UseDegLevelsCheck->isChecked();
    std::vector<std::array<std::string, 2>> cells;
    // Blank rows are passed on too, which keeps the index in cells equal to the grid row minus
    // one. The degeneracy is read only when the box is checked, as column 1 exists only then.
    for (int r = 1; r < EnergiesGrid->RowCount(); ++r)
        cells.push_back({EnergiesGrid->Cells(0, r), deg ? EnergiesGrid->Cells(1, r) : std::string()});
    const auto table = OccsTable(CalcOccs(cells, deg, t, InputEnUnitsCombo->currentIndex()), OutputEnUnitsCombo->currentIndex());
    // Both grids get the same number of rows, so that an occupancy can stand beside its energy.
    OccsGrid->SetRowCount(EnergiesGrid->RowCount());
    // The table has no heading, hence the shift by one: table[0] goes to grid row 1. Its three
    // entries fill relative energy, relative occupancy and occupancy, in the order of the headings
    // set in the constructor.
    for (std::size_t r = 0; r < table.size(); ++r)
        for (int c = 0; c < 3; ++c) OccsGrid->SetCells(c, int(r) + 1, table[r][std::size_t(c)]);
}

TTableFormatterForm::TTableFormatterForm(QWidget* parent) : TCalcWindow(parent) {
    using occsformimpl::Button;
    setWindowTitle("Table formatter");
    auto* lay = new QHBoxLayout(this);
    auto* src = new QVBoxLayout();
    src->addWidget(new QLabel("Source", this));
    SourceGrid = new TOriginGrid(this);
    SourceGrid->SetFixedCols(0);
    // No heading row here: row 0 is data, so the loops of this window start at 0, unlike those of
    // the occupancy calculator.
    SourceGrid->SetFixedRows(0);
    SourceGrid->SetEditing(true);
    src->addWidget(SourceGrid);
    auto* srcb = new QHBoxLayout();
    PasteButton = Button("Paste", this);
    ClearButton = Button("Clear", this);
    srcb->addWidget(PasteButton);
    srcb->addWidget(ClearButton);
    src->addLayout(srcb);
    ElementsSeparatorSourceCombo = new QComboBox(this);
    ElementsSeparatorSourceCombo->addItems({"Spec. chars", "Spaces"});
    // Hidden from the user, so the index stays at its initial 0, "Spec. chars", unless code
    // changes it. PasteClick still reads it to decide how pasted lines are split.
    ElementsSeparatorSourceCombo->setVisible(false);
    src->addWidget(ElementsSeparatorSourceCombo);
    lay->addLayout(src);
    auto* opt = new QVBoxLayout();
    DigCountLabel = new QLabel("Number of digits after decimal point", this);
    opt->addWidget(DigCountLabel);
    auto* dig = new QHBoxLayout();
    DigCountEdit = new QLineEdit("2", this);
    DigPlus = Button("+", this);
    DigMinus = Button("-", this);
    dig->addWidget(DigCountEdit);
    dig->addWidget(DigPlus);
    dig->addWidget(DigMinus);
    opt->addLayout(dig);
    opt->addWidget(new QLabel("Decimal separator (destination):", this));
    DecSeparatorCombo = new QComboBox(this);
    // ConvertClick takes the first character of the current item as the separator, so each item
    // must begin with the character itself.
    DecSeparatorCombo->addItems({",", "."});
    DecSeparatorCombo->setCurrentIndex(1);
    opt->addWidget(DecSeparatorCombo);
    ExchangeColsRowsCheck = new QCheckBox("Exchange columns and rows", this);
    FixedSepPosCheck = new QCheckBox("Fixed separator position", this);
    ConvertToColCheck = new QCheckBox("Convert table to one column", this);
    opt->addWidget(ExchangeColsRowsCheck);
    opt->addWidget(FixedSepPosCheck);
    opt->addWidget(ConvertToColCheck);
    ConvertButton = new QPushButton("Convert", this);
    opt->addWidget(ConvertButton);
    opt->addStretch();
    lay->addLayout(opt);
    auto* dst = new QVBoxLayout();
    dst->addWidget(new QLabel("Destination", this));
    DestGrid = new TOriginGrid(this);
    DestGrid->SetFixedCols(0);
    DestGrid->SetFixedRows(0);
    dst->addWidget(DestGrid);
    auto* dstb = new QHBoxLayout();
    CopyButton = Button("Copy", this);
    CloseButton = Button("Close", this);
    dstb->addWidget(CopyButton);
    dstb->addWidget(CloseButton);
    dst->addLayout(dstb);
    lay->addLayout(dst);
    connect(PasteButton, &QPushButton::clicked, this, [this] { PasteClick(); });
    connect(ClearButton, &QPushButton::clicked, this, [this] { SourceGrid->ClearCells(); });
    connect(DigPlus, &QPushButton::clicked, this, [this] { StepDigits(1); });
    connect(DigMinus, &QPushButton::clicked, this, [this] { StepDigits(-1); });
    // Qt emits clicked for user actions, not for setChecked, so code that sets this box must call
    // WatchCompsEnabled itself.
    connect(ExchangeColsRowsCheck, &QCheckBox::clicked, this, [this] { WatchCompsEnabled(); });
    connect(ConvertButton, &QPushButton::clicked, this, [this] { RunReportingErrors([this] { ConvertClick(); }); });
    connect(CopyButton, &QPushButton::clicked, this, [this] { CopyClick(); });
    connect(CloseButton, &QPushButton::clicked, this, &QWidget::close);
    OnEnter = [this] { RunReportingErrors([this] { ConvertClick(); }); };
    OnCopy = [this] { CopyClick(); };
    resize(900, 420);
    AlignForm(this);
}

// While columns and rows are being exchanged, the controls for the number of digits are greyed
// out; clearing the box enables them again. The casts give the list one element type, since the
// label, edit and buttons are different classes.
void TTableFormatterForm::WatchCompsEnabled() {
    const bool on = !ExchangeColsRowsCheck->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(DigCountLabel), static_cast<QWidget*>(DigCountEdit), static_cast<QWidget*>(DigPlus),
                       static_cast<QWidget*>(DigMinus)})
        w->setEnabled(on);
}

// The tag is the step, +1 or -1 from the two buttons. Text that isn't an integer is left as it is,
// and the result stops at zero: "2" with +1 becomes "3", "0" with -1 stays "0".
void TTableFormatterForm::StepDigits(int tag) {
    int v = 0;
    if (!TryStrToInt(StdStr(DigCountEdit->text()), v)) return;
    DigCountEdit->setText(QString::number(std::max(0, v + tag)));
}

// Splits the clipboard text by the rule of the separator combo and lets the grid take on the size
// of the pasted data.
void TTableFormatterForm::PasteClick() {
    const std::vector<std::string> lines =
        GetStringListFromString(qv::GetClipboard().GetText(), ElementsSeparatorSourceCombo->currentIndex() == 1);
    SourceGrid->PasteFromStringListAdjustingColAndRowCount(lines);
}

// Collects the options and a copy of the source grid, then shows what FormatTable returns. The
// source grid isn't changed, so the same data can be converted again with other options.
void TTableFormatterForm::ConvertClick() {
    TTableFormatOptions o;
    o.Digits = StrToInt(StdStr(DigCountEdit->text()));
    // A point stands in when the combo has no current text, as at(0) requires a non-empty string.
    o.Separator = DecSeparatorCombo->currentText().isEmpty() ? '.' : char(DecSeparatorCombo->currentText().at(0).toLatin1());
    o.Transpose = ExchangeColsRowsCheck->isChecked();
    o.FixedSeparatorPosition = FixedSepPosCheck->isChecked();
    o.ToOneColumn = ConvertToColCheck->isChecked();
    // The vector is indexed by row and then column, while Cells takes the column first, so the
    // indices swap here and again when the result is written back.
    std::vector<std::vector<std::string>> src(std::size_t(SourceGrid->RowCount()));
    for (int r = 0; r < SourceGrid->RowCount(); ++r)
        for (int c = 0; c < SourceGrid->ColCount(); ++c) src[std::size_t(r)].push_back(SourceGrid->Cells(c, r));
    const auto res = FormatTable(src, o);
    DestGrid->SetRowCount(int(res.size()));
    // The first row sets the number of columns for the whole result. An empty result gives a grid
    // of zero rows and columns, and the check keeps res[0] from being read.
    DestGrid->SetColCount(res.empty() ? 0 : int(res[0].size()));
    for (std::size_t r = 0; r < res.size(); ++r)
        for (std::size_t c = 0; c < res[r].size(); ++c) DestGrid->SetCells(int(c), int(r), res[r][c]);
}

void TTableFormatterForm::CopyClick() {
    // Copying works on the selection, so all cells are selected first; this replaces any selection
    // the user had made.
    DestGrid->SelectAll();
    DestGrid->CopySelectedToClipboard();
}

TOccsCalculatorForm& OccsCalculatorForm() {
    // Created on first use, since a widget needs a running QApplication. It has no parent and
    // isn't deleted here, so the entered data survive closing the window unless Qt is told to
    // delete it on close.
    static TOccsCalculatorForm* f = new TOccsCalculatorForm();
    return *f;
}

TTableFormatterForm& TableFormatterForm() {
    static TTableFormatterForm* f = new TTableFormatterForm();
    return *f;
}
