#include "render/picture.h"
#include "installed_picture.h"
#include "render/scene_bitmap.h"
#include "render/id_buffer.h"
#include "render/depth_buffer.h"

#include "foundation/simple_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

namespace {
void Frame(int w, int h, IntColor back, bool remember = true, bool sectors = false) {
    PrepareFullBitmap(CurPicture(), w, h, back, true, true, remember, sectors);
}
} // namespace

TEST(SceneBitmap, ErasesOnlyLoggedSpansUntilBackgroundChanges) {
    TDrawState& ds = CurPicture().DrawState;
    CurPicture().SceneIsMonochrome = false;
    Frame(50, 40, 0x101010);
    CurPicture().ffullfilling = false;
    CurPicture().Rows[5][7] = 0xABCDEF;         // drawn and logged
    HorLineDrawn(ds, 5, 7, 7, 3);
    CurPicture().Rows[6][8] = 0x123456;         // drawn without a log entry
    Frame(50, 40, 0x101010);
    EXPECT_FALSE(CurPicture().ffullfilling);
    EXPECT_EQ(CurPicture().Rows[5][7], 0x101010u);
    EXPECT_EQ(CurPicture().Rows[6][8], 0x123456u) << "only logged spans are erased";
    Frame(50, 40, 0x202020);
    EXPECT_TRUE(CurPicture().ffullfilling);
    EXPECT_EQ(CurPicture().Rows[6][8], 0x202020u);
}

TEST(SceneBitmap, RowsAreBottomUpAndCoverTallPictures) {
    // Taller than the old fixed 20,001-row table allowed.
    PrepareBitmap(CurPicture(), 4, 30000, 0, 3, 0, 29999, 0, false, false, false, false);
    EXPECT_EQ(CurPicture().Rows[0], CurPicture().SceneBitmap.ScanLine(29999));
    EXPECT_EQ(CurPicture().Rows[29999], CurPicture().SceneBitmap.ScanLine(0));
    EXPECT_THROW(PrepareFullBitmap(CurPicture(), 100000, 10, 0, false, false, false, false), EQuorvantaError);
    // A zero-height window draws nothing and divides by nothing.
    PrepareFullBitmap(CurPicture(), 10, 0, 0, false, false, false, false);
    EXPECT_EQ(CurPicture().SceneBitmap.height, 0);
    ClearSceneBitmap(CurPicture());
}

TEST(SceneBitmap, RunsUpdateEverySectorTheyCross) {
    TDrawState& ds = CurPicture().DrawState;
    Frame(400, 200, 0, true, true);
    FinishPresentation(CurPicture());
    HorLineDrawn(ds, 10, 70, 250, 1); // sectors 0..3
    HorLineDrawn(ds, 100, 5, 20, 1);  // one sector
    EXPECT_EQ(CurPicture().sectors[0][0].curborder, (TRect{70, 10, 79, 10}));
    EXPECT_EQ(CurPicture().sectors[0][1].curborder, (TRect{80, 10, 159, 10}));
    EXPECT_EQ(CurPicture().sectors[0][3].curborder, (TRect{240, 10, 250, 10}));
    EXPECT_TRUE(RectIsEmpty(CurPicture().sectors[0][4].curborder));
    EXPECT_EQ(CurPicture().sectors[1][0].curborder, (TRect{5, 100, 20, 100}));
    const auto rects = ChangedWindowRects(CurPicture());
    EXPECT_EQ(rects.size(), 5u);
    FinishPresentation(CurPicture());
    EXPECT_EQ(CurPicture().sectors[0][1].oldborder, (TRect{80, 10, 159, 10}));
    EXPECT_TRUE(RectIsEmpty(CurPicture().sectors[0][1].curborder));
    EXPECT_EQ(ChangedWindowRects(CurPicture()).size(), 5u) << "old borders are refreshed once more";
    FinishPresentation(CurPicture());
    EXPECT_TRUE(ChangedWindowRects(CurPicture()).empty());
}

TEST(SceneBitmap, StretchCopyAveragesAndRejectsOutsideTargets) {
    PrepareFullBitmap(CurPicture(), 6, 6, 0, false, false, false, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) CurPicture().Rows[y][x] = (x + y == 0) ? 0x000009u : 0;
    TBitmap32 target;
    target.SetSize(2, 2);
    StretchCopySceneToBitmap(CurPicture(), target, 0, 5, 0, 5, 0, 0, 3);
    EXPECT_EQ(target.ScanLine(1)[0], 0x000001u) << "9/9 in the bottom-left target pixel";
    try {
        StretchCopySceneToBitmap(CurPicture(), target, 0, 5, 0, 5, 0, 1, 3);
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "1,2,2");
    }
}

TEST(SceneBitmap, CropKeepsMarginAndComparesColourBitsOnly) {
    PrepareFullBitmap(CurPicture(), 60, 50, 0xFFFFFF, false, false, false, false);
    for (auto& p : CurPicture().SceneBitmap.pixels) p = 0xFF000000u | 0xFFFFFF; // painter's top byte
    TPoint pos;
    TBitmap32 b = CurPicture().SceneBitmap;
    CutBitmapToFilled(CurPicture(), b, pos);
    EXPECT_EQ(pos.x, 0);
    EXPECT_EQ(pos.y, 0);
    EXPECT_EQ(b.width, 11);
    EXPECT_EQ(b.height, 11);
    b = CurPicture().SceneBitmap;
    b.ScanLine(30)[40] = 0;
    CutBitmapToFilled(CurPicture(), b, pos);
    EXPECT_EQ(pos.x, 30);
    EXPECT_EQ(pos.y, 20);
    EXPECT_EQ(b.width, 21);
}

TEST(SceneBitmap, RectHelpers) {
    PrepareFormalBitmap(CurPicture(), 100, 80);
    EXPECT_TRUE(RectInScene(CurPicture(), TRect{99, 10, 120, 5}));
    EXPECT_FALSE(RectInScene(CurPicture(), TRect{100, 10, 120, 5}));
    EXPECT_EQ(TurnRect(CurPicture(), TRect{1, 79, 2, 0}), (TRect{1, 0, 2, 79}));
    EXPECT_TRUE(RectIsEmpty(FirstRect()));
}

TEST(DepthAndIds, ResetOnlyLoggedRunsAndSaturateIds) {
    TDrawState& ds = CurPicture().DrawState;
    PrepareFullBitmap(CurPicture(), 20, 20, 0, true, true, true, false);
    CurPicture().Depth[3][4] = 5;
    ZLineDrawn(ds, 3, 4, 4);
    CurPicture().Depth[7][7] = 6; // written without a log entry
    PrepareFullBitmap(CurPicture(), 20, 20, 0, true, true, true, false);
    EXPECT_EQ(CurPicture().Depth[3][4], EmptyDepth);
    EXPECT_EQ(CurPicture().Depth[7][7], 6.0f);
    CurPicture().maxid = 65534;
    EXPECT_EQ(NewId(CurPicture()), 65535);
    EXPECT_EQ(NewId(CurPicture()), 65535);
    AddIdLine(ds, 9, 2, 5, 4);
    EXPECT_EQ(IdAt(CurPicture(), 5, 4), 9);
    EXPECT_EQ(IdAt(CurPicture(), 6, 4), 0);
    EXPECT_EQ(IdAt(CurPicture(), -1, 4), 0);
}

// Depth drawn while the drawn rows are kept is erased by them, also when a frame without a
// depth buffer comes between; depth drawn without them goes to the depth runs.
TEST(DepthAndIds, DepthDrawnWithTheDrawnRowsIsErasedByThem) {
    TPicture& pic = CurPicture();
    TDrawState& ds = pic.DrawState;
    auto draw = [&](int x, int y, float z) {
        pic.Depth[y][x] = z;
        HorLineDrawn(ds, y, x, x, 0);
    };
    PrepareFullBitmap(pic, 20, 20, 0, true, false, true, false);
    draw(4, 3, 5);
    pic.Depth[7][7] = 6; // written without a log entry
    PrepareFullBitmap(pic, 20, 20, 0, true, false, true, false);
    EXPECT_EQ(pic.Depth[3][4], EmptyDepth);
    EXPECT_EQ(pic.Depth[7][7], 6.0f);
    draw(2, 5, 4);
    PrepareFullBitmap(pic, 20, 20, 0, false, false, true, false);
    EXPECT_EQ(pic.Depth[5][2], EmptyDepth) << "erased before the drawn rows were";
    PrepareFullBitmap(pic, 20, 20, 0, true, false, true, false);
    pic.RememberDrawing = false;
    draw(9, 11, 3);
    EXPECT_FALSE(pic.drawnzrows.Empty());
    PrepareFullBitmap(pic, 20, 20, 0, true, false, true, false);
    EXPECT_EQ(pic.Depth[11][9], EmptyDepth);
}

// The clip box limits Clear and the clipped writes; a new size resets it, the same size keeps it;
// a box set or kept from another size never reaches past the pixels.
TEST(Bitmap32ClipBox, ClearAndClippedWritesStayInTheBox) {
    TBitmap32 b;
    b.SetSize(10, 8);
    EXPECT_EQ(b.BackColor, 0xFFFFFFu);
    EXPECT_EQ((std::array{b.FBegx, b.FLastx, b.FBegy, b.FLasty}), (std::array{0, 9, 0, 7}));
    EXPECT_DOUBLE_EQ(b.FMidx, 4.5);
    EXPECT_DOUBLE_EQ(b.FMidy, 3.5);
    b.FillAll(0);
    b.SetClipBox(2, 5, 3, 4);
    b.BackColor = 0x123456;
    b.Clear();
    auto count = [&b](IntColor c) { return std::count(b.pixels.begin(), b.pixels.end(), c); };
    EXPECT_EQ(count(0x123456), 8);
    EXPECT_EQ(b.Pixel(2, 3), 0x123456u);
    EXPECT_EQ(b.Pixel(6, 3), 0u);
    // Clipped primitives: a point outside, a line across and a disc over the edge.
    b.FillAll(0);
    b.PutCountedPoint(1, 3, 0xFF);
    EXPECT_EQ(count(0xFF), 0);
    b.PutLine(-3, 3.5, 20, 3.5, 0xFF, false, false, false);
    for (int x = 0; x < 10; ++x) EXPECT_EQ(b.Pixel(x, 4) == 0xFF, x >= 2 && x <= 5) << x;
    EXPECT_EQ(count(0xFF), 4);
    b.FillAll(0);
    b.PutSimpleSphere(5, 4, 3, 0xFF);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 10; ++x)
            if (b.Pixel(x, y) == 0xFF) { EXPECT_TRUE(b.InClip(x, y)) << x << "," << y; }
    EXPECT_GT(count(0xFF), 0);
    // The same size keeps the box; another resets it to the whole bitmap.
    b.SetSize(10, 8);
    EXPECT_EQ((std::array{b.FBegx, b.FLastx, b.FBegy, b.FLasty}), (std::array{2, 5, 3, 4}));
    b.SetSize(12, 8);
    EXPECT_EQ((std::array{b.FBegx, b.FLastx, b.FBegy, b.FLasty}), (std::array{0, 11, 0, 7}));
    // A box asked beyond the bitmap is cut to it.
    b.SetClipBox(-4, 40, -1, 30);
    EXPECT_EQ((std::array{b.FBegx, b.FLastx, b.FBegy, b.FLasty}), (std::array{0, 11, 0, 7}));
    // Assigning a smaller picture: the box follows the new size, so Clear stays inside it.
    TBitmap32 small;
    small.SetSize(3, 2);
    small.FillAll(7);
    b.SetClipBox(4, 11, 2, 7);
    b.AssignOther(small);
    EXPECT_EQ((std::array{b.FBegx, b.FLastx, b.FBegy, b.FLasty}), (std::array{0, 2, 0, 1}));
    EXPECT_DOUBLE_EQ(b.FMidx, 1);
    b.Clear();
    EXPECT_EQ(count(0x123456), 6);
    // Of the same size, the box stays as it was.
    b.SetClipBox(1, 2, 0, 0);
    b.AssignOther(small);
    b.Clear();
    EXPECT_EQ(count(0x123456), 2);
    // A default bitmap has an empty box and nothing to clear.
    TBitmap32 empty;
    empty.Clear();
    EXPECT_FALSE(empty.InClip(0, 0));
}
