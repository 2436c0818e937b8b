/*
 * Puts a window around a calculation core that has its own grids and plain copies of the two
 * controls. Pressing Calculate copies the visible state into the core, runs it and copies the
 * results grid back, so the core never touches a widget. One window is made on first request and
 * reused; closing only hides it, so the input is still there next time.
 */
#include "charts/ui/mad_calculator_form.h"
#include "foundation/ui/web_pages.h"

#include "foundation/simple_helpers.h"
#include "foundation/ui/table_grid.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/notifier.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace maecalcform_detail {
QPushButton* NewButton(const char* caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}
} // namespace maecalcform_detail

TMAECalculatorForm::TMAECalculatorForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    using maecalcform_detail::NewButton;
    setWindowTitle("MAD calculator");
    resize(860, 460);
    auto* main = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    SourceDataGrid = new TOriginGrid(this);
    // The core's grid supplies the starting size, fixed cells and texts, so the table layout is
    // defined there and not repeated here.
    CopyCells(FCore.SourceDataGrid, *SourceDataGrid);
    SourceDataGrid->SetEditing(true);
    SourceDataGrid->SetAddRowsOnPaste(true);
    SourceDataGrid->SetDefaultColWidth(200);
    left->addWidget(SourceDataGrid, 1);
    auto* ed = new QHBoxLayout;
    QPushButton* paste = NewButton("Paste", this);
    QPushButton* copy = NewButton("Copy", this);
    QPushButton* clear = NewButton("Clear", this);
    ed->addWidget(paste);
    ed->addWidget(copy);
    ed->addWidget(clear);
    left->addLayout(ed);
    auto* fit = new QHBoxLayout;
    fit->addWidget(new QLabel("Y=A+B*X", this));
    FixBCheck = new QCheckBox("Fix B at", this);
    FixedbvalEdit = new QLineEdit("1.0", this);
    // Matches the unchecked box at start. Later only a user's click keeps the two in step, since
    // clicked is not emitted by setChecked.
    FixedbvalEdit->setEnabled(false);
    CalculateButton = NewButton("Calculate", this);
    fit->addWidget(FixBCheck);
    fit->addWidget(FixedbvalEdit);
    fit->addWidget(CalculateButton);
    left->addLayout(fit);
    main->addLayout(left, 1);
    auto* right = new QVBoxLayout;
    ResultsGrid = new TOriginGrid(this);
    CopyCells(FCore.ResultsGrid, *ResultsGrid);
    ResultsGrid->SetEditing(false);
    ResultsGrid->SetDefaultColWidth(200);
    right->addWidget(ResultsGrid, 1);
    auto* bottom = new QHBoxLayout;
    QPushButton* copyres = NewButton("Copy", this);
    QPushButton* help = NewButton("Help", this);
    QPushButton* close = NewButton("Close", this);
    bottom->addWidget(copyres);
    bottom->addWidget(help);
    bottom->addWidget(close);
    right->addLayout(bottom);
    main->addLayout(right, 1);

    connect(paste, &QPushButton::clicked, this, [this] { SourceDataGrid->PasteFromClipboardAdjustingRowCount(); });
    connect(copy, &QPushButton::clicked, this, [this] { SourceDataGrid->CopyAllToClipboard(); });
    connect(clear, &QPushButton::clicked, this, [this] { SourceDataGrid->ClearCells(); });
    connect(FixBCheck, &QCheckBox::clicked, this, [this] { FixedbvalEdit->setEnabled(FixBCheck->isChecked()); });
    connect(CalculateButton, &QPushButton::clicked, this, &TMAECalculatorForm::CalculateClick);
    connect(copyres, &QPushButton::clicked, this, [this] { ResultsGrid->CopyAllToClipboard(); });
    connect(help, &QPushButton::clicked, this, [] { OpenHelpPage("madcalculator.html"); });
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

// Serves both directions, as the visible grids are passed as TOriginGridCells too. The target
// takes the source's size before texts are written, so surplus rows from an earlier, longer table
// go away. Column widths and editing flags are not copied.
void TMAECalculatorForm::CopyCells(const TOriginGridCells& from, TOriginGridCells& to) {
    to.SetColCount(from.ColCount());
    to.SetRowCount(from.RowCount());
    to.SetFixedCols(from.FixedCols());
    to.SetFixedRows(from.FixedRows());
    for (int r = 0; r < from.RowCount(); ++r)
        for (int c = 0; c < from.ColCount(); ++c) to.SetCells(c, r, from.Cells(c, r));
}

void TMAECalculatorForm::CalculateClick() {
    CopyCells(*SourceDataGrid, FCore.SourceDataGrid);
    FCore.FixBCheck.Checked = FixBCheck->isChecked();
    // Passed as typed, even while the box is unchecked and the edit is disabled.
    FCore.FixedbvalEdit.Text = FixedbvalEdit->text().toStdString();
    try {
        FCore.Calculate();
    } catch (const EQuorvantaError& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
    // Also runs after a reported error, so the window shows whatever the core's results grid holds
    // at that point.
    CopyCells(FCore.ResultsGrid, *ResultsGrid);
}

void TMAECalculatorForm::Proceed() {
    show();
    raise();
    activateWindow();
}

// A plain QWidget, unlike QDialog, does not close on Escape by itself. The key arrives here only
// if the focused child left it unhandled.
void TMAECalculatorForm::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Created on the first call, which must come after QApplication exists. The pointer is not
// deleted, so no widget destructor runs during static teardown.
TMAECalculatorForm& MAECalculatorForm() {
    static auto* f = new TMAECalculatorForm();
    return *f;
}
