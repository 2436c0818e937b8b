/*
 * Three modeless crystal windows, each created once and reused. Those for subcells and boundaries
 * work on models owned by the view: ProceedShow stores the view, Mirror copies the model into the
 * controls, and the handlers write the controls back and ask the view to update. FUpdating is set
 * while Mirror fills the controls, so that their signals are not taken for user input. The third
 * window shows the cell parameters and lattice vectors given to ShowABCParams, can write edited
 * parameters into the step geometry, and then has the results window refreshed.
 */
#include "explorer/ui/crystal_tools_forms.h"
#include "explorer/ui/results_tree_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "explorer/crystal_view.h"
#include "foundation/ui/window_placement.h"
#include "platform/notifier.h"

namespace crysttoolsforms {
QString QS(const std::string& s) { return QString::fromStdString(s); }
} // namespace crysttoolsforms

// ---- subcells -----------------------------------------------------------------------

TChooseCrystSubcellsForm::TChooseCrystSubcellsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Choose crystal subcells");
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Selection space:"));
    ComboBox1 = new QComboBox;
    // The entries run from 2 to 6 without gaps, and Mirror relies on it when it turns a cell size
    // into an index by subtracting 2.
    ComboBox1->addItems({"2*2*2 cell", "3*3*3 cell", "4*4*4 cell", "5*5*5 cell", "6*6*6 cell"});
    top->addWidget(ComboBox1);
    lay->addLayout(top);
    auto* range = new QHBoxLayout;
    range->addWidget(new QLabel("Supercell range:"));
    XSupercellCombo = new QComboBox;
    YSupercellCombo = new QComboBox;
    ZSupercellCombo = new QComboBox;
    const char* labels[] = {"X:", "Y:", "Z:"};
    QComboBox* combos[] = {XSupercellCombo, YSupercellCombo, ZSupercellCombo};
    for (int i = 0; i < 3; ++i) {
        range->addWidget(new QLabel(labels[i]));
        range->addWidget(combos[i]);
        // activated is sent for a choice by the user and not for setCurrentIndex, so refilling the
        // combos in Mirror does not lead back here.
        connect(combos[i], &QComboBox::activated, this, [this, i](int index) {
            if (!FView) return;
            FView->Subcells.SetCountIndex(i, index);
            // Mirror has to come before ChecksChanged, which copies the list's check marks into
            // the model; a list still showing the previous cells would overwrite the new marks.
            Mirror();
            // A change of range is shown at once, even with auto update off.
            ChecksChanged(true);
        });
    }
    lay->addLayout(range);
    lay->addWidget(new QLabel("Subcells shown:    [X Y Z]"));
    CheckListBox1 = new QListWidget;
    lay->addWidget(CheckListBox1, 1);
    auto* buttons = new QHBoxLayout;
    auto* plus = new QPushButton("+");
    auto* minus = new QPushButton("-");
    auto* invert = new QPushButton("*");
    for (QPushButton* b : {plus, minus, invert}) {
        b->setFixedWidth(32);
        buttons->addWidget(b);
    }
    AutoUpdateCheck = new QCheckBox("Auto update");
    AutoUpdateCheck->setChecked(true);
    buttons->addWidget(AutoUpdateCheck);
    lay->addLayout(buttons);
    ShowCellBoundariesCheck = new QCheckBox("Show cell boundaries");
    lay->addWidget(ShowCellBoundariesCheck);
    auto* bottom = new QHBoxLayout;
    auto* ok = new QPushButton("Ok");
    auto* close = new QPushButton("Close");
    bottom->addWidget(ok);
    bottom->addWidget(close);
    lay->addLayout(bottom);

    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        if (!FView) return;
        FView->Subcells.SetCellSizeIndex(index);
        Mirror();
        ChecksChanged(true);
    });
    // Also sent when code changes an item, so ChecksChanged tests FUpdating.
    connect(CheckListBox1, &QListWidget::itemChanged, this, [this] { ChecksChanged(false); });
    // The argument 0 checks all cells, 1 clears them and 2 inverts them. The marks are changed in
    // the model and then mirrored, so the view is updated at most once and not once per item.
    auto setall = [this](int how) {
        if (!FView) return;
        auto& c = FView->Subcells.Checked;
        for (size_t i = 0; i < c.size(); ++i) c[i] = how == 0 ? true : how == 1 ? false : !c[i];
        Mirror();
        ChecksChanged(false);
    };
    connect(plus, &QPushButton::clicked, this, [setall] { setall(0); });
    connect(minus, &QPushButton::clicked, this, [setall] { setall(1); });
    connect(invert, &QPushButton::clicked, this, [setall] { setall(2); });
    connect(ShowCellBoundariesCheck, &QCheckBox::toggled, this, [this](bool on) {
        // toggled also fires when Mirror sets the box; without this test, opening the window could
        // redraw the boundaries.
        if (FUpdating || !FView) return;
        FView->Subcells.ShowCellBoundaries = on;
        FView->SubcellsShowBoundariesClick();
    });
    // Needs no FUpdating test: during Mirror it writes back the value just read from the model.
    connect(AutoUpdateCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (FView) FView->Subcells.AutoUpdate = on;
    });
    connect(ok, &QPushButton::clicked, this, [this] {
        // The model already holds the marks, since ChecksChanged copies them even with auto update
        // off; what is left is to show them. Close skips this step but does not undo changes
        // already shown.
        if (FView) FView->UpdateVisibleCellsFromChecked();
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Copies the marks into the model in any case, and updates the view when auto update is on or the
// caller insists. The loop stops at the shorter of list and model.
void TChooseCrystSubcellsForm::ChecksChanged(bool always) {
    if (FUpdating || !FView) return;
    auto& c = FView->Subcells.Checked;
    for (int i = 0; i < CheckListBox1->count() && i < static_cast<int>(c.size()); ++i)
        c[static_cast<size_t>(i)] = CheckListBox1->item(i)->checkState() == Qt::Checked;
    if (always || FView->Subcells.AutoUpdate) FView->UpdateVisibleCellsFromChecked();
}

void TChooseCrystSubcellsForm::Mirror() {
    if (!FView) return;
    const TChooseCrystSubcellsModel& m = FView->Subcells;
    // Without the flag, setFlags on a new item would report a change, and ChecksChanged would
    // store that item's still empty mark in the model just before the mark is read from there.
    FUpdating = true;
    ComboBox1->setCurrentIndex(m.FCellSize - 2);
    const int counts[] = {m.FXSupercellCount, m.FYSupercellCount, m.FZSupercellCount};
    QComboBox* combos[] = {XSupercellCombo, YSupercellCombo, ZSupercellCombo};
    for (int i = 0; i < 3; ++i) {
        // Each combo offers 1 up to the cell size, so a count sits at the index one below it: for
        // a 3*3*3 cell and a count of 2, index 1 is chosen.
        combos[i]->clear();
        for (int k = 1; k <= m.FCellSize; ++k) combos[i]->addItem(QString::number(k));
        combos[i]->setCurrentIndex(counts[i] - 1);
    }
    CheckListBox1->clear();
    for (int i = 0; i < static_cast<int>(m.FCells.size()); ++i) {
        auto* item = new QListWidgetItem(crysttoolsforms::QS(m.ItemText(i)), CheckListBox1);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m.Checked[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
    }
    AutoUpdateCheck->setChecked(m.AutoUpdate);
    ShowCellBoundariesCheck->setChecked(m.ShowCellBoundaries);
    FUpdating = false;
}

// Keeps the address of the view, which must therefore outlive the use of the window. The position
// is set on the first showing alone, so a window moved by the user stays where it was put.
void TChooseCrystSubcellsForm::ProceedShow(TCrystView& view) {
    FView = &view;
    Mirror();
    if (!FPlaced) {
        AlignForm(this, -0.98, 0);
        FPlaced = true;
    }
    show();
    raise();
}

// ---- floating boundaries ---------------------------------------------------------------

TChooseCrystFloatBoundariesForm::TChooseCrystFloatBoundariesForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Choose custom cell boundaries");
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    const char* labels[] = {"X beg:", "X last:", "Y beg:", "Y last:", "Z beg:", "Z last:"};
    // Index i means the same boundary in Edits, Scrolls and the model: 0 and 1 are X, 2 and 3 Y, 4
    // and 5 Z, with the even one the beginning and the odd one the end. New edits thus start with
    // the range 0.0 to 1.0.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(labels[i]), i, 0);
        Edits[static_cast<size_t>(i)] = new QLineEdit(i % 2 ? "1.0" : "0.0");
        grid->addWidget(Edits[static_cast<size_t>(i)], i, 1);
        auto* bar = new QScrollBar(Qt::Horizontal);
        bar->setRange(0, 120);
        bar->setMinimumWidth(160);
        Scrolls[static_cast<size_t>(i)] = bar;
        grid->addWidget(bar, i, 2);
        // The model turns the bar position into a boundary, Mirror shows the resulting text, and
        // ApplyChanges then reads that text, so the three steps must keep this order.
        connect(bar, &QScrollBar::valueChanged, this, [this, i](int pos) {
            if (FUpdating || !FView) return;
            FView->FloatBounds.SetScroll(i, pos);
            Mirror();
            if (FView->FloatBounds.AutoUpdate) ApplyChanges();
        });
        // textEdited is sent for typing and not for setText, so Mirror cannot trigger it and no
        // FUpdating test is needed.
        connect(Edits[static_cast<size_t>(i)], &QLineEdit::textEdited, this, [this] {
            if (FView && FView->FloatBounds.AutoUpdate) ApplyChanges();
        });
    }
    lay->addLayout(grid);
    lay->addWidget(new QLabel("Atoms display mode:"));
    ShowStyleList = new QListWidget;
    ShowStyleList->addItems({"Show atoms that fit into boundaries", "Show molecules whose centers fit into boundaries",
                             "Show molecules in which at least one atom fits into boundaries",
                             "Show molecules in which all atoms fit into boundaries"});
    // Chosen before the signal is connected, so it does not count as a click on a style.
    ShowStyleList->setCurrentRow(0);
    ShowStyleList->setMaximumHeight(80);
    ShowStyleList->setMinimumWidth(ShowStyleList->sizeHintForColumn(0) + 24);
    lay->addWidget(ShowStyleList);
    AutoUpdateCheck = new QCheckBox("Auto update");
    AutoUpdateCheck->setChecked(true);
    ShowCellBoundariesCheck = new QCheckBox("Show cell boundaries");
    lay->addWidget(AutoUpdateCheck);
    lay->addWidget(ShowCellBoundariesCheck);
    auto* bottom = new QHBoxLayout;
    auto* restore = new QPushButton("Close and restore molecule");
    auto* apply = new QPushButton("Close and apply");
    bottom->addWidget(restore);
    bottom->addWidget(apply);
    lay->addLayout(bottom);

    connect(ShowStyleList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!FUpdating && FView) FView->FloatBoundsStyleClick(row);
    });
    connect(AutoUpdateCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (FView) FView->FloatBounds.AutoUpdate = on;
    });
    connect(ShowCellBoundariesCheck, &QCheckBox::toggled, this, [this](bool on) {
        if (FUpdating || !FView) return;
        FView->FloatBounds.ShowCellBoundaries = on;
        // With auto update off the typed texts may not be in the model yet, so they are copied
        // before the boundaries are redrawn.
        for (size_t i = 0; i < 6; ++i) FView->FloatBounds.Edits[i] = Edits[i]->text().toStdString();
        FView->FloatBoundsShowBoundariesClick();
    });
    connect(restore, &QPushButton::clicked, this, [this] {
        // Must be set before reject(), because done() runs inside that call and reads it.
        FRestore = true;
        reject();
    });
    connect(apply, &QPushButton::clicked, this, [this] {
        // Applied first, while the view still treats the window as open; accept() leads to done(),
        // which closes the view's side.
        ApplyChanges();
        accept();
    });
}

// Hands the texts to the model as typed, without parsing them here.
void TChooseCrystFloatBoundariesForm::ApplyChanges() {
    if (!FView) return;
    for (size_t i = 0; i < 6; ++i) FView->FloatBounds.Edits[i] = Edits[i]->text().toStdString();
    FView->FloatBoundsApplyChanges();
}

// Setting the bars and the current row sends signals that would write back to the view halfway
// through the copying; FUpdating holds them off.
void TChooseCrystFloatBoundariesForm::Mirror() {
    if (!FView) return;
    const TCrystFloatBoundariesModel& m = FView->FloatBounds;
    FUpdating = true;
    for (size_t i = 0; i < 6; ++i) {
        Edits[i]->setText(crysttoolsforms::QS(m.Edits[i]));
        Scrolls[i]->setValue(m.Scrolls[i]);
    }
    ShowStyleList->setEnabled(m.StyleListEnabled);
    ShowStyleList->setCurrentRow(m.StyleIndex);
    AutoUpdateCheck->setChecked(m.AutoUpdate);
    ShowCellBoundariesCheck->setChecked(m.ShowCellBoundaries);
    FUpdating = false;
}

void TChooseCrystFloatBoundariesForm::ProceedShow(TCrystView& view) {
    FView = &view;
    // Cleared so that closing the window restores the molecule just when its button was pressed in
    // this session.
    FRestore = false;
    Mirror();
    if (!FPlaced) {
        AlignForm(this, -0.98, -0.98);
        FPlaced = true;
    }
    show();
    raise();
}

// accept(), reject(), Esc and the window's close button all end here, so the view learns of the
// closing whichever way it happens. Just the restore button asks for the former molecule; other
// ways keep what is shown.
void TChooseCrystFloatBoundariesForm::done(int r) {
    if (FView) {
        if (FRestore) FView->FloatBoundsCloseAndRestore();
        else FView->FloatBoundsClose();
    }
    FRestore = false;
    QDialog::done(r);
}

// ---- cell parameters ------------------------------------------------------------------

namespace crysttoolsforms {

// Every column and row of the table shows without scrolling: the columns fit their texts and the
// table is at least as big as its headers and cells.
void ShowWholeTable(QTableWidget* t) {
    // The columns are fitted first and the adjust policy is set before sizeHint() is read, since
    // the hint then follows the contents. It has to be called again after the texts change.
    t->resizeColumnsToContents();
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    t->setMinimumSize(t->sizeHint());
}

} // namespace crysttoolsforms

TShowCrystCellParamsForm::TShowCrystCellParamsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Crystal cell parameters and lattice vectors");
    setModal(false);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel("Cell parameters"));
    CellGrid = new QTableWidget(6, 2);
    CellGrid->setHorizontalHeaderLabels({"Param", "Value"});
    CellGrid->verticalHeader()->hide();
    const char* rows[] = {"a", "b", "c", "alpha", "beta", "gamma"};
    for (int i = 0; i < 6; ++i) {
        auto* item = new QTableWidgetItem(rows[i]);
        // Parameter names are fixed, while the value cells stay editable, as they are the input
        // for SetNewABCButtonClick.
        item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        CellGrid->setItem(i, 0, item);
        // ShowABCParams writes into these items without testing for null, so they must exist from
        // the start.
        CellGrid->setItem(i, 1, new QTableWidgetItem("-"));
    }
    lay->addWidget(CellGrid);
    auto* cellbuttons = new QHBoxLayout;
    SetNewABCButton = new QPushButton("Set new values (cell parameters)");
    auto* copycell = new QPushButton("Copy");
    cellbuttons->addWidget(SetNewABCButton);
    cellbuttons->addWidget(copycell);
    lay->addLayout(cellbuttons);
    lay->addWidget(new QLabel("Lattice vectors:"));
    VectsGrid = new QTableWidget(3, 3);
    VectsGrid->setHorizontalHeaderLabels({"X", "Y", "Z"});
    VectsGrid->setVerticalHeaderLabels({"Vector 1", "Vector 2", "Vector 3"});
    VectsGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lay->addWidget(VectsGrid);
    auto* bottom = new QHBoxLayout;
    auto* copyvects = new QPushButton("Copy");
    auto* close = new QPushButton("Close");
    bottom->addWidget(copyvects);
    bottom->addWidget(close);
    lay->addLayout(bottom);
    // Rows end with a newline and cells are separated by tabs, a form that spreadsheets accept. A
    // cell without an item, as in the vector table before it is first filled, becomes an empty
    // text.
    auto copy = [](QTableWidget* t) {
        QString text;
        for (int r = 0; r < t->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < t->columnCount(); ++c) cells << (t->item(r, c) ? t->item(r, c)->text() : QString());
            text += cells.join('\t') + "\n";
        }
        QApplication::clipboard()->setText(text);
    };
    connect(copycell, &QPushButton::clicked, this, [this, copy] { copy(CellGrid); });
    connect(copyvects, &QPushButton::clicked, this, [this, copy] { copy(VectsGrid); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    connect(SetNewABCButton, &QPushButton::clicked, this, [this] { SetNewABCButtonClick(); });
}

void TShowCrystCellParamsForm::ShowABCParams(bool hasabc, const TCrystABCParams& abcparams, TStepGeometry* geom,
                                             int jobnum, const TLatticeVects& latvect, Tresultdataform* results) {
    const auto values = TCrystView::CellParamTexts(hasabc, abcparams);
    for (int i = 0; i < 6; ++i) CellGrid->item(i, 1)->setText(crysttoolsforms::QS(values[static_cast<size_t>(i)]));
    // All-zero parameters count as none from here on, which affects the lattice vectors and the
    // button but not the parameter texts made above.
    if (abcparams.IsZero()) hasabc = false;
    const auto vects = TCrystView::LatticeVectorTexts(hasabc, abcparams, latvect);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            VectsGrid->setItem(r, c, new QTableWidgetItem(crysttoolsforms::QS(vects[static_cast<size_t>(r)][static_cast<size_t>(c)])));
    crysttoolsforms::ShowWholeTable(CellGrid);
    crysttoolsforms::ShowWholeTable(VectsGrid);
    // The window grows if the tables need more room but does not shrink below the size the user
    // gave it.
    resize(size().expandedTo(sizeHint()));
    // Kept for the button. The geometry and the results window are not owned here and must stay
    // alive as long as new values can be set.
    FGeom = geom;
    FJobNum = jobnum;
    FResultsWindow = results;
    SetNewABCButton->setEnabled(hasabc);
    if (!FPlaced) {
        AlignForm(this, 0, -1);
        FPlaced = true;
    }
    show();
    raise();
}

// Returns true when the edited values were taken over. A refusal or an exception from the
// conversion leaves the window open with the typed texts, so that they can be corrected; the
// exception's text is shown as an error message.
bool TShowCrystCellParamsForm::SetNewABCButtonClick() {
    if (!FGeom) return false;
    std::array<std::string, 6> values;
    for (int i = 0; i < 6; ++i)
        values[static_cast<size_t>(i)] = CellGrid->item(i, 1) ? CellGrid->item(i, 1)->text().toStdString() : "";
    try {
        if (!TCrystView::SetNewABCParams(*FGeom, values)) return false;
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        return false;
    }
    // The results window is optional. It is refreshed after the geometry has changed, so that it
    // shows the new cell for the stored job.
    if (FResultsWindow) FResultsWindow->UpdateWithData(FJobNum);
    close();
    return true;
}

// Created at the first call, by which time the application object must exist, and never deleted.
// Its view stays unset until ProceedShow.
TChooseCrystSubcellsForm& ChooseCrystSubcellsForm() {
    static auto* f = new TChooseCrystSubcellsForm;
    return *f;
}

TChooseCrystFloatBoundariesForm& ChooseCrystFloatBoundariesForm() {
    static auto* f = new TChooseCrystFloatBoundariesForm;
    return *f;
}

TShowCrystCellParamsForm& ShowCrystCellParamsForm() {
    static auto* f = new TShowCrystCellParamsForm;
    return *f;
}
