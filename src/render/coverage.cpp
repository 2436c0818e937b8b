#include "render/coverage.h"

#include "render/scene_bitmap.h"
#include "render/triangle_walk.h"
#include "render/id_buffer.h"
#include "render/raster_math.h"

#include <algorithm>
#include <cmath>

namespace coverageimpl {

// Calls run(y, b, l) for the scene rows of the triangle with its columns
// clipped to the scene window.
template <class Run>
void TriangleRuns(const TDrawState& ds, double x1, double y1, double x2, double y2, double x3, double y3, Run&& run) {
    const TPicture& pic = *ds.Picture;
    trianglewalk::Walk(
        {x1, y1, 0}, {x2, y2, 0}, {x3, y3, 0}, true,
        [&](int y, double xl, double, double xr, double) {
            const int b = std::max(CeilIntFast(xl), pic.Scenebegx);
            const int l = std::min(FloorIntFast(xr), pic.Scenelastx);
            run(y, b, l);
        },
        ds.Scenebegy, ds.Scenelasty);
}

// The same for the ellipse with semi-axis rx along (c, -s) and ry across it.
template <class Run>
void EllipseRuns(const TDrawState& ds, double x, double y, double rx, double ry, double s, double c, Run&& run) {
    const TPicture& pic = *ds.Picture;
    if (rx < 1e-10 || ry < 1e-10) return;
    const double d = (ry * c) * (ry * c) + (rx * s) * (rx * s);
    const double sd = std::sqrt(d);
    const int first = std::max(static_cast<int>(std::floor(y - sd)) + 1, ds.Scenebegy);
    const int last = std::min(static_cast<int>(std::floor(y + sd)), ds.Scenelasty);
    for (int row = first; row <= last; ++row) {
        const double dy = row - y;
        const double xc = x + dy * (ry * ry - rx * rx) * c * s / d;
        const double q = d - dy * dy;
        const double w = q > 0 ? std::sqrt(q) * rx * ry / d : 0;
        const int b = std::max(FloorIntFast(xc - w) + 1, pic.Scenebegx);
        const int l = std::min(FloorIntFast(xc + w), pic.Scenelastx);
        run(row, b, l);
    }
}

// Runs of a few shapes gathered per row and recorded united: a pixel covered
// twice is recorded once. What does not fit is recorded at once.
class UnitedRows {
public:
    UnitedRows(const TDrawState& ds, int firstrow, std::uint16_t id) : ds_(ds), first_(firstrow), id_(id) {}
    void Add(int y, int b, int l) {
        if (l < b) return;
        const unsigned r = static_cast<unsigned>(y - first_);
        if (r >= MaxRows || count_[r] == MaxRuns) {
            HorLineDrawn(ds_, y, b, l, id_);
            return;
        }
        Run* runs = runs_[r];
        // Kept in order of their first columns.
        int i = count_[r]++;
        for (; i > 0 && runs[i - 1].b > b; --i) runs[i] = runs[i - 1];
        runs[i] = {b, l};
        if (r + 1 > used_) used_ = r + 1;
    }
    void Record() {
        for (unsigned r = 0; r < used_; ++r) {
            const Run* runs = runs_[r];
            const int n = count_[r];
            if (n == 0) continue;
            int b = runs[0].b, l = runs[0].l;
            for (int i = 1; i < n; ++i) {
                if (runs[i].b <= l + 1) {
                    l = std::max(l, runs[i].l);
                    continue;
                }
                HorLineDrawn(ds_, first_ + static_cast<int>(r), b, l, id_);
                b = runs[i].b;
                l = runs[i].l;
            }
            HorLineDrawn(ds_, first_ + static_cast<int>(r), b, l, id_);
        }
    }

private:
    static constexpr unsigned MaxRows = 128;
    static constexpr int MaxRuns = 4;
    struct Run {
        int b, l;
    };
    const TDrawState& ds_;
    int first_;
    std::uint16_t id_;
    unsigned used_ = 0;
    unsigned char count_[MaxRows] = {};
    Run runs_[MaxRows][MaxRuns];
};

} // namespace coverageimpl

void TriangleDrawn(const TDrawState& ds, double x1, double y1, double x2, double y2, double x3, double y3, std::uint16_t id) {
    coverageimpl::TriangleRuns(ds, x1, y1, x2, y2, x3, y3, [&ds, id](int y, int b, int l) { HorLineDrawn(ds, y, b, l, id); });
}

void EllipseDrawn(const TDrawState& ds, double x, double y, double rx, double ry, double s, double c, std::uint16_t id) {
    coverageimpl::EllipseRuns(ds, x, y, rx, ry, s, c, [&ds, id](int row, int b, int l) { HorLineDrawn(ds, row, b, l, id); });
}

void CylinderDrawnInFront(const TDrawState& ds, double x1, double y1, double z1, double x2, double y2, double z2, double r1,
                          double r2, double kparr, double zrad, std::uint16_t id) {
    const double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-10) return;
    TIdDepthGate gate;
    gate.x1 = x1;
    gate.y1 = y1;
    gate.c = dx / len;
    gate.s = dy / len;
    gate.len = len;
    gate.r1 = r1;
    gate.dr = r2 - r1;
    gate.z1 = z1;
    gate.dz = z2 - z1;
    gate.zrad = zrad;
    gate.kcos = std::sqrt(std::max(0.0, 1 - kparr * kparr));
    // The surface lines lean towards the smaller end.
    gate.lean = r1 > r2 ? kparr : -kparr;
    gate.slack = std::fabs(z2 - z1) / len + 1e-7 * (std::fabs(z1) + std::fabs(z2) + std::fabs(zrad));
    TDrawState gated = ds;
    gated.CurIdGate = &gate;
    CylinderDrawn(gated, x1, y1, x2, y2, r1, r2, kparr, true, id);
}

void CylinderDrawn(const TDrawState& ds, double x1, double y1, double x2, double y2, double r1, double r2, double kparr,
                   bool makebigger, std::uint16_t id) {
    const double dx = x2 - x1, dy = y2 - y1, len = std::sqrt(dx * dx + dy * dy);
    if (len < 1e-10) return;
    const double c = dx / len, s = dy / len;
    if (makebigger) {
        const double k = (r2 - r1) / len;
        r2 = r2 + 1 + k;
        r1 = r1 + 1 - k;
        x2 += c;
        y2 += s;
        x1 -= c;
        y1 -= s;
    }
    // Without an id to record, only the rows' runs and the window's sectors are logged: the box
    // of the ends and sides, which holds them all, is logged in their place.
    const double reach = std::max(r1, r2) * std::max(1.0, kparr) + 1;
    if (!RecordsId(*ds.Picture, id) && std::isfinite(x1 + y1 + x2 + y2 + reach)) {
        auto cell = [](double v) { return static_cast<int>(std::clamp(v, -1e9, 1e9)); };
        RectDrawn(ds, cell(std::floor(std::min(x1, x2) - reach)), cell(std::floor(std::min(y1, y2) - reach)),
                  cell(std::ceil(std::max(x1, x2) + reach)), cell(std::ceil(std::max(y1, y2) + reach)), id);
        return;
    }
    // The two ends and the two halves of the side overlap: their runs are recorded united.
    const double top = std::min(y1, y2) - reach;
    const int firstrow = top > ds.Scenebegy ? (top < ds.Scenelasty ? static_cast<int>(std::floor(top)) : ds.Scenelasty) : ds.Scenebegy;
    coverageimpl::UnitedRows rows(ds, firstrow, id);
    auto add = [&rows](int y, int b, int l) { rows.Add(y, b, l); };
    // The end circles' ellipses: r × kparr along the axis, r across it.
    coverageimpl::EllipseRuns(ds, x1, y1, r1 * kparr, r1, -s, c, add);
    coverageimpl::EllipseRuns(ds, x2, y2, r2 * kparr, r2, -s, c, add);
    const double nx = -s, ny = c;
    coverageimpl::TriangleRuns(ds, x1 + r1 * nx, y1 + r1 * ny, x1 - r1 * nx, y1 - r1 * ny, x2 - r2 * nx, y2 - r2 * ny, add);
    coverageimpl::TriangleRuns(ds, x1 + r1 * nx, y1 + r1 * ny, x2 + r2 * nx, y2 + r2 * ny, x2 - r2 * nx, y2 - r2 * ny, add);
    rows.Record();
}
