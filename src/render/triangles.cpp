/*
 * Fills triangles in scene coordinates, one row at a time, writing colour, depth and object id.
 * Both public functions pass their vertices to Fill, which clips each row to the window and hands
 * back a pixel run with its starting depth and depth step. The callbacks then test and write
 * pixels, a smaller z being nearer. One function uses a single lit colour, the other interpolates
 * three vertex colours and switches off the draw state's sector flag while it fills when it has
 * recorded the sector itself.
 */
#include "render/triangles.h"

#include "render/scene_bitmap.h"
#include "render/camera_lighting.h"
#include "render/row_bands.h"
#include "render/triangle_walk.h"
#include "render/depth_buffer.h"
#include "render/raster_math.h"

#include <algorithm>
#include <cmath>

namespace triangles3dimpl {
// Walks the triangle's rows with ceiling/floor columns clipped to the scene
// window; run(y, begx, lastx, zl, dzdx, xl) for every non-empty run.
template <class Run>
void Fill(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, double vx3, double vy3,
          double z3, Run&& run) {
    // Only whole columns between the edges are filled: edges 2.3 and 5.8 give columns 3 to 5,
    // while 2.3 and 2.8 give 3 to 2, an empty run that is dropped. The start depth is moved from
    // the exact edge to the first column, here by 0.7 of dzdx, and this also covers columns cut
    // off at the window's left side.
    trianglewalk::Walk({vx1, vy1, z1}, {vx2, vy2, z2}, {vx3, vy3, z3}, true, [&](int y, double xl, double zl, double xr, double zr) {
        // The walk is given no row limits, so this test is what keeps the callbacks from indexing
        // Rows and Depth outside the current band.
        if (y < ds.Scenebegy || y > ds.Scenelasty) return;
        const int b = std::max(CeilIntFast(xl), ds.Picture->Scenebegx);
        const int l = std::min(FloorIntFast(xr), ds.Picture->Scenelastx);
        if (l < b) return;
        const double dzdx = (zr - zl) / Safe(xr - xl);
        run(y, b, l, zl + (b - xl) * dzdx, dzdx);
    });
}
} // namespace triangles3dimpl

void PutCountedFast3dTryangle(const TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2,
                              double vx3, double vy3, double z3, const TVect& normvect, int id, const tSurface& surf) {
    IntColor col = FColorToInt(FindColor(*ds.Picture, surf, normvect));
    // One fog factor serves the whole triangle, taken at the mean vertex depth: depths 1, 2 and 6
    // are fogged as 3.
    if (ds.Picture->Fogging) col = MixIntColors(col, ds.Picture->SceneBackCol, GetFogging(*ds.Picture, (z1 + z2 + z3) * 0.333333333333));
    const bool transp = surf.transparent;
    const std::uint16_t uid = static_cast<std::uint16_t>(id);
    triangles3dimpl::Fill(ds, vx1, vy1, z1, vx2, vy2, z2, vx3, vy3, z3, [&](int y, int b, int l, double z, double dzdx) {
        IntColor* row = ds.Picture->Rows[y];
        if (ds.zBuffering) {
            // The id goes only where the triangle is seen.
            TDrawnRunsRecorder runs(ds, y, uid);
            float* d = ds.Picture->Depth[y];
            for (int x = b; x <= l; ++x, z += dzdx) {
                // At equal depth the pixel already there stays. Skipped pixels still advance z,
                // because the step sits in the loop header.
                if (!(z < d[x])) continue;
                // A transparent pixel is blended but leaves the depth untouched, so something
                // drawn later behind it can still pass the test.
                if (transp) row[x] = MixIntColors05(col, row[x]);
                else {
                    row[x] = col;
                    d[x] = static_cast<float>(z);
                }
                runs.Drawn(x);
            }
            runs.Finish(b, l);
        } else {
            // Without depth buffering the run overwrites whatever is there, so drawing order
            // decides what is seen and transparency has no effect.
            std::fill(row + b, row + l + 1, col);
            HorLineDrawn(ds, y, b, l, uid);
        }
    });
}

void PutCountedCool3dTryangle(TDrawState& ds, double vx1, double vy1, double z1, double vx2, double vy2, double z2, double vx3,
                              double vy3, double z3, int id, const fColor& col1, const fColor& col2, const fColor& col3,
                              bool transp) {
    fColor c[3] = {col1, col2, col3};
    if (ds.Picture->Fogging) {
        const double f = GetFogging(*ds.Picture, (z1 + z2 + z3) * 0.333333333333);
        const fColor back = IntColorToF(ds.Picture->SceneBackCol);
        for (auto& cc : c) cc = mixcolors(cc, back, f);
    }
    // The flag may be cleared below for the duration of the fill, and is put back at the end; the
    // early return comes before any change.
    const bool savedsectors = ds.usingsectors;
    if (ds.usingsectors) {
        // Rounded inward just as Fill rounds, so a box holding no whole row or column means there
        // is nothing to draw.
        int bx = static_cast<int>(std::ceil(std::min({vx1, vx2, vx3}))), by = static_cast<int>(std::ceil(std::min({vy1, vy2, vy3})));
        int lx = static_cast<int>(std::floor(std::max({vx1, vx2, vx3}))), ly = static_cast<int>(std::floor(std::max({vy1, vy2, vy3})));
        if (lx < bx || ly < by) return;
        bx = std::max(bx, ds.Picture->Scenebegx);
        by = std::max(by, ds.WindowBegy());
        lx = std::min(lx, ds.Picture->Scenelastx);
        ly = std::min(ly, ds.WindowLasty());
        // Drawn in bands, the band holding the sector row records it.
        if (lx >= bx && ly >= by && by >= ds.Scenebegy && by <= ds.Scenelasty && bx / SectorSize == lx / SectorSize &&
            by / SectorSize == ly / SectorSize &&
            by / SectorSize < ds.Picture->sectorsbyy && bx / SectorSize < ds.Picture->sectorsbyx) {
            // When the clipped box lies in one sector, a single update covers the triangle and the
            // flag is cleared for the fill. If SectorSize were 16, columns 17 to 30 would share
            // sector 1, but 30 to 33 would not.
            UpdateSectorWithRect(*ds.Picture, bx / SectorSize, by / SectorSize, bx, lx, by, ly);
            ds.usingsectors = false;
        }
    }
    // The colour of each channel is a plane through the three vertices, solved
    // in full so that two vertices on one row keep the y gradient.
    const double D = (vx2 - vx1) * (vy3 - vy1) - (vx3 - vx1) * (vy2 - vy1);
    // Channel value = A*x + B*y + C. For vertices (0,0), (4,0), (0,2) with red 0, 1, 0, D is 8, A
    // = 2/8 = 0.25 and B = C = 0, so red at x = 2 is 0.5.
    double A[3], B[3], C[3];
    for (int ch = 0; ch < 3; ++ch) {
        auto get = [ch](const fColor& f) { return ch == 0 ? f.red : (ch == 1 ? f.green : f.blue); };
        const double a1 = get(c[0]), a2 = get(c[1]), a3 = get(c[2]);
        // Vertices on one line define no plane and would divide by nearly zero, so the mean colour
        // is used throughout.
        if (std::fabs(D) < 1e-12) {
            A[ch] = B[ch] = 0;
            C[ch] = (a1 + a2 + a3) / 3;
            continue;
        }
        A[ch] = ((a2 - a1) * (vy3 - vy1) - (a3 - a1) * (vy2 - vy1)) / D;
        B[ch] = ((a3 - a1) * (vx2 - vx1) - (a2 - a1) * (vx3 - vx1)) / D;
        C[ch] = a1 - A[ch] * vx1 - B[ch] * vy1;
    }
    const std::uint16_t uid = static_cast<std::uint16_t>(id);
    // Scales 0..1 to a byte by just under 256, so 1.0 gives 255 and 0.3 gives 76; the clamp
    // catches values that fall outside the range.
    auto byteof = [](double v) {
        const int b = FloorIntFast(v * 16777215.0 / 65536.0);
        return static_cast<IntColor>(b < 0 ? 0 : (b > 255 ? 255 : b));
    };
    triangles3dimpl::Fill(ds, vx1, vy1, z1, vx2, vy2, z2, vx3, vy3, z3, [&](int y, int b, int l, double z, double dzdx) {
        IntColor* row = ds.Picture->Rows[y];
        float* d = ds.zBuffering ? ds.Picture->Depth[y] : nullptr;
        TDrawnRunsRecorder runs(ds, y, uid);
        for (int x = b; x <= l; ++x, z += dzdx) {
            if (d && !(z < d[x])) continue;
            runs.Drawn(x);
            // Colour is computed from the absolute x and y, so clipping needs no start offset
            // here, unlike z.
            const IntColor col = (byteof(A[0] * x + B[0] * y + C[0]) << 16) | (byteof(A[1] * x + B[1] * y + C[1]) << 8) |
                                 byteof(A[2] * x + B[2] * y + C[2]);
            if (d && transp) row[x] = MixIntColors05(col, row[x]);
            else {
                row[x] = col;
                if (d) d[x] = static_cast<float>(z);
            }
        }
        runs.Finish(b, l);
    });
    ds.usingsectors = savedsectors;
}
