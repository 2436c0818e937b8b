/*
 * Drives the bond table window and the dialog that confirms bond changes through their own buttons
 * and fields. The window tests load water first, since the rows come from the elements of the
 * current molecule, and then check the shown text against the shared bond table and the molecule's
 * bond count. That table outlives a test, so edits are undone with the Restore button. The
 * confirmation test works on two tables of its own. Dialogs that wait for an answer are served by
 * a timer queued before they open.
 */
#include "../cur_mol_test_helpers.h"
#include "molecule/ui/bonds_table_form.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace bondstable_window_test {

// Finds the position of a bond kind among those stored for a pair, or -1 if the pair lacks it. The
// position need not equal the type number, because only the first typescount entries are in use.
int bondstable_detail_kind(int e1, int e2, int typ) {
    const TPossibleBondData& d = PossibleBondsData.Bonds(e1, e2);
    for (int k = 0; k < d.typescount; ++k)
        if (d.types[k].typ == typ) return k;
    return -1;
}

TEST(BondsTableWindow, PairsRowsPlusAndRestore) {
    curmoltest::LoadCurrent(curmoltest::kWater);
    TBondsTableForm& f = BondsTableForm();
    f.Proceed(CurrentMolecule());
    ASSERT_EQ(f.FEditingBondsCount, 3); // H-H, O-H, O-O
    EXPECT_EQ(f.FComponents[1].pair->text(), "O-H");
    EXPECT_FALSE(f.FComponents[3].pair->isVisibleTo(&f));
    EXPECT_TRUE(f.AutoRebondCheck->isChecked());
    EXPECT_FALSE(f.CountBondsButton->isEnabled());

    TBondsTableRow& oh = f.FComponents[1];
    ASSERT_TRUE(oh.present[btSingle]);
    const double single = oh.maxedit[btSingle]->text().toDouble();
    const QString triple = oh.maxedit[3]->text();
    oh.plus->click();
    // The plus button lengthens the ranges of a row by 0.1.
    EXPECT_NEAR(oh.maxedit[btSingle]->text().toDouble(), single + 0.1, 1e-9);
    if (!oh.present[3]) { EXPECT_EQ(triple, "-"); }
    EXPECT_EQ(oh.maxedit[3]->text(), triple); // an absent type stays "-"
    for (auto [a, b] : {std::pair{atO, atH}, std::pair{atH, atO}}) { // kept symmetric
        const TPossibleBondData& d = PossibleBondsData.Bonds(a, b);
        const int k = bondstable_detail_kind(a, b, btSingle);
        ASSERT_GE(k, 0);
        // The table keeps the upper limit squared, so the root is compared with the length shown
        // in the window.
        EXPECT_NEAR(std::sqrt(d.types[k].maxvalue2), single + 0.1, 1e-9);
    }

    // Ranges too short for O-H leave water without bonds after the automatic rebond.
    for (int t = 0; t < 5; ++t)
        if (oh.present[t]) oh.maxedit[t]->setText("0.5");
    // In Qt setText does not emit editingFinished, so the signal is sent by hand to make the
    // window take over the new values.
    emit oh.maxedit[btSingle]->editingFinished();
    EXPECT_EQ(CurrentMolecule().BondsCount, 0);
    f.RestoreButton->click();
    EXPECT_NEAR(oh.maxedit[btSingle]->text().toDouble(), single, 1e-9);
    EXPECT_EQ(CurrentMolecule().BondsCount, 2);
    f.CloseButton->click();
    EXPECT_FALSE(f.isVisible());
}

TEST(BondsTableWindow, ChooseGivesNewTypesTheLargestMax) {
    curmoltest::LoadCurrent(curmoltest::kWater);
    TBondsTableForm& f = BondsTableForm();
    f.Proceed(CurrentMolecule());
    f.RestoreButton->click();
    TBondsTableRow& oh = f.FComponents[1];
    double largest = 0;
    for (int t = 0; t < 5; ++t)
        if (oh.present[t]) largest = std::max(largest, oh.maxedit[t]->text().toDouble());
    ASSERT_FALSE(oh.present[btAromatic]) << "O-H has no aromatic kind in the shipped table";
    // The timer fires once the dialog's event loop runs. It must be queued before the click, which
    // returns only after the dialog is closed.
    QTimer::singleShot(0, &f, [] {
        TCheckListDialogForm& d = CheckListDialogForm();
        EXPECT_TRUE(d.Checks[btSingle]->isChecked());
        d.Checks[btAromatic]->setChecked(true);
        d.OkButton->click();
    });
    oh.choose->click();
    EXPECT_TRUE(oh.present[btAromatic]);
    // A newly ticked kind starts with the largest upper limit already in the row.
    EXPECT_DOUBLE_EQ(oh.maxedit[btAromatic]->text().toDouble(), largest);
    EXPECT_GE(bondstable_detail_kind(atO, atH, btAromatic), 0);
    // The dialog has five kinds of bond, so a list of four is refused.
    std::vector<bool> four(4, true);
    EXPECT_FALSE(CheckListDialogForm().ProceedPossibleBondsList(four));
    f.RestoreButton->click();
    f.close();
}

} // namespace bondstable_window_test

#include "foundation/ui/table_grid.h"
#include "molecule/ui/bonds_confirm_form.h"
#include "installed_molecule.h"

namespace bondstable_window_test {

TEST(ConfirmBondChanges, RowsShowOldAndNewRanges) {
    TPossibleBondsDataList olddata, newdata;
    auto setkinds = [](TPossibleBondsDataList& d, std::vector<std::pair<TBondType, double>> kinds) {
        TPossibleBondData& p = d.Bonds(atC, atC);
        p = TPossibleBondData{};
        // The lower limit is set 0.2 below the upper one, and the upper one is stored squared, as
        // FinalizeBondsData expects to find the entries already filled.
        for (auto [t, mx] : kinds) p.types[p.typescount++] = TPossibleBondTypeData{t, mx - 0.2, mx * mx};
        FinalizeBondsData(p);
    };
    setkinds(olddata, {{btSingle, 1.8}});
    setkinds(newdata, {{btSingle, 1.8}, {btDouble, 1.45}});
    // One flag for each ordered pair of elements and each of the five kinds, in a flat list;
    // BondChangeIndex gives the position.
    std::vector<bool> changed(kElementsCount * kElementsCount * 5, false);
    changed[BondChangeIndex(atC, atC, btDouble)] = true;
    changed[BondChangeIndex(atC, atC, btSingle)] = true;
    TConfirmBondLenChangesForm& f = ConfirmBondLenChangesForm();
    QTimer::singleShot(0, &f, [&f] {
        TOriginGrid* g = f.Grid;
        EXPECT_EQ(g->Cells(0, 0), "Bond type");
        EXPECT_EQ(g->Cells(0, 1), "C-C " + BondTypeName(btSingle));
        EXPECT_EQ(g->Cells(1, 1), "0.000000");
        EXPECT_EQ(g->Cells(3, 1), "1.450000"); // single now starts where double ends
        EXPECT_EQ(g->Cells(0, 2), "C-C " + BondTypeName(btDouble));
        // The old table has no double bond for this pair, so its old range is shown as a dash.
        EXPECT_EQ(g->Cells(1, 2), "-");
        EXPECT_EQ(g->Cells(4, 2), "1.450000");
        f.ApplyButton->click();
    });
    EXPECT_TRUE(f.ConfirmBondDataChange(olddata, newdata, changed));
    std::vector<bool> none(kElementsCount * kElementsCount * 5, false);
    QTimer::singleShot(0, &f, [&f] { f.ApplyButton->click(); });
    // Apply is pressed here too, but with no change flagged the answer is still false.
    EXPECT_FALSE(f.ConfirmBondDataChange(olddata, newdata, none)); // nothing to apply
}

} // namespace bondstable_window_test
