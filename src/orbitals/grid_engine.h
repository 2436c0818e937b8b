#pragma once
// Evaluation of orbitals and densities on a regular grid. The Gaussian
// factors are split by axis (one table of exp(-a d^2) per grid line and
// distinct exponent), the components of a shell share one radial sum per
// point, and each exponent is screened per axis (a d^2 >= 50 gives 0), which
// also gives every radial sum the range of z where it is not 0.
//
// Columns (i, j) are independent: with several threads each thread fills
// whole x-planes with the same arithmetic as one thread, so the values do
// not depend on the thread count. The progress callback runs on the calling
// thread after each column, in column order; true from it stops at once.
#include <functional>
#include <vector>

#include "foundation/simple_helpers.h"

class TOrbitalsMatrix;
class TSurfGeometry;

// One MO of a Cartesian matrix and the factor its square carries in a density.
struct TGridMO {
    const TOrbitalsMatrix* matrix = nullptr;
    int mo = 0;
    double factor = 1;
};

namespace gridengine {

// Fills the grid with one MO of a Cartesian matrix (values overwritten).
// False when stopped.
bool EvaluateMO(const TOrbitalsMatrix& m, int mo, TSurfGeometry& geom, const TPercentOutProc& outproc);
// Adds sum of factor * psi^2 over the MOs to the grid's values. The matrices
// must share one Cartesian AO layout. False when stopped.
bool AddDensity(const std::vector<TGridMO>& mos, TSurfGeometry& geom, const TPercentOutProc& outproc);

} // namespace gridengine
