#include "render/coverage.h"

#include "render/scene_bitmap.h"
#include "render/triangle_walk.h"
#include "render/id_buffer.h"

#include <algorithm>
#include <cmath>

void TriangleDrawn(const TDrawState& ds, double x1, double y1, double x2, double y2, double x3, double y3, std::uint16_t id) {
    TPicture& pic = *ds.Picture;
    trianglewalk::Walk({x1, y1, 0}, {x2, y2, 0}, {x3, y3, 0}, true, [&ds, &pic, id](int y, double xl, double, double xr, double) {
        if (y < ds.Scenebegy || y > ds.Scenelasty) return;
        const int b = std::max(static_cast<int>(std::ceil(xl)), pic.Scenebegx);
        const int l = std::min(static_cast<int>(std::floor(xr)), pic.Scenelastx);
        HorLineDrawn(ds, y, b, l, id);
    });
}

void EllipseDrawn(const TDrawState& ds, double x, double y, double rx, double ry, double s, double c, std::uint16_t id) {
    TPicture& pic = *ds.Picture;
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
        const int b = std::max(static_cast<int>(std::floor(xc - w)) + 1, pic.Scenebegx);
        const int l = std::min(static_cast<int>(std::floor(xc + w)), pic.Scenelastx);
        HorLineDrawn(ds, row, b, l, id);
    }
}

void CylinderDrawnInFront(const TDrawState& ds, double x1, double y1, double z1, double x2, double y2, double z2, double r1,
                          double r2, double kparr, double zrad, std::uint16_t id) {
    TIdDepthGate gate;
    gate.x1 = x1;
    gate.y1 = y1;
    gate.dx = x2 - x1;
    gate.dy = y2 - y1;
    const double len2 = gate.dx * gate.dx + gate.dy * gate.dy;
    gate.invlen2 = len2 > 1e-20 ? 1 / len2 : 0;
    gate.z1 = z1 - zrad;
    gate.dz = z2 - z1;
    // Lines of the fill lean along the axis by up to kparr radii, and the
    // recorded area reaches a pixel beyond the ends.
    const double len = std::sqrt(len2);
    gate.slack = len > 1e-10 ? std::fabs(z2 - z1) * std::min(1.0, (std::max(r1, r2) * kparr + 1) / len) : std::fabs(z2 - z1);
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
    EllipseDrawn(ds, x1, y1, r1 * kparr, r1, c, -s, id);
    EllipseDrawn(ds, x2, y2, r2 * kparr, r2, c, -s, id);
    const double nx = -s, ny = c;
    TriangleDrawn(ds, x1 + r1 * nx, y1 + r1 * ny, x1 - r1 * nx, y1 - r1 * ny, x2 - r2 * nx, y2 - r2 * ny, id);
    TriangleDrawn(ds, x1 + r1 * nx, y1 + r1 * ny, x2 + r2 * nx, y2 + r2 * ny, x2 - r2 * nx, y2 - r2 * ny, id);
}
