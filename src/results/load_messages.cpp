#include "results/load_messages.h"

#include <algorithm>

#include "foundation/stl_triangles.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/result_data.h"

std::string DamagedJobsMessage(const TResultData& data, int firstjob) {
    std::string first;
    int damaged = 0;
    for (int i = std::max(firstjob, 0); i < data.fjobscount; ++i) {
        const TJobData& job = *data.Job(i);
        if (job.FDamagedLinesCount == 0) continue;
        if (damaged++ == 0) first = DamagedLinesMessage(job);
    }
    if (damaged > 1) first += " " + std::to_string(damaged) + " structures have damaged lines.";
    if (damaged > 0) return first;
    for (int i = std::max(firstjob, 0); i < data.fjobscount; ++i)
        if (!data.Job(i)->FReadNote.empty()) return data.Job(i)->FReadNote;
    return first;
}

std::string NoAtomsMessage(const TResultData& data, int firstjob) {
    std::string reason;
    for (int i = std::max(firstjob, 0); i < data.fjobscount; ++i) {
        const TJobData& job = *data.Job(i);
        const TMainGeometry& mg = *job.fMainGeometry;
        const bool mesh = mg.FHasOffData || (mg.FstlSurface && mg.FstlSurface->FCount() > 0);
        if (job.fatoms.fcount > 0 || mesh || mg.IsGrid()) return {};
        if (reason.empty()) reason = job.FNothingReadReason;
    }
    return reason.empty() ? std::string("No atom coordinates were found in this file.") : reason;
}
