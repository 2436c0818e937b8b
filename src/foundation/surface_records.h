#pragma once
// Colours in doubles, the surface materials and lights of the lighting model, as plain records
// kept by display styles, atom and bond styles and labels, with their raw layouts in scheme files
// and label style streams.
#include <cstdint>

// 32-bit pixel: blue bits 0-7, green 8-15, red 16-23; the top byte is carried along.
using IntColor = std::uint32_t;
// Window colour: red bits 0-7, green 8-15, blue 16-23; negative = system colour.
using TColor = std::int32_t;

struct fColor {
    double red = 0, green = 0, blue = 0;
    fColor GetHighColor() const;
    bool operator==(const fColor&) const = default;
};

struct tSurface {
    fColor ambient, diffuse, specular;
    double shininess = 0;
    bool transparent = false;
    fColor transp;
    fColor GetAveCol() const { return ambient; }
    bool operator==(const tSurface&) const = default;
};

struct TLightData {
    fColor color;
    double ambint = 0, diffint = 0, specint = 0;
};

// Line kinds of bonds drawn in 2D styles.
using T2dLineType = int;
constexpr T2dLineType C2dLineArom = 4;

constexpr int MaterialRawSize = 112;
constexpr int LightRawSize = 48;

void SurfaceToRaw(const tSurface& s, std::uint8_t out[MaterialRawSize]);
tSurface SurfaceFromRaw(const std::uint8_t in[MaterialRawSize]);
void LightToRaw(const TLightData& l, std::uint8_t out[LightRawSize]);
TLightData LightFromRaw(const std::uint8_t in[LightRawSize]);
