#include "render/shadow_map.h"

#include "foundation/positions.h"
#include "platform/notifier.h"
#include "render/depth_sort.h"
#include "render/row_bands.h"
#include "render/triangle_walk.h"

#include <algorithm>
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

// PutShadowLine of one depth on a map that is there; inline for the sphere rows.
inline void PutFlatRun(const TDrawState& ds, int begx, int lastx, int y, std::int16_t zvalue) {
    TPicture& pic = *ds.Picture;
    if (!ClipRun(ds, begx, lastx, y)) return;
    FillCells(pic.Shadows.data() + static_cast<std::size_t>(y) * ShadowMapSide, begx, lastx, zvalue);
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

// PutShadowLine with depths for a map that is there and a run that is not empty; inline for
// the row walks.
inline void PutSlopedRun(const TDrawState& ds, int begx, int lastx, int y, double begzvalue, double lastzvalue) {
    TPicture& pic = *ds.Picture;
    TSlope s = SlopeOf(pic.ShadZKoef, begx, lastx, begzvalue, lastzvalue);
    const int origbeg = begx;
    if (!ClipRun(ds, begx, lastx, y)) return;
    s.acc += s.step * (begx - origbeg);
    PutSlopedCells(pic.Shadows.data() + static_cast<std::size_t>(y) * ShadowMapSide, begx, lastx, s);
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
    for (int r = r1; r <= r2; ++r) {
        const double d = sr * sr - (r - sy) * (r - sy);
        const double w = d > 0 ? std::sqrt(d) : 0;
        // The casts truncate toward zero, as std::trunc.
        const int c1 = std::max(0, static_cast<int>(sx - w) + 1);
        const int c2 = std::min(ShadowMapSide - 1, static_cast<int>(sx + w));
        // Rows r1..r2 lie in the band and columns c1..c2 in the map.
        if (c2 < c1) continue;
        shadowsimpl::FillCells(pic.Shadows.data() + static_cast<std::size_t>(r) * ShadowMapSide, c1, c2, static_cast<std::int16_t>(zz));
        ShadowLineDrawn(pic, r, c1, c2);
    }
}

namespace shadowsimpl {
// The run of a triangle's row from its edges at xl and xr: the cells whose centres lie between
// them, false for none.
inline bool TriangleRun(double xl, double zl, double xr, double zr, int& begx, int& lastx, double& begz, double& lastz) {
    // The casts truncate toward zero, as std::trunc.
    begx = static_cast<int>(xl) + 1;
    lastx = static_cast<int>(xr);
    if (lastx < begx) return false;
    const double dzdx = (zr - zl) / Safe(xr - xl);
    begz = zl + (begx - xl) * dzdx;
    lastz = begz + (lastx - begx) * dzdx;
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
            [map, zkoef, &drawn](int y, double xl, double zl, double xr, double zr) {
                int begx, lastx;
                double begz, lastz;
                if (!TriangleRun(xl, zl, xr, zr, begx, lastx, begz, lastz)) return;
                PutSlopedCells(map + static_cast<std::size_t>(y) * ShadowMapSide, begx, lastx, SlopeOf(zkoef, begx, lastx, begz, lastz));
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
    PutCountedTriangleShadow(ds, sx1 + ox, sy1 + oy, z1, sx1 - ox, sy1 - oy, z1, sx2 + ox, sy2 + oy, z2);
    PutCountedTriangleShadow(ds, sx2 + ox, sy2 + oy, z2, sx2 - ox, sy2 - oy, z2, sx1 - ox, sy1 - oy, z1);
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
// (as begin tells) first, each with its own state: draw(k, state) draws band k.
template <class Draw>
void DrawShadowBands(TPicture& pic, int rows, const std::vector<long>& begin, Draw draw) {
    const int bands = static_cast<int>(begin.size()) - 1;
    if (bands <= 0) return;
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
        for (long i = banded.begin[k]; i < banded.begin[k + 1]; ++i) PutShadowCaster(ds, banded.items[i]);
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
        for (long j = 0; j < n; ++j) {
            if (j + ahead < n) __builtin_prefetch(&casters[keys[j + ahead].second]);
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
