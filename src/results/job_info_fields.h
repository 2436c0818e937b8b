#pragma once
// What the jobs archive keeps of one read job: where it lives and what it is.
// TResultData::ExportInfos fills one record per correctly read job; the
// archive's records (jobs/archived_job.h) add the texts derived from these fields.
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "results/file_kind.h"
#include "results/job_data.h"

struct TJobInfoFields {
    int JobNum = 0;          // 0-based job number within the source file
    std::string Name;
    std::string StructureName;
    double DateTime = 0;     // days since 1899-12-30, fraction = time of day
    std::string SourceFile;
    bool Zipped = false;     // reserved: always false here
    std::string ZipFile;     // reserved: always empty
    int SourceBeg = 0;       // 0-based first and last line of the job in the source file
    int SourceLast = 0;
    TJobFileType FileType = jftGauss;
    tjobtype JobType = jtsingle;
    bool HasEnergy = false;
    double Energy = 0;       // hartree
    bool HasChargeSpin = false;
    int Charge = 0;
    int Spin = 0;            // multiplicity
    std::vector<int> Atoms;  // element numbers, 0 = dummy atom
    std::vector<TVect> Coords; // angstrom, the job's main geometry
    std::vector<std::string> Description; // not stored in the archive file
    std::string RouteSection;
    std::string MethodString;
    bool Optimized = false;
};
