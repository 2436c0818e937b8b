#pragma once
// Coinciding sites of a periodic crystal: points given in fractional coordinates are
// compared by their Cartesian distance in angstrom, the nearest periodic image counting.
// A grid of cells over the unit cell keeps the search near-linear in the number of sites.
#include <unordered_map>
#include <vector>

#include "foundation/geometry.h"

class TCrystalSiteGrid {
public:
    // fractocart: columns are the lattice vectors (angstrom); mindist in angstrom.
    TCrystalSiteGrid(const TRotMatrix& fractocart, double mindist);

    // The first added site of the same kind within mindist of frac (strictly less), or -1.
    int Find(const TVect& frac, int kind) const;
    // Adds a site; returns its number (0-based, in the order of adding).
    int Add(const TVect& frac, int kind);
    int Count() const { return static_cast<int>(FSites.size()); }

private:
    struct TSite {
        TVect frac;
        int kind;
    };
    TRotMatrix FFracToCart;
    double FMinDist;
    int FDivs[3] = {1, 1, 1};
    std::vector<TSite> FSites;
    std::unordered_map<long long, std::vector<int>> FCells;

    long long CellKey(int i, int j, int k) const;
    void CellOf(const TVect& frac, int cell[3]) const;
};

// The Cartesian length of the fractional difference a - b reduced to its nearest periodic
// image (each component moved into [-0.5, 0.5]).
double PeriodicFracDistance(const TRotMatrix& fractocart, const TVect& a, const TVect& b);

// The numbers of the points kept one to a site, in order: a point is left out when an earlier
// kept point of its kind lies within mindist angstrom of it (nearest periodic image).
std::vector<int> FirstOfEachSite(const std::vector<TVect>& frac, const std::vector<int>& kinds,
                                 const TRotMatrix& fractocart, double mindist);
