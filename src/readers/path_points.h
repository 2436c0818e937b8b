#pragma once
// Paths whose every point is one structure (a reaction path, a string of images, a
// rigid scan): the job's steps become the points, in order, each one scan section.
#include <string>
#include <vector>

#include "results/job_data.h"

namespace readerpaths {

// The job becomes a path of `type` over its steps: section k holds step k alone, named
// names[k], with the step's energy and values[k] (one value per parameter of `params`).
void SetPointSections(TJobData& job, tjobtype type, const std::vector<std::string>& params,
                      const std::vector<std::vector<double>>& values, const std::vector<std::string>& names);
// The same with one parameter.
void SetPointSections(TJobData& job, tjobtype type, const std::string& param, const std::vector<double>& values,
                      const std::vector<std::string>& names);

} // namespace readerpaths
