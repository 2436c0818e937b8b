// Planes, vectors and projections built from selected atoms.
#include "scene_test_helpers.h"

#include "platform/notifier.h"
#include "scene/construction_helpers.h"
#include "installed_picture.h"

#include <gtest/gtest.h>

TEST(StandHelpers, PlanesVectorsAndProjections) {
    scenetest::UseShippedSchemes("standhelpers_user");
    qv::HeadlessNotifier n;
    n.quiet = true;
    qv::ScopedNotifier scoped(n);
    const TMolData mol = moltest::MolFromText("C 0 0 0\nC 2 0 0\nC 0 1 0\nC 1 0 3\n");
    TShownVectors v;
    hfObtainAddPlaneBySelected(CurPicture(), mol, {0, 1}, v);
    EXPECT_EQ(v.FPlanesCount, 0);
    ASSERT_EQ(n.messages.size(), 1u);
    EXPECT_EQ(n.messages[0].text, "At least 3 atoms must be selected.");
    hfObtainAddPlaneBySelected(CurPicture(), mol, {0, 1, 2}, v);
    ASSERT_EQ(v.FPlanesCount, 1);
    EXPECT_NEAR(std::abs(NormalizedVect(v.Plane(0).GetNormal()).z), 1, 1e-9) << "the plane of the three atoms";
    hfObtainAddVectorBySelected(CurPicture(), mol, {0, 1}, v);
    ASSERT_EQ(v.FVectorsCount, 1);
    EXPECT_NEAR(CoordsDist(SumVects(v.Vector(0).pos1, v.Vector(0).vect), {2, 0, 0}), 0, 1e-12);
    TVect p;
    ASSERT_TRUE(hfObtainAddAtomProjectedOnPlane(mol, 3, v, p));
    EXPECT_NEAR(CoordsDist(p, {1, 0, 0}), 0, 1e-9);
    ASSERT_TRUE(hfObtainAddAtomProjectedOnVector(mol, 2, v, p));
    EXPECT_NEAR(CoordsDist(p, {0, 0, 0}), 0, 1e-9);
    ASSERT_TRUE(hfObtainAddVectPerpToPlanePass(CurPicture(), mol, 3, v));
    const TShownVector& perp = v.Vector(1);
    EXPECT_NEAR(std::abs(NormalizedVect(perp.vect).z), 1, 1e-9);
    EXPECT_GT(perp.vect.z, 0) << "towards the atom's side";
    // A plane perpendicular to a vector, through an atom on its line: half-size |v| / 2.
    ASSERT_TRUE(hfObtainAddPlanePerpToVectPass(CurPicture(), mol, 1, v));
    TShownVectors none;
    EXPECT_FALSE(hfObtainAddAtomProjectedOnPlane(mol, 0, none, p));
    hfObtainAddPlanePassThrVectPerpToPlane(CurPicture(), {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, none);
    EXPECT_EQ(none.FPlanesCount, 0) << "normal parallel to the vector";
}
