#pragma once
// Shared pieces of the grid tests.
#include "orbitals/volume_grid.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace gridtest {

constexpr double Bohr = 1.8897259885789232;

// The grid of a grid job.
inline TSurfGeometry& GridOf(const TResultData& d, int job = 0) {
    return *static_cast<TSurfGeometry*>(d.Job(job)->fMainGeometry.get());
}

} // namespace gridtest
