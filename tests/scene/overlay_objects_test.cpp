/*
 * Checks how overlay lines, arcs, labels, borders and the colour scale are placed, picked, dragged
 * and listed. Most tests work on the picture and scene shared through CurPicture() and CurScene(),
 * so they reset what they need first. Objects anchored in space get their screen position from
 * WatchPos, which has to run again after the anchors or the camera change. A drag is a hit test
 * followed by AddToPos, since TryToSelect records which part was caught and AddToPos moves that
 * part.
 */
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "render/display_scheme.h"
#include "scene/overlay_objects.h"
#include "scene/color_scale_legend.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "installed_picture.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
// A pair of ints can be compared and printed by the EXPECT macros.
std::pair<int, int> P(TPoint p) { return {p.x, p.y}; }
// With the camera 10 units in front of z = 0 and a zoom of 100, one unit there covers 100 / 10 =
// 10 pixels, and the origin falls at 99.5 in a 200-pixel picture. The pixel values expected below
// rest on this scale.
void View(int w = 200, int h = 200) {
    CurPicture().ImageWidth = w;
    CurPicture().ImageHeight = h;
    PrepareFullBitmap(CurPicture(), w, h, 0xFFFFFF, false, true, false, false);
    CurPicture().Kamera.pos = {0, 0, -10};
    CurPicture().Kamera.rotmatrix = BlankMatrix();
    CurPicture().kamzx = CurPicture().kamzy = 100;
    CurPicture().SelectedObject = nullptr;
}
} // namespace

TEST(OverlayLines, HitTestOfAStraightLine) {
    bool edge = false, e1 = false;
    struct Case {
        int x, y;
        bool hit, edge, edge1;
    };
    // The tolerance of 3 is inclusive: (60, 13) lies exactly 3 pixels off and hits, while (60, 15)
    // misses. (200, 10) is level with the line but 90 pixels past its end, so it misses too.
    for (const Case c : {Case{10, 10, true, true, true}, Case{110, 12, true, true, false}, Case{60, 13, true, false, false},
                         Case{60, 15, false, false, false}, Case{200, 10, false, false, false}}) {
        edge = e1 = false;
        EXPECT_EQ(TryToSelectLine(c.x, c.y, {10, 10}, {110, 10}, 3, edge, e1), c.hit) << c.x << "," << c.y;
        if (c.hit) {
            EXPECT_EQ(edge, c.edge);
            if (c.edge) { EXPECT_EQ(e1, c.edge1); }
        }
    }
}

TEST(OverlayLines, PointerHeadAndDraggedEnds) {
    View();
    TPen pen;
    TPutingStaticPointer p({10, 10}, {110, 10}, pen);
    // The constructor's second point ends up in fpos1, which is the end that carries the head.
    EXPECT_EQ(P(p.fpos1), P(TPoint{110, 10}));
    // The head strokes end 10 pixels back at +-45 degrees: (103, 17) and (103, 3).
    const double a = 10.0 / 100, s2 = std::sqrt(2.0);
    EXPECT_EQ(static_cast<int>(std::nearbyint(110 + a * (-100) / s2)), 103);
    p.Put(CurPicture());
    // Rows is indexed by y, then x. (105, 15) lies on the stroke from (110, 10) to (103, 17), and
    // the mask drops the top byte so that only the colour is compared.
    EXPECT_NE(CurPicture().Rows[15][105] & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(CurPicture().Rows[5][105] & 0xFFFFFF, 0xFFFFFFu);
    TPutingStaticLine line({10, 10}, {50, 10}, pen);
    ASSERT_TRUE(line.TryToSelect(10, 11));
    line.AddToPos(CurPicture(), 10, 11, 5, 5);
    EXPECT_EQ(P(line.fpos1), P(TPoint{15, 15}));
    EXPECT_EQ(P(line.fpos2), P(TPoint{50, 10})) << "only the hit end moves";
    TPutingMovingLine ml;
    ml.fVectPos1 = {0, 0, 0};
    // At 10 pixels per unit, 0.001 units is 0.01 pixel, so both anchors share a pixel and a drag
    // has no screen direction to be measured along.
    ml.fVectPos2 = {0.001, 0, 0};
    ml.WatchPos(CurPicture(), true);
    ml.fedgeselected = true;
    ml.AddToPos(CurPicture(), 50, 50, 1, 1);
    EXPECT_EQ(ml.fk1, 0) << "anchors on one pixel: ends cannot be dragged";
}

TEST(OverlayArcs, RightAngleAndTinyRays) {
    View();
    tputingarc arc;
    arc.fpos1 = {1, 0, 0};
    arc.fpos2 = {0, 0, 0};
    arc.fpos3 = {0, 1, 0};
    arc.WatchPos(CurPicture(), true);
    ASSERT_TRUE(arc.Visible);
    EXPECT_NEAR(arc.fr, 0.7 * 10, 1e-9);
    // The tolerance of 0.1 radian leaves room for the label's centre being a whole pixel.
    EXPECT_NEAR(std::atan2(arc.textcent.y - 99.5, arc.textcent.x - 99.5), M_PI / 4, 0.1) << "label on the bisector";
    // Rays of 0.005 units are 0.05 pixel long, giving a radius of about 0.035, well under 2.
    arc.fpos1 = {0.005, 0, 0};
    arc.fpos3 = {0, 0.005, 0};
    arc.WatchPos(CurPicture(), true);
    EXPECT_EQ(P(arc.textcent), P(TPoint{100, 100})) << "r < 2: label on the vertex";
    arc.fpos2 = {0, 0, -20};
    arc.WatchPos(CurPicture(), true);
    EXPECT_FALSE(arc.Visible) << "vertex behind the camera";
}

TEST(OverlayLabels, HitTestBorderAndDistanceLabelOffset) {
    View();
    TPutingLabel l(CurPicture(), "abc");
    l.Visible = true;
    l.fpos = {20, 50};
    // The box runs right and towards smaller y from fpos, so its last column is fwidth - 1 and its
    // last row fheight - 1 away.
    EXPECT_TRUE(l.TryToSelect(20 + l.fwidth - 1, 50 - l.fheight + 1));
    EXPECT_FALSE(l.TryToSelect(20 + l.fwidth, 50));
    TOverlappingLabel d(CurPicture());
    d.SetText(CurPicture(), "1.43");
    d.VectPos = {0, 0, 0};
    d.WatchPos(CurPicture(), true);
    ASSERT_TRUE(d.Visible);
    const TPoint at = d.fpos;
    d.AddToPos(CurPicture(), 0, 0, 7, -3);
    CurPicture().Kamera.pos = {0, 0, 5}; // anchor behind the camera
    d.WatchPos(CurPicture(), true);
    EXPECT_FALSE(d.Visible);
    CurPicture().Kamera.pos = {0, 0, -10};
    d.WatchPos(CurPicture(), true);
    EXPECT_TRUE(d.Visible);
    EXPECT_EQ(P(d.fpos), P(TPoint{at.x + 7, at.y - 3})) << "the dragged offset is kept";
}

TEST(OverlayLabels, SelectionBorderContrastsWithTheBackground) {
    static TScheme black;
    black.backcolor = 0;
    SetDrawScheme(CurPicture(), &black);
    View();
    // View() has just filled the bitmap with white, so without this black fill the white border
    // pixel would be found even if nothing were drawn.
    PrepareFullBitmap(CurPicture(), 200, 200, 0, false, false, false, false);
    TSphere sphere;
    sphere.scrad = 1;
    // The border is placed from the sphere's screen rectangle, so the sphere is projected first.
    sphere.RecountCoords(CurPicture());
    TFigureBorder b;
    b.SetSelectedFigure(&sphere, false);
    b.WatchPos(CurPicture(), true);
    b.Put(CurPicture());
    EXPECT_EQ(CurPicture().Rows[sphere.OrigBorderRect.Bottom][sphere.OrigBorderRect.Left] & 0xFFFFFF, 0xFFFFFFu);
    // The picture outlives this test, so it must not keep the black scheme for the next ones.
    SetDrawScheme(CurPicture(), nullptr);
}

TEST(OverlayList, LegendRemovesItsLabelsAndTheListIsBounded) {
    View();
    ClearObjects(CurPicture(), CurScene());
    TFont f;
    auto* lo = new TStaticLabel(CurPicture(), "lo", f, {0, 0});
    auto* other = new TStaticLabel(CurPicture(), "x", f, {0, 0});
    auto* hi = new TStaticLabel(CurPicture(), "hi", f, {0, 0});
    AddObject(CurScene(), lo);
    AddObject(CurScene(), other);
    AddObject(CurScene(), hi);
    auto* legend = new TPutingColorMap({100, 20}, {150, 30});
    AddObject(CurScene(), legend);
    legend->SetCaptions(lo, hi);
    EXPECT_EQ(lo->fpos.x, 100 - lo->fwidth - 3) << "right edge 3 pixels left of the bar";
    // Removing the legend takes lo and hi along, so of the four objects only the unrelated label
    // is left, now at index 0.
    RemoveObject(CurPicture(), CurScene(), FindObject(CurScene(), legend));
    ASSERT_EQ(CurScene().ObjectsCount, 1);
    EXPECT_EQ(CurScene().Objects[0], other);
    SaveDeleteObjects(CurPicture(), CurScene());
    AddObject(CurScene(), new TStaticLabel(CurPicture(), "new", f, {0, 0}));
    // Restoring replaces the current list instead of adding to it: "new" is gone and the count is
    // 1, not 2.
    RestoreSavedObjects(CurPicture(), CurScene());
    ASSERT_EQ(CurScene().ObjectsCount, 1);
    EXPECT_EQ(CurScene().Objects[0], other);
    ClearObjects(CurPicture(), CurScene());
    for (int i = 0; i < MaxOverlayObjects; ++i) ASSERT_TRUE(AddObject(CurScene(), new TStaticLabel(CurPicture(), "", f, {0, 0})));
    EXPECT_FALSE(AddObject(CurScene(), new TStaticLabel(CurPicture(), "", f, {0, 0}))) << "the 1002nd object is refused";
    EXPECT_EQ(CurScene().ObjectsCount, MaxOverlayObjects);
    ClearObjects(CurPicture(), CurScene());
    TPutingMovingLine* l = AddLineToObjects(CurScene(), {0, 0, 0}, {2, 0, 0}, 0, 0, true);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->fk1, 0);
    EXPECT_EQ(l->fk2, 1);
    ClearObjects(CurPicture(), CurScene());
}

TEST(OverlayList, ALegendLabelRemovedAloneIsForgottenByTheLegend) {
    View();
    ClearObjects(CurPicture(), CurScene());
    TFont f;
    auto* lo = new TStaticLabel(CurPicture(), "lo", f, {0, 0});
    auto* hi = new TStaticLabel(CurPicture(), "hi", f, {0, 0});
    AddObject(CurScene(), lo);
    AddObject(CurScene(), hi);
    auto* legend = new TPutingColorMap({100, 20}, {150, 30});
    AddObject(CurScene(), legend);
    legend->SetCaptions(lo, hi);
    RemoveObject(CurPicture(), CurScene(), FindObject(CurScene(), lo));
    EXPECT_EQ(legend->FLabel1, nullptr);
    EXPECT_EQ(legend->FLabel2, hi);
    // Dragging the bar moves the label it still has (the removed one is not touched).
    const int hix = hi->fpos.x;
    legend->AddToPos(CurPicture(), 0, 0, 7, 0);
    EXPECT_EQ(hi->fpos.x, hix + 7);
    RemoveObject(CurPicture(), CurScene(), FindObject(CurScene(), legend));
    EXPECT_EQ(CurScene().ObjectsCount, 0) << "the remaining label goes with the legend";
}

TEST(OverlayList, LegendCornersMoveTheirEdges) {
    TPutingColorMap m({10, 10}, {60, 30});
    // (10, 30) combines the x of Fpos1 with the y of Fpos2, so dragging this corner changes only
    // those two coordinates.
    ASSERT_TRUE(m.TryToSelect(10, 30));
    EXPECT_TRUE(m.FEdgeSelected);
    EXPECT_EQ(m.FEdgeNum, 1);
    m.AddToPos(CurPicture(), 10, 30, 0, 5);
    EXPECT_EQ(m.Fpos2.y, 35) << "the top edge rises";
    EXPECT_EQ(m.Fpos1.y, 10) << "the bottom edge stays";
    // The bar now spans y from 10 to 35, and (40, 25) is inside it away from the corners, so the
    // drag shifts both ends by 3.
    ASSERT_TRUE(m.TryToSelect(40, 25));
    EXPECT_FALSE(m.FEdgeSelected);
    m.AddToPos(CurPicture(), 40, 25, 3, 0);
    EXPECT_EQ(m.Fpos1.x, 13);
    EXPECT_EQ(m.Fpos2.x, 63);
}
