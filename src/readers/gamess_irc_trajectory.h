#pragma once
// GAMESS BOMD IRC trajectories (".irc", "ircdata") read in a stream.
#include <string>
#include "results/file_kind_registry.h"

class TJobData;
struct TTrajectoryFilter;

// Frames become steps of the job with their velocities, times and energies.
// showsource := whether the whole file was held in memory.
void ReadMultXYZFromBigGamessBomdIRCFile(TJobData& job, const std::string& filename, bool& showsource,
                                         const TTrajectoryFilter& filter);

// Its file kind, read from the file itself.
TFileKind GamessIrcFileKind();
