#pragma once
// Shadow map: 1000 x 1000 signed 16-bit depths seen from the main light.
#include "foundation/geometry.h"
#include "foundation/positions.h"
#include "foundation/task_pool.h"
#include "render/draw_state.h"
#include "render/picture.h"
#include "render/raster_math.h"
#include "render/shadow_caster.h"

#include <algorithm>
#include <cstdint>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <utility>
#include <vector>

constexpr std::int16_t EmptyShadow = 32767;

// The fewest rows of the map per band when it is drawn on several threads.
constexpr int ShadowBandRows = 50;
// Rows per band for a number of threads: three bands a thread, so that the figures crossing from
// band to band, drawn once in each, stay few while the threads share the work evenly.
int ShadowBandRowsFor(int threads);
// The bands of rows rows a caster meets; a caster drawing nothing meets none, and one reaching
// outside the map meets those of its rows inside (its overflow is counted in the band of its
// clamped first row).
inline TShadowBands ShadowBandsOf(const TShadowCaster& c, int rows) {
    if (c.kind == TShadowCaster::None) return {1, 0};
    const int a = std::clamp<int>(c.lo, 0, ShadowMapSide - 1);
    return {static_cast<std::uint8_t>(a / rows), static_cast<std::uint8_t>(std::clamp<int>(c.hi, a, ShadowMapSide - 1) / rows)};
}

// Lists items band after band into banded (its rows set) from parts parts of a list on up to
// threads threads: over(p, copying, each) calls each(item, its bands) for the items of part p in
// their order, once to count them and once (copying) to copy them.
template <class T, class Over>
void ListByBand(int threads, int parts, TBanded<T>& banded, Over over) {
    const int bands = (ShadowMapSide + banded.rows - 1) / banded.rows;
    std::vector<long>& begin = banded.begin;
    std::vector<T>& items = banded.items;
    // at[p * bands + k]: how many of part p's items meet band k, then where they go.
    std::vector<long> at(static_cast<std::size_t>(parts) * bands, 0);
    RunParallelTasks(parts, threads, [&](int p) {
        long* const count = at.data() + static_cast<std::ptrdiff_t>(p) * bands;
        over(p, false, [count](const T&, TShadowBands m) {
            for (int k = m.lo; k <= m.hi; ++k) ++count[k];
        });
    });
    begin.assign(static_cast<std::size_t>(bands) + 1, 0);
    long run = 0;
    for (int k = 0; k < bands; ++k) {
        begin[k] = run;
        for (int p = 0; p < parts; ++p) run += std::exchange(at[static_cast<std::size_t>(p) * bands + k], run);
    }
    begin[bands] = run;
    items.resize(static_cast<std::size_t>(run));
    RunParallelTasks(parts, threads, [&](int p) {
        long* const next = at.data() + static_cast<std::ptrdiff_t>(p) * bands;
        T* const to = items.data();
        over(p, true, [next, to](const T& c, TShadowBands m) {
            for (int k = m.lo; k <= m.hi; ++k) to[next[k]++] = c;
        });
    });
}

// Draws the banded casters' shadows band by band on the drawing threads, each band with its own
// state (its rows of the map). The result equals drawing the casters in order here, each over
// those before: a band draws them from the last, and a cell keeps the first depth it takes, a
// caster whose cells are all taken being passed over.
void DrawBandedShadows(TPicture& pic, const TBandedCasters& banded);
// Lists the casters band by band (ShadowBandRowsFor the picture's threads) and draws them so.
void DrawShadowsInBands(TPicture& pic, const std::vector<TShadowCaster>& casters);
// Draws casters band by band as DrawBandedShadows does, each band the casters its keys name,
// its keys sorted deepest first (the first of equal depths first) as it begins (other holding
// them between the passes of the sort).
void DrawKeyedShadows(TPicture& pic, TBandedKeys& keyed, const std::vector<TShadowCaster>& casters, std::vector<std::pair<double, int>>& other);

// Makes the map ready for a frame with shadows, or frees it for one without.
void AllocShadows(TPicture& pic, bool shadows);
void FillShadows(TPicture& pic);
void PutShadowLine(const TDrawState& ds, int begx, int lastx, int y, std::int16_t zvalue);
void PutShadowLine(const TDrawState& ds, int begx, int lastx, int y, double begzvalue, double lastzvalue);
// Columns begx..lastx of map row y were written.
void ShadowLineDrawn(TPicture& pic, int y, int begx, int lastx);
void EraseShadowLines(TPicture& pic);
void ClearShadowLines(TPicture& pic);
void PutCountedSphereShadow(const TDrawState& ds, double sx, double sy, double z, double sr);
void PutCountedTriangleShadow(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, double vx3, double vy3, double z3);
void PutCountedCylinderShadow(const TDrawState& ds, double sx1, double sy1, double z1, double sx2, double sy2, double z2, double sr);
// Draws the shadow of one caster (nothing for None).
void PutShadowCaster(const TDrawState& ds, const TShadowCaster& c);
void SetFirstLightKamera(TPicture& pic);
void CountQuickMatrix(TPicture& pic);
// The point (x, y, z) of the scene's camera space as the light camera sees it.
inline void MoveRotateToShadow(const TPicture& pic, double& x, double& y, double& z) {
    const TVect r = MoveRotateVect({x, y, z}, pic.LightKamera);
    x = r.x;
    y = r.y;
    z = r.z;
}
// Where the light camera and the map's scale Shadk put the shadow of source.
inline TShadowPlace ShadowPlaceOf(const TPicture& pic, const TShadowSource& s) {
    TShadowPlace p;
    if (s.kind == TShadowCaster::None) return p;
    double x = s.x1, y = s.y1, z = s.z1;
    MoveRotateToShadow(pic, x, y, z);
    p.x1 = x * pic.Shadk + 499.5;
    p.y1 = y * pic.Shadk + 499.5;
    p.z1 = z;
    if (s.kind == TShadowCaster::Cylinder) {
        x = s.x2;
        y = s.y2;
        z = s.z2;
        MoveRotateToShadow(pic, x, y, z);
        p.x2 = x * pic.Shadk + 499.5;
        p.y2 = y * pic.Shadk + 499.5;
        p.z2 = z;
    }
    p.r = s.rad * pic.Shadk;
    return p;
}
// The point (x, y, z) of the scene's camera space in the shadow map (x and y in cells, z in map
// depths); rim pixels ask it pixel by pixel.
inline TVect ShadPos(const TPicture& pic, double x, double y, double z) { return MoveRotateVect({x, y, z}, pic.QuickLightMatrix); }
TVect ShadAdd(const TPicture& pic, double dx, double dy, double dz);
TVect ShadAddByZ(const TPicture& pic, double dz);
// True when the cell of map at (x, y), each rounded half to even, lies in the
// map and holds a depth nearer than z.
inline bool ShadowCellNearer(const std::int16_t* map, double x, double y, double z) {
#if defined(__SSE2__)
    // The processor rounds half to even in the default mode; values beyond the
    // int range come back as INT_MIN and fall outside like the rest.
    const int ix = _mm_cvtsd_si32(_mm_set_sd(x)), iy = _mm_cvtsd_si32(_mm_set_sd(y));
    if (static_cast<unsigned>(ix) >= static_cast<unsigned>(ShadowMapSide) ||
        static_cast<unsigned>(iy) >= static_cast<unsigned>(ShadowMapSide))
        return false;
    return map[iy * ShadowMapSide + ix] < z;
#else
    const double rx = RoundEvenFast(x), ry = RoundEvenFast(y);
    if (!(rx >= 0 && rx < ShadowMapSide && ry >= 0 && ry < ShadowMapSide)) return false;
    return map[static_cast<std::size_t>(ry) * ShadowMapSide + static_cast<std::size_t>(rx)] < z;
#endif
}

// True when the map cell at the rounded position holds a nearer depth;
// points outside the map are lit.
inline bool PointInShadow(const TPicture& pic, const TVect& spos) {
    if (pic.Shadows.empty()) return false;
    return ShadowCellNearer(pic.Shadows.data(), spos.x, spos.y, spos.z);
}
