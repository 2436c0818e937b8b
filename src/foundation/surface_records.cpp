/*
 * Packs materials and lights into fixed-size byte records and reads them back, and scales a colour
 * to full brightness. Each writer and its reader share the same hard-coded offsets, so a field
 * moved in one must move in the other. Doubles are copied with memcpy, which needs no alignment of
 * the buffer and keeps the byte order of the machine.
 */
#include "foundation/surface_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace surfacerecords_detail {
void PutDouble(std::uint8_t* p, double v) { std::memcpy(p, &v, 8); }
double GetDouble(const std::uint8_t* p) {
    double v;
    std::memcpy(&v, p, 8);
    return v;
}
void PutFColor(std::uint8_t* p, const fColor& c) {
    PutDouble(p, c.red);
    PutDouble(p + 8, c.green);
    PutDouble(p + 16, c.blue);
}
fColor GetFColor(const std::uint8_t* p) { return {GetDouble(p), GetDouble(p + 8), GetDouble(p + 16)}; }
} // namespace surfacerecords_detail

fColor fColor::GetHighColor() const {
    const double m = std::max({red, green, blue});
    // Black has no ratio to scale, so it becomes white. Otherwise the largest component becomes 1:
    // (0.2, 0.4, 0.1) gives (0.5, 1, 0.25).
    if (std::fabs(m) <= 1e-10) return {1, 1, 1};
    return {red / m, green / m, blue / m};
}

void SurfaceToRaw(const tSurface& s, std::uint8_t out[MaterialRawSize]) {
    using namespace surfacerecords_detail;
    // Bytes 81 to 87 belong to no field; without clearing they would keep what the buffer held
    // before.
    std::memset(out, 0, MaterialRawSize);
    PutFColor(out, s.ambient);
    PutFColor(out + 24, s.diffuse);
    PutFColor(out + 48, s.specular);
    PutDouble(out + 72, s.shininess);
    out[80] = s.transparent ? 1 : 0;
    // Starts at 88 to stay on a multiple of 8 after the one-byte flag, and ends at 112, the record
    // size.
    PutFColor(out + 88, s.transp);
}

tSurface SurfaceFromRaw(const std::uint8_t in[MaterialRawSize]) {
    using namespace surfacerecords_detail;
    tSurface s;
    s.ambient = GetFColor(in);
    s.diffuse = GetFColor(in + 24);
    s.specular = GetFColor(in + 48);
    s.shininess = GetDouble(in + 72);
    s.transparent = in[80] != 0;
    s.transp = GetFColor(in + 88);
    return s;
}

void LightToRaw(const TLightData& l, std::uint8_t out[LightRawSize]) {
    using namespace surfacerecords_detail;
    PutFColor(out, l.color);
    PutDouble(out + 24, l.ambint);
    PutDouble(out + 32, l.diffint);
    PutDouble(out + 40, l.specint);
}

TLightData LightFromRaw(const std::uint8_t in[LightRawSize]) {
    using namespace surfacerecords_detail;
    return {GetFColor(in), GetDouble(in + 24), GetDouble(in + 32), GetDouble(in + 40)};
}
