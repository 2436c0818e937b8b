/*
 * Converts between three colour forms, builds materials and maps values to colours. TColor keeps
 * red in its low byte, IntColor keeps red in bits 16 to 23, and fColor holds channels as doubles
 * with 1 as full strength. Colour maps take five key colours, store them both as integers and as
 * fColor through DefineByInts, and blend neighbours on lookup. Arithmetic on fColor is not limited
 * to 0..1; the limit comes with NormalColor or the conversion to integers.
 */
#include "render/colors_materials.h"

#include "foundation/graphics_records.h"
#include "platform/canvas.h"
#include "platform/random.h"
#include "render/raster_math.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TColorMapRec StandardColorMap() {
    TColorMapRec r;
    r.SetStandMap();
    return r;
}

namespace colorsimpl {
// Half to even, as nearbyint in the default rounding mode, without a call
// (colour channels are well inside the range of the fast form).
inline int RoundEven(double x) { return RoundEvenInt(x); }
// Not-a-number fails both comparisons and passes through, which is why FColorToT tests for it
// first.
inline double Clamp01(double v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
double Rnd() { return qv::GetRandom().Next(); }
} // namespace colorsimpl

TColor SystemColor(int index) { return SystemColorRGB(index); }

// Negative values are resolved by ColorToRGB before red and blue change places, so 0x0000FF
// becomes 0xFF0000. Green and the top byte stay where they are.
IntColor TColorToInt(TColor c) {
    if (c < 0) c = ColorToRGB(c);
    const std::uint32_t u = static_cast<std::uint32_t>(c);
    return ((u & 0xFF) << 16) | (u & 0xFF00FF00u) | ((u >> 16) & 0xFF);
}

TColor IntToTColor(IntColor c) {
    return static_cast<TColor>(((c & 0xFF) << 16) | (c & 0xFF00FF00u) | ((c >> 16) & 0xFF));
}

// Reads the three low bytes as they stand, without the lookup TColorToInt makes for negative
// values.
fColor TColorToF(TColor c) {
    const std::uint32_t u = static_cast<std::uint32_t>(c);
    return {(u & 0xFF) / 255.0, ((u >> 8) & 0xFF) / 255.0, ((u >> 16) & 0xFF) / 255.0};
}

fColor IntColorToF(IntColor c) { return {((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0}; }

// Channels are limited before scaling so that none spills into its neighbour's byte; 0.5 gives
// 127.5, which rounds to 128. A colour with a channel that is not a number becomes black.
TColor FColorToT(const fColor& c) {
    if (std::isnan(c.red) || std::isnan(c.green) || std::isnan(c.blue)) return 0;
    const int r = colorsimpl::RoundEven(colorsimpl::Clamp01(c.red) * 255);
    const int g = colorsimpl::RoundEven(colorsimpl::Clamp01(c.green) * 255);
    const int b = colorsimpl::RoundEven(colorsimpl::Clamp01(c.blue) * 255);
    return r | (g << 8) | (b << 16);
}

void NormalColor(fColor& c) {
    c.red = colorsimpl::Clamp01(c.red);
    c.green = colorsimpl::Clamp01(c.green);
    c.blue = colorsimpl::Clamp01(c.blue);
}

// Ambient alone stands for the material's colour, here and in the colour maps built from
// materials.
IntColor ColorFromSurface(const tSurface& s) { return FColorToInt(s.ambient); }
fColor SurfaceToFColor(const tSurface& s) { return s.ambient; }

// The mean is an integer division that drops the remainder, and the top byte is kept: 0xFF0001
// gives 256 / 3 = 85, so 0x555555.
IntColor SetIntColorGray(IntColor c) {
    const unsigned g = ((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF)) / 3;
    return (c & 0xFF000000u) | (g << 16) | (g << 8) | g;
}

// k is the share of c1. It is not limited, so values outside 0..1 extrapolate.
fColor mixcolors(const fColor& c1, const fColor& c2, double k) {
    return {k * c1.red + (1 - k) * c2.red, k * c1.green + (1 - k) * c2.green, k * c1.blue + (1 - k) * c2.blue};
}
fColor SumColors(const fColor& a, const fColor& b) { return {a.red + b.red, a.green + b.green, a.blue + b.blue}; }
fColor MultColor(const fColor& c, double k) { return {c.red * k, c.green * k, c.blue * k}; }
fColor BlackColor() { return {0, 0, 0}; }
fColor WhiteColor() { return {1, 1, 1}; }
fColor GrayColor(double i) { return {i, i, i}; }
fColor GrayColor04() { return GrayColor(0.4); }
double ColorIntens(const fColor& c) { return (c.red + c.green + c.blue) / 3; }

// Splits c into a colour whose largest channel is 1 and a factor that restores it: {0.2, 0.5, 0.1}
// gives {0.4, 1, 0.2} and 0.5.
void WatchColorAndKoef(const fColor& c, fColor& rescol, double& kmult) {
    double m = std::max({c.red, c.green, c.blue});
    // Keeps the division finite for black, which comes out as black with a factor of 1e-10.
    if (std::fabs(m) < 1e-10) m = m < 0 ? -1e-10 : 1e-10;
    double koef = 1 / m;
    if (!std::isfinite(koef)) koef = 1e21;
    rescol = MultColor(c, koef);
    kmult = 1 / koef;
}

// Not a plain complement, since red and green also trade places: {1, 0, 0} becomes {0, 0, 1}.
// Applying it twice does not restore the colour; four times does.
fColor InvertColor(const fColor& c) { return {c.green, 1 - c.red, 1 - c.blue}; }

// The same rule as InvertColor on bytes, with the top byte kept.
IntColor InvertIntColor(IntColor c) {
    const unsigned r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    return (c & 0xFF000000u) | (g << 16) | ((255 - r) << 8) | (255 - b);
}

IntColor RandomIntColor() {
    IntColor r = 0;
    // One draw per byte, lowest first. A draw has to stay below 1, or 256 would carry into the
    // next byte.
    for (int sh = 0; sh < 24; sh += 8) r |= static_cast<IntColor>(std::floor(colorsimpl::Rnd() * 256)) << sh;
    return r;
}

TColor LightenCol(TColor c) {
    std::uint32_t u = static_cast<std::uint32_t>(c), r = u & 0xFF000000u;
    for (int sh = 0; sh < 24; sh += 8) {
        unsigned b = (u >> sh) & 0xFF;
        // Bytes above 205 would pass 255 and carry over, so they go down instead: 205 becomes 255,
        // but 206 becomes 156.
        b = b > 205 ? b - 50 : b + 50;
        r |= b << sh;
    }
    return static_cast<TColor>(r);
}

tSurface Surface(const fColor& ambient, const fColor& diffuse, const fColor& specular, double shininess) {
    tSurface s;
    s.ambient = ambient;
    s.diffuse = diffuse;
    s.specular = specular;
    s.shininess = shininess;
    return s;
}

// Without lightening only ambient carries the colour, and diffuse and specular are black.
tSurface SurfaceFromFColor(const fColor& c, bool lightened) {
    if (lightened) return Surface(c, c, GrayColor04(), 2.5);
    return Surface(c, BlackColor(), BlackColor(), 0);
}
tSurface SurfaceFromColor(IntColor c, bool lightened) { return SurfaceFromFColor(IntColorToF(c), lightened); }
tSurface CaptionSurface(IntColor c) {
    const fColor f = IntColorToF(c);
    return Surface(f, f, GrayColor(0.6), 1.5);
}

// Starts from a copy so that shininess and transparency survive. It differs from
// InvertAlterSurface2 in ambient only: {0.1, 0, 0.8} becomes {0.1, 0.9, 0.2} here and {0.2, 0.8,
// 1} there.
tSurface InvertAlterSurface1(const tSurface& m) {
    tSurface r = m;
    r.ambient = {m.ambient.red, 1 - m.ambient.red, 1 - m.ambient.blue};
    r.diffuse = InvertColor(m.diffuse);
    r.specular = InvertColor(m.specular);
    return r;
}

tSurface InvertAlterSurface2(const tSurface& m) {
    tSurface r = m;
    r.ambient = {std::min(m.ambient.red + 0.1, 1.0), m.ambient.blue, 1 - m.ambient.green};
    r.diffuse = InvertColor(m.diffuse);
    r.specular = InvertColor(m.specular);
    return r;
}

tSurface GraySurface() { return Surface(GrayColor(0.6), GrayColor(0.6), BlackColor(), 1); }
// Ambient 1.1 exceeds full strength and is cut to white when converted to an integer colour.
tSurface WhiteGraySurface() { return Surface(GrayColor(1.1), GrayColor(0.3), BlackColor(), 1); }
tSurface BlackSurface() { return Surface(BlackColor(), BlackColor(), BlackColor(), 0); }
tSurface nilSurface() { return Surface(BlackColor(), BlackColor(), BlackColor(), 1); }
tSurface RedSurface() { return Surface({0.7, 0, 0.5}, {0.9, 0.5, 0}, WhiteColor(), 10); }
tSurface BlueSurface() { return Surface({0.1, 0, 0.8}, {0.1, 0, 0.8}, WhiteColor(), 10); }
tSurface GreenSurface() { return Surface({0.1, 0.8, 0}, {0.1, 0.8, 0}, WhiteColor(), 10); }
tSurface VectsGreenSurface() { return Surface({0.1, 0.7, 0.2}, {0.05, 0.4, 0.05}, GrayColor(0.3), 3); }
tSurface VectsBlueSurface() { return Surface({0.1, 0.2, 0.8}, {0.1, 0.2, 0.8}, GrayColor(0.3), 3); }
// Has the ambient and diffuse of VectsBlueSurface, but no specular part and the transparency flag
// set.
tSurface TranspYellowSurface() {
    tSurface s = Surface({0.1, 0.2, 0.8}, {0.1, 0.2, 0.8}, BlackColor(), 1);
    s.transparent = true;
    s.transp = GrayColor(0.8);
    return s;
}

// Ambient and diffuse share one random colour. Draws of 0.5 for the last two numbers give a
// specular grey of 0.75 and a shininess of 6.
tSurface RandomSurface() {
    const double r1 = colorsimpl::Rnd(), r2 = colorsimpl::Rnd(), r3 = colorsimpl::Rnd();
    const fColor a{r1, r2, r3};
    const double s = colorsimpl::Rnd() * 0.5 + 0.5;
    const double sh = colorsimpl::Rnd() * 10 + 1;
    return Surface(a, a, GrayColor(s), sh);
}

tSurface FullyRandomSurface() {
    auto ch = [] {
        const double x = colorsimpl::Rnd();
        // Channels may be negative: a draw of 0 gives 1, 0.5 gives 0.5 and 0.9 gives -0.62.
        return 1 - 2 * x * x;
    };
    fColor a, d;
    a.red = ch();
    a.green = ch();
    a.blue = ch();
    d.red = ch();
    d.green = ch();
    d.blue = ch();
    const double s = colorsimpl::Rnd() * 0.7 + 0.5;
    const double sh = colorsimpl::Rnd() * 10 + 1;
    return Surface(a, d, GrayColor(s), sh);
}

namespace colorsimpl {
// Serves both map types and keeps rangecolors in step with rangeintcolors. Equal integers mean
// nothing is written and false is returned, so callers can tell whether the map changed.
template <class Map>
bool DefineByInts(Map& m, const std::array<IntColor, CommonColorIntervalsCount>& ints) {
    if (ints == m.rangeintcolors) return false;
    m.rangeintcolors = ints;
    for (int i = 0; i < CommonColorIntervalsCount; ++i) m.rangecolors[i] = IntColorToF(ints[i]);
    return true;
}
// Colours beyond the fifth are ignored, and missing ones stay 0, which is black.
std::array<IntColor, CommonColorIntervalsCount> IntsFromTColors(std::span<const TColor> colors) {
    std::array<IntColor, CommonColorIntervalsCount> a{};
    for (int i = 0; i < CommonColorIntervalsCount && i < static_cast<int>(colors.size()); ++i) a[i] = TColorToInt(colors[i]);
    return a;
}
std::array<IntColor, CommonColorIntervalsCount> IntsFromSurfaces(std::span<const tSurface> surfs) {
    std::array<IntColor, CommonColorIntervalsCount> a{};
    for (int i = 0; i < CommonColorIntervalsCount && i < static_cast<int>(surfs.size()); ++i) a[i] = ColorFromSurface(surfs[i]);
    return a;
}
// Upper bounds belong to the lower interval, so 0.25 gives 0. The result stops at 3, which keeps
// index k + 1 within the five key colours.
int IntervalOf(double v) {
    if (v <= 0.25) return 0;
    if (v <= 0.5) return 1;
    if (v <= 0.75) return 2;
    return 3;
}
} // namespace colorsimpl

bool TColorMapRec::DefineColorsRangeByTColors(std::span<const TColor> colors) {
    return colorsimpl::DefineByInts(*this, colorsimpl::IntsFromTColors(colors));
}
bool TColorMapRec::DefineColorsRangesBySurfaces(std::span<const tSurface> surfs) {
    return colorsimpl::DefineByInts(*this, colorsimpl::IntsFromSurfaces(surfs));
}
void TColorMapRec::SetStandMap() {
    // Red is the low byte here, so the map runs from red at 0 to green at 1.
    static const TColor c[] = {0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFF00, 0x00FF00};
    DefineColorsRangeByTColors(c);
}
fColor TColorMapRec::GetFColorFromRange(double v) const {
    v = colorsimpl::Clamp01(v);
    const int k = colorsimpl::IntervalOf(v);
    // Position within the quarter, from 0 to 1: v = 0.6 gives k = 2 and t = 0.4, so 0.4 of colour
    // 3 and 0.6 of colour 2.
    const double t = (v - 0.25 * k) * 4;
    return mixcolors(rangecolors[k + 1], rangecolors[k], t);
}

bool TExtendedColorMapRec::DefineColorsRangeByTColors(std::span<const TColor> colors) {
    const bool changed = colorsimpl::DefineByInts(*this, colorsimpl::IntsFromTColors(colors));
    // New colours reset the smoothing, so a caller wanting another type has to set it after
    // defining the colours. Unchanged colours leave it alone.
    if (changed) FSmothingType = cistFullSmoothing;
    return changed;
}
bool TExtendedColorMapRec::DefineColorsRangesBySurfaces(std::span<const tSurface> surfs) {
    const bool changed = colorsimpl::DefineByInts(*this, colorsimpl::IntsFromSurfaces(surfs));
    if (changed) FSmothingType = cistFullSmoothing;
    return changed;
}
void TExtendedColorMapRec::SetStandMap() {
    static const TColor c[] = {0x50C8FF, 0xA0E6E6, 0x64C864, 0xDCC800, 0xFA6400};
    DefineColorsRangeByTColors(c);
}
fColor TExtendedColorMapRec::GetFColorFromRange(double v) const {
    // Wraps by the fractional part: 1.25 becomes 0.25, -0.25 becomes 0.75, and 1 becomes 0.
    if (FWithCycles) v -= std::floor(v);
    else v = colorsimpl::Clamp01(v);
    // The factor just under 5 keeps v = 1 at index 4, the last key colour.
    if (FSmothingType == cistNoSmoothing) return rangecolors[static_cast<int>(std::floor(v * 4.9999999999))];
    const int k = colorsimpl::IntervalOf(v);
    double t = (v - 0.25 * k) * 4;
    // Snaps t to the middle of one of five steps: 0.25 becomes 0.3 and 1 becomes 0.9.
    if (FSmothingType == cist5Subintervals) t = (std::floor(t * 4.9999999999) + 0.5) * 0.2;
    return mixcolors(rangecolors[k + 1], rangecolors[k], t);
}

void TExtendedColorMapRec::DrawMapOnCanvas(qv::Canvas& canvas, int imagewidth, int imageheight) const {
    qv::Pen pen;
    for (int i = 0; i < imagewidth; ++i) {
        // The first and last columns stand for 0 and 1, so five columns show 0, 0.25, 0.5, 0.75
        // and 1. A single column would divide by zero and takes 0. With FWithCycles the last
        // column wraps to the first colour.
        const double v = imagewidth > 1 ? static_cast<double>(i) / (imagewidth - 1) : 0;
        const TColor col = IntToTColor(GetColorFromRange(v));
        canvas.SetPixel(i, 0, col);
        pen.color = col;
        canvas.SetPen(pen);
        canvas.Line(i, 0, i, imageheight - 1);
    }
}

fColor ColorFromPreDefinedRange(const TPicture& pic, double value) { return pic.StandColorMapRec.GetFColorFromRange(value); }
bool DefineColorsRangeBySurfaces(TPicture& pic, std::span<const tSurface> surfs) { return pic.StandColorMapRec.DefineColorsRangesBySurfaces(surfs); }
bool DefineColorsRangeByTColors(TPicture& pic, std::span<const TColor> colors) { return pic.StandColorMapRec.DefineColorsRangeByTColors(colors); }
