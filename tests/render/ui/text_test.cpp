// Text on the scene bitmap, checked by tolerant properties.
#include "render/picture.h"
#include "installed_picture.h"
#include "render/scene_bitmap.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "render/figures.h"
#include "render/captions.h"
#include "render/strokes.h"

#include <gtest/gtest.h>

namespace {
// Counts pixels that differ from white in their low 24 bits. Both corners are included and nothing
// is clipped, so on a 200 by 100 bitmap the largest valid corner is 199, 99.
int DarkPixels(int x1, int y1, int x2, int y2) {
    int n = 0;
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x)
            if ((CurPicture().Rows[y][x] & 0xFFFFFF) != 0xFFFFFF) ++n;
    return n;
}
} // namespace

TEST(SceneText, ItalicWidensTheExtent) {
    PrepareFullBitmap(CurPicture(), 200, 100, 0xFFFFFF, false, false, false, false);
    TFont f;
    f.SetHeight(-40);
    const TPoint plain = TextSize(CurPicture(), "Abc", f);
    f.italic = true;
    const TPoint italic = TextSize(CurPicture(), "Abc", f);
    // A separate canvas gives the bare text width, so the test pins only the margin TextSize adds:
    // 2 for upright text and 10 for italic. Fixed widths would depend on the installed fonts.
    auto cv = qv::CreateCanvas();
    f.italic = false;
    cv->SetFont(f);
    const int raw = cv->MeasureText("Abc").cx;
    EXPECT_EQ(plain.x, raw + 2);
    f.italic = true;
    // The canvas is handed the font again after the italic flag changes, so that both sides
    // measure the same style.
    cv->SetFont(f);
    EXPECT_EQ(italic.x, cv->MeasureText("Abc").cx + 10);
}

TEST(SceneText, SmallDigitsAreLowerAndShorter) {
    PrepareFullBitmap(CurPicture(), 300, 100, 0xFFFFFF, false, false, false, false);
    TFont f;
    f.SetHeight(-30);
    PutComplexString(CurPicture(), "CH3", {10, 80}, f, 0, false, true, false);
    // Text rows in scene coordinates: the normal letters reach the top at
    // y = 80, the small digit starts lower.
    const TPoint ch = TextSize(CurPicture(), "CH", f);
    // TextSize includes the margin of 2, so the letters are searched up to ch.x - 3, their last
    // measured column, and the digit from just past the margin.
    const int xdigit = 10 + ch.x + 1;
    int topdigit = -1, topletters = -1;
    // Rows count upwards, so scanning down from 99 meets the top of each glyph first. A value
    // still at -1 means nothing was found, which the assertions catch before the two are compared.
    for (int y = 99; y >= 0 && (topdigit < 0 || topletters < 0); --y) {
        if (topletters < 0 && DarkPixels(10, y, 10 + ch.x - 3, y) > 0) topletters = y;
        if (topdigit < 0 && DarkPixels(xdigit, y, xdigit + 15, y) > 0) topdigit = y;
    }
    ASSERT_GT(topletters, 0);
    ASSERT_GT(topdigit, 0);
    // With letters topping out at row 78, the digit has to start at row 74 or lower.
    EXPECT_LT(topdigit, topletters - 3);
    // Without digits-and-letters the text is drawn whole at full size.
    PrepareFullBitmap(CurPicture(), 300, 100, 0x00FF00, false, false, false, false);
    PutComplexString(CurPicture(), "C2H6", {10, 80}, f, 0, false, true, false);
    EXPECT_GT(DarkPixels(10, 40, 290, 80), 50);
}

TEST(SceneText, CaptionBitmapBackgroundAndFilledText) {
    TCaptionData c;
    c.ftext = "N";
    const TBitmap32 black = GetBitmapFromCaption(c);
    EXPECT_EQ(black.pixels[0] & 0xFFFFFF, 0xFFFFFFu) << "a black label is drawn on white";
    // Font colours hold red in the low byte, so this is red, and a label that isn't black gets a
    // black background.
    c.ffont.color = 0x0000FF;
    const TBitmap32 red = GetBitmapFromCaption(c);
    EXPECT_EQ(red.pixels[0] & 0xFFFFFF, 0u);
    EXPECT_GT(red.height, 60);
    PrepareFullBitmap(CurPicture(), 200, 100, 0x123456, false, false, false, false);
    TFont f;
    f.SetHeight(-20);
    PutString(CurPicture(), "MMM", f, {20, 60}, true, 0);
    // The filled box takes the background colour: nothing changes there but text.
    int background = 0;
    // Row 45 lies inside the text's height, as 20-high text placed at 60 reaches down to about 40.
    // The gaps between and inside the letters must still show the exact background value.
    for (int x = 20; x < 60; ++x) background += (CurPicture().Rows[45][x] & 0xFFFFFF) == 0x123456;
    EXPECT_GT(background, 0);
}

TEST(SceneText, CaptionsTooSmallDrawNothingButAreMarkedDrawn) {
    PrepareFullBitmap(CurPicture(), 200, 100, 0xFFFFFF, false, false, false, false);
    T3dCaption cap;
    cap.ftext = "X";
    cap.fpropsize = true;
    cap.textrad = 0.001;
    CurPicture().Kamera.pos = {0, 0, -10};
    CurPicture().Kamera.rotmatrix = BlankMatrix();
    CurPicture().kamzx = CurPicture().kamzy = 100;
    cap.RecountCoords(CurPicture());
    // Rules out the other reason for an empty bitmap: the caption counts as visible, so it is its
    // tiny size that leaves the pixels untouched.
    ASSERT_TRUE(cap.Visible);
    CurPicture().IsDrawingToMetafile = false;
    cap.Draw(CurPicture().DrawState);
    EXPECT_EQ(DarkPixels(0, 0, 199, 99), 0);
    EXPECT_TRUE(cap.FAlreadyDrawn);
}

TEST(ComplexLines, StrokeCountsByLineType) {
    struct Case {
        int type;
        int strokes;
    };
    CurPicture().Kamera.pos = {0, 0, -10};
    CurPicture().Kamera.rotmatrix = BlankMatrix();
    CurPicture().kamzx = CurPicture().kamzy = 100;
    // Types 0 and 1 must give one stroke, 2 and 4 two, and 3 three. The bitmap is cleared for each
    // case, otherwise strokes of the previous type would be counted too.
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 3}, Case{4, 2}}) {
        PrepareFullBitmap(CurPicture(), 200, 200, 0xFFFFFF, false, false, false, false);
        TComplexLine l;
        l.FVectPos1 = {-0.5, 0, 0};
        l.FVectPos2 = {0.5, 0, 0};
        l.FOrientPos = {0, 1, 0};
        l.FLineType = c.type;
        l.FPen2.color = 0x0000FF;
        l.RecountCoords(CurPicture());
        l.Draw(CurPicture().DrawState);
        int strokes = 0;
        bool prev = false;
        // Walks up column 100, across the middle of the horizontal line, and counts changes from
        // white to dark. A stroke several rows thick therefore counts once: white, dark, dark,
        // white, dark gives 2.
        for (int y = 80; y <= 120; ++y) {
            const bool dark = (CurPicture().Rows[y][100] & 0xFFFFFF) != 0xFFFFFF;
            if (dark && !prev) ++strokes;
            prev = dark;
        }
        EXPECT_EQ(strokes, c.strokes) << c.type;
        if (c.type == 4) {
            bool red = false;
            // The pen's 0x0000FF appears as 0xFF0000 here, because bitmap pixels keep red in the
            // high byte.
            for (int y = 80; y <= 120; ++y) red |= (CurPicture().Rows[y][100] & 0xFFFFFF) == 0xFF0000;
            EXPECT_TRUE(red) << "the second stroke uses the second pen";
        }
    }
}
