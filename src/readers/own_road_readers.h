#pragma once
// Kinds that bypass the line list (big multi-structure files, GROMACS and GAMESS
// trajectories) read whole into a container, as the opening road reads them without a
// part choice; for the dump tool and tests.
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
