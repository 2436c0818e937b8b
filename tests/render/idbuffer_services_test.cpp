/*
 * Fills the buffer of figure ids by hand and checks what is computed from it: places for labels, a
 * point inside a figure and a figure's outline. IdFrame starts an empty frame, FillIds paints a
 * block of one id, and the routine under test then reads the buffer. A last test scans the ring
 * bands for their width.
 */
#include "render/picture.h"
#include "installed_picture.h"
#include "render/scene_bitmap.h"
#include "render/ring_bands.h"
#include "render/id_buffer.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {
void IdFrame(int w, int h) { PrepareFullBitmap(CurPicture(), w, h, 0xFFFFFF, false, true, false, false); }
void FillIds(int x1, int y1, int x2, int y2, std::uint16_t id) {
    // DrawState belongs to the installed picture, so IdFrame must have prepared that same picture
    // before.
    TDrawState& ds = CurPicture().DrawState;
    for (int y = y1; y <= y2; ++y) AddIdLine(ds, id, x1, x2, y);
}
} // namespace

TEST(LabelPlacement, EmptyBufferCentresBetweenTheTwoPoints) {
    IdFrame(200, 200);
    const TPoint p = FindBestRect(CurPicture(), 20, 10, {80, 100}, {120, 100}, false, 0, 0);
    // The result is the lower-left corner; the candidate centre (top-right
    // corner minus half the size) sits on the midpoint.
    EXPECT_EQ(p.x + 19 - 10, 100);
    // The top row is p.y + 9; taking off half the height, 5, must give 100, so p.y is 96.
    EXPECT_EQ(p.y + 9 - 5, 100);
}

TEST(LabelPlacement, FullBufferFallsBackAndAngleKeepsTheLabelOffTheAnchor) {
    IdFrame(100, 100);
    FillIds(0, 0, 99, 99, 5);
    const TPoint p = FindBestRect(CurPicture(), 10, 6, {50, 50}, {50, 50}, false, 0, 0);
    // With no free pixel the label is centred on the anchor: its right column is 50 + 5 = 55, so
    // its left one is 46.
    EXPECT_EQ(p.x, 50 + 5 - 9);
    EXPECT_EQ(p.y, 50 + 3 - 5);
    IdFrame(100, 100);
    const TPoint q = FindBestRect(CurPicture(), 10, 6, {50, 40}, {50, 60}, true, 0, 10);
    // Directly above the anchor lies inside the cone: the label moves aside.
    const int right = q.x + 9;
    // A label centred on the anchor would have its right column at 55; the found one must end at
    // 50 or less, or at 60 or more.
    const int m = 50 + 5;
    EXPECT_TRUE(right < m - 4 || right > m + 4);
}

TEST(FigureIds, BestPointAndOutlines) {
    IdFrame(60, 60);
    FillIds(10, 10, 29, 29, 3);
    const TPoint c = BestPointInFigure(CurPicture(), 3, TRect{0, 59, 59, 0}, {1, 1});
    // The block spans columns 10 to 29, so a point between 15 and 25 is well inside. For an id
    // that is absent the given default {1, 1} comes back.
    EXPECT_GE(c.x, 15);
    EXPECT_LE(c.x, 25);
    EXPECT_EQ(BestPointInFigure(CurPicture(), 4, TRect{0, 59, 59, 0}, {1, 1}).x, 1) << "absent id";
    SetFigureEdges(CurPicture(), 3, 2, TRect{10, 29, 29, 10});
    EXPECT_EQ(CurPicture().Rows[20][10], 0u);
    EXPECT_EQ(CurPicture().Rows[20][11], 0u);
    EXPECT_EQ(CurPicture().Rows[20][12], 0xFFFFFFu) << "two pixels thick";
    EXPECT_EQ(CurPicture().Rows[10][20], 0u);
    EXPECT_EQ(CurPicture().Rows[20][9], 0xFFFFFFu) << "only the figure's own pixels";
}

TEST(RingBands, ZonesOfTheStandardRings) {
    TCutEllipsesArray empty;
    empty.PrepareLine(0);
    EXPECT_FALSE(empty.WatchPoint(0));
    // Across the visible face the band of EllArr1 is roughly 0.08 wide.
    CurPicture().EllArr1.PrepareLine(0);
    // Both start outside the scanned range and in the wrong order, so a scan without a single hit
    // fails the ASSERT_LT below.
    double first = 2, last = -2;
    for (double x = -1; x <= 1; x += 0.0005)
        if (CurPicture().EllArr1.WatchPoint(x)) {
            first = std::min(first, x);
            last = std::max(last, x);
        }
    ASSERT_LT(first, last);
    EXPECT_NEAR(last - first, 0.08, 0.04);
    EXPECT_EQ(CurPicture().EllArr3.fcount, 0) << "only two bands are painted";
}
