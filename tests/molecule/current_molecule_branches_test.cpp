// Setting distances, angles and dihedrals by moving branches, and scripted editing sessions with
// undo and redo.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "cur_mol_test_helpers.h"
#include "test_data.h"
#include "molecule/bond_table.h"
#include "installed_molecule.h"

using namespace curmoltest;

namespace {
// Degrees in one radian. Angles go in and out of the molecule in radians, so tests divide by this
// to set and multiply to check: 110 degrees is 110 / 57.2958 = 1.92.
constexpr double kBranchDeg = 57.29577951308232;

// The number of atoms picked decides what SetCurVariValue sets: two give a distance, three an
// angle, four a dihedral. The order counts as well: {1, 0, 2} puts atom 0 at the vertex. The old
// selection is dropped first, or its atoms would join the new ones.
void branchSelect(std::initializer_list<int> list) {
    CurrentMolecule().DeselectAll();
    for (int a : list) CurrentMolecule().AddSelected(a, true, false);
}
} // namespace

// The C-H bond starts at 0.6293 * sqrt(3) = 1.09, so the change to 1.2 is 0.11. With false the
// hydrogen takes all of it. With true each side takes 0.055, and the other three hydrogens travel
// with the carbon.
TEST(Branches, MethaneDistanceMovesTheHydrogenOrBothHalves) {
    LoadCurrent(kMethane);
    const auto before = Positions();
    const double d = CurrentMolecule().AtomsRange(0, 1);
    branchSelect({0, 1});
    CurrentMolecule().SetCurVariValue(1.2, false);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.2, 1e-9);
    EXPECT_NEAR(Moved(before, 1), 1.2 - d, 1e-9);
    for (int a : {0, 2, 3, 4}) EXPECT_NEAR(Moved(before, a), 0, 1e-12);

    // The reload brings back the starting geometry, so the positions in before and the length d
    // also serve the symmetric case.
    LoadCurrent(kMethane);
    branchSelect({0, 1});
    CurrentMolecule().SetCurVariValue(1.2, true);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.2, 1e-9);
    EXPECT_NEAR(Moved(before, 1), 0.5 * (1.2 - d), 1e-9);
    for (int a : {0, 2, 3, 4}) EXPECT_NEAR(Moved(before, a), 0.5 * (1.2 - d), 1e-9);
}

TEST(Branches, WaterAngleSymmetricMovesBothHydrogensByHalf) {
    LoadCurrent(kWater);
    const auto before = Positions();
    branchSelect({1, 0, 2});
    const double start = CurrentMolecule().curvalue;
    CurrentMolecule().SetCurVariValue(110 / kBranchDeg, true);
    EXPECT_NEAR(CurrentMolecule().AtomsAngle(1, 0, 2) * kBranchDeg, 110, 1e-8);
    EXPECT_NEAR(Moved(before, 0), 0, 1e-12);
    EXPECT_NEAR(Moved(before, 1), Moved(before, 2), 1e-9);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 0.96, 1e-3);
    // Each hydrogen turned by half the change about the oxygen.
    EXPECT_NEAR(Moved(before, 1), 2 * 0.96 * std::sin((110 / kBranchDeg - start) / 4), 1e-4);
}

// The carbon chain starts flat and stretched out, where the dihedral may read as +180 or -180,
// hence the fabs. The later checks compare signed values, so 60 and -75 also pin the direction of
// the turn.
TEST(Branches, ButaneDihedralTurnsTheFarEnd) {
    LoadCurrent(kButane);
    const auto before = Positions();
    branchSelect({0, 1, 2, 3});
    EXPECT_NEAR(std::fabs(CurrentMolecule().curvalue) * kBranchDeg, 180, 1e-2);
    CurrentMolecule().SetCurVariValue(60 / kBranchDeg, false);
    EXPECT_NEAR(CurrentMolecule().AtomsAngle2(0, 1, 2, 3) * kBranchDeg, 60, 1e-8);
    // C4, its hydrogens and the hydrogens of C3 move; C1, C2, C3 and their other hydrogens stay.
    for (int a : {0, 1, 2, 4, 5, 6, 7, 8}) EXPECT_NEAR(Moved(before, a), 0, 1e-12) << a;
    // The lower bound shows that these atoms really turned. Without it, a call that moved nothing
    // but the carbon would pass the checks on the fixed atoms.
    for (int a : {3, 9, 10, 11, 12, 13}) EXPECT_GT(Moved(before, a), 0.1) << a;
    // Bond lengths survive the rigid turn.
    EXPECT_NEAR(CurrentMolecule().AtomsRange(2, 3), CoordsRange(before[2], before[3]), 1e-9);
    // The second turn starts from the 60 degrees just set and uses the symmetric mode, so only the
    // final value is checked, not which atoms moved.
    branchSelect({0, 1, 2, 3});
    CurrentMolecule().SetCurVariValue(-75 / kBranchDeg, true);
    EXPECT_NEAR(CurrentMolecule().AtomsAngle2(0, 1, 2, 3) * kBranchDeg, -75, 1e-8);
}

// Splitting a molecule at a bond needs two separate branches, and a ring bond leaves both ends
// connected the other way round. GetRangeFullVari reports this through cycled, and GetLengthVaries
// leaves such bonds out.
TEST(Branches, RingBondsAreCycledAndLeftAlone) {
    TMolData benzene = moltest::Benzene();
    LoadCurrent(benzene, true);
    bool cycled = false;
    TValuedVari v = CurrentMolecule().GetRangeFullVari(0, 1, 1.5, true, cycled);
    EXPECT_TRUE(cycled);
    std::vector<TValuedVari> arr;
    int count = 0;
    CurrentMolecule().GetLengthVaries(arr, count, false, false);
    EXPECT_EQ(count, 6); // the six C-H bonds; the ring bonds are skipped
    const auto before = Positions();
    CurrentMolecule().SetStandardLengths();
    // Distances between ring atoms are compared, not positions, so the ring may shift or turn as a
    // whole when the C-H bonds are set, but may not change shape.
    for (int k = 0; k < 6; ++k)
        for (int m = k + 1; m < 6; ++m)
            EXPECT_NEAR(CurrentMolecule().AtomsRange(k, m), CoordsRange(before[k], before[m]), 1e-9);
    double ch = 0;
    ASSERT_TRUE(StandardBondLength(6, 1, btSingle, ch));
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 6), ch, 1e-4);
    // One entry for each C-H bond that was set, matching the count from GetLengthVaries.
    EXPECT_EQ(CurrentMolecule().InstantVaries.Count(), 6);
}

// Stretching the first C-H bond by 1.2 gives 1.308 against 1.09 for the second, so the mean is
// about 1.199. Making them equal changes both bonds to meet there; neither is simply copied to the
// other.
TEST(Branches, OneDistanceMadeEqualToAnother) {
    LoadCurrent(kMethane);
    CurrentMolecule().atoms[1]->pos = MultVect(CurrentMolecule().atoms[1]->pos, 1.2);
    const double mean = (CurrentMolecule().AtomsRange(0, 1) + CurrentMolecule().AtomsRange(0, 2)) / 2;
    // Typed atom numbers start at 1, so r(1-2) is the distance between atoms 0 and 1.
    const TValuedVari v = CurrentMolecule().CurMolVariFromString("r(1-2)=r(1-3)");
    TValuedVari full = v;
    bool cycled = false;
    // An equality holds two parameters, vari and othervari, and each needs its own branches before
    // SetVariesValue can move atoms on both sides.
    CurrentMolecule().GetBranchesWithBonds(full.vari, true, cycled);
    CurrentMolecule().GetBranchesWithBonds(full.othervari, true, cycled);
    CurrentMolecule().SetVariesValue({full}, 1, false);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), mean, 1e-6);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 2), mean, 1e-6);
    // Methane has five atoms, so number 999 is refused while the text is read and no value is set.
    EXPECT_THROW(CurrentMolecule().CurMolVariFromString("r(1-999)=1.1"), EQuorvantaError);
}

// The chained statement gives two targets with one value. SetParameterValues records the change
// itself, which is why the test makes no AtomsChanged call and still finds exactly one more
// snapshot.
TEST(Branches, TypedParametersSetTogetherInOneStep) {
    LoadCurrent(kWater);
    const int steps = CurrentMolecule().CurMolState.MolLog.FCoordsCount;
    CurrentMolecule().SetParameterValues(ReadParameterStatements("R(1-2)=r(1-3)=1.1", CurrentMolecule().AtomsCount), true);
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 1), 1.1, 1e-4); // both set together, sharing the oxygen
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, 2), 1.1, 1e-4);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCoordsCount, steps + 1);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Set parameters");
    EXPECT_EQ(CurrentMolecule().InstantVaries.Count(), 2);
}

TEST(Branches, StandardAngleTargetsFollowTheElectronPairs) {
    // H-C#C-H: two directions; CH2=CH2: three; methane: four.
    LoadCurrent(moltest::kAcetylene);
    // The targets come from the number of directions around the middle atom, not from the present
    // geometry: 180 degrees for two, 120 for three and 109.47, the arccosine of -1/3, for four.
    std::vector<TValuedVari> arr;
    int count = 0;
    CurrentMolecule().GetAngleVaries(arr, count, false, false);
    ASSERT_GT(count, 0);
    EXPECT_NEAR(arr[0].value * kBranchDeg, 180, 1e-9);

    InitCurrentMolecule();
    CurrentMolecule().AddAtom(TVect{0, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{1.33, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{-0.6, 0.9, 0}, 1);
    CurrentMolecule().AddAtom(TVect{-0.6, -0.9, 0}, 1);
    CurrentMolecule().AddBond(0, 1, btDouble);
    CurrentMolecule().AddBond(0, 2, btSingle);
    CurrentMolecule().AddBond(0, 3, btSingle);
    // The double bond counts as one direction, so the carbon with one double and two single bonds
    // has three.
    EXPECT_EQ(CurrentMolecule().CountElPairs(0), 3);
    arr.clear();
    count = 0;
    branchSelect({0});
    CurrentMolecule().GetAngleVaries(arr, count, true, false);
    // Three neighbours of atom 0 make three pairs, hence three angles. The four hydrogens of
    // methane below make 4 * 3 / 2 = 6.
    ASSERT_EQ(count, 3);
    EXPECT_NEAR(arr[0].value * kBranchDeg, 120, 1e-9);

    LoadCurrent(kMethane);
    EXPECT_EQ(CurrentMolecule().CountElPairs(0), 4);
    arr.clear();
    count = 0;
    CurrentMolecule().GetAngleVaries(arr, count, false, false);
    ASSERT_EQ(count, 6);
    EXPECT_NEAR(arr[0].value * kBranchDeg, 109.47122063168214, 1e-9);
}

TEST(Branches, StandardAnglesOnAMolecule) {
    LoadCurrent(kButane);
    // Pushes a hydrogen of the first carbon about 0.245 out of place, so that its angle is off
    // before SetStandardAngles brings it back. The tolerance is 0.05 degrees because many angles
    // are settled together.
    CurrentMolecule().atoms[4]->pos = SumVects(CurrentMolecule().atoms[4]->pos, TVect{0.1, 0.2, -0.1});
    CurrentMolecule().SetStandardAngles();
    EXPECT_NEAR(CurrentMolecule().AtomsAngle(4, 0, 1) * kBranchDeg, 109.4712, 0.05);
    EXPECT_GT(CurrentMolecule().InstantVaries.Count(), 0);
}

TEST(Branches, UnreachableTargetsStopAtTheTimeLimit) {
    LoadCurrent(kWater);
    // The clock stands in for real time, so the limit is reached without waiting for it. It is
    // declared before the ScopedClock that uses it and is therefore destroyed after it.
    TickingClock clock(1);
    qv::ScopedClock use(clock);
    // Two contradicting targets for one distance: never met.
    bool cycled = false;
    // Atoms 0 and 1 are asked to be 1.0 and 2.0 apart at once, so the call can end only through
    // the time limit. The upper bound of 100 past the limit checks that it stops soon after.
    std::vector<TValuedVari> v = {CurrentMolecule().GetRangeFullVari(0, 1, 1.0, false, cycled), CurrentMolecule().GetRangeFullVari(0, 1, 2.0, false, cycled)};
    CurrentMolecule().SetVariesValue(v, 2, false);
    EXPECT_GT(clock.now_, SetVariesTimeLimitMs);
    EXPECT_LT(clock.now_, SetVariesTimeLimitMs + 100);
}

// The same settings work on a plain TMolData through free functions, without the current molecule
// or a selection. Each value is checked straight after it is set, because a later change may alter
// an earlier one.
TEST(Branches, ParameterOfAMoleculeRecord) {
    TMolData m = moltest::MolFromText(kButane);
    moltest::UseShippedBondTable();
    m.CountBonds(true, false, false);
    SetVariValue(m, Angle2Vari(0, 1, 2, 3), 60 / kBranchDeg, false);
    EXPECT_NEAR(GetVariValue(m, Angle2Vari(0, 1, 2, 3)) * kBranchDeg, 60, 1e-8);
    SetVariValue(m, RangeVari(1, 2), 1.6, true);
    EXPECT_NEAR(GetVariValue(m, RangeVari(1, 2)), 1.6, 1e-9);
    SetVariValue(m, AngleVari(0, 1, 2), 100 / kBranchDeg, false);
    EXPECT_NEAR(GetVariValue(m, AngleVari(0, 1, 2)) * kBranchDeg, 100, 1e-8);
    SetVariValue(m, RangeVari(0, 99), 1.0, false); // out of range: nothing
    EXPECT_EQ(GetVariValue(m, RangeVari(0, 99)), 0);
}

// A session as the main window's commands run it: select, set, record, undo, redo.
TEST(Branches, ScriptedSessionOnARealMolecule) {
    QV_REQUIRE_TESTDATA("mol2/iodata__caffeine.mol2");
    TMolData m;
    std::set<std::pair<int, int>> filebonds;
    ASSERT_TRUE(moltest::ReadMol2(qvtest::TestDataFile("mol2/iodata__caffeine.mol2").string(), m, filebonds));
    // The file holds two molecules of 24 atoms: keep the first.
    const int n = 24;
    ASSERT_GE(m.AtomsCount(), n);
    std::vector<int> first(n);
    // The list is 0 to 23, so the atoms kept hold their order and their indices.
    for (int i = 0; i < n; ++i) first[i] = i;
    LoadCurrent(m.GetSubUnitByAtomsArray(first), true);
    CurrentMolecule().AtomsChanged(true, "Open file");
    ASSERT_EQ(CurrentMolecule().AtomsCount, 24);
    ASSERT_GT(CurrentMolecule().BondsCount, 20);
    // A terminal bond (a methyl carbon to its hydrogen) and an angle and dihedral around it.
    int c = -1, h = -1, x = -1, y = -1;
    // Looks for a carbon with three hydrogens and a heavier neighbour, and stops at the first
    // because c is then no longer negative. h ends as its last hydrogen, x as the heavy neighbour
    // and y as a neighbour of x other than c, so h-c-x-y is a bonded chain.
    for (int i = 0; i < CurrentMolecule().AtomsCount && c < 0; ++i) {
        if (CurrentMolecule().atoms[i]->typ != 6) continue;
        auto nb = CurrentMolecule().FirstBondedAtoms(i, false);
        int hs = 0, heavy = -1;
        for (int n : nb)
            if (CurrentMolecule().atoms[n]->typ == 1) { hs++; h = n; } else heavy = n;
        if (hs == 3 && heavy >= 0) {
            c = i;
            x = heavy;
            for (int n : CurrentMolecule().FirstBondedAtoms(heavy, false))
                if (n != c) y = n;
        }
    }
    // h and x are set whenever c is, but y stays -1 if x has no other neighbour, so it needs its
    // own check.
    ASSERT_GE(c, 0);
    ASSERT_GE(y, 0);
    const auto start = Positions();

    // Each edit is recorded before the next one starts. With "Open file" as snapshot 0, the
    // distance, angle and dihedral become snapshots 1, 2 and 3.
    branchSelect({c, h});
    CurrentMolecule().SetCurVariValue(1.15, false);
    CurrentMolecule().AtomsChanged(false, "Set distance");
    EXPECT_NEAR(CurrentMolecule().AtomsRange(c, h), 1.15, 1e-9);

    branchSelect({h, c, x});
    CurrentMolecule().SetCurVariValue(100 / kBranchDeg, false);
    CurrentMolecule().AtomsChanged(false, "Set angle");
    EXPECT_NEAR(CurrentMolecule().AtomsAngle(h, c, x) * kBranchDeg, 100, 1e-8);

    branchSelect({h, c, x, y});
    CurrentMolecule().SetCurVariValue(30 / kBranchDeg, false);
    CurrentMolecule().AtomsChanged(false, "Set dihedral");
    EXPECT_NEAR(CurrentMolecule().AtomsAngle2(h, c, x, y) * kBranchDeg, 30, 1e-8);
    const auto edited = Positions();

    std::vector<std::string> undone;
    // GoToPrevCoord only moves the current index and ApplyCurCoord then changes the molecule. The
    // name undone belongs to the snapshot just left: going from 3 to 2 reads the name at 2 + 1,
    // "Set dihedral". At snapshot 0 the move returns false and the loop ends.
    while (CurrentMolecule().CurMolState.MolLog.GoToPrevCoord()) {
        undone.push_back(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord + 1));
        CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    }
    EXPECT_EQ(undone, (std::vector<std::string>{"Set dihedral", "Set angle", "Set distance"}));
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) EXPECT_NEAR(Moved(start, i), 0, 1e-12);
    // Applying a snapshot leaves nothing selected, though four atoms were picked before the first
    // undo.
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0);

    std::vector<std::string> redone;
    while (CurrentMolecule().CurMolState.MolLog.GoToNextCoord()) {
        // On redo the name is read at the current index without the + 1, since the snapshot
        // arrived at carries the name of the change that led to it.
        redone.push_back(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord));
        CurrentMolecule().CurMolState.MolLog.ApplyCurCoord(CurrentMolecule());
    }
    EXPECT_EQ(redone, (std::vector<std::string>{"Set distance", "Set angle", "Set dihedral"}));
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) EXPECT_NEAR(Moved(edited, i), 0, 1e-12);
    EXPECT_EQ(CurrentMolecule().BondsCount, CurrentMolecule().GetCurMolData()->BondsCount());
}

// While an atom is dragged, parameters around it take the place of the user's own, here the
// distance between the two hydrogens. The reset brings the user's list back.
TEST(Branches, ParametersShownWhileDraggingAnAtom) {
    LoadCurrent(kWater);
    CurrentMolecule().ShownVaries.AddVari(RangeVari(1, 2));
    CurrentMolecule().SetVariesForMovingAtom(1, -1);
    // The bond to the oxygen and the angle at the oxygen towards the other hydrogen.
    ASSERT_EQ(CurrentMolecule().ShownVaries.Count(), 2);
    // VariNum gives a negative number for a parameter that is not in the list, so zero or more
    // means found.
    EXPECT_GE(CurrentMolecule().ShownVaries.VariNum(RangeVari(1, 0)), 0);
    EXPECT_GE(CurrentMolecule().ShownVaries.VariNum(AngleVari(1, 0, 2)), 0);
    CurrentMolecule().SetVariesForMovingAtom(0, -1); // the oxygen: both bonds and the angle between them
    // Calling again without a reset replaces the first set and does not add to it: two bonds and
    // one angle make three, not five.
    EXPECT_EQ(CurrentMolecule().ShownVaries.Count(), 3);
    CurrentMolecule().ResetVariesForMovingAtom();
    ASSERT_EQ(CurrentMolecule().ShownVaries.Count(), 1);
    // The distance was added as (1, 2) and is found as (2, 1), so the order of the two atoms does
    // not matter.
    EXPECT_GE(CurrentMolecule().ShownVaries.VariNum(RangeVari(2, 1)), 0);
    // The second argument names the atom to measure from, where -1 earlier left the choice to the
    // bonds.
    CurrentMolecule().SetVariesForMovingAtom(2, 0); // with a base atom
    EXPECT_GE(CurrentMolecule().ShownVaries.VariNum(RangeVari(2, 0)), 0);
    EXPECT_GE(CurrentMolecule().ShownVaries.VariNum(AngleVari(2, 0, 1)), 0);
    CurrentMolecule().ResetVariesForMovingAtom();
    CurrentMolecule().ShownVaries.Clear();
}
