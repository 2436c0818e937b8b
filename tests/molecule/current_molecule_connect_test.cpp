// Neighbour queries, clean-up, group moves and orientation of the current molecule.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "molecule/mol_fragment.h"
#include "installed_molecule.h"

using namespace curmoltest;

// FindBond takes the atoms in either order and still finds a hidden bond. FirstBondedAtoms with
// false passes over it, while FirstBonds returns it along with the visible one.
// AtomIsBondedToAtomType counts it too: the hidden bond is the only one atom 2 has.
TEST(Connectivity, HiddenBondsAreFoundButNotFollowed) {
    LoadCurrent(kWater);
    const int b = CurrentMolecule().FindBond(2, 0);
    ASSERT_GE(b, 0);
    CurrentMolecule().bonds[b]->FHide = true;
    EXPECT_EQ(CurrentMolecule().FindBond(0, 2), b);
    EXPECT_EQ(CurrentMolecule().FirstBondedAtoms(0, false), std::vector<int>{1});
    EXPECT_EQ(CurrentMolecule().FirstBonds(0, false).size(), 2u);
    EXPECT_TRUE(CurrentMolecule().AtomIsBondedToAtomType(2, 8));
}

// A list of bonds added at once skips what AddBond with the check skips: bonds there already,
// repeats, an atom with itself, missing atoms and "no bond"; it tells which bonds went in.
TEST(Connectivity, BondsAddedOnceSkipWhatAddBondSkips) {
    LoadCurrent(moltest::kWaterDimer);
    CurrentMolecule().ClearBonds();
    CurrentMolecule().AddBond(0, 1, btSingle);
    // Traced against the bond 0-1 already there: {1, 0} is the same bond reversed and is skipped
    // despite its other type, {0, 2} goes in, and {2, 0} then repeats it. Of the rest only {4, 3}
    // goes in, giving three bonds in all.
    const std::vector<TBondInfo> list = {{1, 0, btDouble}, {0, 2, btSingle}, {2, 0, btSingle}, {3, 3, btSingle},
                                         {3, 99, btSingle}, {3, 4, btNoBond}, {4, 3, btHBond}};
    EXPECT_EQ(CurrentMolecule().AddBondsOnce(list), (std::vector<bool>{false, true, false, false, false, false, true}));
    ASSERT_EQ(CurrentMolecule().BondsCount, 3);
    EXPECT_EQ(CurrentMolecule().bonds[1]->Atom1, 0);
    EXPECT_EQ(CurrentMolecule().bonds[1]->Atom2, 2);
    // The pair was given as 4, 3 and is stored with the lower index first.
    EXPECT_EQ(CurrentMolecule().bonds[2]->Atom1, 3);
    EXPECT_EQ(CurrentMolecule().bonds[2]->Atom2, 4);
    EXPECT_EQ(CurrentMolecule().bonds[2]->Typ, btHBond);
}

// The result includes the starting atom itself. For BondsInGroup, true asks for both ends inside
// the group, so {0, 1} has one bond, while false accepts one end, so the oxygen alone has two.
TEST(Connectivity, AllBondedAtomsStaysInItsMolecule) {
    LoadCurrent(moltest::kWaterDimer);
    EXPECT_EQ(CurrentMolecule().AllBondedAtoms(4, false), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(CurrentMolecule().BondsInGroup({0, 1}, true).size(), 1u);
    EXPECT_EQ(CurrentMolecule().BondsInGroup({0}, false).size(), 2u);
}

// The three carbons near the origin become one. The carbon and oxygen at 5 and 5.1 are just as
// close but differ in element, so both stay, making three atoms.
TEST(Connectivity, SuperimposedAtomsOfOneElementMerge) {
    InitCurrentMolecule();
    CurrentMolecule().AddAtom(TVect{0, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{0.1, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{0.05, 0.05, 0}, 6);
    CurrentMolecule().AddAtom(TVect{5, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{5.1, 0, 0}, 8);
    // Atom 3 survives the merge but its index changes to 1. The selection is expected to be empty
    // afterwards, not renumbered.
    CurrentMolecule().AddSelected(3, true, false);
    CurrentMolecule().CleanSuperimposedAtoms();
    EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
    EXPECT_EQ(CurrentMolecule().atoms[1]->typ, 6);
    EXPECT_EQ(CurrentMolecule().atoms[2]->typ, 8);
    EXPECT_EQ(CurrentMolecule().selected.selnum, 0);
}

TEST(Connectivity, ZMatrixOrientationOfWater) {
    LoadCurrent(kWater);
    // Moves the molecule off the origin first, as the loaded water already has its oxygen there
    // and the first check would otherwise prove little.
    CurrentMolecule().MoveGroup(CurrentMolecule().GetAllAtomsArray(), TVect{3, -1, 2});
    CurrentMolecule().SetZmatOrient();
    // The orientation puts atom 0 at the origin, atom 1 on the positive z axis and atom 2 in the
    // xz plane on the side of positive x.
    EXPECT_NEAR(CurrentMolecule().atoms[0]->pos.VectRad(), 0, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.x, 0, 1e-9);
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.y, 0, 1e-9);
    EXPECT_GT(CurrentMolecule().atoms[1]->pos.z, 0);
    EXPECT_NEAR(CurrentMolecule().atoms[2]->pos.y, 0, 1e-9);
    EXPECT_GT(CurrentMolecule().atoms[2]->pos.x, 0);
}

TEST(Connectivity, GroupTurnsAboutTheModelAxisWithAnUnturnedCamera) {
    LoadCurrent(kWater);
    const TVect before = CurrentMolecule().atoms[1]->pos;
    CurrentMolecule().RotateGroupByz(TVect{}, {1}, M_PI / 2, BlankMatrix());
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.z, before.z, 1e-12);
    EXPECT_NEAR(CurrentMolecule().atoms[1]->pos.VectRad(), before.VectRad(), 1e-12);
    // After a quarter turn about z, the parts of the old and new positions across the axis are at
    // right angles and add nothing to the product. Only z * z is left, 0.5877 squared or about
    // 0.345.
    EXPECT_NEAR(ScalMult(CurrentMolecule().atoms[1]->pos, before) - before.z * before.z, 0, 1e-9);
}

TEST(Connectivity, PointGroupLastSetNeedsTheSymmetryTools) {
    LoadCurrent(kWater);
    std::vector<int> nums;
    // With no group applied and no checker passed, the name is empty and the list holds all the
    // atoms.
    EXPECT_EQ(CurrentMolecule().GetCurPointGroupLastSet(nums), "");
    EXPECT_EQ(nums, (std::vector<int>{0, 1, 2}));
    CurrentMolecule().CurMolState.FLastAppliedPointGroup = true;
    CurrentMolecule().CurMolState.FLastPointGroupName = "C2v";
    // The checker fills unique before it compares the name, so it leaves {0, 1} even when it
    // refuses. The last check shows that a refused group gives the full list, not that leftover.
    const TPointGroupCheck c2v = [](const std::string& name, std::vector<int>& unique) {
        unique = {0, 1};
        return name == "C2v";
    };
    EXPECT_EQ(CurrentMolecule().GetCurPointGroupLastSet(nums, c2v), "C2v");
    EXPECT_EQ(nums, (std::vector<int>{0, 1}));
    CurrentMolecule().CurMolState.FLastPointGroupName = "D3h";
    EXPECT_EQ(CurrentMolecule().GetCurPointGroupLastSet(nums, c2v), "") << "the group no longer holds";
    EXPECT_EQ(nums, (std::vector<int>{0, 1, 2}));
}

TEST(Connectivity, OverlappingAtomsAreCutAndRecorded) {
    InitCurrentMolecule();
    CurrentMolecule().AddAtom(TVect{0, 0, 0}, 6);
    CurrentMolecule().AddAtom(TVect{0.05, 0, 0}, 6); // overlaps the first atom of its element
    CurrentMolecule().AddAtom(TVect{3, 0, 0}, 6);
    CurrentMolecule().CutOverlappingAtoms(0.5, false);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 2);
    // The test makes no AtomsChanged call, so the snapshot read here was recorded by
    // CutOverlappingAtoms itself.
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Cut overlapping atoms");
}

TEST(Connectivity, LibraryFragmentFromTheSelectionAttachesToAnAtom) {
    LoadCurrent(kButane);
    CurrentMolecule().SetSelectedFromArray({0, 4, 5, 6}); // a methyl group
    // The fragment is kept apart from the current molecule, so it can still be used after the next
    // load replaces butane with methane.
    const auto methyl = CurrentMolecule().GetFragmentFromSelected();
    ASSERT_EQ(methyl->GetFragmentName(), "-CH3");
    LoadCurrent(kMethane);
    CurrentMolecule().AddFragmentToAtomOrScreen(*methyl, 1, TVect{}); // onto a hydrogen: it is replaced
    // Methane's five atoms lose one hydrogen and gain the four of the methyl group: 5 - 1 + 4 = 8.
    // The formula array is indexed by atomic number, so entry 6 counts the two carbons.
    EXPECT_EQ(CurrentMolecule().AtomsCount, 8);
    EXPECT_EQ(CurrentMolecule().GetCurBruttoAsAtomsArr()[6], 2);
    int c2 = -1;
    // Starts at 1 because atom 0 is methane's own carbon, so the carbon found is the attached one.
    for (int i = 1; i < CurrentMolecule().AtomsCount; ++i)
        if (CurrentMolecule().atoms[i]->typ == 6) c2 = i;
    ASSERT_GE(c2, 0);
    EXPECT_TRUE(CurrentMolecule().BondExist(0, c2));
    EXPECT_NEAR(CurrentMolecule().AtomsRange(0, c2), FindBondLength(6, 6, btSingle), 1e-9);
}
