/*
 * Sorts atoms into a grid of box-shaped cells and bonds into per-atom lists, so that a lookup
 * reads short runs of an array. Both constructors count the entries of each cell or atom, sum the
 * counts into start offsets and then place the entries. Queries turn a point into cell ranges
 * through the same GetSecNum that placed the atoms. The grid stores atom numbers, not positions,
 * so it holds for the coordinates mol had at construction.
 */
#include "molecule/spatial_index.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "molecule/atom_records.h"

namespace molsections_detail {
// Bounds the product of the interval counts, not the table size: each axis has one cell more than
// intervals, so 500000 x 1 x 1 intervals make 500001 x 2 x 2 cells.
constexpr std::int64_t kMaxCells = 500000;
// A grid needs no more cells than a few per atom: a far outlier among a few atoms would
// otherwise stretch it over the whole limit.
constexpr std::int64_t kCellsPerAtom = 8;
constexpr std::int64_t kMinCellsLimit = 32768;

// floor() of a cell coordinate, kept inside the int range.
int FloorCell(double v) {
    // Converting a double outside the int range is undefined, hence the bounds; 1e9 also leaves
    // room for NearCells to add its reach of up to 1e6.
    double f = std::floor(v);
    if (std::isnan(f)) return 0;
    if (f > 1e9) return 1000000000;
    if (f < -1e9) return -1000000000;
    return int(f);
}
} // namespace molsections_detail

TMolSectionsOptimizer::TMolSectionsOptimizer(const TMolDataSource& mol, double minseclen) {
    using molsections_detail::kMaxCells;
    double e = minseclen < 0.5 ? 0.5 : minseclen;
    int n = mol.FAtomsCount;
    if (n > 0) {
        const TVect& p0 = mol.FAtoms[0].Pos;
        fmolbegx = fmollastx = p0.x;
        fmolbegy = fmollasty = p0.y;
        fmolbegz = fmollastz = p0.z;
        for (int i = 1; i < n; ++i) {
            const TVect& p = mol.FAtoms[i].Pos;
            fmolbegx = std::min(fmolbegx, p.x);
            fmollastx = std::max(fmollastx, p.x);
            fmolbegy = std::min(fmolbegy, p.y);
            fmollasty = std::max(fmollasty, p.y);
            fmolbegz = std::min(fmolbegz, p.z);
            fmollastz = std::max(fmollastz, p.z);
        }
    }
    // A flat axis would otherwise get a step near 1e-10. Bounds of 2 and 2 become 1.95 and 2.05; a
    // molecule without atoms gets -0.05 to 0.05.
    auto widen = [](double& b, double& l) {
        if (l - b < 0.1) {
            double m = (b + l) / 2;
            b = m - 0.05;
            l = m + 0.05;
        }
    };
    widen(fmolbegx, fmollastx);
    widen(fmolbegy, fmollasty);
    widen(fmolbegz, fmollastz);
    // No axis may have more intervals than the whole grid, so the product of three counts
    // stays far inside 64 bits for any extent (infinite and NaN ones too).
    const std::int64_t limit =
        std::min(kMaxCells, std::max(molsections_detail::kMinCellsLimit, molsections_detail::kCellsPerAtom * n));
    auto intervals = [e, limit](double ext) {
        // Rounds the count down, so a long axis gets steps of about e or more: ext 10 with e 3
        // gives 3 intervals of 3.33. Without the 1e-5 an exact multiple would lose one: 9 / 3
        // would give 2.
        double k = std::ceil((ext + 1e-5) / e) - 1;
        if (!(k >= 1)) k = 1; // NaN extents too
        if (k > double(limit)) k = double(limit);
        return std::int64_t(k);
    };
    std::int64_t kx = intervals(fmollastx - fmolbegx);
    std::int64_t ky = intervals(fmollasty - fmolbegy);
    std::int64_t kz = intervals(fmollastz - fmolbegz);
    // Halves a longest axis until the product fits: with limit 32768, 100 x 100 x 100 ends as 50 x
    // 25 x 25 = 31250.
    while (kx * ky * kz > limit) {
        if (kx > ky && kx > kz)
            kx /= 2;
        else if (ky >= kx && ky > kz)
            ky /= 2;
        else
            kz /= 2;
        kx = std::max<std::int64_t>(kx, 1);
        ky = std::max<std::int64_t>(ky, 1);
        kz = std::max<std::int64_t>(kz, 1);
    }
    fxcount = int(kx + 1);
    fycount = int(ky + 1);
    fzcount = int(kz + 1);
    fbegx = fmolbegx;
    fbegy = fmolbegy;
    fbegz = fmolbegz;
    fxstep = (fmollastx + 1e-10 - fmolbegx) / double(kx);
    fystep = (fmollasty + 1e-10 - fmolbegy) / double(ky);
    fzstep = (fmollastz + 1e-10 - fmolbegz) / double(kz);

    // Two passes: count per cell, then the atom numbers in atom order.
    size_t cells = size_t(fxcount) * fycount * fzcount;
    // Counts go one slot late, so that the running sum leaves the start of cell c in slot c and
    // its end in c + 1: counts 2, 0, 3 give 0, 2, 2, 5.
    fcellstart.assign(cells + 1, 0);
    std::vector<int> cellof(n);
    for (int i = 0; i < n; ++i) {
        int x, y, z;
        GetSecNum(mol.FAtoms[i].Pos, x, y, z);
        x = std::clamp(x, 0, fxcount - 1);
        y = std::clamp(y, 0, fycount - 1);
        z = std::clamp(z, 0, fzcount - 1);
        cellof[i] = CellIndex(x, y, z);
        ++fcellstart[cellof[i] + 1];
    }
    for (size_t c = 0; c < cells; ++c) fcellstart[c + 1] += fcellstart[c];
    fatomnums.resize(n);
    // fill holds the next free slot of each cell and leaves fcellstart intact. Placing atoms in
    // rising order sorts each cell, which the binary search in ForLaterAtomsInBox requires.
    std::vector<int> fill(fcellstart.begin(), fcellstart.end() - 1);
    for (int i = 0; i < n; ++i) fatomnums[fill[cellof[i]]++] = i;
}

void TMolSectionsOptimizer::GetSecNum(const TVect& coord, int& secxnum, int& secynum, int& secznum) const {
    secxnum = molsections_detail::FloorCell((coord.x - fbegx) / fxstep);
    secynum = molsections_detail::FloorCell((coord.y - fbegy) / fystep);
    secznum = molsections_detail::FloorCell((coord.z - fbegz) / fzstep);
}

std::vector<int> TMolSectionsOptimizer::GetSecAtomsAndAllNear(const TVect& coord, double maxdistanceforcheck) const {
    std::vector<int> r;
    GetSecAtomsAndAllNear(coord, maxdistanceforcheck, r);
    return r;
}

void TMolSectionsOptimizer::NearCells(const TVect& coord, double maxdistanceforcheck, int& x0, int& x1, int& y0,
                                      int& y1, int& z0, int& z1) const {
    int cx, cy, cz;
    GetSecNum(coord, cx, cy, cz);
    // With a step of 3, a distance of 3 reaches 1 cell and a distance of 4 reaches 2; the 1e-10
    // keeps an exact multiple from adding a cell.
    auto reach = [maxdistanceforcheck](double step) {
        double n = std::floor((maxdistanceforcheck - 1e-10) / step) + 1;
        return n < 1e6 ? int(n) : 1000000; // NaN too
    };
    int nx = reach(fxstep), ny = reach(fystep), nz = reach(fzstep);
    // A point too far outside the grid leaves x0 above x1, and loops over the range then do
    // nothing.
    x0 = std::max(0, cx - nx), x1 = std::min(fxcount - 1, cx + nx);
    y0 = std::max(0, cy - ny), y1 = std::min(fycount - 1, cy + ny);
    z0 = std::max(0, cz - nz), z1 = std::min(fzcount - 1, cz + nz);
}

void TMolSectionsOptimizer::BoxCells(const TVect& coord, double reach, int& x0, int& x1, int& y0, int& y1, int& z0,
                                     int& z1) const {
    // Cells of atoms are clamped into the grid, and floor is monotone: an atom within reach along
    // every axis has its cell between the cells of the box's corners.
    GetSecNum(TVect{coord.x - reach, coord.y - reach, coord.z - reach}, x0, y0, z0);
    GetSecNum(TVect{coord.x + reach, coord.y + reach, coord.z + reach}, x1, y1, z1);
    x0 = std::clamp(x0, 0, fxcount - 1), x1 = std::clamp(x1, 0, fxcount - 1);
    y0 = std::clamp(y0, 0, fycount - 1), y1 = std::clamp(y1, 0, fycount - 1);
    z0 = std::clamp(z0, 0, fzcount - 1), z1 = std::clamp(z1, 0, fzcount - 1);
}

void TMolSectionsOptimizer::GetSecAtomsAndAllNear(const TVect& coord, double maxdistanceforcheck,
                                                  std::vector<int>& res) const {
    res.clear();
    ForSecAtomsAndAllNear(coord, maxdistanceforcheck, [&res](int atom) { res.push_back(atom); });
}

// Enters each bond under both of its atoms, so fbonds has twice FBondsCount entries. Atom numbers
// index fstart directly and must lie in 0 to fatomscount - 1. Bonds 0-1 and 1-2 give fstart 0, 1,
// 3, 4.
TMolBondingSecsOptimizer::TMolBondingSecsOptimizer(const TMolDataSource& mol) {
    fatomscount = mol.FAtomsCount;
    fstart.assign(fatomscount + 1, 0);
    for (int i = 0; i < mol.FBondsCount; ++i) {
        ++fstart[mol.FBonds[i].atom1 + 1];
        ++fstart[mol.FBonds[i].atom2 + 1];
    }
    for (int a = 0; a < fatomscount; ++a) fstart[a + 1] += fstart[a];
    fbonds.resize(fstart[fatomscount]);
    std::vector<int> fill(fstart.begin(), fstart.end() - 1);
    for (int i = 0; i < mol.FBondsCount; ++i) {
        const TBondInfo& b = mol.FBonds[i];
        fbonds[fill[b.atom1]++] = TBondingSecsBond{i, b.bondtype, b.atom2};
        fbonds[fill[b.atom2]++] = TBondingSecsBond{i, b.bondtype, b.atom1};
    }
}

std::vector<int> TMolBondingSecsOptimizer::GetAtomsFirstBondedToAtom(int atomnum, bool withhbonds) const {
    std::vector<int> r;
    for (int k = 0; k < BondsCount(atomnum); ++k) {
        const TBondingSecsBond& b = Bond(atomnum, k);
        // Type 4 bonds count only with withhbonds; an atom bonded twice is listed twice.
        if (!withhbonds && b.bondtype == 4) continue;
        r.push_back(b.otheratom);
    }
    return r;
}
