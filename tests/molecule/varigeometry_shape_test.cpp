// Shaping positions: planes, polygons, scaling and exact symmetry.
#include <gtest/gtest.h>

#include <cmath>

#include "cur_mol_test_helpers.h"
#include "molecule/geometric_parameters.h"
#include "installed_molecule.h"

namespace {
// Fills the coordinates directly, so the shaping methods can be tried without a molecule.
TVariVectsArray shapePoints(std::initializer_list<TVect> pts) {
    TVariVectsArray a;
    a.fitems = pts;
    return a;
}
// Gives 0 to n - 1 in order. The order matters to the callers, since the shaping methods read
// pairs, corners and axis atoms from places in the list.
std::vector<int> shapeRange(int n) {
    std::vector<int> r(n);
    for (int i = 0; i < n; ++i) r[i] = i;
    return r;
}
} // namespace

TEST(Shaping, PuckeredRingBecomesPlanarFromFourAtoms) {
    TVariVectsArray a = shapePoints({{1, 0, 0.1}, {0, 1, -0.1}, {-1, 0, 0.1}, {0, -1, -0.1}});
    TVariVectsArray three = a;
    // Three points always share a plane, so there is nothing to flatten.
    three.SetElementsToMidPlane({0, 1, 2});
    EXPECT_EQ(three.TotalMove2, 0); // three atoms are left alone
    a.SetElementsToMidPlane(shapeRange(4));
    // The normal comes from the first three atoms, and the fourth lies in their plane when its
    // offset has no part along it.
    const TVect n = NormalizedVect(VectMult(SubstrVects(a[1], a[0]), SubstrVects(a[2], a[0])));
    EXPECT_NEAR(ScalMult(SubstrVects(a[3], a[0]), n), 0, 1e-12);
    // Heights alternate between 0.1 and -0.1 around the plane z = 0, so each atom moves by 0.1 and
    // the squares add up to 4 * 0.01.
    EXPECT_NEAR(a.TotalMove2, 4 * 0.01, 1e-9);
}

TEST(Shaping, SixAtomsFormARegularHexagonFromTheFirstTowardsTheSecond) {
    TVariVectsArray a;
    for (int k = 0; k < 6; ++k) {
        // The ring is spoiled in three ways: angles alternate between 0.05 and -0.03 off, radii
        // grow from 1.4 to 1.5, and heights run from 0 to 0.02.
        const double ang = k * M_PI / 3 + (k % 2 ? 0.05 : -0.03);
        const double r = 1.4 + 0.02 * k;
        a.fitems.push_back({r * std::cos(ang), r * std::sin(ang), 0.01 * (k % 3)});
    }
    // Centre and mean radius are measured before shaping, because the finished hexagon is expected
    // to keep that radius.
    const TVect c0 = a.ElementsCenter(shapeRange(6));
    double meanr = 0;
    for (int k = 0; k < 6; ++k) meanr += CoordsRange(a[k], c0) / 6;
    a.SetElementsRound(shapeRange(6));
    const TVect c = a.ElementsCenter(shapeRange(6));
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(CoordsRange(a[k], c), meanr, 1e-9);
        // In a regular hexagon the side equals the distance from centre to corner, so the same
        // number serves both checks. The remainder by 6 closes the ring from the last atom to the
        // first.
        EXPECT_NEAR(CoordsRange(a[k], a[(k + 1) % 6]), meanr, 1e-9);
    }
    // The point is 60 degrees round at a radius of about 1.4. A hexagon built the other way round
    // would pass the checks above but have this corner near y = -1.21.
    EXPECT_LT(CoordsRange(a[1], TVect{0.7, 1.21, 0}), 0.1); // the second atom stays the second corner
}

TEST(Shaping, InversionPairsAndTheCentre) {
    TVariVectsArray a = shapePoints({{1, 0.1, 0}, {-0.9, 0, 0.05}, {0, 2, 0}, {0.1, -2.1, 0}, {0.3, 0.2, 0.1}});
    // Atoms are paired in list order, 0 with 1 and 2 with 3. The odd one left over, 4, can only be
    // its own image and so goes to the centre.
    a.SetElementsToCi(shapeRange(5));
    const TVect c = a.ElementsCenter(shapeRange(5));
    EXPECT_NEAR(CoordsRange(MidOfVects(a[0], a[1]), c), 0, 1e-12);
    EXPECT_NEAR(CoordsRange(MidOfVects(a[2], a[3]), c), 0, 1e-12);
    EXPECT_NEAR(CoordsRange(a[4], c), 0, 1e-12);
}

TEST(Shaping, LinearWithInversionCentre) {
    TVariVectsArray a = shapePoints({{-2, 0.05, 0}, {2.1, -0.02, 0}, {-1, 0.02, 0.01}, {0.9, 0, -0.01}});
    // The list has to name partners side by side: the outer ends come first, then the inner pair.
    a.SetElementsToC8h(shapeRange(4));
    const TVect c = a.ElementsCenter(shapeRange(4));
    EXPECT_NEAR(CoordsRange(MidOfVects(a[0], a[1]), c), 0, 1e-12);
    EXPECT_NEAR(CoordsRange(MidOfVects(a[2], a[3]), c), 0, 1e-12);
    // The cross product of two unit vectors is as long as the sine of their angle, so zero accepts
    // atoms on the same side of the centre or on opposite sides.
    EXPECT_LT(VectMult(NormalizedVect(SubstrVects(a[0], c)), NormalizedVect(SubstrVects(a[2], c))).VectRad(), 1e-9);
}

TEST(Shaping, MirrorPlaneWithAtomsInIt) {
    TVariVectsArray a = shapePoints({{1, 0.5, 0.1}, {-1.1, 0.45, 0}, {0.05, -1, 0}, {0, 1, 0.02}});
    // Atoms 0 and 1 become mirror images of each other, and 2 and 3 go into the plane.
    a.SetElementsToCs(shapeRange(4), 2);
    // The line between mirror images is the plane's normal and their midpoint lies in the plane,
    // so these two are enough to test the other atoms.
    const TVect n = NormalizedVect(SubstrVects(a[0], a[1]));
    const TVect mid = MidOfVects(a[0], a[1]);
    EXPECT_NEAR(ScalMult(SubstrVects(a[2], mid), n), 0, 1e-9);
    EXPECT_NEAR(ScalMult(SubstrVects(a[3], mid), n), 0, 1e-9);
}

TEST(Shaping, MethylHydrogensAroundAThreeFoldAxis) {
    TVariVectsArray a = shapePoints({{1.03, 0, -0.36}, {-0.5, -0.9, -0.38}, {-0.52, 0.87, -0.35}, {0.01, 0, 0.02}});
    // Atoms 0 to 2 form the three-fold ring and atom 3 sits on the axis.
    a.SetElementsToCn(shapeRange(4), 3, 1, false, false, false, 0);
    const TVect axisp = a[3];
    // The axis is rebuilt from the ring's centre and atom 3. The ring must then have equal radii,
    // lie square to this axis and step by 120 degrees.
    const TVect h = a.ElementsCenter({0, 1, 2});
    const TVect axis = NormalizedVect(SubstrVects(h, axisp));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(CoordsRange(a[k], h), CoordsRange(a[0], h), 1e-9);
        EXPECT_NEAR(ScalMult(SubstrVects(a[k], h), axis), 0, 1e-9);
        EXPECT_NEAR(CoordsAngle(a[k], h, a[(k + 1) % 3]) * 57.29577951308232, 120, 1e-6);
    }
}

TEST(Shaping, ScalingThereAndBackRestores) {
    TVariVectsArray a = shapePoints({{1, 2, 3}, {-1, 0.5, 2}, {0, 0, 1}});
    const auto before = a.fitems;
    a.MultElements(shapeRange(3), 1.02);
    // This is 1 / 1.02, so the two factors multiply to 1 and only rounding remains.
    a.MultElements(shapeRange(3), 0.9803921568627451);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(CoordsRange(a[i], before[i]), 0, 1e-12);
    // The count belongs to a shared notifier, so only its growth is compared. An empty list and a
    // ring of two atoms each give one beep and no exception.
    const int beeps = qv::GetHeadlessNotifier().beeps;
    a.MultElements({}, 2);
    a.SetElementsRound({0, 1});
    EXPECT_EQ(qv::GetHeadlessNotifier().beeps, beeps + 2);
}

TEST(Shaping, SelectedAtomsOfTheCurrentMolecule) {
    curmoltest::LoadCurrent(curmoltest::kButane);
    CurrentMolecule().SetSelectedFromArray({0, 1, 2, 3});
    CurrentMolecule().SetSelectedToLine();
    // Taken after shaping, from the first atom to the last. The two between are on the line when
    // their directions from atom 0 have a zero cross product with it.
    const TVect d = NormalizedVect(SubstrVects(CurrentMolecule().atoms[3]->pos, CurrentMolecule().atoms[0]->pos));
    for (int a : {1, 2}) EXPECT_LT(VectMult(NormalizedVect(SubstrVects(CurrentMolecule().atoms[a]->pos, CurrentMolecule().atoms[0]->pos)), d).VectRad(), 1e-9);
    // White atoms centred on the gray ones.
    CurrentMolecule().DeselectAll();
    CurrentMolecule().AddSelected(4, true, false);
    CurrentMolecule().AddSelected(0, false, false);
    // Each group has a single atom, so its centre is that atom and the two end up at the same
    // point.
    CurrentMolecule().CenterSelected();
    EXPECT_NEAR(CoordsRange(CurrentMolecule().atoms[4]->pos, CurrentMolecule().atoms[0]->pos), 0, 1e-12);
}

TEST(Shaping, RandomDisplacementShakesTheChosenAtomsWithinTheAmplitude) {
    curmoltest::LoadCurrent(curmoltest::kWater);
    CurrentMolecule().DeselectAll();
    try {
        // With true only selected atoms are shaken, and having none is an error instead of a
        // silent success.
        CurrentMolecule().MakeRandomDisplacement(0.01, true);
        FAIL() << "an empty selection is refused";
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "No atoms selected!");
    }
    CurrentMolecule().AddSelected(1, true, false);
    auto before = curmoltest::Positions();
    CurrentMolecule().MakeRandomDisplacement(0.01, true);
    // Atoms outside the selection must not be written at all, so their shift is exactly zero.
    EXPECT_EQ(curmoltest::Moved(before, 0), 0);
    EXPECT_EQ(curmoltest::Moved(before, 2), 0);
    EXPECT_GT(curmoltest::Moved(before, 1), 0);
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Set small random displacement");
    // Every coordinate within half the amplitude either way.
    before = curmoltest::Positions();
    // With false the whole molecule is shaken, although atom 1 is still selected. An amplitude of
    // 0.2 allows 0.1 either way on each axis, and so up to about 0.17 in distance, which is why
    // the coordinates are checked one by one.
    CurrentMolecule().MakeRandomDisplacement(0.2, false);
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) {
        const TVect d = SubstrVects(CurrentMolecule().atoms[a]->pos, before[a]);
        EXPECT_GT(curmoltest::Moved(before, a), 0) << a;
        for (double c : {d.x, d.y, d.z}) EXPECT_LE(std::abs(c), 0.1) << a;
    }
}

TEST(Shaping, WholeMoleculeMovesThenTurnsAboutTheAxesInOrder) {
    curmoltest::LoadCurrent(curmoltest::kWater);
    const auto before = curmoltest::Positions();
    // Angles are in radians. The order shows in the result: turning first and shifting afterwards
    // would give (1 - y, x, z).
    CurrentMolecule().TranslateRotateCurrentMolecule({1, 0, 0}, {0, 0, M_PI / 2});
    // Shifted along x, then turned a quarter about z: (x, y, z) -> (-y, x + 1, z).
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) {
        EXPECT_NEAR(CurrentMolecule().atoms[a]->pos.x, -before[a].y, 1e-12) << a;
        EXPECT_NEAR(CurrentMolecule().atoms[a]->pos.y, before[a].x + 1, 1e-12) << a;
        EXPECT_NEAR(CurrentMolecule().atoms[a]->pos.z, before[a].z, 1e-12) << a;
    }
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCurCoord), "Translate/rotate atomic coordinates");
    // Nothing set leaves every atom where it was.
    const auto after = curmoltest::Positions();
    CurrentMolecule().TranslateRotateCurrentMolecule({0, 0, 0}, {0, 0, 0});
    // The check is for exact zero, so an empty transformation must not even bring in rounding.
    for (int a = 0; a < CurrentMolecule().AtomsCount; ++a) EXPECT_EQ(curmoltest::Moved(after, a), 0) << a;
}
