/*
 * Builds small molecules of known ideal geometry, disturbs them, and checks that the point group
 * code detects, imposes and measures their symmetry. The parameterised test runs the whole path:
 * make, distort, turn, shift, impose the group, compare with the ideal. Later tests call the
 * single steps directly, some with hand-written atom correspondences in place of searched ones.
 * Tests on the fixture share its distance limits and a fake clock. The last one goes through the
 * global current molecule and resets it at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "cur_mol_test_helpers.h"
#include "mol_test_helpers.h"
#include "molecule/mol_data.h"
#include "platform/clock.h"
#include "installed_molecule.h"

namespace {

// The two-fold axis lies along z and the atoms in the xz plane. The order O, H, H matters, because
// later tests expect atoms 0 and 1 as the unique ones.
TMolData WaterC2v() { return moltest::MolFromText("O 0 0 0.1173\nH 0.7572 0 -0.4692\nH -0.7572 0 -0.4692\n"); }

// The hydrogens sit on alternate corners of a cube. Each coordinate is 1.09 / sqrt(3), about
// 0.629, so every C-H distance comes out as 1.09.
TMolData MethaneTd() {
    const double r = 1.09 / std::sqrt(3.0);
    TMolData m;
    m.AddAtom(6, TVect{});
    m.AddAtom(1, TVect{r, r, r});
    m.AddAtom(1, TVect{r, -r, -r});
    m.AddAtom(1, TVect{-r, r, -r});
    m.AddAtom(1, TVect{-r, -r, r});
    return m;
}

// Carbons get even indices and hydrogens odd ones. Both lie on the same ray from the centre, so
// the C-H length is 2.48 - 1.39 = 1.09.
TMolData BenzeneD6h() {
    TMolData m;
    for (int k = 0; k < 6; ++k) {
        double a = M_PI / 3 * k;
        m.AddAtom(6, TVect{1.39 * std::cos(a), 1.39 * std::sin(a), 0});
        m.AddAtom(1, TVect{2.48 * std::cos(a), 2.48 * std::sin(a), 0});
    }
    return m;
}

// Shifts every coordinate independently by up to the given amount, so at 0.05 an atom moves at
// most about 0.087. The fixed seed makes a failure repeatable.
void Distort(TMolData& m, double amount, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-amount, amount);
    for (int i = 0; i < m.FAtomsCount; ++i) m.FAtoms[i].Pos = SumVects(m.FAtoms[i].Pos, TVect{u(gen), u(gen), u(gen)});
}

class Symmetry : public ::testing::Test {
protected:
    void SetUp() override { SetMaxPossibleDistances(1.0, 2.0); }
    qv::FakeClock clock;
    // Must be declared after the clock: members are destroyed in reverse order, so the scope ends
    // while the clock it refers to still exists.
    qv::ScopedClock scope{clock};
};

struct SymCase {
    const char* group;
    TMolData (*make)();
};

class Symmetrise : public Symmetry, public ::testing::WithParamInterface<SymCase> {};

TEST_P(Symmetrise, DistortedMoleculeBecomesExactlySymmetric) {
    TMolData m = GetParam().make();
    Distort(m, 0.05, 7);
    m.RotateCoords(EulerMatrix(0.02, 0.03, -0.01));
    m.MoveCoords(TVect{0.01, -0.02, 0.01});
    // Guards against an empty test: if the distorted molecule still passed as symmetric, imposing
    // the group would prove nothing.
    ASSERT_FALSE(m.IsPointGroup(GetParam().group));
    TPointGroup g = GetPointGroupFromName(GetParam().group);
    ASSERT_TRUE(m.ApplyPointGroup(g));
    EXPECT_TRUE(m.IsPointGroup(GetParam().group));
    // The symmetric molecule stays close to the distorted one.
    TMolData ref = GetParam().make();
    // The reference is the ideal geometry made anew, and the function returns a squared deviation,
    // hence the root.
    EXPECT_LT(std::sqrt(m.GetRMSD2ToMolData(ref)), 0.1);
}

INSTANTIATE_TEST_SUITE_P(Groups, Symmetrise,
                         ::testing::Values(SymCase{"Td", MethaneTd}, SymCase{"D6h", BenzeneD6h},
                                           SymCase{"C2v", WaterC2v}),
                         [](const auto& info) { return std::string(info.param.group); });

TEST_F(Symmetry, UniqueAtomsOfWaterAreOxygenAndFirstHydrogen) {
    TMolData w = WaterC2v();
    Distort(w, 0.03, 3);
    TPointGroup g = GetPointGroupFromName("C2v");
    ASSERT_TRUE(w.ApplyPointGroup(g));
    std::vector<int> un;
    ASSERT_TRUE(w.IsPointGroup("c2v", true, un));
    // Oxygen lies on the axis and maps onto itself, while the two hydrogens are exchanged, so the
    // first one stands for both.
    EXPECT_EQ(un, (std::vector<int>{0, 1}));
    EXPECT_TRUE(w.IsPointGroup(" C2V "));
    // In another axis orientation the test still finds the group.
    w.RotateCoords(axeschangevariants[3]);
    EXPECT_TRUE(w.IsPointGroup("C2v"));
}

TEST_F(Symmetry, NamesThatAreNoTestAnswerFalse) {
    TMolData w = WaterC2v();
    // Starts with a stale entry to show that a false answer also clears the list.
    std::vector<int> un{1};
    EXPECT_FALSE(w.IsPointGroup("C1", true, un));
    EXPECT_TRUE(un.empty());
    EXPECT_FALSE(w.IsPointGroup("Kh"));
    EXPECT_FALSE(w.IsPointGroup("X5"));
    EXPECT_FALSE(w.IsPointGroup("Cinfv"));
    EXPECT_FALSE(TMolData().IsPointGroup("Cs"));
    EXPECT_FALSE(w.IsPointGroup("D3h"));
}

TEST_F(Symmetry, ExactMoleculeOnlyTurnsIntoTheStandardFrame) {
    TMolData m = BenzeneD6h();
    TMolData before = m;
    TPointGroup g = GetPointGroupFromName("D6h");
    ASSERT_TRUE(m.ApplyPointGroup(g));
    // The value is squared, so this bound means a deviation below 1e-10.
    EXPECT_LT(m.GetRMSD2ToMolData(before), 1e-20);
}

TEST_F(Symmetry, AveragingOverAC3Axis) {
    TMolData m;
    m.AddAtom(6, TVect{0.1, 0.05, 0.3}); // near the axis: its own partner
    for (int k = 0; k < 3; ++k) {
        // Each hydrogen is turned 0.05 rad further and raised 0.1 more than the last, so the
        // three-fold symmetry is only approximate.
        double a = 2 * M_PI * k / 3 + 0.05 * k;
        m.AddAtom(1, TVect{std::cos(a), std::sin(a), 0.1 * k});
    }
    TRotMatrix c3 = ZAxisRotationMatrix(2 * M_PI / 3);
    double ave, mx;
    std::vector<int> nums = m.FindCompNumsForRotation(c3, m.DetermineIdents(), ave, mx);
    ASSERT_EQ(nums.size(), 4u);
    // Averages over the three turns of the axis. For atom 0 the x and y parts cancel over 0, 120
    // and 240 degrees, while z stays 0.3.
    m.PerformCoordinateAveraging(c3, nums, 3);
    EXPECT_NEAR(m.FAtoms[0].Pos.x, 0, 1e-12);
    EXPECT_NEAR(m.FAtoms[0].Pos.y, 0, 1e-12);
    EXPECT_NEAR(m.FAtoms[0].Pos.z, 0.3, 1e-12);
    EXPECT_LT(m.GetMaxDisplForRotation(c3, nums), 1e-12);
}

TEST_F(Symmetry, BadBondsAfterCoarseSymmetrisation) {
    // Two atoms straddling a mirror plane 0.35 A apart: hydrogens may, carbon-hydrogen may not.
    TPointGroup cs = GetPointGroupFromName("Cs");
    TNumsGroup nums;
    // One row for the single mirror operation and two columns for the atoms; the row below says
    // that each atom maps onto the other.
    nums.SetCount(1, 2);
    nums.farr[0] = {1, 0};
    TMolData hh = moltest::MolFromText("H 0 0 0.175\nH 0 0 -0.175\n");
    TMolData before = hh;
    EXPECT_FALSE(hh.BadBondsWithGroup(cs, nums));
    // Compared with exact zero because the check must leave the coordinates untouched.
    EXPECT_EQ(hh.GetRMSD2ToMolData(before), 0);
    TMolData ch = moltest::MolFromText("C 0 0 0.175\nH 0 0 -0.175\n");
    EXPECT_TRUE(ch.BadBondsWithGroup(cs, nums));
    TMolData xh = moltest::MolFromText("X 0 0 0.175\nH 0 0 -0.175\n");
    EXPECT_FALSE(xh.BadBondsWithGroup(cs, nums));
}

TEST_F(Symmetry, CheckKeepsBadBondsUnlessDiscarding) {
    // A mirror plane between two carbons 0.2 A apart carries each onto the other.
    TMolData m = moltest::MolFromText("C 0 0 0.1\nC 0 0 -0.1\n");
    TPointGroup cs = GetPointGroupFromName("Cs");
    TPointGroupSupplDescr d;
    // With false the call succeeds and only reports the bad bonds in the descriptor; with true,
    // below, the same molecule is rejected.
    ASSERT_TRUE(m.CheckPointGroupNums(cs, false, d));
    EXPECT_TRUE(d.BadBonds);
    EXPECT_EQ(d.Nums.farr[0], (std::vector<int>{1, 0}));
    EXPECT_EQ(d.group.FName, "Cs");
    EXPECT_FALSE(m.CheckPointGroupNums(cs, true, d));
}

TEST_F(Symmetry, MeasuresAndFitOfTheAxes) {
    TMolData w = WaterC2v();
    TPointGroup g = GetPointGroupFromName("C2v");
    std::unique_ptr<TNumsGroup> nums;
    double mx = -1, ave = -1;
    ASSERT_TRUE(w.PointGroupMaxDispl(g, nums, mx, ave));
    EXPECT_LT(mx, 1e-12);
    // Turn the group away from the molecule: the fit brings it back.
    g.FSpecMatrix = AxisRotationMatrix(TVect{0, 1, 0}, 0.05);
    double res = 0;
    w.PointGroupMaxDisplWithNums(g, *nums, res, ave);
    EXPECT_GT(ave, 1e-3);
    w.RMSFitPointGroupRot(g, *nums, true);
    w.PointGroupMaxDisplWithNums(g, *nums, res, ave);
    EXPECT_LT(ave, 1e-6);
    TMolData w2 = WaterC2v();
    w2.MoveCoords(TVect{0, 5, 0}); // off every element of the group
    EXPECT_FALSE(w2.PointGroupMaxDispl(GetPointGroupFromName("C2v"), nums, mx, ave));
    // The pointer still held the correspondence from the first call, so null shows that a failed
    // search clears it.
    EXPECT_EQ(nums, nullptr);
}

TEST_F(Symmetry, SweepsEndOnTheClock) {
    // Correspondences that no geometry satisfies keep the averaging busy; the clock ends it.
    class JumpingClock final : public qv::Clock {
    public:
        // Time advances by 300 ms per reading and stands still otherwise, so the final value
        // counts how often the clock was asked.
        std::int64_t Milliseconds() const override { return now += 300; }
        mutable std::int64_t now = 0;
    } jumping;
    qv::ScopedClock scope2(jumping);
    TMolData m = moltest::MolFromText("C 1 0 0\nC -1 0.2 0\nC 0 1 0.1\n");
    TPointGroup g = GetPointGroupFromName("C2");
    TNumsGroup nums;
    nums.SetCount(1, 3);
    // Applying a two-fold turn twice must return every atom to its start, but here 0 goes to 1 and
    // then to 2.
    nums.farr[0] = {1, 2, 0}; // a three-cycle under a two-fold axis
    m.QuickApplyPointGroup(g, nums);
    // Allows two readings at most, 300 and then 600.
    EXPECT_LE(jumping.now, 600);
}

TEST_F(Symmetry, LastImposedGroupOfTheCurrentMoleculeIsTestedAgain) {
    TMolData w = WaterC2v();
    Distort(w, 0.03, 5);
    TPointGroup g = GetPointGroupFromName("C2v");
    ASSERT_TRUE(w.ApplyPointGroup(g));
    curmoltest::LoadCurrent(w, false);
    CurrentMolecule().CurMolState.FLastAppliedPointGroup = true;
    CurrentMolecule().CurMolState.FLastPointGroupName = "C2v";
    std::vector<int> nums;
    EXPECT_EQ(CurrentMolecule().GetCurPointGroupLastSet(nums), "C2v");
    EXPECT_EQ(nums, (std::vector<int>{0, 1}));
    Distort(w, 0.03, 6);
    curmoltest::LoadCurrent(w, false);
    CurrentMolecule().CurMolState.FLastAppliedPointGroup = true;
    CurrentMolecule().CurMolState.FLastPointGroupName = "C2v";
    // The remembered name alone is not enough: the geometry no longer fits, so the name comes back
    // empty and every atom is listed as independent.
    EXPECT_EQ(CurrentMolecule().GetCurPointGroupLastSet(nums), "");
    EXPECT_EQ(nums, (std::vector<int>{0, 1, 2}));
    InitCurrentMolecule();
}

} // namespace
