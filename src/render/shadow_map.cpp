#include "render/shadow_map.h"

#include "foundation/positions.h"
#include "platform/notifier.h"
#include "render/depth_sort.h"
#include "render/row_bands.h"
#include "render/triangle_walk.h"

#include <algorithm>
#include <bit>
#include <cmath>

void AllocShadows(TPicture& pic, bool shadows) {
    if (!shadows) {
        pic.Shadows.clear();
        pic.Shadows.shrink_to_fit();
        ClearShadowLines(pic);
        return;
    }
    if (!pic.Shadows.empty()) {
        EraseShadowLines(pic);
        return;
    }
    pic.Shadows.assign(static_cast<std::size_t>(ShadowMapSide) * ShadowMapSide, EmptyShadow);
    ClearShadowLines(pic);
}

void FillShadows(TPicture& pic) {
    std::fill(pic.Shadows.begin(), pic.Shadows.end(), EmptyShadow);
    ClearShadowLines(pic);
}

// A band of the map widens the runs of its own rows only, so it needs no log of its own.
void ShadowLineDrawn(TPicture& pic, int y, int begx, int lastx) { pic.drawnshadowrows.AddCells(y, begx, lastx); }

void EraseShadowLines(TPicture& pic) {
    TDrawnRows& rows = pic.drawnshadowrows;
    if (rows.Rows() * static_cast<std::size_t>(rows.cols) != pic.Shadows.size()) {
        FillShadows(pic);
        return;
    }
    EraseDrawnRows(RenderThreads(pic), rows, pic.Shadows.data(), EmptyShadow);
}

void ClearShadowLines(TPicture& pic) { pic.drawnshadowrows.Reset(ShadowMapSide, ShadowMapSide, 0, 1, 0); }

namespace shadowsimpl {
// Runs outside the map are clipped: casters are kept inside by the frame
// pipeline, so this only guards against rounding at the border.
inline bool ClipRun(const TDrawState& ds, int& begx, int& lastx, int y) {
    if (y < ds.ShadowBandBeg || y > ds.ShadowBandLast) return false;
    begx = std::max(begx, 0);
    lastx = std::min(lastx, ShadowMapSide - 1);
    return lastx >= begx;
}
} // namespace shadowsimpl

namespace shadowsimpl {
// Cells b..l of a map row take z, eight at a time where the processor allows.
inline void FillCells(std::int16_t* row, int b, int l, std::int16_t z) {
    int x = b;
#if defined(__SSE2__)
    if (l - b >= 7) {
        const __m128i z8 = _mm_set1_epi16(z);
        for (; x + 7 <= l; x += 8) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), z8);
        // The cells left over by one store overlapping those before.
        if (x <= l) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + l - 7), z8);
        return;
    }
#endif
    for (; x <= l; ++x) row[x] = z;
}

// The cover bits of map row y (casters drawn nearest first).
inline std::uint64_t* CoverRow(const TDrawState& ds, int y) { return ds.ShadowCovered + static_cast<std::ptrdiff_t>(y) * ShadowCoverWords; }

// The bits of cells b..l of one row that lie in word w.
inline std::uint64_t WordSpan(int w, int b, int l) {
    const int lo = std::max(b - 64 * w, 0), hi = std::min(l - 64 * w, 63);
    return (~std::uint64_t{0} >> (63 - (hi - lo))) << lo;
}

// Whether a row's words wb..wl are covered: the first and last in the bits of their spans, those
// between whole.
inline bool WordsCovered(const std::uint64_t* cover, int wb, int wl, std::uint64_t firstspan, std::uint64_t lastspan) {
    if ((cover[wb] & firstspan) != firstspan || (cover[wl] & lastspan) != lastspan) return false;
    for (int w = wb + 1; w < wl; ++w)
        if (cover[w] != ~std::uint64_t{0}) return false;
    return true;
}

// Whether cells b..l (0 <= b <= l < ShadowMapSide) of a row are all covered.
inline bool RunCovered(const std::uint64_t* cover, int b, int l) {
    return WordsCovered(cover, b >> 6, l >> 6, WordSpan(b >> 6, b, l), WordSpan(l >> 6, b, l));
}

// Calls put(lo, hi) for each run of cells among b..l (0 <= b <= l < ShadowMapSide) of a row not
// yet covered, and covers them.
template <class Put>
inline void PutUncovered(std::uint64_t* cover, int b, int l, Put put) {
    for (int w = b >> 6; w <= l >> 6; ++w) {
        std::uint64_t open = WordSpan(w, b, l) & ~cover[w];
        cover[w] |= open;
        while (open) {
            const int first = std::countr_zero(open);
            put(64 * w + first, 64 * w + first + std::countr_one(open >> first) - 1);
            // Clears the lowest run of ones.
            open &= open + (open & (~open + 1));
        }
    }
}

// Whether every cell of columns xlo..xhi and rows ylo..yhi that lies in the band and the map is
// covered: a caster within them would draw nothing. False for a box that is not a number.
inline bool BoxCovered(const TDrawState& ds, double xlo, double xhi, double ylo, double yhi) {
    if (!(xlo <= xhi) || !(ylo <= yhi)) return false;
    const int b = static_cast<int>(std::clamp(std::floor(xlo), 0.0, ShadowMapSide - 1.0));
    const int l = static_cast<int>(std::clamp(std::ceil(xhi), 0.0, ShadowMapSide - 1.0));
    const int r1 = static_cast<int>(std::clamp(std::floor(ylo), static_cast<double>(ds.ShadowBandBeg), ds.ShadowBandLast + 1.0));
    const int r2 = static_cast<int>(std::clamp(std::ceil(yhi), ds.ShadowBandBeg - 1.0, static_cast<double>(ds.ShadowBandLast)));
    // The same words of every row: the first and last in part, those between whole.
    const int wb = b >> 6, wl = l >> 6;
    const std::uint64_t firstspan = WordSpan(wb, b, l), lastspan = WordSpan(wl, b, l);
    for (int y = r1; y <= r2; ++y)
        if (!WordsCovered(CoverRow(ds, y), wb, wl, firstspan, lastspan)) return false;
    return true;
}

// Cells b..l (in the map) of map row y take depth z; casters drawn nearest first leave the covered
// ones as they are.
inline void PutFlatCells(const TDrawState& ds, std::int16_t* map, int y, int b, int l, std::int16_t z) {
    std::int16_t* const row = map + static_cast<std::ptrdiff_t>(y) * ShadowMapSide;
    if (!ds.ShadowCovered) {
        FillCells(row, b, l, z);
        return;
    }
    PutUncovered(CoverRow(ds, y), b, l, [row, z](int lo, int hi) { FillCells(row, lo, hi, z); });
}

// PutShadowLine of one depth on a map that is there; inline for the sphere rows.
inline void PutFlatRun(const TDrawState& ds, int begx, int lastx, int y, std::int16_t zvalue) {
    TPicture& pic = *ds.Picture;
    if (!ClipRun(ds, begx, lastx, y)) return;
    PutFlatCells(ds, pic.Shadows.data(), y, begx, lastx, zvalue);
    ShadowLineDrawn(pic, y, begx, lastx);
}
} // namespace shadowsimpl

void PutShadowLine(const TDrawState& ds, int begx, int lastx, int y, std::int16_t zvalue) {
    if (ds.Picture->Shadows.empty()) return;
    shadowsimpl::PutFlatRun(ds, begx, lastx, y, zvalue);
}

namespace shadowsimpl {
// The depth of a sloped run's first cell and its step per cell, in 1/65536 of a map depth.
struct TSlope {
    std::int64_t acc, step;
};
inline TSlope SlopeOf(double zkoef, int begx, int lastx, double begzvalue, double lastzvalue) {
    return {LlrintFast(65535.0 * begzvalue * zkoef + 10), LlrintFast(65535.0 * (lastzvalue - begzvalue) / (lastx - begx + 1) * zkoef)};
}

// Cells begx..lastx of a map row take the depths of slope s.
inline void PutSlopedCells(std::int16_t* row, int begx, int lastx, TSlope s) {
    for (int x = begx; x <= lastx; ++x) {
        row[x] = static_cast<std::int16_t>(s.acc >> 16);
        s.acc += s.step;
    }
}

// Cells begx..lastx (in the map) of map row y take the depths of slope s (begx's depth first);
// casters drawn nearest first leave the covered ones as they are.
inline void PutSlopedCells(const TDrawState& ds, std::int16_t* map, int y, int begx, int lastx, TSlope s) {
    std::int16_t* const row = map + static_cast<std::ptrdiff_t>(y) * ShadowMapSide;
    if (!ds.ShadowCovered) {
        PutSlopedCells(row, begx, lastx, s);
        return;
    }
    PutUncovered(CoverRow(ds, y), begx, lastx, [row, s, begx](int lo, int hi) { PutSlopedCells(row, lo, hi, {s.acc + s.step * (lo - begx), s.step}); });
}

// PutShadowLine with depths for a map that is there and a run that is not empty; inline for
// the row walks.
inline void PutSlopedRun(const TDrawState& ds, int begx, int lastx, int y, double begzvalue, double lastzvalue) {
    TPicture& pic = *ds.Picture;
    TSlope s = SlopeOf(pic.ShadZKoef, begx, lastx, begzvalue, lastzvalue);
    const int origbeg = begx;
    if (!ClipRun(ds, begx, lastx, y)) return;
    s.acc += s.step * (begx - origbeg);
    PutSlopedCells(ds, pic.Shadows.data(), y, begx, lastx, s);
    ShadowLineDrawn(pic, y, begx, lastx);
}
} // namespace shadowsimpl

void PutShadowLine(const TDrawState& ds, int begx, int lastx, int y, double begzvalue, double lastzvalue) {
    if (lastx < begx || ds.Picture->Shadows.empty()) return;
    shadowsimpl::PutSlopedRun(ds, begx, lastx, y, begzvalue, lastzvalue);
}

void PutCountedSphereShadow(const TDrawState& ds, double sx, double sy, double z, double sr) {
    TPicture& pic = *ds.Picture;
    const int first = static_cast<int>(std::clamp(std::trunc(sy - sr) + 1, -1e9, 1e9));
    const int r1 = std::max(ds.ShadowBandBeg, first);
    const int r2 = std::min(ds.ShadowBandLast, static_cast<int>(std::clamp(std::trunc(sy + sr), -1e9, 1e9)));
    const double zz = NearbyIntFast(z * pic.ShadZKoef);
    if (zz < -32768 || zz > 32767 || std::isnan(zz)) {
        if (ds.InShadowBand) {
            // One band reports it: the one holding its first row.
            const int at = std::clamp(first, 0, ShadowMapSide - 1);
            if (at >= ds.ShadowBandBeg && at <= ds.ShadowBandLast && ds.ShadowBandOverflows) ++*ds.ShadowBandOverflows;
            return;
        }
        ++pic.ShadowDepthOverflows;
        qv::GetNotifier().Beep();
        return;
    }
    if (pic.Shadows.empty()) return;
    if (ds.ShadowCovered && shadowsimpl::BoxCovered(ds, sx - sr, sx + sr, r1, r2)) return;
    for (int r = r1; r <= r2; ++r) {
        const double d = sr * sr - (r - sy) * (r - sy);
        const double w = d > 0 ? std::sqrt(d) : 0;
        // The casts truncate toward zero, as std::trunc.
        const int c1 = std::max(0, static_cast<int>(sx - w) + 1);
        const int c2 = std::min(ShadowMapSide - 1, static_cast<int>(sx + w));
        // Rows r1..r2 lie in the band and columns c1..c2 in the map.
        if (c2 < c1) continue;
        shadowsimpl::PutFlatCells(ds, pic.Shadows.data(), r, c1, c2, static_cast<std::int16_t>(zz));
        ShadowLineDrawn(pic, r, c1, c2);
    }
}

namespace shadowsimpl {
// The cells of a triangle's row from its edges at xl and xr: those whose centres lie between
// them, false for none.
inline bool TriangleCells(double xl, double xr, int& begx, int& lastx) {
    // The casts truncate toward zero, as std::trunc.
    begx = static_cast<int>(xl) + 1;
    lastx = static_cast<int>(xr);
    return lastx >= begx;
}

// The depths of the first and last cells of that row, from those of its edges.
inline void TriangleDepths(double xl, double zl, double xr, double zr, int begx, int lastx, double& begz, double& lastz) {
    const double dzdx = (zr - zl) / Safe(xr - xl);
    begz = zl + (begx - xl) * dzdx;
    lastz = begz + (lastx - begx) * dzdx;
}

// The run of a triangle's row: its cells and their first and last depths, false for none.
inline bool TriangleRun(double xl, double zl, double xr, double zr, int& begx, int& lastx, double& begz, double& lastz) {
    if (!TriangleCells(xl, xr, begx, lastx)) return false;
    TriangleDepths(xl, zl, xr, zr, begx, lastx, begz, lastz);
    return true;
}
} // namespace shadowsimpl

void PutCountedTriangleShadow(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2,
                              double vx3, double vy3, double z3) {
    TPicture& pic = *ds.Picture;
    if (pic.Shadows.empty()) return;
    using namespace shadowsimpl;
    const trianglewalk::Vert v1{vx1, vy1, z1}, v2{vx2, vy2, z2}, v3{vx3, vy3, z3};
    // The walk keeps to the band's rows. A triangle within the map's columns, below none of its
    // rows, needs no clipping: its rows there lie between its corners, and so do their runs.
    if (std::min({vx1, vx2, vx3}) >= 0 && std::max({vx1, vx2, vx3}) <= ShadowMapSide - 2 && std::min({vy1, vy2, vy3}) >= 0) {
        std::int16_t* const map = pic.Shadows.data();
        const double zkoef = pic.ShadZKoef;
        TDrawnRows& drawn = pic.drawnshadowrows;
        trianglewalk::Walk(
            v1, v2, v3, false,
            [&ds, map, zkoef, &drawn](int y, double xl, double zl, double xr, double zr) {
                int begx, lastx;
                double begz, lastz;
                if (!TriangleCells(xl, xr, begx, lastx)) return;
                // A row covered throughout needs no depths.
                if (ds.ShadowCovered && RunCovered(CoverRow(ds, y), begx, lastx)) return;
                TriangleDepths(xl, zl, xr, zr, begx, lastx, begz, lastz);
                PutSlopedCells(ds, map, y, begx, lastx, SlopeOf(zkoef, begx, lastx, begz, lastz));
                drawn.AddCells(y, begx, lastx);
            },
            ds.ShadowBandBeg, ds.ShadowBandLast);
        return;
    }
    trianglewalk::Walk(
        v1, v2, v3, false,
        [&ds](int y, double xl, double zl, double xr, double zr) {
            int begx, lastx;
            double begz, lastz;
            if (TriangleRun(xl, zl, xr, zr, begx, lastx, begz, lastz)) PutSlopedRun(ds, begx, lastx, y, begz, lastz);
        },
        ds.ShadowBandBeg, ds.ShadowBandLast);
}

void PutCountedCylinderShadow(const TDrawState& ds, double sx1, double sy1, double z1, double sx2, double sy2, double z2,
                              double sr) {
    const double dx = sx2 - sx1, dy = sy2 - sy1, L = std::sqrt(dx * dx + dy * dy);
    if (L < 1e-10) return;
    const double ox = sr * -dy / L, oy = sr * dx / L;
    auto first = [&] { PutCountedTriangleShadow(ds, sx1 + ox, sy1 + oy, z1, sx1 - ox, sy1 - oy, z1, sx2 + ox, sy2 + oy, z2); };
    auto second = [&] { PutCountedTriangleShadow(ds, sx2 + ox, sy2 + oy, z2, sx2 - ox, sy2 - oy, z2, sx1 - ox, sy1 - oy, z1); };
    if (!ds.ShadowCovered) {
        first();
        second();
        return;
    }
    // Nearest first, the second triangle goes first: the cells both cover keep its depths.
    const double ax = std::fabs(ox), ay = std::fabs(oy);
    if (shadowsimpl::BoxCovered(ds, std::min(sx1, sx2) - ax, std::max(sx1, sx2) + ax, std::min(sy1, sy2) - ay, std::max(sy1, sy2) + ay)) return;
    second();
    first();
}

void PutShadowCaster(const TDrawState& ds, const TShadowCaster& c) {
    switch (c.kind) {
    case TShadowCaster::Sphere: PutCountedSphereShadow(ds, c.x1, c.y1, c.z1, c.r); break;
    case TShadowCaster::Cylinder: PutCountedCylinderShadow(ds, c.x1, c.y1, c.z1, c.x2, c.y2, c.z2, c.r); break;
    case TShadowCaster::None: break;
    }
}

int ShadowBandRowsFor(int threads) {
    const int bands = std::clamp(3 * threads, 1, ShadowMapSide / ShadowBandRows);
    return (ShadowMapSide + bands - 1) / bands;
}

namespace shadowsimpl {
// Draws the map's bands of rows rows on the drawing threads, the band meeting the most casters
// (as begin tells) first, each with its own state: draw(k, state) draws band k, its casters
// nearest first (the state keeps the band's cover bits).
template <class Draw>
void DrawShadowBands(TPicture& pic, int rows, const std::vector<long>& begin, Draw draw) {
    const int bands = static_cast<int>(begin.size()) - 1;
    if (bands <= 0) return;
    std::vector<std::uint64_t>& covered = pic.Scratch.shadowcovered;
    covered.resize(static_cast<std::size_t>(ShadowMapSide) * ShadowCoverWords);
    std::vector<long> meets(static_cast<std::size_t>(bands));
    for (int k = 0; k < bands; ++k) meets[k] = begin[k + 1] - begin[k];
    const std::vector<int> order = BandsHeaviestFirst(meets);
    // Overflows met by the bands, counted and reported after.
    std::vector<int> overflows(bands, 0);
    RunParallelTasks(bands, RenderThreads(pic), [&](int t) {
        const int k = order[t];
        TDrawState ds;
        ds.Picture = &pic;
        ds.ShadowBandBeg = k * rows;
        ds.ShadowBandLast = std::min(ShadowMapSide, (k + 1) * rows) - 1;
        ds.InShadowBand = true;
        ds.ShadowBandOverflows = &overflows[k];
        ds.ShadowCovered = covered.data();
        std::fill(CoverRow(ds, ds.ShadowBandBeg), CoverRow(ds, ds.ShadowBandLast + 1), 0);
        draw(k, ds);
    });
    for (int c : overflows)
        for (; c > 0; --c) {
            ++pic.ShadowDepthOverflows;
            qv::GetNotifier().Beep();
        }
}
} // namespace shadowsimpl

void DrawBandedShadows(TPicture& pic, const TBandedCasters& banded) {
    shadowsimpl::DrawShadowBands(pic, banded.rows, banded.begin, [&banded](int k, const TDrawState& ds) {
        for (long i = banded.begin[k + 1] - 1; i >= banded.begin[k]; --i) PutShadowCaster(ds, banded.items[i]);
    });
}

void DrawKeyedShadows(TPicture& pic, TBandedKeys& keyed, const std::vector<TShadowCaster>& casters, std::vector<std::pair<double, int>>& other) {
    other.resize(keyed.items.size());
    shadowsimpl::DrawShadowBands(pic, keyed.rows, keyed.begin, [&keyed, &casters, &other](int k, const TDrawState& ds) {
        const long b = keyed.begin[k], n = keyed.begin[k + 1] - b;
        std::pair<double, int>* const keys = keyed.items.data() + b;
        SortDeepestFirst(keys, other.data() + b, static_cast<std::size_t>(n));
        // The casters lie apart: one some keys ahead is asked for.
        constexpr long ahead = 8;
        for (long j = n - 1; j >= 0; --j) {
            if (j >= ahead) __builtin_prefetch(&casters[keys[j - ahead].second]);
            PutShadowCaster(ds, casters[keys[j].second]);
        }
    });
}

void DrawShadowsInBands(TPicture& pic, const std::vector<TShadowCaster>& casters) {
    if (casters.empty()) return;
    const int threads = RenderThreads(pic);
    TBandedCasters& banded = pic.Scratch.banded;
    banded.rows = ShadowBandRowsFor(threads);
    const int n = static_cast<int>(casters.size());
    constexpr int minpart = 16384;
    const int parts = std::clamp(n / minpart, 1, threads);
    ListByBand(threads, parts, banded, [&](int p, bool, auto each) {
        for (int i = n * p / parts, e = n * (p + 1) / parts; i < e; ++i) each(casters[i], ShadowBandsOf(casters[i], banded.rows));
    });
    DrawBandedShadows(pic, banded);
}

void SetFirstLightKamera(TPicture& pic) {
    pic.LightKamera.pos = NilVect();
    pic.Shadk = 1;
}

void CountQuickMatrix(TPicture& pic) {
    pic.QuickLightMatrix = pic.LightKamera;
    if (pic.Shadk > 1e-10) pic.QuickLightMatrix = MovePositionView(pic.QuickLightMatrix, {-499.5 / pic.Shadk, -499.5 / pic.Shadk, 0});
    TRotMatrix& m = pic.QuickLightMatrix.rotmatrix;
    m.ax *= pic.Shadk;
    m.bx *= pic.Shadk;
    m.cx *= pic.Shadk;
    m.ay *= pic.Shadk;
    m.by *= pic.Shadk;
    m.cy *= pic.Shadk;
    m.az *= pic.ShadZKoef;
    m.bz *= pic.ShadZKoef;
    m.cz *= pic.ShadZKoef;
}

TVect ShadAdd(const TPicture& pic, double dx, double dy, double dz) { return RotateVect({dx, dy, dz}, pic.QuickLightMatrix.rotmatrix); }

TVect ShadAddByZ(const TPicture& pic, double dz) {
    const TRotMatrix& m = pic.QuickLightMatrix.rotmatrix;
    return {m.cx * dz, m.cy * dz, m.cz * dz};
}
