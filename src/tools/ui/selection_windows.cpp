/*
 * Implements five dialogs: editing the selection by atom numbers, entering a coordinate range, and
 * showing atom and bond statistics, principal axes with moments of inertia, and tables of van der
 * Waals radii. Each is made and placed on the first call of its accessor and reused afterwards.
 * The atom number window stays open beside the program and keeps a molecule pointer only until it
 * is hidden, whereas the range and radii dialogs block in exec. Input that can fail to convert is
 * read inside RunReportingErrors, and results are taken over only when the reading got to its end.
 */
#include "tools/ui/selection_windows.h"

#include "foundation/ui/web_pages.h"
#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "foundation/ui/table_grid.h"
#include "foundation/ui/window_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/current_molecule.h"
#include "molecule/van_der_waals_radii.h"
#include "molecule/gross_formula.h"
#include "molecule/chem_data.h"
#include "tools/ui/calculator_window_helpers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The button joins the row at its end, so the order of calls is the order on screen; the parent
// owns it.
QPushButton* Button(QWidget* parent, const char* text, QBoxLayout* row) {
    auto* b = new QPushButton(text, parent);
    row->addWidget(b);
    return b;
}

} // namespace

// ---- Atom numbers of the selection

TShowEditNumsOfSelAtomsForm::TShowEditNumsOfSelAtomsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Numbers of sel. atoms");
    auto* v = new QVBoxLayout(this);
    AtomsMemo = new QPlainTextEdit(this);
    v->addWidget(AtomsMemo, 1);
    SelModeCombo = new QComboBox(this);
    // Apply casts the index of the chosen item straight to TRectSelMode, so the order of these
    // texts must match the order of that enumeration.
    SelModeCombo->addItems({"Make only these atoms selected", "Select these atoms", "Deselect these atoms",
                            "Inverse selection for these atoms", "Keep selected only these atoms"});
    v->addWidget(SelModeCombo);
    v->addWidget(new QLabel("If this list contains duplicated atoms, only\nunique ones will be taken into account.", this));
    auto* row = new QHBoxLayout();
    Button1 = Button(this, "Apply", row);
    Button3 = Button(this, "Copy", row);
    Button4 = Button(this, "Paste", row);
    Button2 = Button(this, "Close", row);
    v->addLayout(row);
    connect(Button1, &QPushButton::clicked, this, [this] { RunReportingErrors([this] { Apply(); }); });
    connect(Button2, &QPushButton::clicked, this, &QDialog::hide);
    connect(Button3, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(AtomsMemo->toPlainText()); });
    connect(Button4, &QPushButton::clicked, this, [this] {
        AtomsMemo->clear();
        AtomsMemo->insertPlainText(QApplication::clipboard()->text());
    });
    resize(300, 420);
}

// Atoms are counted from 0 inside the program and from 1 in the memo: selected indices 4 and 0 are
// sorted and shown as 1 and 5. The memo is a snapshot and does not follow later changes of the
// selection.
void TShowEditNumsOfSelAtomsForm::Proceed(TMolecule& mol) {
    FMol = &mol;
    std::vector<int> nums = mol.selected.GetAsIntArray();
    std::sort(nums.begin(), nums.end());
    QStringList l;
    for (int n : nums) l << QString::number(n + 1);
    AtomsMemo->setPlainText(l.join('\n'));
    show();
    raise();
}

std::vector<int> TShowEditNumsOfSelAtomsForm::GetAtomNumsFromMemo() const {
    std::vector<int> r;
    for (const QString& line : AtomsMemo->toPlainText().split('\n')) {
        const std::string s = CuttenString(StdStr(line));
        if (s.empty()) continue;
        const int n = StrToInt(s) - 1;
        // The linear search keeps the typed order, at a cost that grows with the square of the
        // list length.
        if (std::find(r.begin(), r.end(), n) == r.end()) r.push_back(n);
    }
    return r;
}

void TShowEditNumsOfSelAtomsForm::Apply() {
    if (!FMol) return;
    TMolecule& mol = *FMol;
    std::vector<int> nums;
    for (int n : GetAtomNumsFromMemo())
        if (n >= 0 && n < mol.AtomsCount) nums.push_back(n);
    mol.selected.AnyAddSelected(nums, static_cast<TRectSelMode>(SelModeCombo->currentIndex()));
    mol.UpdateAtomsSelectionProps(true);
}

void TShowEditNumsOfSelAtomsForm::hideEvent(QHideEvent* e) {
    // Makes Apply do nothing until Proceed gives a molecule again.
    FMol = nullptr;
    QDialog::hideEvent(e);
}

TShowEditNumsOfSelAtomsForm& ShowEditNumsOfSelAtomsForm() {
    // The initialiser runs once, so the window is aligned only when made and later calls leave it
    // where the user moved it.
    static TShowEditNumsOfSelAtomsForm* f = [] {
        auto* w = new TShowEditNumsOfSelAtomsForm();
        AlignForm(w, 0.98, 0);
        return w;
    }();
    return *f;
}

// ---- Coordinate range

double DoExtractVal(const std::string& text, bool isfrom) {
    const std::string s = CuttenString(text);
    // An empty field or a lone minus sign means no limit on that side, expressed as a bound far
    // beyond any coordinate. A negative number such as -5 does not match and is converted as
    // usual.
    if (s.empty() || s == "-") return isfrom ? -1e50 : 1e50;
    return StrToFloat(s);
}

TChooseCoordsRangeForm::TChooseCoordsRangeForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Choose coordinates range");
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout();
    // Each pair takes two grid columns: col 0 puts the label in column 0 and the edit in column 1,
    // col 1 uses columns 2 and 3. The initial minus sign leaves the bound open.
    auto field = [this, g](const char* label, int row, int col) {
        auto* e = new QLineEdit("-", this);
        g->addWidget(new QLabel(label, this), row, col * 2);
        g->addWidget(e, row, col * 2 + 1);
        return e;
    };
    XFromEdit = field("X from", 0, 0);
    XToEdit = field("X to", 0, 1);
    YFromEdit = field("Y from", 1, 0);
    YToEdit = field("Y to", 1, 1);
    ZFromEdit = field("Z from", 2, 0);
    ZToEdit = field("Z to", 2, 1);
    v->addLayout(g);
    auto* row = new QHBoxLayout();
    row->addStretch(1);
    Button1 = Button(this, "Apply", row);
    Button2 = Button(this, "Cancel", row);
    Button1->setDefault(true);
    v->addLayout(row);
    // The dialog closes only when all six fields were read; otherwise it stays open for
    // correction.
    connect(Button1, &QPushButton::clicked, this, [this] {
        if (ApplyFields()) accept();
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

// Reads the fields in order and reports whether the last one was reached. If a conversion raises,
// the bounds before it already hold new values, so FRBegx and its neighbours may be used only when
// FRes is true.
bool TChooseCoordsRangeForm::ApplyFields() {
    bool ok = false;
    RunReportingErrors([&] {
        FRBegx = DoExtractVal(StdStr(XFromEdit->text()), true);
        FRLastx = DoExtractVal(StdStr(XToEdit->text()), false);
        FRBegy = DoExtractVal(StdStr(YFromEdit->text()), true);
        FRlasty = DoExtractVal(StdStr(YToEdit->text()), false);
        FRBegz = DoExtractVal(StdStr(ZFromEdit->text()), true);
        FRLastz = DoExtractVal(StdStr(ZToEdit->text()), false);
        ok = true;
    });
    FRes = ok;
    return ok;
}

// On false the caller's six variables are left untouched. The typed texts remain in the fields for
// the next call, because the dialog object is reused.
bool TChooseCoordsRangeForm::DoGetRange(double& begx, double& lastx, double& begy, double& lasty, double& begz,
                                        double& lastz) {
    // Cleared first so that the result of an earlier call cannot count for this one.
    FRes = false;
    if (exec() != QDialog::Accepted || !FRes) return false;
    begx = FRBegx;
    lastx = FRLastx;
    begy = FRBegy;
    lasty = FRlasty;
    begz = FRBegz;
    lastz = FRLastz;
    return true;
}

TChooseCoordsRangeForm& ChooseCoordsRangeForm() {
    static TChooseCoordsRangeForm* f = [] {
        auto* w = new TChooseCoordsRangeForm();
        AlignForm(w, 0, -0.9);
        return w;
    }();
    return *f;
}

// ---- Statistics

TShowStatOnAtBondTypesForm::TShowStatOnAtBondTypesForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Statistics on atoms and bonds types");
    auto* v = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    v->addWidget(Memo1, 1);
    Button1 = new QPushButton("Close", this);
    v->addWidget(Button1, 0, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, &QDialog::hide);
    resize(460, 500);
}

void TShowStatOnAtBondTypesForm::DoShowStatistics(const TMolData& moldata) {
    // The statistics are computed on a private copy, so the caller's data stays as it was.
    TMolData copy;
    copy.Assign(moldata);
    std::vector<std::string> lines;
    std::vector<int> counts;
    // The call needs a place for the counts, but only the text lines are shown.
    copy.CalcStatisticsOnAtBondTypes(&lines, false, counts);
    QStringList l;
    for (const auto& s : lines) l << QStr(s);
    Memo1->setPlainText(l.join('\n'));
    show();
    raise();
}

TShowStatOnAtBondTypesForm& ShowStatOnAtBondTypesForm() {
    static TShowStatOnAtBondTypesForm* f = [] {
        auto* w = new TShowStatOnAtBondTypesForm();
        AlignForm(w);
        return w;
    }();
    return *f;
}

// ---- Principal axes and moments

TShowMomentOfInertiaForm::TShowMomentOfInertiaForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Principal axes and moment of inertia");
    auto* v = new QVBoxLayout(this);
    // Builds one titled, read-only table of three rows with its own copy button. The button is
    // handed back through the reference parameter, so the member passed in is set by this call.
    auto grid = [this, v](const char* label, int cols, QPushButton*& copy) {
        auto* head = new QHBoxLayout();
        head->addWidget(new QLabel(label, this));
        head->addStretch(1);
        copy = Button(this, "Copy", head);
        v->addLayout(head);
        auto* g = new TOriginGrid(this);
        g->SetFixedCols(0);
        g->SetFixedRows(0);
        g->SetColCount(cols);
        g->SetRowCount(3);
        g->SetDefaultColWidth(150);
        g->SetEditing(false);
        g->setMinimumHeight(90);
        v->addWidget(g);
        // The grid pointer is captured by value because the local variable ends with the lambda,
        // while the handler lives on.
        connect(copy, &QPushButton::clicked, this, [g] { g->CopyAllToClipboard(); });
        return g;
    };
    CentPosGrid = grid("Center position:", 1, Button2);
    PrAxesGrid = grid("Principal axes:", 3, Button4);
    InertMomGrid = grid("Moments of inertia:", 1, Button3);
    Button1 = new QPushButton("Close", this);
    v->addWidget(Button1, 0, Qt::AlignRight);
    connect(Button1, &QPushButton::clicked, this, &QDialog::hide);
    resize(500, 440);
}

// SetCells takes the column before the row. The centre and the moments fill a single column from
// top to bottom, and each principal axis fills one row: praxes.by lands in column 1 of row 1.
void TShowMomentOfInertiaForm::ShowPrAxesAndMomentsOfIn(const TVect& centpos, const TRotMatrix& praxes,
                                                        const TVect& moments, bool wait) {
    const double c[3] = {centpos.x, centpos.y, centpos.z};
    const double m[3] = {moments.x, moments.y, moments.z};
    const TVect axes[3] = {{praxes.ax, praxes.ay, praxes.az}, {praxes.bx, praxes.by, praxes.bz}, {praxes.cx, praxes.cy, praxes.cz}};
    // Computed positions and direction cosines to the decimals a chemist reads, not 15 digits.
    auto axis = [](double v) { return ShownValueText(v, TShownQuantity::Occupancy); };
    for (int r = 0; r < 3; ++r) {
        CentPosGrid->SetCells(0, r, ShownValueText(c[r], TShownQuantity::Angstrom));
        // Moments go through the plain number conversion, without the rounding for display that
        // positions and axes get.
        InertMomGrid->SetCells(0, r, FloatToStr(m[r]));
        PrAxesGrid->SetCells(0, r, axis(axes[r].x));
        PrAxesGrid->SetCells(1, r, axis(axes[r].y));
        PrAxesGrid->SetCells(2, r, axis(axes[r].z));
    }
    // Either way the tables are filled before the window appears; wait decides whether the call
    // shows it modally.
    if (wait)
        ShowFormModalWithProcessMess(this);
    else
        show();
}

TShowMomentOfInertiaForm& ShowMomentOfInertiaForm() {
    static TShowMomentOfInertiaForm* f = [] {
        auto* w = new TShowMomentOfInertiaForm();
        AlignForm(w);
        return w;
    }();
    return *f;
}

// ---- Van der Waals radii tables

TChooseVanRadiiSourceForm::TChooseVanRadiiSourceForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle("Choose a table of van-der-waals radii");
    auto* v = new QVBoxLayout(this);
    ChosenTableCombo = new QComboBox(this);
    v->addWidget(ChosenTableCombo);
    AtomsMemo = new QPlainTextEdit(this);
    AtomsMemo->setReadOnly(true);
    v->addWidget(AtomsMemo, 1);
    auto* row = new QHBoxLayout();
    Button4 = Button(this, "Help", row);
    row->addStretch(1);
    Button1 = Button(this, "Apply", row);
    Button3 = Button(this, "Apply and save", row);
    Button2 = Button(this, "Cancel", row);
    Button1->setDefault(true);
    v->addLayout(row);
    connect(ChosenTableCombo, QOverload<int>::of(&QComboBox::activated), this, [this](int) { UpdateAtomsMemo(); });
    // Switches the current table for the running program without saving the choice.
    connect(Button1, &QPushButton::clicked, this, [this] {
        VanRadiiTables.SetCurTableNum(ChosenTableCombo->currentIndex());
        accept();
    });
    connect(Button3, &QPushButton::clicked, this, [this] {
        RunReportingErrors([this] {
            // The table is switched before saving, so that the save sees the new choice. Since
            // accept comes last, an error raised by the save leaves the dialog open, with the
            // switch already made.
            VanRadiiTables.SetCurTableNum(ChosenTableCombo->currentIndex());
            VanRadiiTables.SaveMainFileWithDef();
            accept();
        });
    });
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    connect(Button4, &QPushButton::clicked, this, [] {
        OpenWebPage("https://quorvanta.org/help/colldiamwindow.html");
    });
    resize(420, 420);
}

// The tables must be read before the combo is filled from them. FBrutto takes the atom types found
// in the molecule, so that the memo lists radii for these elements only; it is needed just while
// the dialog runs and is emptied afterwards.
void TChooseVanRadiiSourceForm::Proceed(TMolecule& mol) {
    EnsureVanRadiiTablesRead();
    const TBruttoArrayCompact b = mol.GetCurBrutto();
    FBrutto.clear();
    for (int i = 0; i < b.FCount; ++i) FBrutto.push_back(b.fAtoms[static_cast<size_t>(i)].atomtype);
    ChosenTableCombo->clear();
    for (int i = 0; i < VanRadiiTables.TablesCount; ++i)
        ChosenTableCombo->addItem(QStr(VanRadiiTables.Tables[static_cast<size_t>(i)]->Name));
    ChosenTableCombo->setCurrentIndex(VanRadiiTables.CurTableNum);
    // Setting the index in code does not emit activated, so the first text has to be requested
    // here.
    UpdateAtomsMemo();
    exec();
    FBrutto.clear();
}

void TChooseVanRadiiSourceForm::UpdateAtomsMemo() {
    const int t = ChosenTableCombo->currentIndex();
    // An empty combo gives index -1; the check keeps it from being used on the table array.
    if (t < 0 || t >= VanRadiiTables.TablesCount) {
        AtomsMemo->clear();
        return;
    }
    const TVanRadiiTable& table = *VanRadiiTables.Tables[static_cast<size_t>(t)];
    QStringList l{QStr(table.Name), "Source file (you can check the citation in it):", QStr(table.FileName)};
    // The atom type serves directly as the index into the table's atoms.
    for (int a : FBrutto)
        l << QStr(AtomTypeName(a) + ": " + FloatToStr(table.Atoms[static_cast<size_t>(a)].Rad));
    AtomsMemo->setPlainText(l.join('\n'));
}

TChooseVanRadiiSourceForm& ChooseVanRadiiSourceForm() {
    static TChooseVanRadiiSourceForm* f = [] {
        auto* w = new TChooseVanRadiiSourceForm();
        AlignForm(w, 0, -0.95);
        return w;
    }();
    return *f;
}
