// Edits of the bond table as its windows make them.
#include <gtest/gtest.h>

#include <cmath>

#include "molecule/bond_table_edit.h"

namespace {

// Builds a pair from kinds and longest lengths. The standard length is set 0.2 below the longest,
// and the longest is stored squared: 1.8 gives 1.6 and 3.24. FinalizeBondsData then sorts the
// kinds, so their order need not be that of the argument.
TPossibleBondData bondeditKinds(std::vector<std::pair<TBondType, double>> kinds) {
    TPossibleBondData p;
    for (auto [t, mx] : kinds) p.types[p.typescount++] = TPossibleBondTypeData{t, mx - 0.2, mx * mx};
    FinalizeBondsData(p);
    return p;
}

} // namespace

TEST(BondTableEdit, RangesRunFromTheKindTriedBefore) {
    const TPossibleBondData p = bondeditKinds({{btSingle, 1.8}, {btDouble, 1.45}, {btHBond, 2.5}});
    EXPECT_EQ(BondKindIndex(p, btDouble), 0); // sorted: double is tried first
    EXPECT_EQ(BondKindIndex(p, btTriple), -1);
    // No range can hold -1, so a bound left unwritten would show.
    double mn = -1, mx = -1;
    ASSERT_TRUE(BondTypeRange(p, btDouble, mn, mx));
    EXPECT_DOUBLE_EQ(mn, 0);
    EXPECT_DOUBLE_EQ(mx, 1.45);
    ASSERT_TRUE(BondTypeRange(p, btSingle, mn, mx));
    // A kind starts where the one tried before it ends: double covers 0 to 1.45, single 1.45 to
    // 1.8, and the hydrogen bond starts at 1.8.
    EXPECT_DOUBLE_EQ(mn, 1.45);
    EXPECT_DOUBLE_EQ(mx, 1.8);
    ASSERT_TRUE(BondTypeRange(p, btHBond, mn, mx));
    EXPECT_DOUBLE_EQ(mn, 1.8);
    EXPECT_FALSE(BondTypeRange(p, btTriple, mn, mx));
}

TEST(BondTableEdit, ElementPairsOfTheFormulaEachOnce) {
    // The index is the atomic number and the value the atom count. Only a count above zero
    // matters: the single oxygen still gives the pair 8-8. Three elements make 3 * 4 / 2 = 6
    // pairs.
    std::vector<int> brutto(kElementsCount, 0);
    brutto[1] = 6;
    brutto[6] = 2;
    brutto[8] = 1;
    EXPECT_EQ(ElementPairsOfFormula(brutto),
              (std::vector<std::pair<int, int>>{{1, 1}, {1, 6}, {1, 8}, {6, 6}, {6, 8}, {8, 8}}));
    EXPECT_TRUE(ElementPairsOfFormula(std::vector<int>(kElementsCount, 0)).empty());
}

TEST(BondTableEdit, TypedLongestLengthsKeepKnownStandardLengths) {
    const TPossibleBondData old = bondeditKinds({{btSingle, 1.8}});
    // A kind whose entry stays empty is left out of the result, so an array with no lengths gives
    // no kinds.
    std::array<std::optional<double>, 5> longest;
    longest[btSingle] = 1.7;
    longest[btDouble] = 1.4;
    const TPossibleBondData d = BondDataFromLongest(old, longest);
    ASSERT_EQ(d.typescount, 2);
    EXPECT_EQ(d.types[0].typ, btDouble);
    EXPECT_DOUBLE_EQ(d.types[0].maxvalue2, 1.4 * 1.4);
    // The old data has no double bond, so its length is derived: the root of 1.96 - 0.15 = 1.81,
    // about 1.345.
    EXPECT_DOUBLE_EQ(d.types[0].standardvalue, std::sqrt(1.4 * 1.4 - 0.15)); // new kind
    EXPECT_DOUBLE_EQ(d.types[1].standardvalue, 1.6);                        // kept from old
    EXPECT_DOUBLE_EQ(d.maxvalue, 1.7);
    // Here 0.1 * 0.1 - 0.15 is negative and has no real root, so the lower limit applies.
    EXPECT_DOUBLE_EQ(StandardLengthForLongest(0.1), 0.1); // never below 0.1
    EXPECT_EQ(BondDataFromLongest(old, {}).typescount, 0);

    TPossibleBondsDataList table, before;
    table.Bonds(6, 6) = d;
    before.Bonds(6, 6) = old;
    // A negative length counts as unknown, so C-C single must get the derived length, the root of
    // 2.89 - 0.15, about 1.655, in place of its 1.6.
    before.Bonds(6, 6).types[0].standardvalue = -1; // no standard length known
    table.Bonds(6, 8) = bondeditKinds({{btSingle, 1.5}});
    before.Bonds(6, 8) = bondeditKinds({{btSingle, 1.6}});
    KeepStandardBondLengths(table, before);
    EXPECT_DOUBLE_EQ(table.Bonds(6, 6).types[1].standardvalue, std::sqrt(1.7 * 1.7 - 0.15));
    // The table had 1.5 - 0.2 = 1.3; the known 1.6 - 0.2 = 1.4 from before replaces it.
    EXPECT_DOUBLE_EQ(table.Bonds(6, 8).types[0].standardvalue, 1.4);
}

TEST(BondTableEdit, ChangedRangesListedOldAgainstNew) {
    TPossibleBondsDataList olddata, newdata;
    olddata.Bonds(6, 6) = bondeditKinds({{btSingle, 1.8}});
    newdata.Bonds(6, 6) = bondeditKinds({{btSingle, 1.8}, {btDouble, 1.45}});
    // There are five flags, one for each bond kind, for every ordered pair of elements.
    std::vector<bool> changed(kElementsCount * kElementsCount * 5, false);
    changed[BondChangeIndex(6, 6, btDouble)] = true;
    changed[BondChangeIndex(6, 6, btSingle)] = true;
    changed[BondChangeIndex(6, 7, btTriple)] = true;
    const auto rows = BondRangeChanges(olddata, newdata, changed);
    ASSERT_EQ(rows.size(), 3u);
    // The single bond's own limit did not change. Its lower bound rises from 0 to 1.45 because the
    // new double bond is now tried before it.
    EXPECT_EQ(rows[0], (std::array<std::string, 5>{"C-C " + BondTypeName(btSingle), "0.000000", "1.800000", "1.450000",
                                                   "1.800000"}));
    EXPECT_EQ(rows[1], (std::array<std::string, 5>{"C-C " + BondTypeName(btDouble), "-", "-", "0.000000", "1.450000"}));
    // C-N triple is in neither table, but its flag alone brings a row: dashes for the old range,
    // empty texts for the new one.
    EXPECT_EQ(rows[2], (std::array<std::string, 5>{"C-N " + BondTypeName(btTriple), "-", "-", "", ""}));
    EXPECT_TRUE(BondRangeChanges(olddata, newdata, {}).empty());
}
