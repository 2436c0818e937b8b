// Neighbour queries, clean-up, group moves and orientation of the current molecule.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "molecule/mol_fragment.h"

using namespace curmoltest;

TEST(Connectivity, HiddenBondsAreFoundButNotFollowed) {
    LoadCurrent(kWater);
    const int b = FindBond(2, 0);
    ASSERT_GE(b, 0);
    bonds[b]->FHide = true;
    EXPECT_EQ(FindBond(0, 2), b);
    EXPECT_EQ(FirstBondedAtoms(0, false), std::vector<int>{1});
    EXPECT_EQ(FirstBonds(0, false).size(), 2u);
    EXPECT_TRUE(AtomIsBondedToAtomType(2, 8));
}

// A list of bonds added at once skips what AddBond with the check skips: bonds there already,
// repeats, an atom with itself, missing atoms and "no bond"; it tells which bonds went in.
TEST(Connectivity, BondsAddedOnceSkipWhatAddBondSkips) {
    LoadCurrent(moltest::kWaterDimer);
    ClearBonds();
    AddBond(0, 1, btSingle);
    const std::vector<TBondInfo> list = {{1, 0, btDouble}, {0, 2, btSingle}, {2, 0, btSingle}, {3, 3, btSingle},
                                         {3, 99, btSingle}, {3, 4, btNoBond}, {4, 3, btHBond}};
    EXPECT_EQ(AddBondsOnce(list), (std::vector<bool>{false, true, false, false, false, false, true}));
    ASSERT_EQ(BondsCount, 3);
    EXPECT_EQ(bonds[1]->Atom1, 0);
    EXPECT_EQ(bonds[1]->Atom2, 2);
    EXPECT_EQ(bonds[2]->Atom1, 3);
    EXPECT_EQ(bonds[2]->Atom2, 4);
    EXPECT_EQ(bonds[2]->Typ, btHBond);
}

TEST(Connectivity, AllBondedAtomsStaysInItsMolecule) {
    LoadCurrent(moltest::kWaterDimer);
    EXPECT_EQ(AllBondedAtoms(4, false), (std::vector<int>{3, 4, 5}));
    EXPECT_EQ(BondsInGroup({0, 1}, true).size(), 1u);
    EXPECT_EQ(BondsInGroup({0}, false).size(), 2u);
}

TEST(Connectivity, SuperimposedAtomsOfOneElementMerge) {
    InitCurrentMolecule();
    AddAtom(TVect{0, 0, 0}, 6);
    AddAtom(TVect{0.1, 0, 0}, 6);
    AddAtom(TVect{0.05, 0.05, 0}, 6);
    AddAtom(TVect{5, 0, 0}, 6);
    AddAtom(TVect{5.1, 0, 0}, 8);
    AddSelected(3, true, false);
    CleanSuperimposedAtoms();
    EXPECT_EQ(AtomsCount, 3);
    EXPECT_EQ(atoms[1]->typ, 6);
    EXPECT_EQ(atoms[2]->typ, 8);
    EXPECT_EQ(selected.selnum, 0);
}

TEST(Connectivity, ZMatrixOrientationOfWater) {
    LoadCurrent(kWater);
    MoveGroup(GetAllAtomsArray(), TVect{3, -1, 2});
    SetZmatOrient();
    EXPECT_NEAR(atoms[0]->pos.VectRad(), 0, 1e-9);
    EXPECT_NEAR(atoms[1]->pos.x, 0, 1e-9);
    EXPECT_NEAR(atoms[1]->pos.y, 0, 1e-9);
    EXPECT_GT(atoms[1]->pos.z, 0);
    EXPECT_NEAR(atoms[2]->pos.y, 0, 1e-9);
    EXPECT_GT(atoms[2]->pos.x, 0);
}

TEST(Connectivity, GroupTurnsAboutTheModelAxisWithAnUnturnedCamera) {
    LoadCurrent(kWater);
    const TVect before = atoms[1]->pos;
    RotateGroupByz(TVect{}, {1}, M_PI / 2, BlankMatrix());
    EXPECT_NEAR(atoms[1]->pos.z, before.z, 1e-12);
    EXPECT_NEAR(atoms[1]->pos.VectRad(), before.VectRad(), 1e-12);
    EXPECT_NEAR(ScalMult(atoms[1]->pos, before) - before.z * before.z, 0, 1e-9);
}

TEST(Connectivity, PointGroupLastSetNeedsTheSymmetryTools) {
    LoadCurrent(kWater);
    std::vector<int> nums;
    EXPECT_EQ(GetCurPointGroupLastSet(nums), "");
    EXPECT_EQ(nums, (std::vector<int>{0, 1, 2}));
    CurMolState.FLastAppliedPointGroup = true;
    CurMolState.FLastPointGroupName = "C2v";
    const TPointGroupCheck c2v = [](const std::string& name, std::vector<int>& unique) {
        unique = {0, 1};
        return name == "C2v";
    };
    EXPECT_EQ(GetCurPointGroupLastSet(nums, c2v), "C2v");
    EXPECT_EQ(nums, (std::vector<int>{0, 1}));
    CurMolState.FLastPointGroupName = "D3h";
    EXPECT_EQ(GetCurPointGroupLastSet(nums, c2v), "") << "the group no longer holds";
    EXPECT_EQ(nums, (std::vector<int>{0, 1, 2}));
}

TEST(Connectivity, OverlappingAtomsAreCutAndRecorded) {
    InitCurrentMolecule();
    AddAtom(TVect{0, 0, 0}, 6);
    AddAtom(TVect{0.05, 0, 0}, 6); // overlaps the first atom of its element
    AddAtom(TVect{3, 0, 0}, 6);
    CutOverlappingAtoms(0.5, false);
    EXPECT_EQ(AtomsCount, 2);
    EXPECT_EQ(CurMolState.MolLog.ModificationName(CurMolState.MolLog.FCurCoord), "Cut overlapping atoms");
}

TEST(Connectivity, LibraryFragmentFromTheSelectionAttachesToAnAtom) {
    LoadCurrent(kButane);
    SetSelectedFromArray({0, 4, 5, 6}); // a methyl group
    const auto methyl = GetFragmentFromSelected();
    ASSERT_EQ(methyl->GetFragmentName(), "-CH3");
    LoadCurrent(kMethane);
    AddFragmentToAtomOrScreen(*methyl, 1, TVect{}); // onto a hydrogen: it is replaced
    EXPECT_EQ(AtomsCount, 8);
    EXPECT_EQ(GetCurBruttoAsAtomsArr()[6], 2);
    int c2 = -1;
    for (int i = 1; i < AtomsCount; ++i)
        if (atoms[i]->typ == 6) c2 = i;
    ASSERT_GE(c2, 0);
    EXPECT_TRUE(BondExist(0, c2));
    EXPECT_NEAR(AtomsRange(0, c2), FindBondLength(6, 6, btSingle), 1e-9);
}
