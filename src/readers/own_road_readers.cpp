#include "readers/own_road_readers.h"

#include "readers/empire_reader.h"
#include "readers/gamess_irc_trajectory.h"
#include "readers/gamess_trj_trajectory.h"
#include "readers/gromacs_trajectory.h"
#include "readers/multi_xyz_reader.h"
#include "results/result_data.h"

bool ReadOwnRoadKindWhole(TResultData& data, const std::string& file, TJobFileType kind, const std::string& gro) {
    const TTrajectoryFilter all;
    bool showsource = false;
    auto newjob = [&](auto&& read) { ReadIntoNewJob(data, read); };
    data.fType = kind;
    switch (kind) {
    case jftMultyStructXYZ: AddMultXYZFromBigFile(data, file, showsource, all); break;
    case jftMultXYZEmpire: AddMultXYZEmpireFromBigFile(data, file, showsource); break;
    case jftGromacsxtc:
        if (gro.empty()) {
            data.FLoadMessage = "The .xtc file can't be opened without a corresponding .gro file.";
            break;
        }
        newjob([&](TJobData& j) { ReadFromGromacsxtcfile(j, file, gro, all); });
        break;
    case jftGromacstrr: newjob([&](TJobData& j) { ReadFromGromacstrrfile(j, file, gro, all); }); break;
    case jftGamessBomdIRC:
        newjob([&](TJobData& j) { ReadMultXYZFromBigGamessBomdIRCFile(j, file, showsource, all); });
        break;
    case jftGamessTRJ: newjob([&](TJobData& j) { ReadMultXYZFromBigGamessTRJFile(j, file, showsource, all); }); break;
    default: return false;
    }
    data.fFileName = file;
    if (data.fjobscount == 0 && data.FLoadMessage.empty()) data.FLoadMessage = "No structure was found in this file.";
    return true;
}
