#include "readers/off_reader.h"

#include <memory>

#include "results/job_data.h"
#include "results/mesh_data.h"
#include "results/parser_list.h"
#include "results/job_splitting.h"

void ReadFromOffList(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    job.ftype = jtsingle;
    job.fCorrect = true;
    job.UnderAssignCoords();
    job.fname = "OFF file";
    TMainGeometry& mg = *job.fMainGeometry;
    mg.Name = "OFF file";
    mg.FHasOffData = true;
    job.FRole = TJobRole::Surface;
    if (!mg.FOffData) mg.FOffData = std::make_unique<TOffData>();
    mg.FOffData->LoadFromList(list);
    if (mg.FOffData->FSignificantReadError) {
        job.FSignificantReadError = true;
        job.FNothingReadReason = "The mesh of this OFF file could not be read.";
    }
    // A mesh that could not be read is no result: the job is dropped with the reason.
    mg.existing = !mg.FOffData->FSignificantReadError;
    job.WatchCorrect();
    job.AddReadErrorStringToName();
}

TFileKind OffFileKind() {
    return {.kind = jftOFF, .extensions = {".off"}, .jobReader = ReadFromOffList};
}
