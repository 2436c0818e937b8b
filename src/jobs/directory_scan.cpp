/*
 * Walks a folder tree, reads each Gaussian output through one reused result container and adds its
 * exported jobs to a catalogue, while the scan log shows lines, totals and progress.
 * ScanDirectoriesCommand checks the folder, picks the archive or a temporary catalogue and calls
 * ScanDirectoryIntoBase, which loops over the files and passes counts to TScanLog::ProceedFile. A
 * stop can come from the log, from the loading of a big file or from FProgramStopped, and it ends
 * the loop without undoing the jobs already added. The log must be prepared before the first file,
 * since Prepare resets the counts, the stop flag and the collected notes.
 */
#include "jobs/directory_scan.h"

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"
#include "jobs/jobs_catalogue.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/file_kind.h"
#include "results/job_info_fields.h"
#include "results/parser_list.h"
#include "results/result_data.h"

#include <cmath>
#include <filesystem>

std::string ScanLogLine(const std::string& name, int jobscount, int correctcount, int already, bool intoarchive) {
    std::string s = name + ": ";
    // A file that failed to read is logged with zero counts, so it gets this text as well.
    if (jobscount <= 0) return s + "no data found - file skipped";
    s += std::to_string(jobscount) + " job" + (jobscount > 1 ? "s" : "");
    if (correctcount < jobscount) s += ", " + std::to_string(correctcount) + " read correctly";
    if (already > 0) s += ", " + std::to_string(already) + (intoarchive ? " already in archive" : " already found");
    return s;
}

void TScanLog::Prepare(bool intoarchive) {
    FView.SetCaption("");
    FView.ClearLines();
    FView.SetProgress(0);
    FFilesCount = 0;
    FAddedJobsCount = 0;
    FStopped = false;
    FIntoArchive = intoarchive;
    ReadNotes.clear();
    FView.Show();
}

// Despite its name, percent is a fraction from 0 to 1: file index 3 of 8 gives 0.375, which
// becomes position 375 of 1000. The stop state is read last because Refresh lets pending messages
// run, and a click on Stop is seen only there.
bool TScanLog::ProceedFile(const std::string& name, double percent, int jobscount, int correctcount, int already) {
    FView.AddLine(ScanLogLine(name, jobscount, correctcount, already, FIntoArchive));
    if (correctcount > 0) ++FFilesCount;
    FAddedJobsCount += correctcount - already;
    FView.SetProgress(static_cast<int>(std::lround(1000 * percent)));
    FView.Refresh();
    return Stopped();
}

void TScanLog::Finish() {
    FView.SetCaption(std::to_string(FAddedJobsCount) + " jobs from " + std::to_string(FFilesCount) + " files " +
                     (FIntoArchive ? "added to archive" : "found"));
    // The loop reports index / count, which stays below 1, so the bar is filled here.
    FView.SetProgress(1000);
    FView.Refresh();
    FView.Pause(400);
    FView.Close();
    qv::GetEventPump().ProcessMessages();
}

namespace jobsscan_detail {

// Only regular files are read: a pipe or a device in the folder could block the scan.
bool IsGaussianOutput(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return false;
    // An exception during the check counts as "not Gaussian", so one unreadable file does not end
    // the whole scan.
    try {
        return FileIsGaussianFile(file);
    } catch (const std::exception&) {
        return false;
    }
}

// Failed is logged and the scan goes on with the next file; Stopped ends the scan.
enum class TFileRead { Read, Failed, Stopped };

// The file into the container as a Gaussian output; a big file loads under the
// progress window with its own Stop.
TFileRead ReadGaussianFile(TResultData& data, const std::string& file, std::int64_t progressthreshold,
                           std::vector<TReadNote>& notes) {
    try {
        std::error_code ec;
        const auto size = std::filesystem::file_size(file, ec);
        TParserList list;
        // Loading comes before data.Clear, so a stop here leaves the container untouched. When the
        // size cannot be read, 0 is passed instead.
        if (!LoadLinesStoppable(list, file, ec ? 0 : static_cast<std::int64_t>(size), progressthreshold))
            return TFileRead::Stopped;
        data.Clear();
        data.FSourceFileSize = ec ? 0 : static_cast<std::int64_t>(size);
        data.AddFromLoadedFile(list, file, jftGauss);
        data.TakeReadNotes(notes);
        return TFileRead::Read;
    } catch (const std::exception&) {
        // Notes gathered before the exception are kept for the log.
        data.TakeReadNotes(notes);
        return TFileRead::Failed;
    }
}

} // namespace jobsscan_detail

// The variable first marks where this scan's own records begin, so that only those get structure
// names at the end. Files that are not Gaussian outputs are passed over without a log line, but
// they count in the progress.
bool ScanDirectoryIntoBase(const std::string& dir, TJobsDataBase& target, TScanLog& log,
                           std::int64_t progressthreshold) {
    using namespace jobsscan_detail;
    qv::BusyGuard busy;
    int first = target.FCount;
    TResultData data;
    const std::vector<std::string> files = GetFilesInDir(dir, "*", true);
    log.Prepare(&target == &MainJobsBase());
    bool stopped = false;
    const size_t n = files.size();
    for (size_t i = 0; i < n && !stopped; ++i) {
        const std::string& file = files[i];
        if (FProgramStopped) {
            stopped = true;
            break;
        }
        if (!IsGaussianOutput(file)) continue;
        log.SetCaption(file);
        const double percent = static_cast<double>(i) / static_cast<double>(n);
        const TFileRead read = ReadGaussianFile(data, file, progressthreshold, log.ReadNotes);
        if (read == TFileRead::Stopped) {
            stopped = true;
        } else if (read == TFileRead::Failed) {
            stopped = log.ProceedFile(file, percent, 0, 0, 0);
        } else {
            const std::vector<TJobInfoFields> infos = data.ExportInfos();
            // A file run again at its path replaces what its records held.
            first -= target.RenewChangedFileRecords(file, data.fDateTime, infos, first);
            int already = 0;
            target.AddList(infos, already);
            stopped = log.ProceedFile(file, percent, data.fjobscount, static_cast<int>(infos.size()), already);
        }
        data.Clear();
        stopped = stopped || FProgramStopped;
    }
    // Also runs after a stop, so the jobs added until then are completed.
    target.Finish();
    target.UpdateStructureNames(first, target.FCount - 1);
    if (stopped)
        log.Close();
    else
        log.Finish();
    return !stopped;
}

std::string ScanFolderRefusal(const std::string& dir) {
    if (CuttenString(dir).empty()) return "Type the folder to be scanned, or choose it with Browse.";
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(dir, ec);
    if (!std::filesystem::exists(st)) return "The folder \"" + dir + "\" does not exist.";
    if (!std::filesystem::is_directory(st)) return "\"" + dir + "\" is not a folder.";
    return {};
}

TJobsDataBase* ScanDirectoriesCommand(const std::string& dir, bool addtobase, TScanLog& log,
                                      std::unique_ptr<TJobsDataBase>& temporary) {
    // Cleared first, so a refused scan leaves no catalogue of an earlier one in the caller's
    // hands.
    temporary.reset();
    if (const std::string refusal = ScanFolderRefusal(dir); !refusal.empty()) {
        qv::GetNotifier().ShowMessage(refusal, qv::MessageKind::Warning);
        return nullptr;
    }
    TJobsDataBase* target = nullptr;
    if (addtobase) {
        target = &MainJobsBase();
        if (!target->FLoaded) target->Load();
    } else {
        temporary = std::make_unique<TJobsDataBase>();
        target = temporary.get();
    }
    const bool completed = ScanDirectoryIntoBase(dir, *target, log);
    // The jobs added are on disk before anything waits for the user (the readers' notes, a
    // message): a crash then loses none of them.
    if (addtobase) SaveJobsArchiveIfChanged();
    if (!completed) {
        temporary.reset();
        return nullptr;
    }
    if (target->FCount > 0) return target;
    qv::GetNotifier().ShowMessage("No jobs found.");
    temporary.reset();
    return nullptr;
}
