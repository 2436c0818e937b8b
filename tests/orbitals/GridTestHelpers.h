#pragma once
// Shared pieces of the grid tests.
#include "orbitals/surfgeometry_u.h"
#include "results/jobdata_u.h"
#include "results/resultdata_u.h"

namespace gridtest {

constexpr double Bohr = 1.8897259885789232;

// The grid of a grid job.
inline TSurfGeometry& GridOf(const TResultData& d, int job = 0) {
    return *static_cast<TSurfGeometry*>(d.Job(job)->fMainGeometry.get());
}

} // namespace gridtest
