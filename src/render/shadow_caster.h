#pragma once
// The shadow one figure casts on the shadow map, kept apart from the figure so that the map is
// drawn from one compact list in depth order.
#include <cstdint>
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

// The first and last band of the shadow map a caster meets (first > last for none).
struct TShadowBands {
    std::uint8_t lo, hi;
};

// Casters listed band after band of the map's rows, rows rows a band: those meeting band k are
// casters[begin[k] .. begin[k + 1]), in their order (a caster meeting several bands is in each).
struct TBandedCasters {
    int rows = 0;
    std::vector<long> begin;
    std::vector<TShadowCaster> casters;
};
