#include "readers/own_road_readers.h"

#include "results/result_data.h"
#include "results/trajectory_filter.h"

bool ReadOwnRoadKindWhole(TResultData& data, const std::string& file, TJobFileType kind, const std::string& gro) {
    const TFileKind* entry = FindFileKind(kind);
    if (!entry || !entry->fileReader) return false;
    data.fType = kind;
    if (kind == jftGromacsxtc && gro.empty()) {
        data.FLoadMessage = "The .xtc file can't be opened without a corresponding .gro file.";
    } else {
        bool showsource = false;
        entry->fileReader(data, file, gro, TTrajectoryFilter{}, showsource);
    }
    data.fFileName = file;
    if (data.fjobscount == 0 && data.FLoadMessage.empty()) data.FLoadMessage = "No structure was found in this file.";
    return true;
}
