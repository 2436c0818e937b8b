/*
 * Lists the residues of a structure with check boxes and turns the checked rows into an atom
 * selection or into a file opened by a second run of the program. Proceed stores the molecule and
 * a copy of its data, then UpdateComponents builds FReses and one list row per entry, so row
 * numbers and FReses indices must stay in step. A check changed by the user goes through
 * itemChanged to DoShowSelection, while code that changes checks in bulk blocks that signal and
 * calls DoShowSelection itself if needed. Hiding the window drops the molecule.
 */
#include "tools/ui/residues_form.h"

#include "foundation/exec_program.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "tools/ui/calculator_window_helpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

TDivideByResidForm::TDivideByResidForm(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setWindowTitle("Select individual residues");
    setModal(false);
    auto* v = new QVBoxLayout(this);
    ShowTypeCombo = new QComboBox(this);
    ShowTypeCombo->addItems({"Show unique residues (each group together)", "Show unique residues (each alone)",
                             "Show all residues"});
    v->addWidget(ShowTypeCombo);
    ResesList = new QListWidget(this);
    v->addWidget(ResesList, 1);
    auto* row = new QHBoxLayout();
    auto tool = [this, row](const char* text, const char* hint) {
        auto* b = new QToolButton(this);
        b->setText(text);
        b->setToolTip(hint);
        row->addWidget(b);
        return b;
    };
    SpeedButton1 = tool("+", "Check all");
    SpeedButton2 = tool("-", "Uncheck all");
    SpeedButton3 = tool("*", "Invert checking");
    SpeedButton8 = tool("[.]", "Check all items in interval of currently checked ones");
    row->addStretch(1);
    CountHBondsCheck = new QCheckBox("Count H-bonds as real", this);
    row->addWidget(CountHBondsCheck);
    v->addLayout(row);
    auto* row2 = new QHBoxLayout();
    Button2 = new QPushButton("Show selected fragm. in separate window", this);
    Button3 = new QPushButton("..", this);
    Button1 = new QPushButton("Close", this);
    row2->addWidget(Button2);
    row2->addWidget(Button3);
    row2->addStretch(1);
    row2->addWidget(Button1);
    v->addLayout(row2);
    PopupMenu1 = new QMenu(this);
    PlaceEachResIntoCentMenu = PopupMenu1->addAction("Place each residue into the center of coordinates");
    PlaceEachResIntoCentMenu->setCheckable(true);
    PlaceEachResIntoCentMenu->setChecked(true);
    // The menu opens at the lower left corner of the button, converted to screen coordinates.
    connect(Button3, &QPushButton::clicked, this, [this] { PopupMenu1->popup(Button3->mapToGlobal(QPoint(0, Button3->height()))); });
    // The activated signal comes from a user's choice, not from a change of index made in code.
    connect(ShowTypeCombo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { UpdateComponents(); });
    connect(CountHBondsCheck, &QCheckBox::clicked, this, [this] { UpdateComponents(); });
    connect(ResesList, &QListWidget::itemChanged, this, [this](QListWidgetItem*) { DoShowSelection(); });
    // Applies f to every check state and then updates the molecule once. It captures only this, so
    // the copies held by the button handlers stay usable after the constructor returns.
    auto setall = [this](const std::function<bool(bool)>& f) {
        std::vector<bool> c = Checked();
        for (size_t i = 0; i < c.size(); ++i) c[i] = f(c[i]);
        SetChecked(c);
        DoShowSelection();
    };
    connect(SpeedButton1, &QToolButton::clicked, this, [setall] { setall([](bool) { return true; }); });
    connect(SpeedButton2, &QToolButton::clicked, this, [setall] { setall([](bool) { return false; }); });
    connect(SpeedButton3, &QToolButton::clicked, this, [setall] { setall([](bool b) { return !b; }); });
    // CheckInterval works on the local copy; the list itself changes only when SetChecked writes
    // the states back.
    connect(SpeedButton8, &QToolButton::clicked, this, [this] {
        std::vector<bool> c = Checked();
        CheckInterval(c);
        SetChecked(c);
        DoShowSelection();
    });
    connect(Button2, &QPushButton::clicked, this, [this] { RunReportingErrors([this] { ShowInSeparateWindow(); }); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::close);
    resize(420, 460);
}

// The data must be copied before UpdateComponents, which builds the residues from FMolData. The
// selection in mol stays as it was until a check changes.
void TDivideByResidForm::Proceed(TMolecule& mol, const TMolData& moldata) {
    FMol = &mol;
    FMolData.Assign(moldata);
    UpdateComponents();
    show();
    if (isMinimized()) showNormal();
    raise();
}

// Rebuilds residues and rows together, so the checks made before are lost: the new rows may stand
// for other groups and all start unchecked.
void TDivideByResidForm::UpdateComponents() {
    FReses = BuildResidues(FMolData, ShowTypeCombo->currentIndex(), CountHBondsCheck->isChecked());
    // Setting the state of an item already in the list emits itemChanged; without the blocker each
    // new row would call DoShowSelection while the list is half filled.
    QSignalBlocker block(ResesList);
    ResesList->clear();
    for (const TResidData& r : FReses) {
        auto* item = new QListWidgetItem(QStr(r.Name), ResesList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

// Element i belongs to FReses[i], because the rows were added in that order.
std::vector<bool> TDivideByResidForm::Checked() const {
    std::vector<bool> c;
    for (int i = 0; i < ResesList->count(); ++i) c.push_back(ResesList->item(i)->checkState() == Qt::Checked);
    return c;
}

// If the sizes differ, only the common part is written and further rows keep their state. Signals
// are blocked so that changing many rows does not reselect atoms once per row; the caller follows
// with a single DoShowSelection.
void TDivideByResidForm::SetChecked(const std::vector<bool>& checked) {
    QSignalBlocker block(ResesList);
    for (int i = 0; i < ResesList->count() && static_cast<size_t>(i) < checked.size(); ++i)
        ResesList->item(i)->setCheckState(checked[static_cast<size_t>(i)] ? Qt::Checked : Qt::Unchecked);
}

void TDivideByResidForm::DoShowSelection() {
    if (!FMol) return;
    TMolecule& mol = *FMol;
    // The atom numbers in FReses refer to FMolData, so when the atom counts differ the stored data
    // is put into the molecule before anything is selected.
    if (mol.AtomsCount != FMolData.AtomsCount()) mol.ApplyMolData(FMolData);
    // The checked residues replace the previous selection instead of adding to it. With no row
    // checked, nothing is left selected.
    mol.selected.DeselectAll();
    mol.selected.AddSelected(CheckedResiduesAtoms(FReses, Checked()));
    mol.UpdateAtomsSelectionProps(true);
}

void TDivideByResidForm::ShowInSeparateWindow() {
    if (!FMol) return;
    auto cur = FMol->GetCurMolData();
    const std::string path = SaveCheckedResidues(*cur, FReses, Checked(), PlaceEachResIntoCentMenu->isChecked());
    // An empty path means there is no file to open, so the method ends without a message.
    if (path.empty()) return;
    std::string error;
    // Starts this same executable with the file path as its only argument; a failed start is
    // reported with the text left in error.
    if (!ExecProg(StdStr(QApplication::applicationFilePath()), {path}, error))
        qv::GetNotifier().ShowMessage(error, qv::MessageKind::Error);
}

void TDivideByResidForm::closeEvent(QCloseEvent* e) { QDialog::closeEvent(e); }

// With FMol null, DoShowSelection and ShowInSeparateWindow return at once until Proceed supplies a
// molecule again.
void TDivideByResidForm::hideEvent(QHideEvent* e) {
    FMol = nullptr;
    QDialog::hideEvent(e);
}

namespace residuesform_detail {
// Shared by both accessors below, so that one can test for the window without making it.
TDivideByResidForm* gForm = nullptr;
} // namespace residuesform_detail

// Makes the window on the first call and places it only then, so later calls keep the position the
// user gave it. The reference f lets the assignment reach gForm.
TDivideByResidForm& DivideByResidForm() {
    TDivideByResidForm*& f = residuesform_detail::gForm;
    if (!f) {
        f = new TDivideByResidForm();
        AlignForm(f, -0.95, 0);
    }
    return *f;
}

TDivideByResidForm* DivideByResidFormIfCreated() { return residuesform_detail::gForm; }
