// Turning the atoms on one side of a bond from kept start positions.
#include <gtest/gtest.h>

#include "cur_mol_test_helpers.h"
#include "molecule/work_molecule.h"
#include "molecule/geometry_rotator.h"
#include "molecule/bond_rotation.h"
#include "installed_molecule.h"

using namespace curmoltest;

namespace {
// Selects exactly the two bond atoms, then prepares a rotator from that selection. The selection
// has to be set first, because preparing reads the bond from it, and the order counts: the side of
// a2 is the one that will turn.
TGeometryRotator rotatorFor(int a1, int a2) {
    auto mol = CurrentMolecule().GetCurMolDataAsAdvData();
    mol->SetSelectedAtoms({a1, a2});
    TGeometryRotator r;
    r.PrepareAllForSimpleRotationByMolData(*mol);
    return r;
}
} // namespace

TEST(GeometryRotator, EthaneTurnsTheSecondCarbonSide) {
    LoadCurrent(kButane);
    // Bond C2-C3: the side of C3 (C3, C4 and their hydrogens) moves.
    TGeometryRotator r = rotatorFor(1, 2);
    // Atom numbers start at 0, so C3 is atom 2. The vectors are compared element by element, so
    // FSelAtoms must also come out in ascending order.
    std::vector<int> expected = {2, 3, 9, 10, 11, 12, 13};
    EXPECT_EQ(r.FSelAtoms, expected);
    r.RotateFromOrigin(1.0);
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) {
        const bool moves = std::find(expected.begin(), expected.end(), a) != expected.end();
        const double d = CoordsRange(r.GetNewCoord(a), CurrentMolecule().atoms[a]->pos);
        if (!moves || a == 2) EXPECT_NEAR(d, 0, 1e-9) << a; // C3 lies on the axis
        else EXPECT_GT(d, 0.1) << a;
    }
    // Angles are absolute: 2 pi and a cancel give the start again.
    r.RotateFromOrigin(2 * M_PI);
    // A full turn goes through sines and cosines of a rounded 2 pi, so it is compared with a
    // tolerance, while the cancel below must give the kept positions back exactly.
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_NEAR(CoordsRange(r.GetNewCoord(a), CurrentMolecule().atoms[a]->pos), 0, 1e-9);
    // Moves the atoms away first, so that RestoreOrigin has something to undo.
    r.RotateFromOrigin(0.5);
    r.RestoreOrigin();
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_EQ(CoordsRange(r.GetNewCoord(a), CurrentMolecule().atoms[a]->pos), 0);
}

TEST(GeometryRotator, RingBondTurnsTheWholeRing) {
    LoadCurrent(moltest::Benzene(), true);
    TGeometryRotator r = rotatorFor(0, 1);
    // Walking from atom 1 without crossing the bond still reaches atom 0 round the ring, so no
    // side can be told apart and all 12 atoms are taken.
    EXPECT_EQ(r.GetSelAtomsCount(), 12);
}

TEST(GeometryRotator, FewerThanTwoSelectedAtomsBeepAndPrepareNothing) {
    LoadCurrent(kWater);
    auto mol = CurrentMolecule().GetCurMolDataAsAdvData();
    mol->SetSelectedAtoms({0});
    TGeometryRotator r;
    // The notifier is shared by the whole program, so the beep is measured as a difference and not
    // as a total.
    const int beeps = qv::GetHeadlessNotifier().beeps;
    r.PrepareAllForSimpleRotationByMolData(*mol);
    EXPECT_EQ(qv::GetHeadlessNotifier().beeps, beeps + 1);
    EXPECT_EQ(r.GetSelAtomsCount(), 0);
}

// Only atom 1 is prepared. It must land on the target even with the extra angle of 0.3, and atom
// 2, which is not in the list, must stay.
TEST(GeometryRotator, CarryingSwingsTheGroupOntoTheNewPoint) {
    LoadCurrent(kWater);
    TGeometryRotator r;
    r.PrepareForRotationByMolData(*CurrentMolecule().GetCurMolData(), {1});
    const TVect target{0, 0.96, 0};
    r.MoveRotateFromOrigin(CurrentMolecule().atoms[0]->pos, CurrentMolecule().atoms[1]->pos, target, 0.3);
    EXPECT_NEAR(CoordsRange(r.GetNewCoord(1), target), 0, 1e-9);
    EXPECT_NEAR(CoordsRange(r.GetNewCoord(2), CurrentMolecule().atoms[2]->pos), 0, 1e-12);
}

TEST(BondRotation, TheSecondAtomsSideTurnsFromItsStartAndCancelOrConfirmEndsIt) {
    LoadCurrent(moltest::kEthanol);
    CurrentMolecule().DeselectAll();
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().AddSelected(1, true, false);
    const auto before = Positions();
    CurrentMolecule().Changes = {};
    TBondRotation r;
    r.SetAngle(90); // not prepared: nothing moves
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_NEAR(Moved(before, a), 0, 1e-9) << a;
    r.Prepare(CurrentMolecule());
    ASSERT_TRUE(r.Prepared());
    r.SetAngle(90);
    // Atom 1 belongs to the turning side but lies on the axis, so it stays in place together with
    // the four atoms of the other side.
    for (int a : {0, 4, 5, 6, 1}) EXPECT_NEAR(Moved(before, a), 0, 1e-9) << a; // C1 side and the axis
    for (int a : {2, 3, 7, 8}) EXPECT_GT(Moved(before, a), 0.1) << a;
    r.SetAngle(360); // from the start, not on top of the last turn
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_NEAR(Moved(before, a), 0, 1e-9) << a;
    r.SetAngle(-40);
    r.Cancel();
    EXPECT_FALSE(r.Prepared());
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_NEAR(Moved(before, a), 0, 1e-12) << a;
    // Read after the cancelled turn, so the check below counts just what the confirmed one
    // records: a single step for Prepare, SetAngle and Confirm together.
    const int steps = CurrentMolecule().CurMolState.MolLog.FCoordsCount;
    r.Prepare(CurrentMolecule());
    r.SetAngle(45);
    r.Confirm();
    EXPECT_FALSE(r.Prepared());
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCoordsCount, steps + 1);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Rotate atoms");
    r.Confirm(); // ended: records nothing more
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.FCoordsCount, steps + 1);
}

