/*
 * Checks colour conversions, arithmetic on packed bytes, the raw form of a surface and the
 * value-to-colour maps against fixed numbers. Two packings meet here: an integer colour keeps red
 * in the highest of its three bytes and a TColor keeps blue there, so passing between them swaps
 * the two. Both maps are filled by SetStandMap before they are asked for a colour.
 */
#include "render/colors_materials.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(Colours, ConversionsClampAndRoundHalfEven) {
    // Red 1.2 clamps to 255 and green -0.1 to 0, while blue 0.5 * 255 = 127.5 goes to the even
    // 128, which is 0x80.
    const fColor c{1.2, -0.1, 0.5};
    EXPECT_EQ(FColorToInt(c), 0xFF0080u);
    EXPECT_EQ(FColorToT(c), 0x8000FF);
    EXPECT_EQ(FColorToInt(fColor{std::nan(""), 0, 0}), 0u);
    // A system colour resolves and then swaps red and blue.
    const TColor sys = SystemColor(5);
    EXPECT_EQ(TColorToInt(static_cast<TColor>(0x80000005)), TColorToInt(sys));
    EXPECT_EQ(TColorToInt(0x123456), 0x563412u);
    EXPECT_EQ(IntToTColor(0xAA563412u), static_cast<TColor>(0xAA123456u));
}

TEST(Colours, ArithmeticOnBytes) {
    // The bytes are averaged one by one and cut down, with no carry between them: 0xFF with 0x00
    // gives 0x7F, 0xFF with 0x01 gives 0x80.
    EXPECT_EQ(MixIntColors05(0xFFFFFFFFu, 0x00000001u), 0x7F7F7F80u);
    EXPECT_EQ(InvertIntColor(0xFF0000u), 0x0000FFu);
    const fColor inv = InvertColor({1, 0, 0});
    EXPECT_DOUBLE_EQ(inv.red, 0);
    EXPECT_DOUBLE_EQ(inv.green, 0);
    EXPECT_DOUBLE_EQ(inv.blue, 1);
    const fColor w = BlackColor().GetHighColor();
    EXPECT_DOUBLE_EQ(w.red + w.green + w.blue, 3);
    // The parts are divided by the largest one, 0.4, giving 0.5, 1 and 0.25. Black has no part to
    // divide by and gives white.
    const fColor h = fColor{0.2, 0.4, 0.1}.GetHighColor();
    EXPECT_DOUBLE_EQ(h.red, 0.5);
    EXPECT_DOUBLE_EQ(h.green, 1);
    EXPECT_DOUBLE_EQ(h.blue, 0.25);
    // (3 + 6 + 255) / 3 = 88 = 0x58 fills the three colour bytes, and the top byte 0xAA stays.
    EXPECT_EQ(SetIntColorGray(0xAA0306FFu), 0xAA585858u);
    // 10 and 100 rise by 50 to 60 and 150; 255 has no room to rise and drops by 50 to 205.
    EXPECT_EQ(LightenCol(0x00FF0A64), 0x00CD3C96);
}

TEST(Colours, MaterialRawLayoutRoundTrips) {
    tSurface s = TranspYellowSurface();
    std::uint8_t raw[MaterialRawSize];
    SurfaceToRaw(s, raw);
    EXPECT_EQ(raw[80], 1);
    const tSurface r = SurfaceFromRaw(raw);
    EXPECT_TRUE(r.transparent);
    EXPECT_DOUBLE_EQ(r.transp.red, 0.8);
    EXPECT_DOUBLE_EQ(r.ambient.blue, 0.8);
}

TEST(Colours, StandardMapIntervals) {
    TColorMapRec m;
    m.SetStandMap();
    const fColor c1 = m.GetFColorFromRange(0.25);
    EXPECT_DOUBLE_EQ(c1.red, m.rangecolors[1].red);
    EXPECT_DOUBLE_EQ(c1.blue, m.rangecolors[1].blue);
    EXPECT_DOUBLE_EQ(m.GetFColorFromRange(1.5).green, m.rangecolors[4].green);
    EXPECT_DOUBLE_EQ(m.GetFColorFromRange(-1).red, m.rangecolors[0].red);
}

TEST(Colours, ExtendedMapSmoothingAndCycles) {
    TExtendedColorMapRec m;
    m.SetStandMap();
    EXPECT_EQ(m.FSmothingType, cistFullSmoothing);
    m.FSmothingType = cistNoSmoothing;
    struct Case {
        double v;
        int band;
    };
    // Five colours without smoothing make bands 0.2 wide. An upper limit belongs to its own band,
    // so 0.2 is still band 0, and 1.0 stays in band 4.
    for (const Case c : {Case{0.2, 0}, Case{0.21, 1}, Case{1.0, 4}})
        EXPECT_EQ(m.GetColorFromRange(c.v), m.rangeintcolors[c.band]) << c.v;
    m.FSmothingType = cist5Subintervals;
    for (double v = 0.01; v <= 0.25; v += 0.01) EXPECT_NE(m.GetColorFromRange(v), m.rangeintcolors[0]) << v;
    m.FSmothingType = cistFullSmoothing;
    m.FWithCycles = true;
    EXPECT_EQ(m.GetColorFromRange(1.25), m.GetColorFromRange(0.25));
    EXPECT_EQ(m.GetColorFromRange(-0.25), m.GetColorFromRange(0.75));
    // Defining the same colours again changes nothing, not even the smoothing.
    m.FSmothingType = cistNoSmoothing;
    const TColor same[] = {IntToTColor(m.rangeintcolors[0]), IntToTColor(m.rangeintcolors[1]), IntToTColor(m.rangeintcolors[2]),
                           IntToTColor(m.rangeintcolors[3]), IntToTColor(m.rangeintcolors[4])};
    EXPECT_FALSE(m.DefineColorsRangeByTColors(same));
    EXPECT_EQ(m.FSmothingType, cistNoSmoothing);
}
