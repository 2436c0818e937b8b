#pragma once
// Extents of a set of spheres along the axes after a rotation, the inner loop of the
// orientation searches (collision box, area rectangle). Exact: the same numbers as rotating each
// centre with RotateVect and taking minima and maxima one by one.
#include "foundation/geometry.h"

#include <vector>

struct TSpheresSoA {
    std::vector<double> x, y, z, r;
    void Add(const TVect& pos, double rad) {
        x.push_back(pos.x);
        y.push_back(pos.y);
        z.push_back(pos.z);
        r.push_back(rad);
    }
    int Count() const { return int(x.size()); }
};

// lo/hi get the smallest and largest (centre -+ radius) per axis; 1e10 / -1e10 without spheres.
void RotatedSphereExtents(const TSpheresSoA& s, const TRotMatrix& m, double lo[3], double hi[3]);
