/*
 * Composes the messages shown about the jobs of a loaded result: damaged lines, unfinished jobs,
 * atoms without an element, or nothing to show. The functions with a firstjob look from that index
 * to the last job and take a negative index as 0. NoteDummyAtoms leaves its text in the job's
 * FReadNote, which DamagedJobsMessage picks up later.
 */
#include "results/load_messages.h"

#include <algorithm>

#include "foundation/stl_triangles.h"
#include "results/damaged_lines.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

int DummyAtomsCount(const TJobData& job) {
    int n = 0;
    for (int i = 0; i < job.fatoms.fcount; ++i)
        if (job.fatoms.GetItem(i) == 0) ++n;
    return n;
}

} // namespace

// Three passes in order of importance: damaged lines, then read notes, then a plain count of dummy
// atoms. The first pass that finds something decides the text, and the result is empty when none
// does.
std::string DamagedJobsMessage(const TResultData& data, int firstjob) {
    std::string first;
    int damaged = 0;
    for (int i = std::max(firstjob, 0); i < data.fjobscount; ++i) {
        const TJobData& job = *data.Job(i);
        if (!job.FDamagedLines) continue;
        // Only the first damaged job is described in full; the later ones just raise the count
        // added below.
        if (damaged++ == 0) first = DamagedLinesMessage(job);
    }
    if (damaged > 1) first += " " + std::to_string(damaged) + " structures have damaged lines.";
    if (damaged > 0) return first;
    int noted = 0;
    for (int i = std::max(firstjob, 0); i < data.fjobscount; ++i)
        if (!data.Job(i)->FReadNote.empty() && noted++ == 0) first = data.Job(i)->FReadNote;
    if (noted > 1) first += " " + std::to_string(noted) + " structures have atoms without an element.";
    if (noted > 0) return first;
    // Reached only when no job has a note. The first job with dummy atoms is reported, without
    // labels, as none are at hand here.
    for (int i = std::max(firstjob, 0); i < data.fjobscount; ++i)
        if (const int n = DummyAtomsCount(*data.Job(i)); n > 0) return DummyAtomsNote(n, {});
    return first;
}

std::string UnfinishedJobsMessage(const TResultData& data, int firstjob) {
    firstjob = std::max(firstjob, 0);
    int first = -1, unfinished = 0;
    for (int i = firstjob; i < data.fjobscount; ++i)
        if (data.Job(i)->FUnfinished && unfinished++ == 0) first = i;
    if (unfinished == 0) return {};
    const int jobs = data.fjobscount - firstjob;
    // The job number is relative to firstjob: with firstjob 2, five jobs and job index 3
    // unfinished, the text says "Job 2 of 3".
    std::string s = jobs == 1 ? "The job" : "Job " + std::to_string(first - firstjob + 1) + " of " + std::to_string(jobs);
    s += " did not finish. " + std::string(UnfinishedJobNote);
    if (unfinished > 1) s += " " + std::to_string(unfinished) + " jobs did not finish.";
    return s;
}

std::string DummyAtomsNote(int count, const std::vector<std::string>& labels) {
    constexpr size_t shown = 5;
    std::vector<std::string> distinct;
    bool more = false;
    for (const std::string& l : labels) {
        if (l.empty() || std::find(distinct.begin(), distinct.end(), l) != distinct.end()) continue;
        // Only a sixth distinct label sets `more`, so exactly five are listed without the dots.
        if (distinct.size() == shown) {
            more = true;
            break;
        }
        distinct.push_back(l);
    }
    const bool one = count == 1;
    std::string s = std::to_string(count) + (one ? " atom has" : " atoms have") + " no element";
    if (!distinct.empty()) {
        s += " in the file (" + std::string(distinct.size() == 1 && !more ? "label " : "labels ");
        for (size_t i = 0; i < distinct.size(); ++i) s += (i > 0 ? ", \"" : "\"") + distinct[i] + "\"";
        s += more ? ", ...)" : ")";
    }
    return s + (one ? " and is shown as a dummy atom (X)." : " and are shown as dummy atoms (X).");
}

void NoteDummyAtoms(TJobData& job, const std::vector<std::string>& labels) {
    const int n = DummyAtomsCount(job);
    // A note that is already there is kept, so this must run after anything whose note should win.
    if (n > 0 && job.FReadNote.empty()) job.FReadNote = DummyAtomsNote(n, labels);
}

std::string NoAtomsMessage(const TResultData& data, int firstjob) {
    std::string reason;
    for (int i = std::max(firstjob, 0); i < data.fjobscount; ++i) {
        const TJobData& job = *data.Job(i);
        const TMainGeometry& mg = *job.fMainGeometry;
        const bool mesh = mg.FHasOffData || (mg.FstlSurface && mg.FstlSurface->FCount() > 0);
        // One job with atoms, a mesh or a grid is enough for an empty result; otherwise the first
        // reason given by a job is used.
        if (job.fatoms.fcount > 0 || mesh || mg.IsGrid()) return {};
        if (reason.empty()) reason = job.FNothingReadReason;
    }
    return reason.empty() ? std::string("No atom coordinates were found in this file.") : reason;
}

std::string NothingReadText(const std::string& name, const std::string& reason) {
    std::string s = "Nothing could be read from " + name + ".";
    if (!reason.empty()) s += " " + reason;
    return s;
}
