#pragma once
// Spatial indexes of a molecule: a cell grid of the atoms for neighbour searches and a
// per-atom list of bonds for the bond filters.
#include <algorithm>
#include <vector>

#include "foundation/geometry.h"

class TMolDataSource;

class TMolSectionsOptimizer {
public:
    double fmolbegx = 0, fmollastx = 0, fmolbegy = 0, fmollasty = 0, fmolbegz = 0, fmollastz = 0;
    double fbegx = 0, fxstep = 1, fbegy = 0, fystep = 1, fbegz = 0, fzstep = 1;
    int fxcount = 1, fycount = 1, fzcount = 1;

    // Builds the grid of the first atomscount atoms of mol with cells of at least minseclen.
    TMolSectionsOptimizer(const TMolDataSource& mol, double minseclen);

    void GetSecNum(const TVect& coord, int& secxnum, int& secynum, int& secznum) const;
    // Atoms of every cell within reach of maxdistanceforcheck around coord (a superset of the
    // atoms within that distance): cells in z, y, x order, each cell's atoms ascending.
    std::vector<int> GetSecAtomsAndAllNear(const TVect& coord, double maxdistanceforcheck) const;
    // The same into a reused buffer.
    void GetSecAtomsAndAllNear(const TVect& coord, double maxdistanceforcheck, std::vector<int>& res) const;

    // Calls f(atom) for the same atoms in the same order, without a buffer.
    template <class F>
    void ForSecAtomsAndAllNear(const TVect& coord, double maxdistanceforcheck, F&& f) const {
        int x0, x1, y0, y1, z0, z1;
        NearCells(coord, maxdistanceforcheck, x0, x1, y0, y1, z0, z1);
        const int* nums = fatomnums.data();
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const int c = CellIndex(x, y, z);
                    for (int k = fcellstart[size_t(c)], e = fcellstart[size_t(c) + 1]; k < e; ++k) f(nums[k]);
                }
    }

    // Calls f(atom) for the atoms numbered above after in the cells that the box of half-edge
    // reach around coord touches (a superset of those atoms within reach along every axis): of
    // the cells above, those that can hold such an atom, in the same order.
    template <class F>
    void ForLaterAtomsInBox(const TVect& coord, double reach, int after, F&& f) const {
        int x0, x1, y0, y1, z0, z1;
        BoxCells(coord, reach, x0, x1, y0, y1, z0, z1);
        const int* nums = fatomnums.data();
        for (int z = z0; z <= z1; ++z)
            for (int y = y0; y <= y1; ++y)
                for (int x = x0; x <= x1; ++x) {
                    const int c = CellIndex(x, y, z);
                    const int* e = nums + fcellstart[size_t(c) + 1];
                    // A cell's atoms ascend: those up to after are skipped in one search.
                    for (const int* k = std::upper_bound(nums + fcellstart[size_t(c)], e, after); k < e; ++k) f(*k);
                }
    }

    int CellAtomsCount(int x, int y, int z) const {
        int c = CellIndex(x, y, z);
        return fcellstart[c + 1] - fcellstart[c];
    }
    const int* CellAtoms(int x, int y, int z) const { return fatomnums.data() + fcellstart[CellIndex(x, y, z)]; }

private:
    int CellIndex(int x, int y, int z) const { return (z * fycount + y) * fxcount + x; }
    // The cell ranges within reach of maxdistanceforcheck around coord.
    void NearCells(const TVect& coord, double maxdistanceforcheck, int& x0, int& x1, int& y0, int& y1, int& z0,
                   int& z1) const;
    // The cell ranges of the corners of the box of half-edge reach around coord.
    void BoxCells(const TVect& coord, double reach, int& x0, int& x1, int& y0, int& y1, int& z0, int& z1) const;
    std::vector<int> fcellstart; // per cell (z, y, x order) the offset of its atoms, plus the end
    std::vector<int> fatomnums;  // atom numbers grouped by cell, ascending within a cell
};

struct TBondingSecsBond {
    int bondnum = 0;
    int bondtype = 0;
    int otheratom = 0;
};

class TMolBondingSecsOptimizer {
public:
    int fatomscount = 0;

    explicit TMolBondingSecsOptimizer(const TMolDataSource& mol);

    int BondsCount(int atom) const { return fstart[atom + 1] - fstart[atom]; }
    const TBondingSecsBond& Bond(int atom, int k) const { return fbonds[fstart[atom] + k]; }
    std::vector<int> GetAtomsFirstBondedToAtom(int atomnum, bool withhbonds) const;

private:
    std::vector<int> fstart;
    std::vector<TBondingSecsBond> fbonds;
};
