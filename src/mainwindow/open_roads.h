#pragma once
// The special roads of the opening code: kinds read by readers of their own
// (big multi-structure files, GROMACS and GAMESS trajectories) and the part-read
// parameters of huge trajectories.
#include "results/file_kind.h"
#include "results/trajectory_filter.h"

// What part of a huge trajectory to read (all off and 0: the whole file).
struct TPartReadParams {
    bool useconstraints = false;
    bool readindsteps = false;
    int indstepseach = 0;
    int indstepsstart = 0;
    bool readpart = false;
    int partbeg = 0;
    int partlast = 0;
};

// The kind is read by the reader of its own on the opening road (TFileKind::fileReader).
bool KindHasOwnReader(TJobFileType kind);
// Trajectory kinds that may be read in part when huge.
bool KindMayBeReadByParts(TJobFileType kind);
// The part choice as the readers take it.
TTrajectoryFilter TrajectoryFilterOf(const TPartReadParams& parts);
