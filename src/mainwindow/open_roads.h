#pragma once
// The special roads of the opening code: kinds read by readers of their own
// (big multi-structure files, GROMACS and GAMESS trajectories), the part-read
// parameters of huge trajectories, and the companion files of NBO and NEB files.
#include "results/file_kind.h"
#include "results/trajectory_filter.h"

#include <cstdint>
#include <string>
#include <vector>

class TJobData;
class TParserList;
class TResultData;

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

// Companion files proposed to the user, those that exist, in this order.
// NBO: the same base name with .32 ... .41, .43, .44 and .nbo.
std::vector<std::string> NBOCompanionCandidates(const std::string& file31);
// NEB: the ".out" file of the same name.
std::vector<std::string> NEBCompanionCandidates(const std::string& crdfile);
// The result files xtb writes beside its text output (xtbopt.xyz, g98.out,
// molden.input) that exist in that output's folder.
std::vector<std::string> XtbResultFilesBeside(const std::string& xtbout);
// What the opening road says after an xtb text output, which holds no structure.
std::string XtbOutputMessage(const std::string& xtbout);
// GROMACS: the ".gro" of the same name, else the first ".gro" of the folder; empty when none.
std::string GroCompanionCandidate(const std::string& trajectory);
