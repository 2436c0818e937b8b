#include "readers/own_road_readers.h"

#include "results/result_data.h"
#include "results/trajectory_filter.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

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

void ReadFileWhole(TResultData& data, const std::string& file, TJobFileType kind) {
    std::error_code ec;
    data.FSourceFileSize = static_cast<std::int64_t>(std::filesystem::file_size(file, ec));
    const TFileKind* entry = FindFileKind(kind);
    const std::vector<std::string> companions =
        entry && entry->fileReader && entry->companions.proposed ? entry->companions.proposed(file)
                                                                    : std::vector<std::string>{};
    if (!ReadOwnRoadKindWhole(data, file, kind, companions.empty() ? std::string() : companions.front()))
        data.ReadFromFile(file, kind);
}
