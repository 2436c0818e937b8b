#pragma once
// The special roads of the opening code: kinds read by readers of their own
// (big multi-structure files, GROMACS and GAMESS trajectories), the part-read
// parameters of huge trajectories, and the companion files of NBO and NEB files.
#include "results/file_kind.h"

#include <cstdint>
#include <functional>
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

// Readers of the kinds that bypass the line list and of the companion files.
// Each slot is empty until its reader is built; the opening road then says that
// the kind cannot be read yet. The readers' start-up code fills the slots.
struct TOpenRoadReaders {
    // Adds the structures of a big multi-structure file; showsource := whether the
    // Source view may hold the file.
    std::function<void(TResultData&, const std::string& file, const TPartReadParams&, bool& showsource)>
        AddMultXYZFromBigFile, AddMultXYZEmpireFromBigFile;
    // Fill a new job from a GROMACS trajectory (the ".gro" name may be empty for ".trr").
    std::function<void(TJobData&, const std::string& file, const std::string& gro, const TPartReadParams&)>
        ReadFromGromacsxtcfile, ReadFromGromacstrrfile;
    // Fill a new job from a big GAMESS IRC/dynamics or TRJ file.
    std::function<void(TJobData&, const std::string& file, const TPartReadParams&, bool& showsource)>
        ReadMultXYZFromBigGamessBomdIRCFile, ReadMultXYZFromBigGamessTRJFile;
    // One NBO grid file into the container; true when something was added.
    std::function<bool(TResultData&, const std::string& file)> AddNBOCubeFromFile;
    // The output of a NEB run into the last job of its path file.
    std::function<void(TJobData&, const TParserList& list)> AddDataFromNEBOutList;
};
TOpenRoadReaders& OpenRoadReaders();

// Kinds read by a reader of their own instead of the line list.
bool KindHasOwnReader(TJobFileType kind);
// Whether the own reader of that kind is present.
bool OwnReaderPresent(TJobFileType kind);
// Trajectory kinds that may be read in part when huge.
bool KindMayBeReadByParts(TJobFileType kind);
// "Files of this kind (...) cannot be read by this version yet."
std::string KindNotReadableYetText(TJobFileType kind);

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

// Fills the slots above with the readers of the readers library (start-up).
void InstallOpenRoadReaders();
