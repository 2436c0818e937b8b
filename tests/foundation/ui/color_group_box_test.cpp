/*
 * Tests the material editor box with a small surface type and colour functions passed in as
 * template arguments. Colours are held as doubles, and the box shows them as a button colour plus
 * a lightness on a slider, with shininess on a second, falling scale. Changes made through the
 * controls are written back to the surface and announced by UserChange.
 */
#include "foundation/ui/color_group_box.h"
#include "modal_answers.h"

#include <QCheckBox>
#include <QLabel>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace colorgroup_test {

// Stand-ins for the renderer's material record and colour helpers.
struct fColor {
    double red = 0, green = 0, blue = 0;
};
struct tSurface {
    fColor ambient, diffuse, specular;
    double shininess = 0;
    bool transparent = false;
    fColor transp;
};
struct Ops {
    static TColor FColorToT(const fColor& c) {
        // Clamps first, so a channel above 1 can't spill into the next byte. Halves go to the even
        // number: 0.5 * 255 = 127.5 becomes 128.
        auto ch = [](double v) { return static_cast<int>(std::nearbyint(std::clamp(v, 0.0, 1.0) * 255)); };
        return ch(c.red) | (ch(c.green) << 8) | (ch(c.blue) << 16);
    }
    static fColor TColorToF(TColor c) {
        return {(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0};
    }
    static fColor mixcolors(const fColor& a, const fColor& b, double k) {
        return {a.red * k + b.red * (1 - k), a.green * k + b.green * (1 - k), a.blue * k + b.blue * (1 - k)};
    }
    // Splits a colour into its largest channel and a hue scaled to 1: (0.5, 0.25, 0) gives (1,
    // 0.5, 0) and 0.5.
    static void WatchColorAndKoef(const fColor& s, fColor& res, double& kmult) {
        double m = std::max({s.red, s.green, s.blue});
        // Black would divide by zero; a tiny divisor, with its sign kept, leaves it black instead.
        if (std::fabs(m) < 1e-10) m = m < 0 ? -1e-10 : 1e-10;
        res = {s.red / m, s.green / m, s.blue / m};
        kmult = m;
    }
    static fColor MultColor(const fColor& c, double k) { return {c.red * k, c.green * k, c.blue * k}; }
    static fColor GrayColor(double k) { return {k, k, k}; }
};
using TColorGroupBox = TColorGroupBoxT<tSurface, Ops>;

tSurface Red() {
    tSurface s;
    s.ambient = {0.7, 0, 0.5};
    s.diffuse = {0.9, 0.5, 0};
    s.specular = {1, 1, 1};
    s.shininess = 10;
    return s;
}

TEST(ColorGroupBox, TrackPositions) {
    EXPECT_EQ(LightnessTrackPosition(0.5), 2); // 2.5 to the even neighbour
    // Five steps make 1, so 4 would be 20 and is held at the last position, 15.
    EXPECT_EQ(LightnessTrackPosition(4), 15);
    // The scale is logarithmic and runs backwards. Zero has no logarithm and goes to the far end,
    // 15; 250 is held at 0, the place of 100.
    EXPECT_EQ(ShininessTrackPosition(100), 0);
    EXPECT_EQ(ShininessTrackPosition(0), 15);
    EXPECT_EQ(ShininessTrackPosition(250), 0);
    EXPECT_DOUBLE_EQ(ShininessFromTrack(15), 100 * std::exp(-6.0));
    EXPECT_DOUBLE_EQ(LightnessFromTrack(5), 1);
}

TEST(ColorGroupBox, ComplexColourShowsHueAndLightness) {
    TColorGroupBox box(Red());
    box.resize(400, 400);
    // The box keeps its own size whatever the resize asked for.
    EXPECT_EQ(box.size(), QSize(170, 168));
    tSurface s = Red();
    s.specular = {0.5, 0.25, 0};
    s.shininess = 100;
    box.SetEditComplexColor(true);
    box.SetSurface(s);
    EXPECT_TRUE(box.fcheck->isChecked());
    EXPECT_FALSE(box.fCButton->isVisibleTo(&box));
    EXPECT_TRUE(box.fSButton->isVisibleTo(&box));
    EXPECT_EQ(box.fSButton->color(), 0x0080FF); // (255, 128, 0)
    EXPECT_EQ(box.fspowertrack->value(), 2);
    EXPECT_EQ(box.fshintrack->value(), 0);

    box.SetEditShininess(false);
    EXPECT_EQ(box.size(), QSize(170, 140));
    box.setEnabled(false);
    EXPECT_FALSE(box.fAButton->isEnabled());
}

TEST(ColorGroupBox, SingleColourPickSetsAmbientDiffuseAndGreySpecular) {
    TColorGroupBox box(Red());
    box.SetSurface(Red());
    int changes = 0;
    QObject::connect(&box, &TColorGroupBoxBase::UserChange, [&] { ++changes; });
    qvtest::TModalAnswerer answerer({qvtest::PickColor(0x0000FF)});
    box.fspowertrack->setValue(10); // k = 2
    ASSERT_EQ(changes, 1);
    box.fCButton->clicked();
    EXPECT_EQ(changes, 2);
    const tSurface& s = box.Surface();
    EXPECT_DOUBLE_EQ(s.ambient.red, 1);
    EXPECT_DOUBLE_EQ(s.diffuse.red, 1);
    EXPECT_DOUBLE_EQ(s.diffuse.green, 0);
    // Specular becomes grey at the slider's lightness, 10 / 5 = 2; ambient and diffuse take the
    // picked red unscaled.
    EXPECT_DOUBLE_EQ(s.specular.green, 2);

    answerer.Answers = {qvtest::PickColor(std::nullopt)}; // cancelled: nothing changes
    box.fCButton->clicked();
    EXPECT_EQ(changes, 2);

    box.fshintrack->setValue(15);
    EXPECT_DOUBLE_EQ(box.Surface().shininess, 100 * std::exp(-6.0));
}

} // namespace colorgroup_test
