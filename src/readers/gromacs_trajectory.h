#pragma once
// A GROMACS trajectory (".xtc" or ".trr") with its ".gro" file as one job: the ".gro"
// structure as start geometry, every frame taken as a step.
#include <cstdint>
#include <string>
#include "results/file_kind_registry.h"

class TJobData;
struct TTrajectoryFilter;

// The ".gro" name is needed for ".xtc" and may be empty for ".trr".
void ReadFromGromacsxtcfile(TJobData& job, const std::string& filename, const std::string& gro,
                            const TTrajectoryFilter& filter);
void ReadFromGromacstrrfile(TJobData& job, const std::string& filename, const std::string& gro,
                            const TTrajectoryFilter& filter);

extern const char* const InconsistentAtomsCountMessage;

// A frame's step name: its 1-based number and its time in ps, to the precision the file stores it
// (a single-precision time to 3 decimals, not the digits its double form adds).
std::string TrajectoryFrameName(std::int64_t frame, double time, bool singleprecision);

// The ".gro" of the same name beside a trajectory, else the first ".gro" of its folder
// (by name); empty when none.
std::string GroFileBeside(const std::string& trajectory);

// Their file kinds, read from the files themselves; the ".gro" beside them is proposed as their
// companion (needed for ".xtc").
TFileKind GromacsXtcFileKind();
TFileKind GromacsTrrFileKind();
