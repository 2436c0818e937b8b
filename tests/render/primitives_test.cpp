// Pixel tests of the rasteriser on text-free scenes.
#include "render/picture.h"
#include "installed_picture.h"
#include "render/scene_bitmap.h"
#include "render/cylinders.h"
#include "render/coverage.h"
#include "render/camera_lighting.h"
#include "render/lines.h"
#include "render/spheres.h"
#include "render/triangles.h"
#include "render/id_buffer.h"
#include "render/shadow_map.h"
#include "render/depth_buffer.h"
#include "render/depth_sort.h"
#include "render/row_bands.h"

#include <cmath>
#include <random>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {
// The untouched colour of each frame. A test sees drawing only as a difference from it, so a shape
// under test needs a colour other than black.
constexpr IntColor Back = 0x000000;

// The tests draw into one shared picture, so settings one of them leaves behind, such as the fog
// switched on in FogOnlyOnTheMapPath, would reach the next. This resets lights, shadows, fog and
// monochrome before the bitmap is prepared. A test that wants one of them on has to set it after
// this call.
void PrimFrame(int w = 64, int h = 64, bool z = true) {
    TDrawState& ds = CurPicture().DrawState;
    ResetRendererLights(CurPicture());
    ds.ShadowBuffering = false;
    CurPicture().Fogging = false;
    CurPicture().SceneIsMonochrome = false;
    PrepareFullBitmap(CurPicture(), w, h, Back, z, true, true, false);
    CurPicture().kamzx = CurPicture().kamzy = 100;
}

// Counts over the scene window with both limits included, rows taken from the draw state and
// columns from the picture. With a window of 10..40 it visits 31 columns, not 30.
int CountNot(IntColor c) {
    TDrawState& ds = CurPicture().DrawState;
    int n = 0;
    for (int y = ds.Scenebegy; y <= ds.Scenelasty; ++y)
        for (int x = CurPicture().Scenebegx; x <= CurPicture().Scenelastx; ++x)
            if (CurPicture().Rows[y][x] != c) ++n;
    return n;
}

// With one colour in every entry, a pixel's colour does not depend on which entry the sphere code
// picks, so the tests can compare exact values.
TSphereMap MapOf(IntColor c) {
    TSphereMap m;
    m.fill(c);
    return m;
}
} // namespace

TEST(Spheres, SubPixelSphereIsOnePointWithoutObject) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame();
    const TSphereMap m = MapOf(0x112233), sh = MapOf(0);
    // The centre (10.2, 20.4) rounds to pixel (10, 20). Object 7 is passed, yet the id expected
    // there is 65535. Elsewhere in these tests undrawn pixels read 0, so 65535 is a value the
    // point writes, not one left from clearing.
    PutSphereMap(ds, 10.2, 20.4, 5, 0.9, 0.9, 7, m, sh, false);
    EXPECT_EQ(CurPicture().Rows[20][10], 0x112233u);
    EXPECT_EQ(CountNot(Back), 1);
    EXPECT_EQ(IdAt(CurPicture(), 10, 20), 65535);
}

TEST(Spheres, ClippedSphereStaysInsideTheWindow) {
    TDrawState& ds = CurPicture().DrawState;
    // The window 10..40 is smaller than the 64 x 64 scene and the bitmap holds just the window: 40
    // - 10 + 1 = 31 pixels each way, hence the 31 * 31 checked at the end.
    PrepareBitmap(CurPicture(), 64, 64, 10, 40, 10, 40, Back, true, true, true, false);
    ResetRendererLights(CurPicture());
    ds.ShadowBuffering = false;
    const TSphereMap m = MapOf(0x00FF00), sh = MapOf(0);
    // Both spheres are centred on corners of the window, so about a quarter of each falls inside.
    // A quarter disc of radius 20 has about 314 pixels, which leaves room above the limit of 200
    // while most of each sphere has to be clipped.
    PutSphereMap(ds, 10, 40, 5, 20, 20, 3, m, sh, false);
    PutCountedCool3dSphere(ds, 40, 10, 5, 20, 20, 4, GraySurface(), true);
    EXPECT_GT(CountNot(Back), 200);
    EXPECT_EQ(static_cast<int>(CurPicture().SceneBitmap.pixels.size()), 31 * 31);
}

TEST(Spheres, MapMatchesTheExactSphere) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame(120, 120, false);
    tSurface s = Surface({0.3, 0.2, 0.6}, {0.5, 0.4, 0.2}, GrayColor(0.5), 6);
    TSphereMap map;
    map.fill(0);
    // The map is rendered through the picture itself, so the window and the camera value set by
    // PrimFrame are checked right after it. The two spheres below rely on both being back in
    // place.
    GetSphereMap(CurPicture(), s, nullptr, map);
    EXPECT_EQ(CurPicture().Scenelastx, 119) << "map rendering restores the window";
    EXPECT_EQ(CurPicture().kamzx, 100);
    PutSphereMap(ds, 40, 60, 10, 30, 30, 1, map, map, false);
    PutCountedCool3dSphere(ds, 90, 60, 10, 25, 25, 2, s, false);
    // Compare inner pixels at the same relative place.
    double err = 0;
    int n = 0;
    for (int dy = -20; dy <= 20; dy += 4)
        for (int dx = -20; dx <= 20; dx += 4) {
            // Keeps samples within 18 of the small sphere's 25 pixels, away from the rim where
            // blending with the background would count as error. Offset (16, 8) gives 320 and
            // stays, (20, 0) gives 400 and is skipped.
            if (dx * dx + dy * dy > 18 * 18) continue;
            // Scales the offset from radius 25 to radius 30 so both pixels show nearly the same
            // point of the sphere. Integer division truncates towards zero: 12 becomes 14 rather
            // than 14.4. The sampled points can therefore differ by part of a pixel, which is why
            // the test bounds a mean error instead of asking for equality.
            const IntColor a = CurPicture().Rows[60 + dy * 30 / 25][40 + dx * 30 / 25];
            const IntColor b = CurPicture().Rows[60 + dy][90 + dx];
            for (int sh = 0; sh < 24; sh += 8) err += std::abs(static_cast<int>((a >> sh) & 0xFF) - static_cast<int>((b >> sh) & 0xFF));
            ++n;
        }
    // Each sample adds three channel differences, so dividing by 3 * n gives the mean per channel
    // on the 0..255 scale.
    EXPECT_LT(err / (3 * n), 6.0);
}

TEST(Spheres, SecondEqualSphereWinsAndRimBlends) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame();
    const TSphereMap a = MapOf(0x0000FF), b = MapOf(0xFF0000), sh = MapOf(0);
    PutSphereMap(ds, 30, 30, 10, 8, 8, 1, a, sh, false);
    // Same centre, radius and depth as the first sphere, so only the treatment of equal depths
    // decides the colour and the id. Flat triangles go the other way, see
    // FlatTriangleDepthTestIsStrict.
    PutSphereMap(ds, 30, 30, 10, 8, 8, 2, b, sh, false);
    EXPECT_EQ(CurPicture().Rows[30][30], 0xFF0000u) << "depth test passes on equality";
    EXPECT_EQ(IdAt(CurPicture(), 30, 30), 2);
    // Rim: full colour at vr - 0.5, nothing at vr + 0.5.
    PrimFrame();
    // For radius 8 the rim runs from 7.5 to 8.5. The pixel 7 from the centre is inside it and
    // keeps the full colour, the one 9 away is outside and stays background. The blended pixel at
    // 8 is not checked.
    PutSphereMap(ds, 30.0, 30.0, 10, 8, 8, 1, a, sh, false);
    EXPECT_EQ(CurPicture().Rows[30][30 + 7] & 0xFF, 0xFFu);
    EXPECT_EQ(CurPicture().Rows[30][30 + 9], Back);
}

TEST(Spheres, FogOnlyOnTheMapPath) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame(64, 64, false);
    // Must follow PrimFrame, which switches fog off. The spheres' depth of 50 lies well beyond the
    // start at 1, so fog shows on the map path.
    CurPicture().Fogging = true;
    CurPicture().FoggingBegZ = 1;
    CurPicture().FoggingKoef = 10;
    CurPicture().FoggingOrig = 0.5;
    const TSphereMap m = MapOf(0xFFFFFF);
    PutSphereMap(ds, 20, 20, 50, 8, 8, 1, m, m, false);
    EXPECT_LT(CurPicture().Rows[20][20] & 0xFF, 0xFFu);
    // Same depth and radius as the mapped sphere, so the depth cannot explain a difference in
    // brightness. This path has to come out brighter although fogging is still on.
    PutCountedCool3dSphere(ds, 45, 45, 50, 8, 8, 1, Surface(WhiteColor(), BlackColor(), BlackColor(), 0), false);
    EXPECT_GT(CurPicture().Rows[45][45] & 0xFF, CurPicture().Rows[20][20] & 0xFF);
}

TEST(Triangles, SharedEdgesLeaveNoGapAndCentresOnEdgesBelong) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame(64, 64, false);
    const TVect n{0, 0, -1};
    const tSurface s = SurfaceFromColor(0xFFFFFF, false);
    PutCountedFast3dTryangle(ds, 5, 5, 1, 50, 9, 1, 20, 55, 1, n, 1, s);
    PutCountedFast3dTryangle(ds, 50, 9, 1, 20, 55, 1, 58, 58, 1, n, 2, s);
    // The triangles share the edge from (50, 9) to (20, 55), and rows 10..54 are those strictly
    // between its ends. In each row every pixel from the first lit one to the last must be lit, so
    // a hole along the shared edge shows up as background in between.
    for (int y = 10; y <= 54; ++y) {
        int first = -1, last = -1;
        for (int x = 0; x < 64; ++x)
            if (CurPicture().Rows[y][x] != Back) {
                if (first < 0) first = x;
                last = x;
            }
        for (int x = first; x <= last; ++x) ASSERT_NE(CurPicture().Rows[y][x], Back) << "gap at " << x << "," << y;
    }
    PrimFrame(64, 64, false);
    // Whole coordinates are pixel centres. The top side from (10, 10) to (20, 10) must light both
    // end pixels and stop there, so column 21 is the first one left untouched.
    PutCountedFast3dTryangle(ds, 10, 10, 1, 20, 10, 1, 10, 20, 1, n, 1, s);
    EXPECT_NE(CurPicture().Rows[10][10], Back) << "a vertex on a pixel centre is drawn";
    EXPECT_NE(CurPicture().Rows[10][20], Back);
    EXPECT_EQ(CurPicture().Rows[10][21], Back);
}

TEST(Triangles, FlatTriangleDepthTestIsStrict) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame();
    const TVect n{0, 0, -1};
    PutCountedFast3dTryangle(ds, 5, 5, 3, 40, 5, 3, 5, 40, 3, n, 1, SurfaceFromColor(0x0000FF, false));
    // Lies exactly on the first triangle at the same depth 3, so it must be rejected everywhere.
    // If equal depths passed, the high byte at (10, 10) would no longer be 0.
    PutCountedFast3dTryangle(ds, 5, 5, 3, 40, 5, 3, 5, 40, 3, n, 2, SurfaceFromColor(0xFF0000, false));
    EXPECT_EQ(CurPicture().Rows[10][10] & 0xFF0000, 0u);
    EXPECT_GT(CurPicture().Rows[10][10] & 0xFF, 100u);
}

TEST(Triangles, GouraudPlaneKeepsTheYGradientWhenTwoVerticesShareARow) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame(64, 64, false);
    // Vertices 2 and 3 on one row: the colour must still change with y.
    PutCountedCool3dTryangle(ds, 30, 5, 1, 5, 50, 1, 55, 50, 1, 1, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, false);
    const int low = CurPicture().Rows[10][30] & 0xFF, high = CurPicture().Rows[48][30] & 0xFF;
    EXPECT_LT(low, 40);
    EXPECT_GT(high, 220);
}

TEST(Triangles, SmoothTriangleInsideOneSectorUpdatesIt) {
    TDrawState& ds = CurPicture().DrawState;
    ResetRendererLights(CurPicture());
    PrepareFullBitmap(CurPicture(), 200, 200, Back, false, false, true, true);
    FinishPresentation(CurPicture());
    PutCountedCool3dTryangle(ds, 10, 10, 1, 50, 12, 1, 20, 60, 1, 1, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, false);
    // The rectangle lists left, top, right, bottom, with top being the larger y. The vertices span
    // x 10..50 and y 10..60, hence 10, 60, 50, 10.
    EXPECT_EQ(CurPicture().sectors[0][0].curborder, (TRect{10, 60, 50, 10}));
    EXPECT_TRUE(ds.usingsectors) << "the sector switch is restored";
}

TEST(Cylinders, DegenerateCasesDrawNothingOrOneLine) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame();
    const tSurface w = SurfaceFromColor(0xFFFFFF, false);
    // The ends are half a pixel apart in x and y, a length of about 0.71.
    PutCountedFast3dCylinder(ds, 10, 10, 10.5, 10.5, 3, 3, 0, 5, 5, 1, 1, w, w, 0.5, 0.1, false);
    EXPECT_EQ(CountNot(Back), 0) << "shorter than a pixel";
    // The ends are 4 pixels apart while the radii differ by 5. The small end's circle reaches 4 +
    // 5 = 9 from the large end's centre, inside its radius of 10, so there is no side outline to
    // draw.
    PutCountedCool3dCylinder(ds, 30, 30, 34, 30, 10, 5, 1.0, 5, 15, 1, 1, w, w, 0.5, 0.1, false);
    EXPECT_EQ(CountNot(Back), 0) << "axis pointing at the viewer (sq <= 0)";
    // With a radius of 0.4 the cylinder is thinner than a pixel and must shrink to a line on row
    // 20. Of the 40 columns counted two may stay dark, so the exact end pixels are left open.
    PutCountedFast3dCylinder(ds, 10, 20, 50, 20, 0.4, 0.4, 0, 5, 5, 0.1, 1, w, w, 0.5, 0.1, false);
    int lit = 0;
    for (int x = 11; x <= 50; ++x) lit += CurPicture().Rows[20][x] != Back;
    EXPECT_GE(lit, 38);
    EXPECT_EQ(CurPicture().Rows[21][30], Back) << "one line only";
}

TEST(Cylinders, BlendZoneBetweenTheTwoColours) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame(120, 40, false);
    const tSurface red = SurfaceFromColor(0xFF0000, false), blue = SurfaceFromColor(0x0000FF, false);
    // The axis runs from x = 10 to 110, so one pixel is 0.01 of its length and the colours change
    // around 0.5, at x = 60. Columns 40 and 80 are at 0.3 and 0.7, clear of the zone of 0.1, and
    // must hold one colour without a trace of the other. Column 60 must show both.
    PutCountedCool3dCylinder(ds, 10, 20, 110, 20, 8, 8, 0, 5, 5, 1, 1, red, blue, 0.5, 0.1, false);
    EXPECT_EQ(CurPicture().Rows[20][40] & 0xFF, 0u);
    EXPECT_GT((CurPicture().Rows[20][40] >> 16) & 0xFF, 150u);
    EXPECT_GT(CurPicture().Rows[20][80] & 0xFF, 150u);
    EXPECT_EQ((CurPicture().Rows[20][80] >> 16) & 0xFF, 0u);
    const IntColor mid = CurPicture().Rows[20][60];
    EXPECT_GT((mid >> 16) & 0xFF, 50u);
    EXPECT_GT(mid & 0xFF, 50u);
    PrimFrame(120, 40, false);
    PutCountedFast3dCylinder(ds, 10, 20, 110, 20, 8, 8, 0, 5, 5, 1, 1, red, blue, 1.0, 0.1, false);
    EXPECT_EQ(CurPicture().Rows[20][100] & 0xFF, 0u) << "kc1 = 1 draws all in the first colour";
}

TEST(Lines, ShortAndClippedLines) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame(64, 64, false);
    // The line spans 0.9 in x and 0.4 in y. Its ends round to pixels (10, 5) and (11, 5), and
    // those are the two counted.
    PutCountedLine(ds, 10.2, 5, 1, 11.1, 5.4, 1, 0xFFFFFF);
    EXPECT_EQ(CountNot(Back), 2) << "x-major and shorter than a pixel: end pixels only";
    // The cut overwrites the end points and reports in k1 and k2 which part of the original line
    // is left. Here the left end moves from -10 to 0.1, which is 10.1 of 40 pixels, so k1 is
    // 0.2525. A caller needs these fractions to keep colours in place on a shortened line.
    double x1 = -10, y1 = 30, z1 = 1, x2 = 30, y2 = 30, z2 = 1, k1, k2;
    ASSERT_TRUE(CutLineToScene(ds, x1, y1, z1, x2, y2, z2, k1, k2));
    EXPECT_NEAR(x1, 0.1, 1e-12);
    EXPECT_NEAR(k1, 10.1 / 40, 1e-12);
    EXPECT_EQ(x2, 30);
    // Both ends are set anew because the previous call moved x1. A line wholly inside keeps the
    // full range 0 to 1, and the third one, wholly left of the window, returns false.
    x1 = 5, x2 = 20;
    ASSERT_TRUE(CutLineToScene(ds, x1, y1, z1, x2, y2, z2, k1, k2));
    EXPECT_EQ(k1, 0);
    EXPECT_EQ(k2, 1);
    x1 = -20, x2 = -5;
    EXPECT_FALSE(CutLineToScene(ds, x1, y1, z1, x2, y2, z2, k1, k2));
}

TEST(Lines, ComplexLineClippedToItsSecondHalfStartsInTheBlend) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame(64, 64, false);
    // The colour changes at half length, which is x = 0, just where the window begins. Pixel 1 is
    // at 61/120 = 0.51 of the uncut line and so still in the blend. If the fractions were counted
    // from the clipped start, this pixel would show the first colour alone. Pixel 40, at 0.83, is
    // past the blend.
    PutComplexLine(ds, -60, 30, 1, 60, 30, 1, 0xFF0000, 0x0000FF, 0, 0, 0.5, 0.2, false, false, false, false);
    const IntColor start = CurPicture().Rows[30][1];
    EXPECT_GT(start & 0xFF, 0x40u);
    EXPECT_GT((start >> 16) & 0xFF, 0x40u) << "the blend runs on from the new start";
    EXPECT_EQ(CurPicture().Rows[30][40], 0x0000FFu);
}

// A line is lit only when some pixel of it would be drawn: the test must agree with drawing it,
// on one-coloured and two-coloured lines, clipped or not, with and without end pixels.
TEST(Lines, ALineShowsExactlyWhenDrawingItChangesThePicture) {
    TDrawState& ds = CurPicture().DrawState;
    TPicture& pic = CurPicture();
    PrimFrame(64, 64, true);
    // A fixed seed gives the same trials on each run with the same standard library, so the number
    // in a failure message can be traced again.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> pos(-20, 84), unit(0, 1), noise(-0.05, 0.05);
    // Positions of the colour change, some beyond an end of the line (1.5, 1.05, -0.1) so that one
    // colour covers all or nearly all of it. The steps of 5, 2, 3 and 7 used by the trials share
    // no factor, so all 210 combinations of their remainders come up within the 3000 trials.
    const double kcols[] = {1.5, 0.5, 1.05, -0.1, 0.2};
    int shown = 0, hidden = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const double base = 0.5 + unit(rng);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                // The line's depths and the base cover much the same range, so lines fall in front
                // of the background or behind it. The noise of 0.05 makes others pass at some
                // pixels and fail at their neighbours, where a shortcut in the visibility test
                // would disagree with the drawing.
                pic.Depth[y][x] = static_cast<float>(base + noise(rng));
                pic.Rows[y][x] = Back;
            }
        // Every seventh line spans less than a pixel in x, which gives steep and nearly upright
        // lines that free random ends would seldom produce.
        const double x1 = pos(rng), y1 = pos(rng), x2 = trial % 7 == 0 ? x1 + unit(rng) : pos(rng), y2 = pos(rng);
        const double z1 = 0.4 + 1.2 * unit(rng), z2 = z1 + 0.2 * (unit(rng) - 0.5);
        const double kcol1 = kcols[trial % 5], kmid = 0.3 * unit(rng);
        // inscene tells the planner that the line needs no clipping, so it may be true only if
        // both ends are strictly inside the frame. In the other trials it is false, even for some
        // lines that do lie inside.
        const bool transp = trial % 2 == 1, inscene = trial % 3 == 0 && x1 > 0 && x2 > 0 && x1 < 63 && x2 < 63 && y1 > 0 && y2 > 0 && y1 < 63 && y2 < 63;
        const TLinePlan line = PlanComplexLine(ds, x1, y1, z1, x2, y2, z2, kcol1, kmid, transp, false, inscene);
        // Asked before drawing, so the answer is based on the same depths the drawing will meet.
        // Both calls use one plan, and all four line colours differ from the background, so a
        // drawn pixel can be told from an untouched one.
        const bool shows = ComplexLineShows(ds, line);
        PutComplexLine(ds, line, TLineColours{0xFF0000, 0x0000FF, 0x110000, 0x000011}, transp, false, false);
        bool changed = false;
        for (int y = 0; y < 64 && !changed; ++y)
            for (int x = 0; x < 64 && !changed; ++x) changed = pic.Rows[y][x] != Back;
        ASSERT_EQ(shows, changed) << "trial " << trial;
        (shows ? shown : hidden) += 1;
    }
    // Both outcomes must be common, otherwise a test that always gave the same answer could agree
    // with the drawing by luck of the scenes.
    EXPECT_GT(shown, 300);
    EXPECT_GT(hidden, 300);
}

TEST(CoverageRecorders, EllipseAndCylinderOutlines) {
    TDrawState& ds = CurPicture().DrawState;
    PrimFrame();
    // With the direction given as 0, 1 the first semi-axis of 10 lies along x and the second of 5
    // along y. Pixel (39, 30) is 9 out along the long one and belongs, (30, 36) is 6 out along the
    // short one and does not.
    EllipseDrawn(ds, 30, 30, 10, 5, 0, 1, 9);
    EXPECT_EQ(IdAt(CurPicture(), 30, 30), 9);
    EXPECT_EQ(IdAt(CurPicture(), 39, 30), 9);
    EXPECT_EQ(IdAt(CurPicture(), 30, 36), 0);
    EllipseDrawn(ds, 10, 10, 0, 5, 0, 1, 8);
    EXPECT_EQ(IdAt(CurPicture(), 10, 10), 0) << "zero semi-axis";
    CylinderDrawn(ds, 5, 50, 5, 50, 3, 3, 0, true, 7);
    EXPECT_EQ(IdAt(CurPicture(), 5, 50), 0) << "zero length";
}

// An end circle seen at a slant is an ellipse r × kparr long along the axis: the record reaches no
// further past an end than that and the widening pixel, at any angle of the axis on the screen.
TEST(CoverageRecorders, CylinderRecordEndsWhereItsEndEllipsesEnd) {
    const double r = 10, kparr = 0.2, len = 80;
    for (const double degrees : {0.0, 30.0, 45.0, 60.0, 90.0, 120.0, 135.0, 160.0, 200.0, 290.0}) {
        SCOPED_TRACE(testing::Message() << "axis at " << degrees << " degrees");
        PrimFrame(200, 200);
        const double c = std::cos(degrees * std::numbers::pi / 180), s = std::sin(degrees * std::numbers::pi / 180);
        // The axis is centred on (100, 100), so whatever the angle the record stays within about
        // 50 pixels of the middle of the 200 x 200 frame. Nothing is clipped, and the measured
        // extent is that of the recorder alone.
        const double x1 = 100 - c * len / 2, y1 = 100 - s * len / 2;
        CylinderDrawn(CurPicture().DrawState, x1, y1, x1 + c * len, y1 + s * len, r, r, kparr, true, 5);
        // If no pixel were recorded, lo and hi would keep these values and the check on hi - lo
        // would fail, so an empty record cannot pass.
        double lo = 1e9, hi = -1e9, side = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (IdAt(CurPicture(), x, y) == 5) {
                    // Turns the pixel into the cylinder's own axes: along is 0 at the first end
                    // and len at the second, across is the distance from the axis.
                    const double along = (x - x1) * c + (y - y1) * s, across = (y - y1) * c - (x - x1) * s;
                    lo = std::min(lo, along);
                    hi = std::max(hi, along);
                    side = std::max(side, std::fabs(across));
                }
        // Widened by a pixel at each end and side, plus half a pixel for the rows' rounding.
        const double reach = (r + 1) * kparr + 1 + 1.5;
        // With r = 10 and kparr = 0.2 the reach is 11 * 0.2 + 2.5 = 4.7 past each end. The check
        // on hi - lo asks for more than 80 + 4.4, so a record that is cut short fails as well as
        // one that runs too far.
        EXPECT_GE(lo, -reach);
        EXPECT_LE(hi, len + reach);
        EXPECT_GT(hi - lo, len + 2 * (r + 1) * kparr);
        EXPECT_LE(side, r + 1 + 1.5);
    }
}

// A cylinder's record is the union of its two end ellipses and the two
// triangles of its side (each widened by a pixel), whole or in a band of rows.
TEST(CoverageRecorders, CylinderRecordsTheUnionOfItsEndsAndSides) {
    struct TCyl {
        double x1, y1, x2, y2, r1, r2, kparr;
    };
    // Sloped, tapered, upright, level, taller than 128 rows, partly outside, and thin.
    const TCyl cyls[] = {{20.3, 30.7, 90.2, 75.4, 6.5, 6.5, 0.4}, {40.5, 150.5, 160.25, 120.75, 9, 3.5, 0.9},
                         {100, 10.5, 100, 190.5, 4, 4, 0.2},        {10.5, 100, 190.5, 100, 5, 5, 1},
                         {60.2, -40, 70.8, 260, 7, 7, 0.5},         {-15, 20, 30, -10, 8, 5, 0.7},
                         {120.1, 80.9, 133.7, 82.2, 0.6, 0.6, 0.1}};
    struct TMarks {
        std::vector<std::uint16_t> ids;
        std::vector<int> first, last;
    };
    // Returns copies, because the next PrimFrame clears the buffers they are taken from.
    auto marks = [] {
        const TPicture& pic = CurPicture();
        return TMarks{pic.SceneIdBuffer, pic.drawnrows.first, pic.drawnrows.last};
    };
    for (const auto& [bandbeg, bandlast] : {std::pair{0, 199}, std::pair{80, 159}}) {
        for (const TCyl& c : cyls) {
            SCOPED_TRACE(testing::Message() << "cylinder from " << c.x1 << ", " << c.y1 << ", rows " << bandbeg << ".." << bandlast);
            PrimFrame(200, 200);
            // A copy of the draw state, so the band limits narrow only what is passed to the
            // recorders. The marks still go to the shared picture, where marks() reads them.
            TDrawState ds = CurPicture().DrawState;
            ds.Scenebegy = bandbeg;
            ds.Scenelasty = bandlast;
            CylinderDrawn(ds, c.x1, c.y1, c.x2, c.y2, c.r1, c.r2, c.kparr, true, 5);
            const TMarks united = marks();
            PrimFrame(200, 200);
            // Rebuilds the widened cylinder: each end moves out a pixel along the axis, and each
            // radius follows the taper over that pixel and grows by one. For the second cylinder
            // the length is about 123.4 and k about -0.045, so 9 becomes 10.045 and 3.5 becomes
            // 4.455.
            const double len = std::hypot(c.x2 - c.x1, c.y2 - c.y1), co = (c.x2 - c.x1) / len, si = (c.y2 - c.y1) / len;
            const double k = (c.r2 - c.r1) / len, r1 = c.r1 + 1 - k, r2 = c.r2 + 1 + k;
            const double x1 = c.x1 - co, y1 = c.y1 - si, x2 = c.x2 + co, y2 = c.y2 + si;
            EllipseDrawn(ds, x1, y1, r1 * c.kparr, r1, -si, co, 5);
            EllipseDrawn(ds, x2, y2, r2 * c.kparr, r2, -si, co, 5);
            // The two triangles share the diagonal from one side of the first end to the opposite
            // side of the second, and together fill the four-cornered side outline between the
            // ellipses.
            TriangleDrawn(ds, x1 - r1 * si, y1 + r1 * co, x1 + r1 * si, y1 - r1 * co, x2 + r2 * si, y2 - r2 * co, 5);
            TriangleDrawn(ds, x1 - r1 * si, y1 + r1 * co, x2 - r2 * si, y2 + r2 * co, x2 + r2 * si, y2 - r2 * co, 5);
            const TMarks apart = marks();
            EXPECT_TRUE(united.ids == apart.ids);
            EXPECT_TRUE(united.first == apart.first);
            EXPECT_TRUE(united.last == apart.last);
        }
    }
}

// Without an id to record, a cylinder logs its box: every row run and sector it logs with one lie
// within what it logs without.
TEST(CoverageRecorders, CylinderWithoutIdLogsABoxHoldingItsRuns) {
    struct TCyl {
        double x1, y1, x2, y2, r1, r2, kparr;
    };
    const TCyl cyls[] = {{20.3, 30.7, 90.2, 75.4, 6.5, 6.5, 0.4}, {40.5, 150.5, 160.25, 120.75, 9, 3.5, 0.9},
                         {100, 10.5, 100, 190.5, 4, 4, 0.2}, {60.2, -40, 70.8, 260, 7, 7, 1.6}, {-15, 20, 30, -10, 8, 5, 0.7}};
    struct TLogged {
        std::vector<int> first, last;
        std::vector<TRect> sectors;
    };
    auto logged = [] {
        const TPicture& pic = CurPicture();
        TLogged l{pic.drawnrows.first, pic.drawnrows.last, {}};
        // Flattens the sectors in a fixed order, so the same index means the same sector in both
        // logs.
        for (const auto& row : pic.sectors)
            for (const TSector& s : row) l.sectors.push_back(s.curborder);
        return l;
    };
    // Top is the larger y here, so the outer rectangle needs the smaller Bottom and the larger
    // Top. An inner one with Right < Left is empty and fits in anything.
    auto holds = [](const TRect& outer, const TRect& inner) {
        return inner.Right < inner.Left || (outer.Left <= inner.Left && outer.Right >= inner.Right && outer.Bottom <= inner.Bottom && outer.Top >= inner.Top);
    };
    int rows = 0;
    for (const auto& [bandbeg, bandlast] : {std::pair{0, 199}, std::pair{80, 159}}) {
        for (const TCyl& c : cyls) {
            SCOPED_TRACE(testing::Message() << "cylinder from " << c.x1 << ", " << c.y1 << ", rows " << bandbeg << ".." << bandlast);
            auto draw = [&](std::uint16_t id) {
                PrimFrame(200, 200);
                // PrimFrame prepares the bitmap with its last flag off, so sectors are switched on
                // and set up afterwards. The copy of the draw state comes last, otherwise it would
                // not carry the switch.
                CurPicture().DrawState.usingsectors = true;
                PrepareSectors(CurPicture(), 200, 200);
                TDrawState ds = CurPicture().DrawState;
                ds.Scenebegy = bandbeg;
                ds.Scenelasty = bandlast;
                CylinderDrawn(ds, c.x1, c.y1, c.x2, c.y2, c.r1, c.r2, c.kparr, true, id);
                return logged();
            };
            const TLogged exact = draw(5), boxed = draw(0);
            for (std::size_t r = 0; r < exact.first.size(); ++r) {
                // A row with first > last has no run. Skipping it keeps the row counter to real
                // comparisons, and the check for more than 500 at the end shows that the test did
                // compare something.
                if (exact.first[r] > exact.last[r]) continue;
                ++rows;
                EXPECT_LE(boxed.first[r], exact.first[r]) << "row " << r;
                EXPECT_GE(boxed.last[r], exact.last[r]) << "row " << r;
            }
            ASSERT_EQ(boxed.sectors.size(), exact.sectors.size());
            for (std::size_t k = 0; k < exact.sectors.size(); ++k) EXPECT_TRUE(holds(boxed.sectors[k], exact.sectors[k])) << "sector " << k;
        }
    }
    EXPECT_GT(rows, 500);
}

TEST(ShadowMap, FillsAreBoundedAndOverflowIsDropped) {
    TDrawState& ds = CurPicture().DrawState;
    ds.ShadowBuffering = true;
    AllocShadows(CurPicture(), ds.ShadowBuffering);
    FillShadows(CurPicture());
    CurPicture().ShadZKoef = 1;
    const int before = CurPicture().ShadowDepthOverflows;
    // The map stores 16-bit depths, at most 32767, so a sphere at 40000 has to be dropped and
    // counted. Storing a wrapped value would put a false shadow there instead.
    PutCountedSphereShadow(ds, 500, 500, 40000, 10);
    EXPECT_EQ(CurPicture().ShadowDepthOverflows, before + 1);
    EXPECT_EQ(CurPicture().Shadows[500 * 1000 + 500], EmptyShadow);
    // Both ends are the same point, so there is no axis to draw along. The empty row log that
    // follows speaks for this cylinder and for the dropped sphere before it.
    PutCountedCylinderShadow(ds, 100, 100, 10, 100, 100, 10, 5);
    EXPECT_TRUE(CurPicture().drawnshadowrows.Empty());
    EXPECT_FALSE(PointInShadow(CurPicture(), {500, 500, 32767}));
    EXPECT_FALSE(PointInShadow(CurPicture(), {-5, 2000, 0})) << "outside the map is lit";
    // Casters at the border are clipped, not written outside.
    PutCountedSphereShadow(ds, 2, 998, 100, 20);
    PutCountedTriangleShadow(ds, -50, -50, 10, 1100, 10, 10, 10, 1100, 10);
    EXPECT_TRUE(PointInShadow(CurPicture(), {0, 999, 200}));
    // Two vertices at one height: no gap between the halves.
    FillShadows(CurPicture());
    // Two vertices are at y = 200, so one of the halves the triangle is split into has no height.
    // Every row strictly between 100 and 200 must still get at least one cell.
    PutCountedTriangleShadow(ds, 100, 100, 5, 300, 200, 5, 120, 200, 5);
    for (int y = 101; y <= 199; ++y) {
        int n = 0;
        for (int x = 0; x < 1000; ++x) n += CurPicture().Shadows[y * 1000 + x] != EmptyShadow;
        EXPECT_GT(n, 0) << y;
    }
    ds.ShadowBuffering = false;
    AllocShadows(CurPicture(), ds.ShadowBuffering);
}

// Triangles with corners on the map's first and last columns and rows, and just beyond them,
// write cells within their own box and the map only (no run spills into the next row).
TEST(ShadowMap, TrianglesAtTheMapsEdgesStayInTheirBox) {
    TPicture& pic = CurPicture();
    pic.ShadZKoef = 1;
    AllocShadows(pic, true);
    const double corners[][6] = {{0, 0, 998, 0.5, 0, 12},          {0, 0.25, 998, 6, 300, 12},
                                 {-0.5, 3, 400, -0.7, 200, 20},    {998, 980, 600, 999, 998, 999},
                                 {999.5, 990, 700, 995, 999.4, 999.9}, {1, 500, 998, 500.5, 997.9, 520},
                                 {-30, 400, 200, 380, 100, 430},   {1030, 600, 800, 590, 900, 640},
                                 {300, -30.5, 320, -0.5, 280, 15}};
    // Only the picture is set. The shadow calls here work without a prepared scene window.
    TDrawState ds;
    ds.Picture = &pic;
    for (const auto& c : corners) {
        FillShadows(pic);
        PutCountedTriangleShadow(ds, c[0], c[1], 10, c[2], c[3], 20, c[4], c[5], 30);
        const double minx = std::min({c[0], c[2], c[4]}), maxx = std::max({c[0], c[2], c[4]});
        const double miny = std::min({c[1], c[3], c[5]}), maxy = std::max({c[1], c[3], c[5]});
        int written = 0;
        for (int y = 0; y < ShadowMapSide; ++y)
            for (int x = 0; x < ShadowMapSide; ++x) {
                if (pic.Shadows[y * ShadowMapSide + x] == EmptyShadow) continue;
                ++written;
                // The map is one flat array, so a run past the last column would land at the start
                // of the next row. For the triangle with x 600..998 such cells have x near 0 and
                // fall outside its box.
                EXPECT_TRUE(x >= std::floor(minx) && x <= std::ceil(maxx) && y >= std::floor(miny) && y <= std::ceil(maxy))
                    << "cell " << x << ", " << y << " of the triangle from " << c[0] << ", " << c[1];
            }
        EXPECT_GT(written, 0) << c[0] << ", " << c[1];
    }
    AllocShadows(pic, false);
}

TEST(ShadowMap, BandsOnThreadsCountEachDroppedShadowOnceAndDrawTheRest) {
    CurPicture().ShadZKoef = 1;
    // Depths beyond the 16-bit range in a few rows, across many bands, above the map (counted in
    // its first band) and one shadow that is drawn.
    const double spheres[][4] = {{500, 150, 40000, 10}, {500, 450, 40000, 300}, {-5, -20, 50000, 30}, {200, 700, 100, 20}};
    std::vector<TShadowCaster> casters;
    for (const auto& s : spheres) {
        TShadowCaster c;
        c.kind = TShadowCaster::Sphere;
        c.lo = static_cast<int>(s[1] - s[3]);
        c.hi = static_cast<int>(s[1] + s[3]) + 1;
        c.x1 = s[0];
        c.y1 = s[1];
        c.z1 = s[2];
        c.r = s[3];
        casters.push_back(c);
    }
    // One drawing nothing, over all rows.
    casters.push_back({TShadowCaster::None, 0, ShadowMapSide - 1});
    const int saved = RenderThreads(CurPicture());
    for (const int threads : {1, 4}) {
        SetRenderThreads(CurPicture(), threads);
        AllocShadows(CurPicture(), true);
        FillShadows(CurPicture());
        // The counter keeps adding up and is not expected to start at 0, so each pass measures
        // from its own start. One and four threads must give the same increase.
        const int before = CurPicture().ShadowDepthOverflows;
        DrawShadowsInBands(CurPicture(), casters);
        EXPECT_EQ(CurPicture().ShadowDepthOverflows, before + 3) << threads;
        EXPECT_TRUE(PointInShadow(CurPicture(), {200, 700, 200})) << threads;
        EXPECT_FALSE(PointInShadow(CurPicture(), {500, 450, 32767})) << threads;
        EXPECT_FALSE(CurPicture().drawnshadowrows.Empty()) << threads << ": the bands widen the map's drawn runs";
        EXPECT_EQ(CurPicture().DrawState.ShadowBandOverflows, nullptr) << threads;
    }
    SetRenderThreads(CurPicture(), saved);
    AllocShadows(CurPicture(), false);
}

// Overlapping shadows of few distinct depths (+0 and -0 among them): each band sorting the keys
// of its own casters (and drawing them nearest first) draws the map that all casters drawn one
// after another, sorted deepest first (the first of equal depths first), give.
TEST(ShadowMap, BandsSortingTheirOwnCastersDrawTheSortedCasters) {
    TPicture& pic = CurPicture();
    pic.ShadZKoef = 100;
    std::mt19937 random(7);
    std::uniform_real_distribution<double> at(20, 980), size(2, 60);
    // Eight depths for 3000 casters mean many ties. 0.0 and -0.0 compare equal but have different
    // bits, so a sort that works on the bits must still treat them as a tie and keep their order.
    const double depths[] = {0.0, -0.0, 5, 5, 40, 120, 120, 250};
    std::vector<TShadowCaster> casters;
    std::vector<std::pair<double, int>> keys;
    for (int i = 0; i < 3000; ++i) {
        TShadowCaster c;
        c.kind = i % 3 == 0 ? TShadowCaster::Cylinder : TShadowCaster::Sphere;
        c.x1 = at(random);
        c.y1 = at(random);
        c.x2 = std::clamp(c.x1 + size(random) - 30, 1.0, 997.0);
        c.y2 = std::clamp(c.y1 + size(random) - 30, 1.0, 997.0);
        c.r = size(random) / 4;
        const double depth = depths[i % 8];
        // The drawn depths differ a little from the sort key, so casters with equal keys can leave
        // different cells. A wrong order among ties can then show in the map.
        c.z1 = depth + (i % 5);
        c.z2 = depth + (i % 7);
        // The rows include both ends, the radius and a margin of 6, and may pass the map's limits:
        // y can be as low as 1 and r nearly 15, which gives about -20.
        c.lo = static_cast<std::int16_t>(std::min(c.y1, c.y2) - c.r - 6);
        c.hi = static_cast<std::int16_t>(std::max(c.y1, c.y2) + c.r + 6);
        casters.push_back(c);
        keys.emplace_back(depth, i);
    }
    AllocShadows(pic, true);
    FillShadows(pic);
    std::vector<std::pair<double, int>> sorted = keys, other;
    SortDeepestFirst(sorted, other);
    TDrawState whole;
    whole.Picture = &pic;
    // The reference: every caster drawn in one sorted sequence with no band limits. Map and row
    // log are copied before the banded passes refill them.
    for (const auto& k : sorted) PutShadowCaster(whole, casters[k.second]);
    const std::vector<std::int16_t> expected = pic.Shadows;
    const TDrawnRows expectedrows = pic.drawnshadowrows;
    const int saved = RenderThreads(pic);
    for (const int threads : {1, 4}) {
        SetRenderThreads(pic, threads);
        FillShadows(pic);
        TBandedKeys keyed;
        // The band height is set first because the callback reads it to find the bands each caster
        // touches. Keys go in unsorted, in their original order, which is what decides ties later.
        keyed.rows = ShadowBandRowsFor(threads);
        ListByBand(1, 1, keyed, [&](int, bool, auto each) {
            for (const auto& k : keys) each(k, ShadowBandsOf(casters[k.second], keyed.rows));
        });
        DrawKeyedShadows(pic, keyed, casters, other);
        EXPECT_TRUE(pic.Shadows == expected) << threads << " threads";
        // The bands log the same drawn runs, so the next frame erases the same cells.
        EXPECT_TRUE(pic.drawnshadowrows.first == expectedrows.first && pic.drawnshadowrows.last == expectedrows.last) << threads << " threads";
    }
    SetRenderThreads(pic, saved);
    AllocShadows(pic, false);
}

TEST(ShadowMap, CylinderShadowsDrawnInRowBandsEqualThemDrawnWhole) {
    TPicture& pic = CurPicture();
    pic.ShadZKoef = 1;
    AllocShadows(pic, true);
    struct TCyl {
        double x1, y1, z1, x2, y2, z2, r;
    };
    // Sloped with depth changing along it, nearly flat, and upright.
    const TCyl cyls[] = {{100.3, 120.7, 50, 160.2, 180.4, 90, 6.5}, {300.5, 305.5, 20, 330.25, 298.75, 400, 3.2},
                         {700, 400.5, 10, 700, 460.5, 10, 8}};
    auto draw = [&](const TDrawState& ds) {
        for (const TCyl& c : cyls) PutCountedCylinderShadow(ds, c.x1, c.y1, c.z1, c.x2, c.y2, c.z2, c.r);
    };
    FillShadows(pic);
    TDrawState whole;
    whole.Picture = &pic;
    draw(whole);
    const std::vector<std::int16_t> expected = pic.Shadows;
    // Rows per band. With 7 the map's 1000 rows do not divide evenly, and the last band holds just
    // 994..999. One row a band is the hardest case, since depth and outline must come from the
    // whole cylinder and not from where the band starts.
    for (const int bandrows : {1, 7, 50}) {
        FillShadows(pic);
        for (int beg = 0; beg < ShadowMapSide; beg += bandrows) {
            TDrawState band;
            band.Picture = &pic;
            band.ShadowBandBeg = beg;
            // The last row is included in the band, hence the - 1. Without it neighbouring bands
            // would overlap by a row, and without the minimum the last band would run past the
            // map.
            band.ShadowBandLast = std::min(beg + bandrows, ShadowMapSide) - 1;
            draw(band);
        }
        EXPECT_TRUE(pic.Shadows == expected) << bandrows << " rows a band";
    }
    AllocShadows(pic, false);
}
