/*
 * Turns a KCED listing into a single job. ReadKced lets the analyser read the list and then
 * analyse it, and copies the outcome into the job: atom types first, then up to two parameter
 * sets, the first as start geometry and the second as main geometry. The closing calls on the
 * geometries and the job come last, once atoms and coordinates are in.
 */
#include "readers/kced_reader.h"

#include <memory>

#include "results/job_data.h"
#include "results/result_data.h"
#include "results/kced_analyser.h"
#include "results/parser_list.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"

namespace kcedread {

void AssignParamSet(TMainGeometry& g, const TKCEDParameters& p, int count, const TParserList& list,
                    const char* name) {
    g.Clear();
    for (int a = 0; a < count; ++a) g.Add(p.Coords[static_cast<size_t>(a)]);
    g.Name = name;
    g.existing = count > 0;
    // A negative CoordsSourceBeg leaves the set without source lines, as the loop then does not
    // start.
    for (int l = p.CoordsSourceBeg; l >= 0 && l <= p.CoordsSourceLast; ++l) g.AddSourceLine(l, list);
}

} // namespace kcedread

void ReadKced(TJobData& job, const TParserList& list, int /*begline*/, int /*lastline*/) {
    job.ftype = jtkced;
    auto owned = std::make_unique<TKCEDAnalizer>();
    TKCEDAnalizer& an = *owned;
    // The job takes over the analyser before reading, so it also keeps it when ReadFromList fails;
    // the reference stays valid because the object itself does not move.
    job.FUsedObject = std::move(owned);
    if (!an.ReadFromList(list)) {
        job.FNothingReadReason =
            an.FReadProblem.empty() ? "This KCED listing lacks its basic data or G-function tables." : an.FReadProblem;
        return;
    }
    an.Analize();
    if (!an.FErrors.empty() && job.FParentData) job.FParentData->NoteErrors(an.FErrors);
    for (int a = 0; a < an.FCoordsCount; ++a) job.fatoms.Add(an.FAtomTypes[static_cast<size_t>(a)]);
    // Reached only after a successful read; a listing that fails above keeps jtkced.
    job.ftype = jtopt;
    if (an.FParamsCount > 0)
        kcedread::AssignParamSet(*job.fStartGeometry, an.FParams[0], an.FCoordsCount, list, "Initial parameters");
    if (an.FParamsCount > 1)
        kcedread::AssignParamSet(*job.fMainGeometry, an.FParams[1], an.FCoordsCount, list, "Final parameters");
    job.fname = "KCED data";
    job.fdescription.Clear();
    for (const std::string& s : an.FAnalizeLog) job.fdescription.Add(s);
    if (an.FCoordsCount == 0)
        job.FNothingReadReason = an.FReadProblem.empty() ? "This KCED listing holds no atomic coordinates."
                                                         : an.FReadProblem;
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.WatchCorrect();
}

bool FileIsKCED(const TFileHead& head) {
    return filetype_detail::HeadFindAnywhere(head, "PASSWORD  BASI ") >= 0 ||
           filetype_detail::HeadFindAnywhere(head, "NUMBER OF INDEPENDENT DISTANCES =") >= 0;
}

TFileKind KcedFileKind() {
    return {.kind = jftkced,
            .signature = FileIsKCED,
            .rank = 4840,
            .jobReader = ReadKced};
}
