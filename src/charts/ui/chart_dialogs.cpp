/*
 * Runs small modal and modeless dialogs built around a TOriginGrid, each made by its accessor on
 * first use and reused from then on. The two parameter dialogs share TableDialog: the caller's
 * values go into the cells, FRes is cleared, exec() runs, and the cells are parsed back if "Ok"
 * set FRes. The data table is filled by its caller instead, and hiding it shrinks the grid, so its
 * "Ok" copies the cells out before closing. Because the objects are reused, each call has to reset
 * what an earlier one left behind.
 */
#include "charts/ui/chart_dialogs.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "platform/notifier.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace chartdialogs_detail {

// With autoDefault on, a QDialog would let Enter press whichever button has the focus; here Enter
// goes to a button that was made default explicitly.
QPushButton* Button(QWidget* parent, QHBoxLayout* row, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    row->addWidget(b);
    return b;
}

// An editable table with the row "Copy", "Paste" ... "Ok", "Cancel" under it; "Ok" sets fres.
TOriginGrid* TableDialog(QDialog* d, int cols, int rows, int colwidth, const std::vector<std::string>& cells,
                         QPushButton*& copy, QPushButton*& paste, QPushButton*& ok, QPushButton*& cancel, bool& fres) {
    auto* main = new QVBoxLayout(d);
    auto* grid = new TOriginGrid(d);
    // cells is one flat list: the first cols entries fill row 0, the rest run down column 0 from
    // row 1. With cols = 3, entry 3 goes to row 3 - 3 + 1 = 1 and entry 4 to row 2.
    grid->SetColCount(cols);
    grid->SetRowCount(rows);
    grid->SetDefaultColWidth(colwidth);
    grid->SetEditing(true);
    // Header texts: the first row, then the first column.
    for (size_t i = 0; i < cells.size(); ++i)
        grid->SetCells(i < size_t(cols) ? int(i) : 0, i < size_t(cols) ? 0 : int(i) - cols + 1, cells[i]);
    // For 3 columns of 120 and 3 rows this gives 380 by 100.
    grid->setMinimumSize(colwidth * cols + 20, rows * 30 + 10);
    main->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    main->addLayout(row);
    copy = Button(d, row, "Copy");
    paste = Button(d, row, "Paste");
    row->addStretch(1);
    ok = Button(d, row, "Ok");
    cancel = Button(d, row, "Cancel");
    ok->setDefault(true);
    // fres is captured by reference, so it must live as long as the dialog; the callers pass their
    // own FRes member. It is set before accept() so that it is already true when exec() returns.
    QObject::connect(ok, &QPushButton::clicked, d, [d, &fres] {
        fres = true;
        d->accept();
    });
    // Cancel does not touch fres, which is why callers clear it before every exec().
    QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
    return grid;
}

// A cell as a number ("." as the decimal separator).
bool CellNumber(const TOriginGridCells& g, int col, int row, double& value) { return TryStrToFloat(g.Cells(col, row), value); }

} // namespace chartdialogs_detail

// ------------------------------------------------------------------ chart frame

TChooseChartFrameForm::TChooseChartFrameForm(QWidget* parent) : QDialog(parent) {
    using namespace chartdialogs_detail;
    setWindowTitle("Chart frame");
    StringGrid1 = TableDialog(this, 3, 3, 120, {"Axis", "Min", "Max", "X", "Y"}, CopyButton, PasteButton, OkButton,
                              CancelButton, FRes);
    connect(CopyButton, &QPushButton::clicked, this, [this] { StringGrid1->CopyAllToClipboard(); });
    connect(PasteButton, &QPushButton::clicked, this, [this] {
        StringGrid1->SelectAll();
        StringGrid1->InsertFromClipboard();
    });
}

// The arguments work both ways: they fill the cells, then take the typed values. Column 1 holds
// the minima and column 2 the maxima, with x in row 1 and y in row 2.
bool TChooseChartFrameForm::EditFrame(double& xmin, double& xmax, double& ymin, double& ymax) {
    StringGrid1->Unselect();
    StringGrid1->SetCells(1, 1, FloatToStr(xmin));
    StringGrid1->SetCells(2, 1, FloatToStr(xmax));
    StringGrid1->SetCells(1, 2, FloatToStr(ymin));
    StringGrid1->SetCells(2, 2, FloatToStr(ymax));
    // Without this reset, a Cancel after an earlier "Ok" would still count as "Ok".
    FRes = false;
    exec();
    if (!FRes) return false;
    using chartdialogs_detail::CellNumber;
    // The chain stops at the first bad cell, so a caller that wants all four values or none passes
    // copies, as UpdateChartFrame does.
    return CellNumber(*StringGrid1, 1, 1, xmin) && CellNumber(*StringGrid1, 2, 1, xmax) &&
           CellNumber(*StringGrid1, 1, 2, ymin) && CellNumber(*StringGrid1, 2, 2, ymax);
}

// Edits local copies of the ranges, so a partly parsed frame never reaches the chart. Cancel and
// an unreadable cell both return false without a message.
bool TChooseChartFrameForm::UpdateChartFrame(TChart& chart) {
    double xmin = chart.BottomAxis().Minimum(), xmax = chart.BottomAxis().Maximum();
    double ymin = chart.LeftAxis().Minimum(), ymax = chart.LeftAxis().Maximum();
    if (!EditFrame(xmin, xmax, ymin, ymax)) return false;
    if (!SetChartFrame(chart, xmin, xmax, ymin, ymax)) {
        qv::GetNotifier().ShowMessage("The minimum of an axis must not be above its maximum.", qv::MessageKind::Error);
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ data table

TExportDataForm::TExportDataForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint) {
    using namespace chartdialogs_detail;
    setWindowTitle("Quorvanta");
    auto* main = new QVBoxLayout(this);
    OriginGrid1 = new TOriginGrid(this);
    OriginGrid1->SetColCount(2);
    OriginGrid1->SetRowCount(2);
    OriginGrid1->SetFixedCols(0);
    OriginGrid1->SetDefaultColWidth(128);
    OriginGrid1->SetEditing(false);
    main->addWidget(OriginGrid1, 1);
    // Both buttons sit in a panel of their own so that PlaceButtons can remove the whole row from
    // the layout.
    CopyPastePanel = new QWidget(this);
    auto* cp = new QHBoxLayout(CopyPastePanel);
    cp->setContentsMargins(0, 0, 0, 0);
    cp->addStretch(1);
    CopyButton = Button(CopyPastePanel, cp, "Copy");
    PasteButton = Button(CopyPastePanel, cp, "Paste");
    CopyButton->setFixedWidth(62);
    PasteButton->setFixedWidth(62);
    CopyButton->hide();
    main->addWidget(CopyPastePanel);
    auto* bottom = new QHBoxLayout;
    main->addLayout(bottom);
    bottom->addStretch(1);
    CloseButton = Button(this, bottom, "Close");
    OkButton = Button(this, bottom, "Ok");
    OkButton->hide();
    setFixedSize(288, 400);
    connect(CopyButton, &QPushButton::clicked, this, [this] { OriginGrid1->CopyAllToClipboard(); });
    // The flag is read at the click, not at connection time, so one handler serves callers that
    // allow extra rows and callers that do not.
    connect(PasteButton, &QPushButton::clicked, this, [this] {
        if (FCanExtendOnPaste) {
            OriginGrid1->PasteFromClipboardAdjustingRowCount();
        } else {
            OriginGrid1->SelectAll();
            OriginGrid1->InsertFromClipboard();
        }
    });
    connect(OkButton, &QPushButton::clicked, this, [this] {
        // The row count and the cells must be taken before accept(): it hides the dialog, and
        // hideEvent then cuts the grid to 2 rows.
        FLastRowCount = OriginGrid1->GetActualRowCount();
        FResultTable = *OriginGrid1;
        FRes = true;
        accept();
    });
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
}

void TExportDataForm::PlaceButtons(bool withcopy, bool withpaste) {
    CopyPastePanel->setVisible(withcopy || withpaste);
    CopyButton->setVisible(withcopy);
    PasteButton->setVisible(withpaste);
}

// Sets every option anew because the same dialog also serves ShowSimpleExport, which leaves it
// read-only and without "Ok".
bool TExportDataForm::ShowEditing(int fixedcolscount, bool gridediting, bool withokcancel, bool withcopy,
                                  bool withpaste, bool canextendonpaste) {
    PlaceButtons(withcopy, withpaste);
    OkButton->setVisible(withokcancel);
    OkButton->setDefault(withokcancel);
    CloseButton->setText(withokcancel ? "Cancel" : "Close");
    OriginGrid1->SetFixedCols(fixedcolscount);
    OriginGrid1->SetEditing(gridediting);
    FCanExtendOnPaste = canextendonpaste;
    FRes = false;
    setModal(true);
    exec();
    return FRes;
}

void TExportDataForm::ShowSimpleExport(int fixedcolscount) {
    AlignForm(this, -0.9, 0);
    PlaceButtons(true, false);
    OkButton->hide();
    CloseButton->setText("Close");
    OriginGrid1->SetFixedCols(fixedcolscount);
    OriginGrid1->SetEditing(false);
    FCanExtendOnPaste = false;
    // ShowEditing leaves the dialog modal, so this has to come before show() for the other windows
    // to stay usable.
    setModal(false);
    show();
    raise();
}

// Runs inside accept() and reject(), before exec() returns, so after ShowEditing the typed rows
// are found in FResultTable and no longer in the grid.
void TExportDataForm::hideEvent(QHideEvent* e) {
    // Every close leaves the table with 2 rows for the next caller.
    OriginGrid1->SetRowCount(2);
    QDialog::hideEvent(e);
}

// ------------------------------------------------------------------ grid of a broadened spectrum

TInterpCoordsForm::TInterpCoordsForm(QWidget* parent) : QDialog(parent) {
    using namespace chartdialogs_detail;
    setWindowTitle("Interpolation coordinates");
    StringGrid1 = TableDialog(this, 2, 4, 180, {"Parameter", "Value", "X beginning:", "X step:", "Points count:"},
                              CopyButton, PasteButton, OkButton, CancelButton, FRes);
    connect(CopyButton, &QPushButton::clicked, this, [this] {
        StringGrid1->SelectAll();
        StringGrid1->CopySelectedToClipboard();
    });
    connect(PasteButton, &QPushButton::clicked, this, [this] { StringGrid1->PasteFromClipboard(); });
    AlignForm(this, 0, -0.5);
}

bool TInterpCoordsForm::GetCoords(double& xbeg, double& xstep, int& xcount) {
    StringGrid1->SetCells(1, 1, FloatToStr(xbeg));
    StringGrid1->SetCells(1, 2, FloatToStr(xstep));
    StringGrid1->SetCells(1, 3, IntToStr(xcount));
    FRes = false;
    exec();
    if (!FRes) return false;
    // Parses into locals and assigns after all three succeed: if the count is not an integer, xbeg
    // and xstep keep their old values although both cells were readable.
    double b = 0, s = 0;
    int n = 0;
    if (!chartdialogs_detail::CellNumber(*StringGrid1, 1, 1, b) || !chartdialogs_detail::CellNumber(*StringGrid1, 1, 2, s) ||
        !TryStrToInt(StringGrid1->Cells(1, 3), n))
        return false;
    xbeg = b;
    xstep = s;
    xcount = n;
    return true;
}

// Needs a running QApplication at the first call. The object is never deleted, so no widget
// destructor runs during static destruction.
TChooseChartFrameForm& ChooseChartFrameForm() {
    static auto* f = new TChooseChartFrameForm();
    return *f;
}

// All callers share this one grid, FRes and FResultTable, so a result must be read before the next
// use.
TExportDataForm& ExportDataForm() {
    static auto* f = new TExportDataForm();
    return *f;
}

TInterpCoordsForm& InterpCoordsForm() {
    static auto* f = new TInterpCoordsForm();
    return *f;
}
