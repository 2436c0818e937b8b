// The readers of the kinds that bypass the line list, plugged into the opening road.
#include "mainwindow/open_roads.h"

#include "readers/empire_reader.h"
#include "readers/gamess_irc_trajectory.h"
#include "readers/gamess_trj_trajectory.h"
#include "readers/gromacs_trajectory.h"
#include "readers/multi_xyz_reader.h"
#include "readers/neb_crd_reader.h"
#include "results/result_data.h"

namespace openroadreaders {

TTrajectoryFilter FilterOf(const TPartReadParams& p) {
    TTrajectoryFilter f;
    f.useconstraints = p.useconstraints;
    f.readindividsteps = p.readindsteps;
    f.indivstepseach = p.indstepseach;
    f.indivstepsstart = p.indstepsstart;
    f.readpart = p.readpart;
    f.partbeg = p.partbeg;
    f.partlast = p.partlast;
    return f;
}

} // namespace openroadreaders

void InstallOpenRoadReaders() {
    using openroadreaders::FilterOf;
    TOpenRoadReaders& r = OpenRoadReaders();
    r.AddMultXYZFromBigFile = [](TResultData& data, const std::string& file, const TPartReadParams& p,
                                 bool& showsource) { AddMultXYZFromBigFile(data, file, showsource, FilterOf(p)); };
    r.AddMultXYZEmpireFromBigFile = [](TResultData& data, const std::string& file, const TPartReadParams&,
                                       bool& showsource) { AddMultXYZEmpireFromBigFile(data, file, showsource); };
    r.ReadFromGromacsxtcfile = [](TJobData& job, const std::string& file, const std::string& gro,
                                  const TPartReadParams& p) { ReadFromGromacsxtcfile(job, file, gro, FilterOf(p)); };
    r.ReadFromGromacstrrfile = [](TJobData& job, const std::string& file, const std::string& gro,
                                  const TPartReadParams& p) { ReadFromGromacstrrfile(job, file, gro, FilterOf(p)); };
    r.ReadMultXYZFromBigGamessBomdIRCFile = [](TJobData& job, const std::string& file, const TPartReadParams& p,
                                               bool& showsource) {
        ReadMultXYZFromBigGamessBomdIRCFile(job, file, showsource, FilterOf(p));
    };
    r.ReadMultXYZFromBigGamessTRJFile = [](TJobData& job, const std::string& file, const TPartReadParams& p,
                                           bool& showsource) {
        ReadMultXYZFromBigGamessTRJFile(job, file, showsource, FilterOf(p));
    };
    r.AddDataFromNEBOutList = [](TJobData& job, const TParserList& list) { AddDataFromNEBOutList(job, list); };
}
