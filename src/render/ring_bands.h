#pragma once
// Ring bands on spheres: narrow zones between two parallel planes near the
// centre, queried row by row on the unit sphere's screen disc.
#include "foundation/geometry.h"

#include <vector>

struct TEllipse {
    TVect pos;
    TVect norm;
    double r = 0;
};

struct TCountedEllipse {
    double x0 = 0, y0 = 0, k1 = 0, k2 = 0, k3 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool cutmiddle = false, filledup = false;
};

struct TZonesArr {
    int num = 0;
    double zones[201][2];
};

class TCutEllipsesArray {
public:
    std::vector<TEllipse> fellipses;
    std::vector<TCountedEllipse> fcounted;
    int fcount = 0;
    TZonesArr tmparr;

    void AddEllipse(const TVect& pos, const TVect& norm, double r);
    void AddStandartEllipse(const TVect& pos);
    void ComputeKoeffics(const TRotMatrix& rotation);
    void PrepareLine(double y);
    bool WatchPoint(double x) const;
    void Clear();
    int GetCapacity() const { return static_cast<int>(fellipses.size()); }
    void SetCapacity(int n);
    void SetCount(int n);
    void Grow();
};

// The standard bands: two across x, two across y, seen turned a little.
void SetStandartEllipses(TCutEllipsesArray& EllArr1, TCutEllipsesArray& EllArr2, TCutEllipsesArray& EllArr3);
