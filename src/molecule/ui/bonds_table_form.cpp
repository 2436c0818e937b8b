/*
 * Edits the global PossibleBondsData, the longest length of each bond type for the element pairs
 * of one molecule, together with the bond search options. Proceed picks the pairs and opens the
 * window, UpdateComponents copies the data into the controls, and UpdateBondsData copies the
 * controls back. Most edits go through ChangedByControl, which stores them at once and recounts
 * the molecule's bonds if auto rebond is on. FFilling marks changes made by the code itself, so
 * that they are not stored as user edits. FOldPossibleBondsData is the copy that RestoreOld
 * returns to.
 */
#include "molecule/ui/bonds_table_form.h"
#include "foundation/ui/web_pages.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/ui/window_placement.h"
#include "molecule/current_molecule.h"
#include "molecule/bond_table_edit.h"
#include "molecule/chem_data.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "platform/notifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

namespace bondstable_detail {
TBondsTableForm* gBondsTableForm = nullptr;
TCheckListDialogForm* gCheckListDialogForm = nullptr;
// The position in this list is the type index t used throughout: for the check boxes, the grid
// columns, row.present and the comparisons with btSingle and btHBond. Reordering the names would
// mislabel the data.
const char* const kTypeNames[5] = {"Single", "Aromatic", "Double", "Triple", "H-bond"};
// Degrees per radian: the cutoff angles are stored in radians and shown in degrees.
constexpr double kDeg = 180.0 / M_PI;

// Returns false for text that is not a number, such as the "-" shown for a type the pair does not
// have; v may be used only after true.
bool ReadNumber(const QLineEdit* e, double& v) { return TryStrToFloat(e->text().trimmed().toStdString(), v); }
} // namespace bondstable_detail

TCheckListDialogForm::TCheckListDialogForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("Possible bond types");
    auto* l = new QVBoxLayout(this);
    for (int i = 0; i < 5; ++i) {
        Checks[i] = new QCheckBox(bondstable_detail::kTypeNames[i], this);
        l->addWidget(Checks[i]);
    }
    OkButton = new QPushButton("Ok", this);
    CancelButton = new QPushButton("Cancel", this);
    l->addWidget(OkButton);
    l->addWidget(CancelButton);
    connect(OkButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// The list must hold exactly five flags in type index order, otherwise the window is not shown. It
// is written only after "Ok", so a cancelled choice leaves the caller's flags as they were.
bool TCheckListDialogForm::ProceedPossibleBondsList(std::vector<bool>& bondslist) {
    if (bondslist.size() != 5) return false;
    for (int i = 0; i < 5; ++i) Checks[i]->setChecked(bondslist[i]);
    AlignForm(this);
    if (exec() != QDialog::Accepted) return false;
    for (int i = 0; i < 5; ++i) bondslist[i] = Checks[i]->isChecked();
    return true;
}

TCheckListDialogForm& CheckListDialogForm() {
    if (!bondstable_detail::gCheckListDialogForm) bondstable_detail::gCheckListDialogForm = new TCheckListDialogForm();
    return *bondstable_detail::gCheckListDialogForm;
}

TBondsTableForm::TBondsTableForm(QWidget* parent) : QDialog(parent) {
    using namespace bondstable_detail;
    setWindowTitle("Bonds table");
    CalculateBondsCheck = new QCheckBox("Calculate the bonds in your molecules", this);
    auto* table = new QWidget;
    auto* g = new QGridLayout(table);
    g->addWidget(new QLabel("Atoms"), 0, 0);
    // Column 0 holds the pair and type t takes columns 1 + 3t to 3 + 3t for minimum, dash and
    // maximum. The last type, t = 4, ends at column 15, which is why the row buttons start at 16.
    for (int t = 0; t < 5; ++t) g->addWidget(new QLabel(kTypeNames[t]), 0, 1 + 3 * t, 1, 3);
    // All rows are built once, whatever the molecule; FillRow later shows as many as there are
    // pairs and hides the rest.
    for (int r = 0; r < FAllComponentsCount; ++r) {
        TBondsTableRow& row = FComponents[r];
        row.pair = new QLabel;
        g->addWidget(row.pair, r + 1, 0);
        for (int t = 0; t < 5; ++t) {
            row.minedit[t] = new QLineEdit;
            // The minimum is never typed: RefreshMinFields derives it from the maximum of the
            // preceding type.
            row.minedit[t]->setReadOnly(true);
            row.minedit[t]->setFixedWidth(52);
            row.dash[t] = new QLabel("-");
            row.maxedit[t] = new QLineEdit;
            row.maxedit[t]->setFixedWidth(52);
            g->addWidget(row.minedit[t], r + 1, 1 + 3 * t);
            g->addWidget(row.dash[t], r + 1, 2 + 3 * t);
            g->addWidget(row.maxedit[t], r + 1, 3 + 3 * t);
            connect(row.maxedit[t], &QLineEdit::editingFinished, this, [this] {
                if (!FFilling) ChangedByControl();
            });
            // textEdited comes only from typing, not from setText, so refilling the fields does
            // not enable the button.
            connect(row.maxedit[t], &QLineEdit::textEdited, this, [this] { CountBondsButton->setEnabled(true); });
        }
        row.choose = new QPushButton("Choose");
        row.plus = new QPushButton("+");
        row.minus = new QPushButton("-");
        g->addWidget(row.choose, r + 1, 16);
        g->addWidget(row.plus, r + 1, 17);
        g->addWidget(row.minus, r + 1, 18);
        // The row number is captured by value, since the loop variable is gone when the button is
        // clicked.
        connect(row.choose, &QPushButton::clicked, this, [this, r] { ChooseForRow(r); });
        connect(row.plus, &QPushButton::clicked, this, [this, r] { AddToRow(r, 0.1); });
        connect(row.minus, &QPushButton::clicked, this, [this, r] { AddToRow(r, -0.1); });
    }
    auto* scroll = new QScrollArea(this);
    scroll->setWidget(table);
    scroll->setWidgetResizable(true);

    AngleCutoffCheck = new QCheckBox("Use angle cutoff (do not identify bonds with too small bond angle)", this);
    AngleCutoffEdit = new QLineEdit(this);
    BondTypeCombo = new QComboBox(this);
    BondTypeCombo->addItems({"Identify bond types by their lengths",
                             "Identify bond types by atom valence information (aromatic bonds)",
                             "Identify bond types by atom valence information (double bonds)"});
    HBondsCombo = new QComboBox(this);
    HBondsCombo->addItems({"Do not compute H-bonds", "Compute H-bonds for small molecules only", "Always compute H-bonds"});
    HBondAngleCutoffCheck = new QCheckBox("Use angle cutoff for H-bonds", this);
    HBondAngleEdit = new QLineEdit(this);
    NoHBondsOnCCheck = new QCheckBox("Do not identify H-bonds with protons attached to atoms like C", this);
    NoIntramHBondsCheck = new QCheckBox("Do not identify intramolecular H-bonds", this);
    AutoRebondCheck = new QCheckBox("Auto rebond here on changes", this);
    SaveButton = new QPushButton("Save preferences", this);
    RestoreButton = new QPushButton("Restore old", this);
    CloseButton = new QPushButton("Close", this);
    CountBondsButton = new QPushButton("Count bonds", this);
    HelpButton = new QPushButton("Help", this);

    auto* l = new QGridLayout(this);
    l->addWidget(CalculateBondsCheck, 0, 0, 1, 5);
    l->addWidget(scroll, 1, 0, 1, 5);
    l->addWidget(AngleCutoffCheck, 2, 0, 1, 3);
    l->addWidget(new QLabel("Minimal possible bond angle:", this), 2, 3);
    l->addWidget(AngleCutoffEdit, 2, 4);
    l->addWidget(BondTypeCombo, 3, 0, 1, 5);
    l->addWidget(HBondsCombo, 4, 0, 1, 2);
    l->addWidget(HBondAngleCutoffCheck, 4, 2);
    l->addWidget(new QLabel("Minimal X..H-Y angle:", this), 4, 3);
    l->addWidget(HBondAngleEdit, 4, 4);
    l->addWidget(NoHBondsOnCCheck, 5, 0, 1, 3);
    l->addWidget(NoIntramHBondsCheck, 5, 3, 1, 2);
    l->addWidget(AutoRebondCheck, 6, 0);
    l->addWidget(SaveButton, 7, 0);
    l->addWidget(RestoreButton, 7, 1);
    l->addWidget(CountBondsButton, 7, 2);
    l->addWidget(HelpButton, 7, 3);
    l->addWidget(CloseButton, 7, 4);

    auto changed = [this] {
        if (!FFilling) ChangedByControl();
    };
    for (QCheckBox* c : {AngleCutoffCheck, HBondAngleCutoffCheck, NoHBondsOnCCheck, NoIntramHBondsCheck})
        connect(c, &QCheckBox::toggled, this, changed);
    // Switching the calculation itself recounts at once, even with auto rebond off.
    connect(CalculateBondsCheck, &QCheckBox::toggled, this, [this] {
        if (FFilling) return;
        UpdateBondsData();
        Rebond();
    });
    // The new mode is stored first, because UpdateComponents sets this combo from
    // PossibleBondsData and would otherwise put the old choice back. The reload is needed because
    // the mode decides which maximum fields FillRow enables.
    connect(BondTypeCombo, &QComboBox::currentIndexChanged, this, [this, changed] {
        changed();
        UpdateComponents();
    });
    connect(HBondsCombo, &QComboBox::currentIndexChanged, this, changed);
    for (QLineEdit* e : {AngleCutoffEdit, HBondAngleEdit}) {
        connect(e, &QLineEdit::editingFinished, this, changed);
        connect(e, &QLineEdit::textEdited, this, [this] { CountBondsButton->setEnabled(true); });
    }
    // "Count bonds" is needed only while auto rebond is off. Switching auto on stores the fields
    // and recounts right away, to catch up with edits made in between.
    connect(AutoRebondCheck, &QCheckBox::toggled, this, [this](bool on) {
        CountBondsButton->setEnabled(!on);
        if (!FFilling && on) ChangedByControl();
    });
    connect(CountBondsButton, &QPushButton::clicked, this, [this] {
        UpdateBondsData();
        Rebond();
    });
    connect(SaveButton, &QPushButton::clicked, this, &TBondsTableForm::SavePreferences);
    connect(RestoreButton, &QPushButton::clicked, this, &TBondsTableForm::RestoreOld);
    // Closing does not undo the edits: PossibleBondsData keeps them, but this button does not
    // write them with SaveBondsData.
    connect(CloseButton, &QPushButton::clicked, this, [this] {
        UpdateStandBondLengthsByOldData();
        close();
    });
    connect(HelpButton, &QPushButton::clicked, this, [] { OpenHelpPage("Bonds table"); });
    resize(980, 560);
    AlignForm(this, 1, -1);
}

// Keeps a pointer to the molecule for later recounts, so mol must stay alive as long as the window
// can call Rebond.
void TBondsTableForm::Proceed(TMolecule& mol) {
    FMol = &mol;
    EnsureBondsDataReady();
    FEditingBonds = ElementPairsOfFormula(mol.GetCurBruttoAsAtomsArr());
    // Pairs beyond the window's rows are not offered.
    FEditingBondsCount = std::min(int(FEditingBonds.size()), int(FAllComponentsCount));
    // The copy is taken on the first opening only. Opening the window again for another molecule
    // therefore keeps the older restore point, until SavePreferences moves it.
    if (!FOldBondsDataAlreadySaved) {
        FOldPossibleBondsData = PossibleBondsData;
        FOldBondsDataAlreadySaved = true;
    }
    // The rows still show the previous molecule's texts while FEditingBonds already holds the new
    // pairs. Without the flag, checking the box would store those texts under the wrong pairs.
    FFilling = true;
    // Recounting on each edit is on by default below 20000 atoms: 19999 starts with it on, 20000
    // with it off.
    AutoRebondCheck->setChecked(mol.AtomsCount < 20000);
    // Set directly, because toggled is not emitted when the box already had this state.
    CountBondsButton->setEnabled(!AutoRebondCheck->isChecked());
    FFilling = false;
    UpdateComponents();
    show();
}

// Each present type starts where the previous present one in BondTypesOrder ends, and the first
// starts at 0. If three types in that order have maxima 1.3, none and 1.6, the minima read 0, "-"
// and 1.3. mintype records which type a minimum came from, with -1 for the first type and for
// absent ones.
void TBondsTableForm::RefreshMinFields(int r) {
    TBondsTableRow& row = FComponents[r];
    QString prevmax = "0";
    int prevtype = -1;
    for (int t : BondTypesOrder) {
        if (!row.present[t]) {
            row.minedit[t]->setText("-");
            row.mintype[t] = -1;
            continue;
        }
        row.minedit[t]->setText(prevmax);
        row.mintype[t] = prevtype;
        prevmax = row.maxedit[t]->text();
        prevtype = t;
    }
}

void TBondsTableForm::FillRow(int r) {
    TBondsTableRow& row = FComponents[r];
    // Rows from FEditingBondsCount on have no pair, so they are hidden and left before
    // FEditingBonds is indexed.
    row.shown = r < FEditingBondsCount;
    for (QWidget* w : {static_cast<QWidget*>(row.pair), static_cast<QWidget*>(row.choose),
                       static_cast<QWidget*>(row.plus), static_cast<QWidget*>(row.minus)})
        w->setVisible(row.shown);
    for (int t = 0; t < 5; ++t) {
        row.minedit[t]->setVisible(row.shown);
        row.dash[t]->setVisible(row.shown);
        row.maxedit[t]->setVisible(row.shown);
    }
    if (!row.shown) return;
    const auto [e1, e2] = FEditingBonds[r];
    row.pair->setText(QString::fromStdString(AtomTypeName(e2) + "-" + AtomTypeName(e1)));
    const TPossibleBondData& d = PossibleBondsData.Bonds(e1, e2);
    const bool byvalence = BondTypeCombo->currentIndex() > 0;
    for (int t = 0; t < 5; ++t) {
        // A negative index means that the pair has no bond of this type; its fields then show "-".
        const int k = BondKindIndex(d, t);
        row.present[t] = k >= 0;
        // Lengths are stored squared and shown as plain lengths: a stored 2.56 appears as 1.6.
        row.maxedit[t]->setText(k >= 0 ? QString::fromStdString(FloatToStr(std::sqrt(d.types[k].maxvalue2))) : "-");
        bool enabled = row.present[t];
        // When types are assigned by valence, only the single and H-bond limits can be edited; the
        // others stay visible but disabled.
        if (byvalence) enabled = enabled && (t == btSingle || t == btHBond);
        row.minedit[t]->setEnabled(false);
        row.dash[t]->setEnabled(enabled);
        row.maxedit[t]->setEnabled(enabled);
    }
    RefreshMinFields(r);
}

// The reverse of UpdateBondsData: a setting added to one must be added to the other, or it is lost
// on the next reload or store.
void TBondsTableForm::UpdateComponents() {
    using bondstable_detail::kDeg;
    const TPossibleBondsDataList& p = PossibleBondsData;
    FFilling = true;
    CalculateBondsCheck->setChecked(p.CalculateBonds);
    // Index 0 is no H-bonds, 1 is small molecules only and 2 is always. CountHBonds is tested
    // first, so the big-molecule flag does not matter while H-bonds are off.
    HBondsCombo->setCurrentIndex(!p.CountHBonds ? 0 : p.DoNotComputeHBondsForBigMols ? 1 : 2);
    AngleCutoffCheck->setChecked(p.UseAngleCutoffForBondsCounting);
    HBondAngleCutoffCheck->setChecked(p.UseAngleCutoffForHBondsCounting);
    AngleCutoffEdit->setText(QString::fromStdString(FloatToStr(p.AngleCutoffMin * kDeg)));
    HBondAngleEdit->setText(QString::fromStdString(FloatToStr(p.AngleCutoffMinHBonds * kDeg)));
    // Index 0 is by length, 1 by valence with aromatic bonds and 2 by valence with double bonds.
    BondTypeCombo->setCurrentIndex(!p.AdjustBondsByValences ? 0 : p.AdjustSettongDoubleBonds ? 2 : 1);
    NoIntramHBondsCheck->setChecked(p.DoNotIdentifyIntramHBonds);
    NoHBondsOnCCheck->setChecked(p.DoNotIdentifyHBondsForProtonsAttachedToC);
    // The rows come after the options, because FillRow reads the bond type combo to decide which
    // fields to enable.
    for (int r = 0; r < FAllComponentsCount; ++r) FillRow(r);
    FFilling = false;
}

void TBondsTableForm::UpdateBondsData() {
    using bondstable_detail::kDeg;
    TPossibleBondsDataList& p = PossibleBondsData;
    // The angles are read first: a bad number changes nothing.
    const double anglemin = StrToFloat(AngleCutoffEdit->text().trimmed().toStdString()) / kDeg;
    const double hanglemin = StrToFloat(HBondAngleEdit->text().trimmed().toStdString()) / kDeg;
    p.CalculateBonds = CalculateBondsCheck->isChecked();
    p.CountHBonds = HBondsCombo->currentIndex() > 0;
    // Index 0 sets this flag too, but it reads back as 0 because CountHBonds is then false.
    p.DoNotComputeHBondsForBigMols = HBondsCombo->currentIndex() < 2;
    p.UseAngleCutoffForBondsCounting = AngleCutoffCheck->isChecked();
    p.UseAngleCutoffForHBondsCounting = HBondAngleCutoffCheck->isChecked();
    p.AngleCutoffMin = anglemin;
    p.AngleCutoffMinHBonds = hanglemin;
    p.AdjustBondsByValences = BondTypeCombo->currentIndex() > 0;
    p.AdjustSettongDoubleBonds = BondTypeCombo->currentIndex() == 2;
    p.DoNotIdentifyIntramHBonds = NoIntramHBondsCheck->isChecked();
    p.DoNotIdentifyHBondsForProtonsAttachedToC = NoHBondsOnCCheck->isChecked();
    // No control here shows this setting, and each store from the window turns it off.
    p.UseShortContactsMethod = false;
    for (int r = 0; r < FEditingBondsCount; ++r) {
        const TBondsTableRow& row = FComponents[r];
        const auto [e1, e2] = FEditingBonds[r];
        // An entry stays empty when the type is absent or its maximum cannot be read, so a
        // half-typed length does not raise an error as a bad angle does.
        std::array<std::optional<double>, 5> longest;
        for (int t = 0; t < 5; ++t) {
            double mx;
            if (row.present[t] && bondstable_detail::ReadNumber(row.maxedit[t], mx)) longest[t] = mx;
        }
        // Only the pairs shown in the window are rebuilt from the fields.
        p.Bonds(e1, e2) = BondDataFromLongest(p.Bonds(e1, e2), longest);
    }
    DiagExtendBondsData(p);
}

void TBondsTableForm::UpdateStandBondLengthsByOldData() { KeepStandardBondLengths(PossibleBondsData, FOldPossibleBondsData); }

// Does nothing until Proceed has supplied a molecule.
void TBondsTableForm::Rebond() {
    if (!FMol) return;
    FMol->CountBonds(true);
}

// Storing does not depend on auto rebond, only the recount does. With it off, the table is already
// up to date and the drawn bonds follow on "Count bonds".
void TBondsTableForm::ChangedByControl() {
    UpdateBondsData();
    if (AutoRebondCheck->isChecked()) Rebond();
}

// Shifts all readable maxima of the row together, including those disabled in the valence modes.
// Types showing "-" are skipped.
void TBondsTableForm::AddToRow(int r, double delta) {
    if (r < 0 || r >= FEditingBondsCount) return;
    TBondsTableRow& row = FComponents[r];
    FFilling = true;
    for (int t = 0; t < 5; ++t) {
        double v;
        if (!bondstable_detail::ReadNumber(row.maxedit[t], v)) continue;
        if (v == 0 && delta < 0) continue;
        // Lengths stop at zero: 0.05 less 0.1 gives 0, not -0.05.
        v = std::max(0.0, v + delta);
        // Rounding to ten decimals removes binary noise: 0.2 plus 0.1 would otherwise be
        // 0.30000000000000004.
        row.maxedit[t]->setText(QString::fromStdString(FloatToStr(std::round(v * 1e10) / 1e10)));
    }
    RefreshMinFields(r);
    FFilling = false;
    // One call after the loop stores all five values and recounts at most once.
    ChangedByControl();
}

// Changes which bond types the pair may have. Cancelling the list leaves the row untouched.
void TBondsTableForm::ChooseForRow(int r) {
    if (r < 0 || r >= FEditingBondsCount) return;
    TBondsTableRow& row = FComponents[r];
    std::vector<bool> list(row.present.begin(), row.present.end());
    if (!CheckListDialogForm().ProceedPossibleBondsList(list)) return;
    // The largest maximum is taken before the flags change, so it covers the types the row had
    // until now, even those being removed.
    double largest = 0;
    for (int t = 0; t < 5; ++t) {
        double v;
        if (row.present[t] && bondstable_detail::ReadNumber(row.maxedit[t], v)) largest = std::max(largest, v);
    }
    for (int t = 0; t < 5; ++t) {
        // A newly added type gets that largest length as a starting value: with 1.2 and 1.6
        // present it starts at 1.6, and with no types present at 0.
        if (list[t] && !row.present[t]) row.maxedit[t]->setText(QString::fromStdString(FloatToStr(largest)));
        row.present[t] = list[t];
    }
    // UpdateBondsData reads the new flags and drops the unchecked types; only then may
    // UpdateComponents refill the row, since it would reset the flags from the stored data.
    UpdateBondsData();
    UpdateComponents();
    if (AutoRebondCheck->isChecked()) Rebond();
}

// Stores pending edits first, then makes the result the new restore point, so "Restore old"
// afterwards returns to these values and not to those from the first opening. A failed write is
// reported in a message and the window stays open.
void TBondsTableForm::SavePreferences() {
    UpdateBondsData();
    UpdateStandBondLengthsByOldData();
    FOldPossibleBondsData = PossibleBondsData;
    try {
        SaveBondsData();
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
    }
}

// Puts back the whole table, options included, not just the pairs shown, and recounts even with
// auto rebond off.
void TBondsTableForm::RestoreOld() {
    PossibleBondsData = FOldPossibleBondsData;
    UpdateComponents();
    Rebond();
}

// Created on first use and then shared, so the restore point and the last molecule persist between
// openings.
TBondsTableForm& BondsTableForm() {
    if (!bondstable_detail::gBondsTableForm) bondstable_detail::gBondsTableForm = new TBondsTableForm();
    return *bondstable_detail::gBondsTableForm;
}
