#pragma once
// Records and folders of the jobs archive tests.
#include "test_data.h"
#include "jobs/jobs_catalogue.h"
#include "platform/paths.h"

#include <string>
#include <vector>

namespace jobstest {

// Shipped data of the build (bond table) and a fresh user folder for the archive file.
inline std::filesystem::path UseFolders(const std::string& name) {
    qv::Paths::SetDataDir(qvtest::BuiltDataDir());
    const std::filesystem::path user = qvtest::TempDir(name);
    qv::Paths::SetUserDataDir(user);
    return user;
}

// Ethylene (C2H4) as a job of a file.
inline TJobInfoFields Ethylene(int jobnum = 0, double stretch = 0) {
    TJobInfoFields j;
    j.JobNum = jobnum;
    j.Name = "ethylene.log";
    j.SourceFile = "/data/ethylene.log";
    j.SourceBeg = 10;
    j.SourceLast = 200;
    j.JobType = jtopt;
    j.Optimized = true;
    j.HasEnergy = true;
    j.Energy = -78.5874;
    j.HasChargeSpin = true;
    j.Charge = 0;
    j.Spin = 1;
    j.RouteSection = "#p opt b3lyp/6-31g(d)";
    j.MethodString = "B3LYP/6-31G(d)";
    const double c = 0.665 + stretch;
    j.Atoms = {6, 6, 1, 1, 1, 1};
    j.Coords = {{c, 0, 0}, {-c, 0, 0}, {c + 0.56, 0.92, 0}, {c + 0.56, -0.92, 0}, {-c - 0.56, 0.92, 0},
                {-c - 0.56, -0.92, 0}};
    return j;
}

inline TJobInfoFields Water(int jobnum = 0) {
    TJobInfoFields j;
    j.JobNum = jobnum;
    j.Name = "water.out";
    j.SourceFile = "/data/water.out";
    j.SourceBeg = 0;
    j.SourceLast = 50;
    j.JobType = jtsingle;
    j.HasEnergy = true;
    j.Energy = -76.02;
    j.HasChargeSpin = true;
    j.Spin = 1;
    j.RouteSection = "#p hf/sto-3g";
    j.MethodString = "RHF/STO-3G";
    j.Atoms = {8, 1, 1};
    j.Coords = {{0, 0, 0.117}, {0, 0.757, -0.467}, {0, -0.757, -0.467}};
    return j;
}

// Adds the jobs as a scan does and finishes the catalogue.
inline int AddAndFinish(TJobsDataBase& base, const std::vector<TJobInfoFields>& jobs) {
    const int first = base.FCount;
    int already = 0;
    base.AddList(jobs, already);
    base.Finish();
    base.UpdateStructureNames(first, base.FCount - 1);
    return already;
}

} // namespace jobstest
