/*
 * Checks the lighting formulas, the fog factor, the projection and the turning of the scene with
 * numbers worked out by hand. The tests write straight into the installed picture's light, fog and
 * camera fields, and a LightsGuard at the top of each puts the lights back before and after.
 */
#include "render/scene_bitmap.h"
#include "render/camera_lighting.h"
#include "installed_picture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
struct LightsGuard {
    // The reset at the start matters as much as the one at the end: the picture is shared, and
    // another test may have left its own lights in it.
    LightsGuard() { ResetRendererLights(CurPicture()); }
    ~LightsGuard() { ResetRendererLights(CurPicture()); }
};
} // namespace

TEST(Lighting, AttitudeOfNormalsAgainstTheStartLight) {
    LightsGuard g;
    double ns, ls;
    WatchLightAttitude(CurPicture(), CurPicture().light.direction, ns, ls, true);
    EXPECT_NEAR(ns, 1, 1e-12);
    EXPECT_NEAR(ls, std::sqrt(2.0 / 3), 1e-12);
    WatchLightAttitude(CurPicture(), MinVect(CurPicture().light.direction), ns, ls, true);
    // A normal facing away gives the pair 0 and 1. AlwaysInShadow forces the same pair even on a
    // normal that faces the light.
    EXPECT_EQ(ns, 0);
    EXPECT_EQ(ls, 1);
    CurPicture().AlwaysInShadow = true;
    WatchLightAttitude(CurPicture(), CurPicture().light.direction, ns, ls, true);
    EXPECT_EQ(ns, 0);
    EXPECT_EQ(ls, 1);
}

TEST(Lighting, HighlightThresholdAtTen) {
    LightsGuard g;
    // Black ambient and diffuse leave the highlight as the only source of colour, so the result
    // shows the cut-off by itself.
    tSurface s = Surface(BlackColor(), BlackColor(), WhiteColor(), 10);
    EXPECT_EQ(CountColor(CurPicture(), s, 1.0, 0).red, 0) << "lightsin x shininess = 10 gives no highlight";
    EXPECT_NEAR(CountColor(CurPicture(), s, 0.999, 0).red, std::exp(-9.99) * 1.2, 1e-15);
    // Turned away: ambient plus the residual specular exp(-shininess).
    s = Surface(GrayColor(0.5), GrayColor(0.5), GrayColor(0.5), 2);
    // The second light would add its own share to the sum expected below.
    CurPicture().SecondLightCounting = false;
    const fColor c = FindColor(CurPicture(), s, MinVect(CurPicture().light.direction));
    // Ambient gives 0.5 * 0.7 = 0.35 and the highlight exp(-2) * 0.6, about 0.081, so red is near
    // 0.431.
    EXPECT_NEAR(c.red, 0.5 * 0.7 + std::exp(-2.0) * 0.5 * 1.2, 1e-12);
}

TEST(Lighting, FogAndProjection) {
    LightsGuard g;
    CurPicture().FoggingBegZ = 5;
    CurPicture().FoggingOrig = 0.3;
    CurPicture().FoggingKoef = 0.05;
    // A factor of 1 means no fog in front of FoggingBegZ. Far behind it the factor settles at
    // 0.15, half of FoggingOrig, and does not fall to 0.
    EXPECT_EQ(GetFogging(CurPicture(), 4.999), 1);
    EXPECT_NEAR(GetFogging(CurPicture(), 1e6), 0.15, 1e-12);
    CurPicture().Kamera.pos = {1, 2, 3};
    CurPicture().Kamera.rotmatrix = BlankMatrix();
    // The point coincides with the camera, so its depth is 0 and there is nothing to divide by; it
    // gets the off-screen mark instead.
    const TVPos p = CountVPos(CurPicture(), {1, 2, 3});
    EXPECT_EQ(p.vx, OffScreenCoord);
    EXPECT_EQ(p.vy, OffScreenCoord);
}

TEST(Lighting, SceneTurnsBackAroundTheRotationPoint) {
    LightsGuard g;
    CurPicture().Kamera.pos = {0.3, -1, -12};
    CurPicture().Kamera.rotmatrix = RotateMatrixByx(BlankMatrix(), 0.4);
    CurPicture().RotationPoint = {1, 1, 1};
    const TPosition before = CurPicture().Kamera;
    const TVect r0 = RotPointToKamera(CurPicture());
    RotateSceneByy(CurPicture(), 0.7);
    const TVect r1 = RotPointToKamera(CurPicture());
    EXPECT_NEAR(r0.x, r1.x, 1e-9) << "the rotation point stays on the screen";
    EXPECT_NEAR(r0.y, r1.y, 1e-9);
    // The opposite turn must undo the first one in the position as well as in the matrix, or
    // repeated turning would let the camera drift.
    RotateSceneByy(CurPicture(), -0.7);
    EXPECT_NEAR(CurPicture().Kamera.pos.x, before.pos.x, 1e-9);
    EXPECT_NEAR(CurPicture().Kamera.pos.z, before.pos.z, 1e-9);
    EXPECT_NEAR(CurPicture().Kamera.rotmatrix.cz, before.rotmatrix.cz, 1e-12);
}

