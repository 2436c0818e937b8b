#pragma once
// GAMESS TRJ dynamics trajectories (".trj") read in a stream.
#include <string>
#include "results/file_kind_registry.h"

class TJobData;
struct TTrajectoryFilter;

// Frames become steps of the job with times, energies and velocities.
// showsource := whether the whole file was held in memory.
void ReadMultXYZFromBigGamessTRJFile(TJobData& job, const std::string& filename, bool& showsource,
                                     const TTrajectoryFilter& filter);

// Its file kind, read from the file itself.
TFileKind GamessTrjFileKind();

bool TrjFileIsGamessTrj(const TFileHead& head);
