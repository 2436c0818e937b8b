/*
 * Decides which points of a crystal coincide when whole lattice steps between them don't count.
 * FirstOfEachSite takes the points in order, asks the grid's Find whether an earlier kept point of
 * the same kind is near, and calls Add only when none is. The grid hashes each site under the cell
 * of its folded fractional coordinates, so Find measures distances only in a cell and its
 * neighbours.
 */
#include "molecule/crystal_sites.h"

#include <algorithm>
#include <cmath>

namespace crystalsites {

// Subtracts the nearest whole number: 0.9 becomes -0.1, and exactly 0.5 becomes -0.5.
double Wrapped(double d) { return d - std::floor(d + 0.5); }

double Folded(double v) {
    const double f = v - std::floor(v);
    // A tiny negative v, say -1e-20, gives 1 after rounding; it must count as 0 to stay within [0,
    // 1).
    return f >= 1.0 ? 0.0 : f;
}

} // namespace crystalsites

double PeriodicFracDistance(const TRotMatrix& fractocart, const TVect& a, const TVect& b) {
    using crystalsites::Wrapped;
    const TVect d{Wrapped(a.x - b.x), Wrapped(a.y - b.y), Wrapped(a.z - b.z)};
    const TVect c = RotateVect(d, fractocart);
    return std::sqrt(c.x * c.x + c.y * c.y + c.z * c.z);
}

TCrystalSiteGrid::TCrystalSiteGrid(const TRotMatrix& fractocart, double mindist)
    : FFracToCart(fractocart), FMinDist(mindist) {
    // Cells at least mindist wide along each axis: the distance between the planes of
    // the other two axes bounds how far a fractional step of 1 moves the point.
    const TVect a{fractocart.ax, fractocart.ay, fractocart.az};
    const TVect b{fractocart.bx, fractocart.by, fractocart.bz};
    const TVect c{fractocart.cx, fractocart.cy, fractocart.cz};
    auto cross = [](const TVect& u, const TVect& v) {
        return TVect{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    };
    auto len = [](const TVect& u) { return std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z); };
    const TVect bc = cross(b, c), ca = cross(c, a), ab = cross(a, b);
    const double vol = std::fabs(a.x * bc.x + a.y * bc.y + a.z * bc.z);
    // Cell volume over the area of a face is the height above that face; a flat face gives 0 and
    // leaves that axis undivided.
    const double heights[3] = {len(bc) > 0 ? vol / len(bc) : 0, len(ca) > 0 ? vol / len(ca) : 0,
                               len(ab) > 0 ? vol / len(ab) : 0};
    for (int i = 0; i < 3; ++i) {
        int n = 1;
        if (mindist > 0 && heights[i] > 0 && std::isfinite(heights[i])) {
            // Rounding down keeps each cell at least mindist thick, so a site nearer than mindist
            // is at most one cell away. A height of 10 with mindist 0.3 gives 33 cells. The cap of
            // 200 keeps indices below the 256 that CellKey packs by.
            const double want = std::floor(heights[i] / mindist);
            n = static_cast<int>(std::clamp(want, 1.0, 200.0));
        }
        FDivs[i] = n;
    }
}

long long TCrystalSiteGrid::CellKey(int i, int j, int k) const {
    // The second modulo brings negative indices back: -1 of 33 cells becomes 32, the neighbour
    // across the cell's border.
    auto wrap = [](int v, int n) { return ((v % n) + n) % n; };
    return (static_cast<long long>(wrap(i, FDivs[0])) * 256 + wrap(j, FDivs[1])) * 256 + wrap(k, FDivs[2]);
}

void TCrystalSiteGrid::CellOf(const TVect& frac, int cell[3]) const {
    const double f[3] = {crystalsites::Folded(frac.x), crystalsites::Folded(frac.y), crystalsites::Folded(frac.z)};
    // The product can round up to FDivs[i] for a coordinate just below 1, hence the limit to the
    // last cell.
    for (int i = 0; i < 3; ++i) cell[i] = std::min(FDivs[i] - 1, static_cast<int>(f[i] * FDivs[i]));
}

int TCrystalSiteGrid::Find(const TVect& frac, int kind) const {
    if (!std::isfinite(frac.x) || !std::isfinite(frac.y) || !std::isfinite(frac.z)) return -1;
    int cell[3];
    CellOf(frac, cell);
    // Each neighbouring cell once (with fewer than three cells along an axis they repeat).
    long long keys[27];
    int nkeys = 0;
    for (int di = -1; di <= 1; ++di)
        for (int dj = -1; dj <= 1; ++dj)
            for (int dk = -1; dk <= 1; ++dk) {
                const long long key = CellKey(cell[0] + di, cell[1] + dj, cell[2] + dk);
                if (std::find(keys, keys + nkeys, key) == keys + nkeys) keys[nkeys++] = key;
            }
    int best = -1;
    for (int k = 0; k < nkeys; ++k) {
        const auto it = FCells.find(keys[k]);
        if (it == FCells.end()) continue;
        for (int s : it->second) {
            // Add appends rising numbers, so each list is ascending and nothing after this point
            // can beat best.
            if (best >= 0 && s >= best) break;
            const TSite& site = FSites[static_cast<size_t>(s)];
            if (site.kind == kind && PeriodicFracDistance(FFracToCart, site.frac, frac) < FMinDist) {
                best = s;
                break;
            }
        }
    }
    return best;
}

int TCrystalSiteGrid::Add(const TVect& frac, int kind) {
    FSites.push_back({frac, kind});
    const int n = static_cast<int>(FSites.size()) - 1;
    // A point with a non-finite coordinate still takes a number, but no cell, so Find never
    // returns it.
    if (std::isfinite(frac.x) && std::isfinite(frac.y) && std::isfinite(frac.z)) {
        int cell[3];
        CellOf(frac, cell);
        FCells[CellKey(cell[0], cell[1], cell[2])].push_back(n);
    }
    return n;
}

std::vector<int> FirstOfEachSite(const std::vector<TVect>& frac, const std::vector<int>& kinds,
                                 const TRotMatrix& fractocart, double mindist) {
    std::vector<int> kept;
    TCrystalSiteGrid sites(fractocart, mindist);
    for (size_t i = 0; i < frac.size() && i < kinds.size(); ++i) {
        // Only kept points are compared: of points at 0, 0.8 and 1.6 times mindist on a line, the
        // second is dropped and the third kept.
        if (sites.Find(frac[i], kinds[i]) >= 0) continue;
        sites.Add(frac[i], kinds[i]);
        kept.push_back(static_cast<int>(i));
    }
    return kept;
}
