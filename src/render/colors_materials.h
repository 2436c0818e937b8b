#pragma once
// Colours, materials and colour maps of the renderer.
#include "foundation/surface_records.h"
#include "render/raster_math.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

enum TIsoStyleType : int { ispoints = 0, islines = 1, istriangles = 2 };
enum TColorIntervalsSmoothingType : int { cistNoSmoothing = 0, cist5Subintervals = 1, cistFullSmoothing = 2 };

constexpr int CommonColorIntervalsCount = 5;
constexpr int SphereMapSize = 100;
constexpr double SphereMapCent = 49.5;

// Conversions.
TColor SystemColor(int index);
IntColor TColorToInt(TColor c);
TColor IntToTColor(IntColor c);
fColor TColorToF(TColor c);
fColor IntColorToF(IntColor c);
TColor FColorToT(const fColor& c);
// Each channel limited to 0..1 and rounded half to even; black for what is not a number.
inline IntColor FColorToInt(const fColor& c) {
    if (std::isnan(c.red) || std::isnan(c.green) || std::isnan(c.blue)) return 0;
    const auto channel = [](double v) { return static_cast<unsigned>(RoundEvenInt((v < 0 ? 0 : (v > 1 ? 1 : v)) * 255)); };
    return (channel(c.red) << 16) | (channel(c.green) << 8) | channel(c.blue);
}
void NormalColor(fColor& c);
IntColor ColorFromSurface(const tSurface& s);
fColor SurfaceToFColor(const tSurface& s);
IntColor SetIntColorGray(IntColor c);

// fColor arithmetic.
fColor mixcolors(const fColor& c1, const fColor& c2, double k);
fColor SumColors(const fColor& c1, const fColor& c2);
fColor MultColor(const fColor& c, double k);
fColor BlackColor();
fColor WhiteColor();
fColor GrayColor(double i);
fColor GrayColor04();
double ColorIntens(const fColor& c);
void WatchColorAndKoef(const fColor& c, fColor& rescol, double& kmult);
fColor InvertColor(const fColor& c);

// IntColor arithmetic (all four bytes).
// k x c1 + (1 - k) x c2 per byte (all four), k limited to 0..1, in 16-bit
// fixed point.
inline IntColor MixIntColors(IntColor c1, IntColor c2, double k) {
    const std::int64_t kk = k <= 0 ? 0 : (k >= 1 ? 65536 : static_cast<std::int64_t>(k * 65536 + 0.5));
    // Written out byte by byte: the loop was not unrolled in the pixel loops that call this.
    const auto byte = [c1, c2, kk](int sh) {
        const std::int64_t b1 = (c1 >> sh) & 0xFF, b2 = (c2 >> sh) & 0xFF;
        return static_cast<IntColor>((b2 * 65536 + kk * (b1 - b2) + 32768) >> 16) << sh;
    };
    return byte(0) | byte(8) | byte(16) | byte(24);
}
// MixIntColors(c, c2, k) for many colours c with the same c2 and k.
class TIntColorMixer {
public:
    TIntColorMixer(IntColor c2, double k) {
        kk_ = k <= 0 ? 0 : (k >= 1 ? 65536 : static_cast<std::uint32_t>(k * 65536 + 0.5));
        for (int i = 0; i < 4; ++i) rest_[i] = ((c2 >> (8 * i)) & 0xFF) * (65536 - kk_) + 32768;
    }
    [[gnu::always_inline]] IntColor operator()(IntColor c) const {
        return (((c & 0xFF) * kk_ + rest_[0]) >> 16) | ((((c >> 8) & 0xFF) * kk_ + rest_[1]) >> 16 << 8) |
               ((((c >> 16) & 0xFF) * kk_ + rest_[2]) >> 16 << 16) | ((((c >> 24) & 0xFF) * kk_ + rest_[3]) >> 16 << 24);
    }

private:
    std::uint32_t kk_;
    std::uint32_t rest_[4];
};
inline IntColor MixIntColors05(IntColor c1, IntColor c2) {
    return ((c1 >> 1) & 0x7F7F7F7Fu) + ((c2 >> 1) & 0x7F7F7F7Fu) + (c1 & c2 & 0x01010101u);
}
IntColor InvertIntColor(IntColor c);
IntColor RandomIntColor();
TColor LightenCol(TColor c);

// Materials.
tSurface Surface(const fColor& ambient, const fColor& diffuse, const fColor& specular, double shininess);
tSurface SurfaceFromColor(IntColor c, bool lightened);
tSurface SurfaceFromFColor(const fColor& c, bool lightened);
tSurface CaptionSurface(IntColor c);
tSurface InvertAlterSurface1(const tSurface& m);
tSurface InvertAlterSurface2(const tSurface& m);
tSurface GraySurface();
tSurface WhiteGraySurface();
tSurface BlackSurface();
tSurface nilSurface();
tSurface RedSurface();
tSurface BlueSurface();
tSurface GreenSurface();
tSurface VectsGreenSurface();
tSurface VectsBlueSurface();
tSurface TranspYellowSurface();
tSurface RandomSurface();
tSurface FullyRandomSurface();

namespace qv { class Canvas; }

struct TColorMapRec {
    std::array<IntColor, CommonColorIntervalsCount> rangeintcolors{};
    std::array<fColor, CommonColorIntervalsCount> rangecolors{};
    bool DefineColorsRangeByTColors(std::span<const TColor> colors);
    bool DefineColorsRangesBySurfaces(std::span<const tSurface> surfs);
    void SetStandMap();
    fColor GetFColorFromRange(double value) const;
};
// The standard colour map of value ranges.
TColorMapRec StandardColorMap();

struct TExtendedColorMapRec {
    std::array<IntColor, CommonColorIntervalsCount> rangeintcolors{};
    std::array<fColor, CommonColorIntervalsCount> rangecolors{};
    bool FWithCycles = false;
    TColorIntervalsSmoothingType FSmothingType = cistNoSmoothing;
    bool DefineColorsRangeByTColors(std::span<const TColor> colors);
    bool DefineColorsRangesBySurfaces(std::span<const tSurface> surfs);
    void SetStandMap();
    fColor GetFColorFromRange(double value) const;
    IntColor GetColorFromRange(double value) const { return FColorToInt(GetFColorFromRange(value)); }
    void DrawMapOnCanvas(qv::Canvas& canvas, int imagewidth, int imageheight) const;
};

// The picture's colour map of value ranges: the colour of a value, and setting the map.
struct TPicture;
fColor ColorFromPreDefinedRange(const TPicture& pic, double value);
bool DefineColorsRangeBySurfaces(TPicture& pic, std::span<const tSurface> surfs);
bool DefineColorsRangeByTColors(TPicture& pic, std::span<const TColor> colors);
