#pragma once
// Crystal cell parameters and their conversion matrices. The standard orientation of a cell:
// a along +x, b in the xy plane (positive y), c completing the right-handed set. Fractional to
// Cartesian matrices hold the lattice vectors as columns.
#include "foundation/geometry.h"

#include <vector>

struct TCrystABCParams {
    double a = 0, b = 0, c = 0;             // angstrom
    double alpha = 0, beta = 0, gamma = 0;  // radians: alpha between b and c, beta a-c, gamma a-b

    double AlphaInDegrees() const;
    double BetaInDegrees() const;
    double GammaInDegrees() const;
    bool IsZero() const;
    TRotMatrix ComputeFracToCartMatrix() const;
    // The exact inverse; raises EQuorvantaError("Degenerate cell parameters") for a cell without
    // volume (a zero length, an angle of 0 or 180 degrees, or angles that close no cell).
    TRotMatrix ComputeCartToFracMatrix() const;
    void ComputeLatticeVectors(TVect& vect1, TVect& vect2, TVect& vect3) const;
    double Volume() const; // cubic angstrom; 0 for a cell that closes nothing
};

// Solids hold at most about 0.2 atoms per cubic angstrom (diamond 0.18); with disorder and
// difference peaks a real cell stays below this.
constexpr double MaxAtomsPerCubicAngstrom = 0.3;
// Whether `atoms` in the cell pack it denser than any solid (a cell without volume holds none).
bool DenserThanSolids(size_t atoms, const TCrystABCParams& cell);

// The parameters of vectors in the standard orientation; false (parameters still stored) when
// vect1 has a y or z component or vect2 a z component.
bool ComputeABCFromLatticeVectors(const TVect& vect1, const TVect& vect2, const TVect& vect3, TCrystABCParams& cellabc);
// New vector j = sum over k of rotmat[k][j] times old vector k, in the standard orientation of
// the old cell.
void ComputeNewABCVectorsInTermsOfOld(const TVect& olda, const TVect& oldb, const TVect& oldc,
                                      const TRotMatrixInt& rotmat, TVect& newa, TVect& newb, TVect& newc);

// A fractional coordinate wrapped into the cell, in [0, 1): one within rounding below a whole
// number (a coordinate of 0 read back from Cartesian as -1e-16) is 0.
double WrapFractional(double x);
// Moves each position by whole lattice vectors into the cell the first `periodic` of them span from
// `origin` (the directions beyond them are not periodic and stay); true when any position moved.
bool WrapIntoCell(std::vector<TVect>& positions, const TLatticeVects& latvects, int periodic, const TVect& origin);
