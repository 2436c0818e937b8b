#pragma once
// Files read whole into a container by the reader of their kind, as qvdump reads them: kinds that
// bypass the line list (big multi-structure files, GROMACS and GAMESS trajectories) as the opening
// road reads them without a part choice, the others by their lines.
#include "results/file_kind.h"

#include <string>

#include "results/result_data.h"

class TResultData;

class TJobData;

// A new job of the container filled by `read`; dropped when it got no step (also when
// `read` raises, which then reaches the caller).
template <class TRead>
void ReadIntoNewJob(TResultData& data, TRead&& read);

// False when the kind has no reader of its own (TFileKind::fileReader). The container's FSourceFileSize must hold the
// file size; `gro` names the ".gro" file of a GROMACS trajectory (empty: none).
bool ReadOwnRoadKindWhole(TResultData& data, const std::string& file, TJobFileType kind, const std::string& gro);
// The file as a file of the kind, whole (a kind with a reader of its own with the first companion
// it proposes). Raises when the file cannot be read.
void ReadFileWhole(TResultData& data, const std::string& file, TJobFileType kind);

template <class TRead>
void ReadIntoNewJob(TResultData& data, TRead&& read) {
    TJobData* job = data.NewJob();
    try {
        read(*job);
    } catch (...) {
        if (job->GeometriesCount() == 0) data.DropLastJob();
        throw;
    }
    if (job->GeometriesCount() == 0) data.DropLastJob();
}
