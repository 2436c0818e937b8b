/*
 * Runs whole frames and exports of small scenes and checks the lists, buffers and pixels they
 * leave behind. A test fills the installed picture through EmptyScene or BuildGrid, adds figures,
 * unites the overlay objects where it needs them, draws, and then reads the picture's fields. The
 * picture and the plain scheme live on from test to test, so switches turned on for one test are
 * turned off at its end. Exact comparisons between two drawings, on one or four threads or with
 * another picture installed, need each result copied before the next draw overwrites it.
 */
#include "grid_scene.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "render/figure_factory.h"
#include "render/camera_lighting.h"
#include "render/display_scheme.h"
#include "render/id_buffer.h"
#include "render/shadow_map.h"
#include "render/depth_buffer.h"
#include "render/depth_sort.h"
#include "render/row_bands.h"

#include <algorithm>
#include <functional>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
// Each call writes the fields below again, on the one shared object. A test's changes to
// backcolor, drawshadows or FogKoef are therefore lost at the next call, while fields not named
// here, such as DrawAtomsEdges and AutoLabelsOnAtoms, keep their value until the test resets them.
TScheme& PlainScheme() {
    static TScheme s;
    s.enablelighting = true;
    s.drawshadows = false;
    s.backcolor = 0xFFFFFF;
    s.lightvect = {1, 1, -1};
    s.mainlight = TLightData{{1, 1, 1}, 0.7, 0.3, 1.2};
    s.FogKoef = 0;
    return s;
}

void EmptyScene(int w, int h) {
    ClearScene(CurPicture());
    InitShowPutingArrays(CurPicture());
    SetDrawScheme(CurPicture(), &PlainScheme());
    CurPicture().ImageWidth = w;
    CurPicture().ImageHeight = h;
    CurPicture().Kamera.pos = {0, 0, -20};
    CurPicture().Kamera.rotmatrix = BlankMatrix();
    // The camera stands 20 in front of the origin, so one unit there covers h / 20 pixels: 15
    // pixels in a picture 300 high.
    CurPicture().kamzx = CurPicture().kamzy = h;
    CurPicture().fullzbuffering = false;
    CurPicture().sceneoverlapping = false;
}

// An overlay object that draws nothing; a test sets what it answers about being a label and about
// being hit.
struct Dummy : TPutingFigure {
    bool label = false;
    bool hit = false;
    void Put(TPicture&) override {}
    void WatchPos(const TPicture&, bool) override {}
    bool TryToSelect(int, int) override { return hit; }
    bool IsFigureLabel() const override { return label; }
    void AddStamp(TStamp& stamp) const override { AddBaseStamp(stamp); }
};
} // namespace

TEST(SceneLists, GrowthAndOverlayOrder) {
    EmptyScene(100, 100);
    CurPicture().scene.clear();
    CurPicture().numberoffigures = 0;
    GrowScene(CurPicture());
    EXPECT_GE(CurPicture().scene.size(), 1u);
    EXPECT_LE(CurPicture().scene.size(), 4096u) << "an empty list starts with a small block";
    CurPicture().numberoffigures = 80000;
    // The list is made full, with its count equal to its size, so that GrowScene has to enlarge
    // it: 80000 grows to five times that.
    CurPicture().scene.resize(80000);
    GrowScene(CurPicture());
    EXPECT_EQ(CurPicture().scene.size(), 400000u);
    // The 80000 entries hold no figures, so the count goes back to 0 before anything walks the
    // list.
    CurPicture().numberoffigures = 0;
    Dummy own, lab, user;
    auto ptr = std::make_shared<Dummy>();
    lab.label = true;
    GrowOwnPuting(CurPicture());
    // The label goes in first on purpose: the united list must put it behind the others by its
    // kind, not by the order of adding.
    CurPicture().OwnPuting[0] = &lab;
    GrowOwnPuting(CurPicture());
    CurPicture().OwnPuting[1] = &own;
    GrowPutingPointers(CurPicture());
    CurPicture().PutingPointers[0] = ptr;
    TPutingFigure* const users[] = {&user};
    UnitePuting(CurPicture(), users);
    ASSERT_EQ(CurPicture().numberofallputing, 4);
    EXPECT_EQ(CurPicture().AllPuting[0], &own);
    EXPECT_EQ(CurPicture().AllPuting[1], &user);
    EXPECT_EQ(CurPicture().AllPuting[2], &lab) << "figure labels after the user's objects";
    EXPECT_EQ(CurPicture().AllPuting[3], ptr.get());
    user.hit = true;
    // The result tells whether the selection changed. A hit selects, the first miss clears and
    // still returns true, and the second miss has nothing left to change.
    EXPECT_TRUE(SelectAnObject(CurPicture(), 1, 1));
    EXPECT_EQ(CurPicture().SelectedObject, &user);
    user.hit = false;
    EXPECT_TRUE(SelectAnObject(CurPicture(), 1, 1)) << "clearing a selection needs a redraw";
    EXPECT_FALSE(SelectAnObject(CurPicture(), 1, 1));
    // OwnPuting and AllPuting still point to the local objects of this test; with the counts at 0
    // nothing reaches them once they are gone.
    CurPicture().numberofownputing = CurPicture().numberofallputing = 0;
    ClearScene(CurPicture());
}

TEST(SceneLists, OverlappingSpheresAndGroupCaptions) {
    EmptyScene(100, 100);
    // Both radii are 1, so the spheres meet when their centres are closer than 2: 1.5 overlaps,
    // 2.5 does not.
    for (double d : {1.5, 2.5}) {
        ClearScene(CurPicture());
        AddSimpleSphereToFigures(CurPicture(), 0, 0, 0, 1, 1, GraySurface(), false);
        AddSimpleSphereToFigures(CurPicture(), d, 0, 0, 1, 2, GraySurface(), false);
        SetSceneOverlapping(CurPicture());
        EXPECT_EQ(CurPicture().sceneoverlapping, d < 2) << d;
        EXPECT_EQ(static_cast<TSphere*>(CurPicture().scene[1])->Overlapping, d < 2);
    }
    const int before = CurPicture().numberoffigures;
    EXPECT_EQ(AddCaptionToFigures(CurPicture(), "x", TFont{}, false, {}, 1), nullptr);
    EXPECT_EQ(CurPicture().numberoffigures, before);
    TCaptionData cap;
    cap.ftext = "N";
    // Switched on around this one call only, since the scheme is shared with the tests that
    // follow.
    PlainScheme().AutoLabelsOnAtoms = true;
    AddLabeledSphereToFigures(CurPicture(), 5, 5, 5, 1, 9, GraySurface(), cap, false, false, false, nullptr, nullptr);
    PlainScheme().AutoLabelsOnAtoms = false;
    ASSERT_EQ(CurPicture().numberoffigures, before + 2) << "an unpainted label is a sphere and a caption";
    auto* c = dynamic_cast<T3dCaption*>(CurPicture().scene[CurPicture().numberoffigures - 1]);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->_id, 0);
    EXPECT_EQ(c->scbackrad, 3) << "2D style";
}

TEST(FramePipeline, SortingKeepsIsoSurfaceLastAndTransparentSpheresAfterOpaque) {
    EmptyScene(200, 200);
    AddSimpleSphereToFigures(CurPicture(), 0, 0, 10, 1, 1, GraySurface(), false);
    tSurface glass = GraySurface();
    glass.transparent = true;
    AddSimpleSphereToFigures(CurPicture(), 0, 0, -5, 1, 2, glass, false); // nearer
    AddSimpleSphereToFigures(CurPicture(), 0, 0, 0, 1, 3, GraySurface(), false);
    TIsoSurface* iso = AddIsoSurfaceToFigures(CurPicture());
    iso->Visible = true;
    // With depth testing the opaque spheres need no order among themselves, but glass blends with
    // what is already drawn and must come later.
    CurPicture().fullzbuffering = true;
    PrepareFullBitmap(CurPicture(), 200, 200, 0xFFFFFF, true, false, false, false);
    PrepareShown(CurPicture());
    ASSERT_EQ(CurPicture().numberofshown, 4);
    // Added as 1, 2, 3 and the surface, the figures come out as 1, 3, 2 and the surface: only the
    // glass sphere has moved.
    EXPECT_EQ(CurPicture().shown[0]->_id, 1);
    EXPECT_EQ(CurPicture().shown[1]->_id, 3);
    EXPECT_EQ(CurPicture().shown[2]->_id, 2) << "transparent sphere after every opaque one";
    EXPECT_TRUE(CurPicture().shown[3]->IsIsoSurface());
    CurPicture().fullzbuffering = false;
}

TEST(FramePipeline, ManyFiguresSwitchToDepthTesting) {
    EmptyScene(300, 300);
    // Moved back to 60, so that a unit covers 5 pixels and the grid, some 40 units wide, fits into
    // the 300 pixels.
    CurPicture().Kamera.pos = {0, 0, -60};
    for (int i = 0; i < 10001; ++i)
        AddSimpleSphereToFigures(CurPicture(), (i % 100) * 0.4 - 20, (i / 100) * 0.4 - 20, (i % 7) * 0.1, 0.15, 1, GraySurface(), false);
    DrawImageScene(CurPicture(), true);
    EXPECT_EQ(CurPicture().numberofshown, 10001);
    EXPECT_FALSE(CurPicture().SceneDepthBuffer.empty()) << "a depth buffer exists for the unsorted frame";
    // Unsorted: the nearest sphere still wins where spheres overlap.
    ClearScene(CurPicture());
    AddSimpleSphereToFigures(CurPicture(), 0, 0, 0, 2, 1, SurfaceFromColor(0xFF0000, false), false);
    // These serve the count alone: at x = 100 they lie about 500 pixels from the centre, far
    // outside the picture.
    for (int i = 0; i < 10000; ++i) AddSimpleSphereToFigures(CurPicture(), 100, 100, 0, 0.1, 2, GraySurface(), false);
    AddSimpleSphereToFigures(CurPicture(), 0, 0, 5, 3, 3, SurfaceFromColor(0x0000FF, false), false); // farther, drawn last
    DrawImageScene(CurPicture(), true);
    EXPECT_EQ(CurPicture().Rows[150][150] & 0xFF, 0u) << "the far sphere drawn last does not cover the near one";
}

TEST(FramePipeline, OutlinesFollowWhatIsSeen) {
    // A displacement arrow lying inside its atom (shaft, cap and head, all
    // depth-tested and drawn after the atom) is hidden: the id buffer keeps the
    // atom there and the outline is the atom's rim alone.
    EmptyScene(300, 300);
    TScheme& s = PlainScheme();
    s.DrawAtomsEdges = true;
    CurPicture().fullzbuffering = true;
    const tSurface atom = SurfaceFromColor(0xC0C0C0, true), arrow = VectsGreenSurface();
    AddSimpleSphereToFigures(CurPicture(), 0, 0, 0, 2, 1, atom, false);
    // The tip is about 1.30 from the atom's centre, and the corners of the head added below are no
    // farther, so the whole arrow stays within the radius of 2.
    AddCylinderToFigures(CurPicture(), {0, 0, 0.1}, {0.9, 0.5, -0.8}, 0, 0, 0.08, 2, arrow, arrow, 1, 0, false, false, false);
    AddSimpleSphereToFigures(CurPicture(), 0.1, 0, 0, 0.08, 2, arrow, false);
    AddBothSidedTriangleToFigures(CurPicture(), {0.9, 0.5, -0.8}, {0.7, 0.8, -0.6}, {1.1, 0.3, -0.5}, arrow, 2);
    UnitePuting(CurPicture());
    SetSceneIdBuffering(CurPicture());
    DrawImageScene(CurPicture(), true);
    // The atom: centre (149.5, 149.5), radius 30 pixels.
    int dark = 0, otherids = 0;
    for (int y = 120; y <= 180; ++y)
        for (int x = 120; x <= 180; ++x) {
            // Only pixels within 24 of the centre are judged; the outline belongs near radius 30
            // and would otherwise be counted as dark.
            if ((x - 149.5) * (x - 149.5) + (y - 149.5) * (y - 149.5) > 24 * 24) continue;
            if ((CurPicture().Rows[y][x] & 0xFFFFFF) == 0) ++dark;
            if (IdAt(CurPicture(), x, y) != 1) ++otherids;
        }
    EXPECT_EQ(dark, 0);
    EXPECT_EQ(otherids, 0);
    // Row 150 crosses the rim near x = 149.5 + 30 = 179.5, inside the columns looked at.
    int rim = 0;
    for (int x = 170; x <= 185; ++x) rim += (CurPicture().Rows[150][x] & 0xFFFFFF) == 0;
    EXPECT_GT(rim, 0) << "the atom keeps its outline";
    s.DrawAtomsEdges = false;
    CurPicture().fullzbuffering = false;
}

// A bond leaving its atom towards the viewer or away, at several slants: where the atom hides
// the bond's inner end, the id buffer keeps the atom, so no outline is drawn on the atom there.
// The atom shows where the depth is the one it gives alone; the bond's id may reach a pixel
// or two beyond where the bond shows, never farther.
TEST(FramePipeline, ABondsIdStopsWhereItsAtomHidesIt) {
    const TVect ends[] = {{0.4, 0.3, -2}, {1.2, 0.5, -1.5}, {2, 0.2, -0.6}, {0.3, 1.5, -1}, {0.8, 0.8, 1.6}, {-1.5, 0.4, -1.2}};
    const tSurface atom = SurfaceFromColor(0xC0C0C0, true), bond = SurfaceFromColor(0x4080C0, true);
    const double r = 1, rad = 0.3;
    constexpr int W = 300;
    for (const TVect& end : ends) {
        // Builds the scene anew each time, so the two drawings differ in nothing but the bond.
        auto draw = [&](bool withbond) {
            EmptyScene(W, W);
            CurPicture().Kamera.pos = {0, 0, -8};
            CurPicture().fullzbuffering = true;
            AddSimpleSphereToFigures(CurPicture(), 0, 0, 0, r, 1, atom, false);
            // The bond starts sqrt(1 - 0.09), about 0.954, from the centre: there a cylinder of
            // radius 0.3 meets the sphere, and the edge of its inner end lies on the atom's
            // surface.
            if (withbond)
                AddCylinderToFigures(CurPicture(), {0, 0, 0}, end, std::sqrt(r * r - rad * rad), 0, rad, 2, bond, bond, 1, 0, false, false, false);
            UnitePuting(CurPicture());
            CurPicture().hasfigurelabels = true; // ids recorded, no outlines drawn over them
            DrawImageScene(CurPicture(), true);
        };
        draw(false);
        // Copied because the second drawing writes into the same depth buffer.
        std::vector<float> alone(W * W);
        for (int y = 0; y < W; ++y)
            for (int x = 0; x < W; ++x) alone[y * W + x] = CurPicture().Depth[y][x];
        draw(true);
        // The bond is what is seen where the depth is nearer than in the drawing without it.
        auto bondshows = [&](int x, int y) { return CurPicture().Depth[y][x] < alone[y * W + x]; };
        auto nearbond = [&](int x, int y) {
            // The search covers 5 by 5 pixels, which is why the loops below stay 2 pixels away
            // from the border.
            for (int j = y - 2; j <= y + 2; ++j)
                for (int i = x - 2; i <= x + 2; ++i)
                    if (bondshows(i, j)) return true;
            return false;
        };
        int atomshown = 0, bondid = 0, far = 0;
        for (int y = 2; y < W - 2; ++y)
            for (int x = 2; x < W - 2; ++x) {
                const std::uint16_t id = IdAt(CurPicture(), x, y);
                bondid += id == 2;
                const float a = alone[y * W + x];
                // The atom is drawn the same way both times, so an equal float depth means the
                // atom is what shows; pixels it never covered are left out.
                if (a == EmptyDepth || CurPicture().Depth[y][x] != a) continue;
                ++atomshown;
                if (id != 1 && !nearbond(x, y)) ++far;
            }
        const std::string where = "bond to " + std::to_string(end.x) + " " + std::to_string(end.y) + " " + std::to_string(end.z);
        // Without these two lower limits an empty picture would pass, having no pixel to count in
        // far.
        EXPECT_GT(atomshown, 1000) << where;
        EXPECT_GT(bondid, 100) << where;
        EXPECT_EQ(far, 0) << where;
    }
    // Both flags sit in the shared picture and would change how later tests draw.
    CurPicture().fullzbuffering = false;
    CurPicture().hasfigurelabels = false;
}

TEST(FramePipeline, AntiAliasedExportRendersInStripes) {
    EmptyScene(500, 400);
    AddSimpleSphereToFigures(CurPicture(), 0, 0, 0, 3, 1, SurfaceFromColor(0x0000FF, true), false);
    // An export 1000 wide is drawn in stripes of 111 rows, so borders fall at 3 * 111 = 333 and 4
    // * 111 = 444, both among the rows scanned below.
    EXPECT_EQ(AntiAliasStripeRows(1000), 111);
    DrawSceneOnBitmap(CurPicture(), 1000, 800, true, false, false);
    ASSERT_EQ(CurPicture().SceneBitmap.width, 1000);
    ASSERT_EQ(CurPicture().SceneBitmap.height, 800);
    // The sphere is centred and continuous across the stripe borders (rows 333 and 444 among them).
    for (int r = 300; r <= 500; ++r) EXPECT_NE(CurPicture().SceneBitmap.ScanLine(r)[500] & 0xFFFFFF, 0xFFFFFFu) << r;
    // A corner pixel must stay background, otherwise a picture filled with one colour would pass
    // the scan above.
    EXPECT_EQ(CurPicture().SceneBitmap.ScanLine(5)[5] & 0xFFFFFF, 0xFFFFFFu);
}

TEST(FramePipeline, ShadowsWithoutCastersAndLightsFromTheScheme) {
    TDrawState& ds = CurPicture().DrawState;
    EmptyScene(100, 100);
    TScheme& s = PlainScheme();
    s.drawshadows = true;
    // A line casts no shadow, so shadow drawing is on while the map gets no rows.
    AddSimpleLineToFigures(CurPicture(), {0, 0, 0}, {1, 1, 1});
    DrawImageScene(CurPicture(), true);
    EXPECT_TRUE(ds.ShadowBuffering);
    EXPECT_TRUE(CurPicture().drawnshadowrows.Empty()) << "no caster: the map stays empty";
    s.drawshadows = false;
    struct Case {
        int fog;
        double orig;
    };
    for (const Case c : {Case{1, 0.9}, Case{16, 0.018}}) {
        s.FogKoef = c.fog;
        // The scheme's fog and light values reach the picture through this call, so it is repeated
        // after each change.
        SetCurLight(CurPicture());
        EXPECT_TRUE(CurPicture().Fogging);
        EXPECT_NEAR(CurPicture().FoggingOrig, c.orig, 1e-12);
    }
    s.FogKoef = 0;
    SetCurLight(CurPicture());
    EXPECT_FALSE(CurPicture().Fogging);
    s.enablelighting = false;
    SetCurLight(CurPicture());
    // With lighting off, ambient 0.7 and diffuse 0.3 add up to 1.0 and the highlight is dropped,
    // so a surface looks the same from any side.
    EXPECT_NEAR(CurPicture().light.ambient.red, 1.0, 1e-12) << "diffuse folded into ambient";
    EXPECT_EQ(CurPicture().light.specular.red, 0);
    s.enablelighting = true;
    TSphereMap m;
    // The map is counted for a surface in shadow. The picture-wide AlwaysInShadow must be off
    // again afterwards, or colours counted later would come out dark.
    GetSphereMapWithScheme(CurPicture(), GraySurface(), nullptr, true, m, false);
    EXPECT_FALSE(CurPicture().AlwaysInShadow);
}

TEST(FramePipeline, NewAtomPositionOnAnEmptyScene) {
    EmptyScene(120, 80);
    PrepareFormalBitmap(CurPicture(), 120, 80);
    CurPicture().numberofshown = 0;
    const TVPos p = FindBestNewPos(CurPicture(), false, {});
    // With no figure to go by, the place is the middle of the window, (59.5, 39.5) for 120 by 80,
    // at depth 10, or at 1000 in isometry.
    EXPECT_EQ(p.z, 10);
    EXPECT_NEAR(p.vx, 59.5, 1);
    EXPECT_NEAR(p.vy, 39.5, 1);
    CurPicture().Isometry = true;
    EXPECT_EQ(FindBestNewPos(CurPicture(), false, {}).z, 1000);
    CurPicture().Isometry = false;
}

TEST(FramePipeline, LensStaysInsideTheWindowWithAContrastingFrame) {
    EmptyScene(300, 200);
    TScheme& s = PlainScheme();
    // Set after EmptyScene, because that calls PlainScheme, which makes the background white
    // again.
    s.backcolor = 0;
    AddSimpleSphereToFigures(CurPicture(), 0, 0, 0, 1, 1, GraySurface(), false);
    DrawImageSceneWithZoom(CurPicture(), true, 20, 180);
    // The lens narrows the drawn area while it works; a later frame would be cut to the lens if
    // these borders were not put back.
    EXPECT_EQ(CurPicture().Scenebegx, 0);
    EXPECT_EQ(CurPicture().Scenelastx, 299) << "the window is restored";
    EXPECT_FALSE(CurPicture().DrawingZoom);
    // The frame's left side at x = 20 - 120 is outside; its bottom side at
    // y = 180 - 120 = 60 runs inside and is white on black.
    EXPECT_EQ(CurPicture().Rows[60][100] & 0xFFFFFF, 0xFFFFFFu);
    s.backcolor = 0xFFFFFF;
}

// The figures' coordinates are recounted on the drawing threads in parts: the depth range, the
// shadow box, the shown list and the shadow map must come out as on one thread.
TEST(FramePipeline, RecountOnThreadsGivesTheOneThreadLists) {
    // What one frame leaves behind, copied out so that it outlives the next frame.
    struct Lists {
        double begz, lastz, fogbegz, shadk;
        std::vector<double> shadowbox;
        std::vector<T3dfigure*> shown;
        std::vector<std::int16_t> shadows;
    };
    rendertest::BuildGrid(CurPicture(), 8000, 320, 240, true, 3, true);
    // 8000 spheres with nearly two bonds each pass this number; with fewer figures the two runs
    // might take the same path and compare nothing.
    ASSERT_GT(CurPicture().numberoffigures, 16384) << "enough figures for the threads";
    const int saved = RenderThreads(CurPicture());
    auto lists = [](int threads) {
        SetRenderThreads(CurPicture(), threads);
        DrawImageScene(CurPicture(), true);
        const TPicture& pic = CurPicture();
        // The shown list may be longer than its count, so only the first numberofshown entries are
        // copied.
        return Lists{pic.ShownBorders.begz, pic.ShownBorders.lastz, pic.FoggingBegZ, pic.Shadk,
                     std::vector<double>(pic.FShadowBorders, pic.FShadowBorders + 6),
                     std::vector<T3dfigure*>(pic.shown.begin(), pic.shown.begin() + pic.numberofshown), pic.Shadows};
    };
    const Lists one = lists(1), four = lists(4);
    SetRenderThreads(CurPicture(), saved);
    // Compared exactly, without a tolerance: joining the parts must not change a single bit of the
    // result.
    EXPECT_EQ(one.begz, four.begz);
    EXPECT_EQ(one.lastz, four.lastz);
    EXPECT_EQ(one.fogbegz, four.fogbegz);
    // Two ranges left unset would be equal as well; this shows that a real one was counted.
    EXPECT_LT(one.begz, one.lastz);
    EXPECT_EQ(one.shadk, four.shadk);
    EXPECT_EQ(one.shadowbox, four.shadowbox);
    // Both runs draw the same figures, so equal pointers mean the same figures in the same order.
    EXPECT_EQ(one.shown, four.shown);
    EXPECT_EQ(one.shadows, four.shadows);
}

// A frame takes the figures' shadow sources while it recounts them; shadows counted again
// without that (the sources used up) take them from the figures and draw the same map.
TEST(FramePipeline, ShadowsCountedAgainDrawTheSameMap) {
    rendertest::BuildGrid(CurPicture(), 3000, 320, 240, true, 3, true);
    TPicture& pic = CurPicture();
    DrawImageScene(pic, true);
    ASSERT_TRUE(pic.DrawState.ShadowBuffering);
    const std::vector<std::int16_t> map = pic.Shadows;
    const std::vector<double> box(pic.FShadowBorders, pic.FShadowBorders + 6);
    // A map holding one value throughout has no shadow in it, and comparing two such maps would
    // prove nothing.
    ASSERT_TRUE(std::any_of(map.begin(), map.end(), [&](std::int16_t d) { return d != map.front(); })) << "shadows drawn";
    PrepareShadows(pic);
    EXPECT_EQ(std::vector<double>(pic.FShadowBorders, pic.FShadowBorders + 6), box);
    EXPECT_EQ(pic.Shadows, map);
}

// The shadow casters' sort gives the stable sort's order, deepest first: equal depths (+0 and -0
// among them) keep their order, whatever the signs, sizes and infinities, also when the depths
// lie close together or all but one are equal; a list holding a depth that is not a number is
// sorted by the stable sort itself.
TEST(FramePipeline, ShadowSortKeepsTheStableOrder) {
    const double inf = std::numeric_limits<double>::infinity();
    // Zeros of both signs compare equal but differ in their bits; 1e-310 is so small that it is
    // stored without full precision.
    const std::vector<double> specials = {0.0, -0.0, inf, -inf, 1e-310, -1e-310, 1e300, -1e300, 5.25, -5.25};
    auto stable = [](std::vector<std::pair<double, int>> keys) {
        // Comparing by depth alone leaves equal depths in the order they came, which is the order
        // to be matched.
        std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        return keys;
    };
    // A fixed seed gives the same keys in each run, so a failure can be repeated. It must not be
    // 0, as the shifts and xors below would then return 0 for ever.
    std::uint64_t seed = 88172645463325252ull;
    auto next = [&seed] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    enum Spread { Mixed, Close, OneApart };
    for (const Spread spread : {Mixed, Close, OneApart})
        for (const int n : {0, 1, 2, 37, 5000, 70000})
            for (const bool withnan : {false, true}) {
                std::vector<std::pair<double, int>> keys;
                for (int i = 0; i < n; ++i) {
                    const std::uint64_t r = next();
                    double z = 3;
                    // Few distinct depths, so that many are equal, and the special values among them.
                    if (spread == Mixed) z = r % 5 == 0 ? specials[r / 5 % specials.size()] : static_cast<double>(r % 97) * 0.37 - 12;
                    // At most 3000 different depths, all within 0.000003 above 100, so longer
                    // lists are sure to hold equal ones.
                    if (spread == Close) z = 100 + static_cast<double>(r % 3000) * 1e-9;
                    // All the other keys keep depth 3, and this one has to travel to the front.
                    if (spread == OneApart && i == n / 3) z = 1e9;
                    // The second number records the starting place, which is how the order among
                    // equal depths can be seen afterwards.
                    keys.push_back({z, i});
                }
                if (withnan && n > 0) keys[n / 2].first = std::numeric_limits<double>::quiet_NaN();
                const auto expected = stable(keys);
                std::vector<std::pair<double, int>> other;
                SortDeepestFirst(keys, other);
                ASSERT_EQ(keys.size(), expected.size());
                for (std::size_t i = 0; i < keys.size(); ++i) {
                    ASSERT_EQ(keys[i].second, expected[i].second) << n << " keys, at " << i;
                    // The bits are compared because == would accept +0 for -0 and would reject a
                    // NaN that came through unchanged.
                    ASSERT_TRUE(std::bit_cast<std::uint64_t>(keys[i].first) == std::bit_cast<std::uint64_t>(expected[i].first));
                }
            }
}

// A picture given no scheme draws with a built-in one of its own.
TEST(FramePipeline, EveryPictureHasItsOwnBuiltInScheme) {
    const TOwnPicture first;
    DrawScheme(CurPicture()).backcolor = 0x123456;
    {
        // Making a TOwnPicture installs it, so CurPicture() now means this one; at the end of the
        // block the first is installed again with its changed colour.
        const TOwnPicture second;
        EXPECT_EQ(DrawScheme(CurPicture()).backcolor, 0xFFFFFFu);
    }
    EXPECT_EQ(DrawScheme(CurPicture()).backcolor, 0x123456u);
}

// A picture draws its frames and exports into its own bitmap while another one is installed.
TEST(FramePipeline, APictureNotInstalledDrawsIntoItsOwnBitmap) {
    rendertest::BuildGrid(CurPicture(), 343, 320, 240, true, 2, true);
    // The reference is taken before another picture is installed, and goes on meaning the grid's
    // picture when CurPicture() no longer does.
    TPicture& pic = CurPicture();
    const int saved = RenderThreads(pic);
    for (const int threads : {1, 4}) {
        SetRenderThreads(pic, threads);
        DrawImageScene(pic, true);
        const std::vector<IntColor> frame = pic.SceneBitmap.pixels;
        DrawSceneOnBitmap(pic, 400, 300, true, false, false);
        const std::vector<IntColor> exported = pic.SceneBitmap.pixels;
        // From here to the end of the loop body another picture is the installed one; anything
        // that drew through CurPicture() would end up there.
        const TOwnPicture other;
        // The export left a bitmap of 400 by 300, so this frame also has to bring back the
        // window's 320 by 240.
        DrawImageScene(pic, true);
        EXPECT_EQ(pic.SceneBitmap.pixels, frame) << threads << " threads";
        DrawSceneOnBitmap(pic, 400, 300, true, false, false);
        EXPECT_EQ(pic.SceneBitmap.pixels, exported) << threads << " threads";
        // An empty bitmap shows that nothing was drawn into the installed picture by mistake.
        EXPECT_TRUE(other.Picture.SceneBitmap.pixels.empty());
    }
    SetRenderThreads(pic, saved);
}

TEST(FramePipeline, AFrameOverListsThatDoNotHoldTheirCountsIsRefused) {
    // A count beyond its list, or an entry emptied behind the frame's back, draws the background
    // alone and leaves the frame marked as showing nothing.
    struct Case {
        const char* what;
        // spoil breaks one list and mend repairs it, so that the next case starts from a scene
        // that draws.
        std::function<void(TPicture&)> spoil, mend;
    };
    // Holds the figure taken out of the scene until mend returns it; the two lambdas share it by
    // reference.
    T3dfigure* kept = nullptr;
    const Case cases[] = {
        {"scene count", [](TPicture& p) { p.numberoffigures = static_cast<int>(p.scene.size()) + 1; },
         [](TPicture& p) { p.numberoffigures = 1; }},
        {"scene entry", [&](TPicture& p) { kept = std::exchange(p.scene[0], nullptr); },
         [&](TPicture& p) { p.scene[0] = kept; }},
        {"overlay count", [](TPicture& p) { p.numberofallputing = static_cast<int>(p.AllPuting.size()) + 1; },
         [](TPicture& p) { p.numberofallputing = 0; }},
    };
    EmptyScene(100, 100);
    // The sphere covers about 10 pixels around the centre, so pixel (50, 50) tells whether the
    // scene was drawn.
    AddSimpleSphereToFigures(CurPicture(), 0, 0, 0, 2, 1, SurfaceFromColor(0xFF0000, false), false);
    UnitePuting(CurPicture());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.spoil(CurPicture());
        EXPECT_NE(FrameListsFault(CurPicture()), "");
        DrawImageScene(CurPicture(), true);
        EXPECT_EQ(CurPicture().Rows[50][50] & 0xFFFFFF, 0xFFFFFFu) << "the background alone";
        // A frame that was refused must not pass for a drawn one, so the mark is 0 here.
        EXPECT_EQ(CurPicture().DrawnFrom, 0u);
        c.mend(CurPicture());
        EXPECT_EQ(FrameListsFault(CurPicture()), "");
        // Drawing again shows that the refusal leaves nothing behind that would stop the next
        // frame.
        DrawImageScene(CurPicture(), true);
        EXPECT_NE(CurPicture().Rows[50][50] & 0xFFFFFF, 0xFFFFFFu) << "the sphere once the lists hold";
    }
}
