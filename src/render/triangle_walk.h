#pragma once
// Row walk shared by the triangle fills: the vertices are ranked by y, the
// triangle is split at the second vertex's height and each half is visited
// row by row with its left and right edge (x and depth).
#include "foundation/simple_helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace trianglewalk {

struct Vert {
    double x, y, z;
};

// Ranks as the rasteriser does: of equal y, vertex 3 comes before 2 and 2 before 1.
inline void Rank(const Vert& a, const Vert& b, const Vert& c, Vert out[3]) {
    const int r1 = (a.y >= b.y) + (a.y >= c.y);
    const int r2 = (b.y > a.y) + (b.y >= c.y);
    const int r3 = (c.y > a.y) + (c.y > b.y);
    out[r1] = a;
    out[r2] = b;
    out[r3] = c;
}

// Calls row(y, xl, zl, xr, zr) for every row of the triangle. With ceilrows
// the rows are ceil(ybegin)..floor(ylast) and the first half stops before
// the row the second half starts on; otherwise trunc(ybegin)+1..trunc(ylast).
// Rows outside rowlo..rowhi are passed over.
template <class RowFn>
void Walk(const Vert& v1, const Vert& v2, const Vert& v3, bool ceilrows, RowFn&& row, int rowlo = INT_MIN, int rowhi = INT_MAX) {
    Vert v[3];
    Rank(v1, v2, v3, v);
    const Vert& f = v[0];
    const Vert& s = v[1];
    const Vert& l = v[2];
    const double k = (s.y - f.y) / Safe(l.y - f.y);
    const Vert sp{f.x + k * (l.x - f.x), s.y, f.z + k * (l.z - f.z)};
    const Vert& left = sp.x < s.x ? sp : s;
    const Vert& right = sp.x < s.x ? s : sp;
    auto half = [&](const Vert& bl, const Vert& br, const Vert& tl, const Vert& tr, double yb, double yt, int firstrow,
                    int lastrow) {
        if (std::max(firstrow, rowlo) > std::min(lastrow, rowhi)) return;
        const double h = Safe(yt - yb);
        const double dxl = (tl.x - bl.x) / h, dzl = (tl.z - bl.z) / h;
        const double dxr = (tr.x - br.x) / h, dzr = (tr.z - br.z) / h;
        for (int y = std::max(firstrow, rowlo), last = std::min(lastrow, rowhi); y <= last; ++y) {
            const double t = y - yb;
            row(y, bl.x + dxl * t, bl.z + dzl * t, br.x + dxr * t, br.z + dzr * t);
        }
    };
    int r0, r1, r2, r3;
    if (ceilrows) {
        r0 = static_cast<int>(std::ceil(f.y));
        r1 = static_cast<int>(std::ceil(s.y)) - 1;
        r2 = r1 + 1;
        r3 = static_cast<int>(std::floor(l.y));
    } else {
        r0 = static_cast<int>(std::trunc(f.y)) + 1;
        r1 = static_cast<int>(std::trunc(s.y));
        r2 = r1 + 1;
        r3 = static_cast<int>(std::trunc(l.y));
    }
    half(f, f, left, right, f.y, s.y, r0, r1);
    half(left, right, l, l, s.y, l.y, r2, r3);
}

} // namespace trianglewalk
