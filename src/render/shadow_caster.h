#pragma once
// The shadow one figure casts on the shadow map, kept apart from the figure so that the map is
// drawn from one compact list in depth order.
#include "render/draw_state.h"
#include "render/raster_math.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

// One cache line each.
struct alignas(64) TShadowCaster {
    enum TKind : unsigned char { None, Sphere, Cylinder };
    TKind kind = None;
    // Map rows it can touch (inclusive); lo > hi for none.
    std::int16_t lo = 0, hi = -1;
    // A sphere: centre (x1, y1), depth z1 and radius r; a cylinder: ends 1 and 2 and radius r.
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, r = 0;
};
static_assert(sizeof(TShadowCaster) == 64);

// What a figure's shadow is counted from, taken as the figure's coordinates are counted: a
// sphere's centre (x1, y1, z1) or a cylinder's ends in the camera's space, and the radius in the
// scene. A figure of another kind casts none.
struct alignas(64) TShadowSource {
    TShadowCaster::TKind kind = TShadowCaster::None;
    bool withshadow = false, transparent = false;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, rad = 0;
};
static_assert(sizeof(TShadowSource) == 64);

// Where the light camera puts a shadow: centre or ends in map cells with their depths, and the
// radius in cells.
struct TShadowPlace {
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0, r = 0;
};

// The box (x, y, z begin and end) of the shadow; false for a figure casting none.
inline bool ShadowBoxOf(const TShadowSource& s, const TShadowPlace& p, double box[6]) {
    switch (s.kind) {
    case TShadowCaster::Sphere: {
        const double b[6] = {p.x1 - p.r, p.x1 + p.r, p.y1 - p.r, p.y1 + p.r, p.z1 - s.rad, p.z1 + s.rad};
        std::copy(b, b + 6, box);
        return true;
    }
    case TShadowCaster::Cylinder: {
        // The depths reach the radius on the map, not in the scene.
        const double b[6] = {std::min(p.x1, p.x2) - p.r + 1, std::max(p.x1, p.x2) + p.r, std::min(p.y1, p.y2) - p.r + 1,
                             std::max(p.y1, p.y2) + p.r,     std::min(p.z1, p.z2) - p.r, std::max(p.z1, p.z2) + p.r};
        std::copy(b, b + 6, box);
        return true;
    }
    case TShadowCaster::None: break;
    }
    return false;
}

// The middle of the shadow: the depth the casters are sorted by.
inline void ShadowMidOf(const TShadowSource& s, const TShadowPlace& p, double& x, double& y, double& z) {
    x = y = z = 0;
    if (s.kind == TShadowCaster::Sphere) {
        x = p.x1;
        y = p.y1;
        z = p.z1;
    } else if (s.kind == TShadowCaster::Cylinder) {
        x = (p.x1 + p.x2) / 2;
        y = (p.y1 + p.y2) / 2;
        z = (p.z1 + p.z2) / 2;
    }
}

// Map rows the shadow can touch; false when unknown.
inline bool ShadowRowsOf(const TShadowSource& s, const TShadowPlace& p, int& lo, int& hi) {
    if (s.kind == TShadowCaster::Sphere) return RowsAround(p.y1 - p.r, p.y1 + p.r, 5, lo, hi);
    if (s.kind == TShadowCaster::Cylinder) return RowsAround(std::min(p.y1, p.y2) - p.r, std::max(p.y1, p.y2) + p.r, 3, lo, hi);
    return false;
}

// The caster the map draws for the shadow (None for a figure drawn without one): pushed back by
// a twentieth of the radius, a sphere's widened by 2 cells.
inline TShadowCaster ShadowCasterOf(const TShadowSource& s, const TShadowPlace& p) {
    TShadowCaster c;
    if (!s.withshadow || s.kind == TShadowCaster::None) return c;
    c.kind = s.kind;
    int lo = 0, hi = ShadowMapSide - 1;
    if (!ShadowRowsOf(s, p, lo, hi)) {
        lo = 0;
        hi = ShadowMapSide - 1;
    }
    // Kept to the map as the bands keep them: the first row names the band counting an overflow.
    c.lo = static_cast<std::int16_t>(std::clamp(lo, 0, ShadowMapSide - 1));
    c.hi = static_cast<std::int16_t>(std::clamp(hi, static_cast<int>(c.lo), ShadowMapSide - 1));
    c.x1 = p.x1;
    c.y1 = p.y1;
    c.z1 = p.z1 + s.rad / 20;
    if (s.kind == TShadowCaster::Sphere) {
        c.r = p.r + 2;
        return c;
    }
    c.x2 = p.x2;
    c.y2 = p.y2;
    c.z2 = p.z2 + s.rad / 20;
    c.r = p.r;
    return c;
}

// The first and last band of the shadow map a caster meets (first > last for none).
struct TShadowBands {
    std::uint8_t lo, hi;
};

// Items of casters listed band after band of the map's rows, rows rows a band: those meeting
// band k are items[begin[k] .. begin[k + 1]), in their order (one meeting several bands is in each).
template <class T>
struct TBanded {
    int rows = 0;
    std::vector<long> begin;
    std::vector<T> items;
};
// The casters themselves, or their (depth, index) keys.
using TBandedCasters = TBanded<TShadowCaster>;
using TBandedKeys = TBanded<std::pair<double, int>>;
