#pragma once
// The directory scan: every Gaussian output in a folder and its subfolders is
// read into a temporary result container and its correctly read jobs are added
// to a catalogue, under the scan log with its Stop button.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "results/load_lines.h"
#include "results/result_data_hooks.h"

class TJobsDataBase;

// What the scan log window shows. The scan is given the window for its run (TScanLog); without
// one a recording view is used.
class TScanLogView {
public:
    virtual ~TScanLogView() = default;
    virtual void Show() = 0;
    virtual void Close() = 0;
    virtual void SetCaption(const std::string& caption) = 0;
    virtual void ClearLines() = 0;
    virtual void AddLine(const std::string& line) = 0; // and scrolls to it
    virtual void SetProgress(int position) = 0;       // 0 .. 1000
    // Repaints and lets pending messages run (Stop and closing are seen there).
    virtual void Refresh() = 0;
    // Waits the given time with messages running.
    virtual void Pause(int ms) = 0;
    // Whether the user asked the scan to stop (the window's "Stop", or closing it) since Show.
    virtual bool StopAsked() const = 0;
};

class THeadlessScanLogView final : public TScanLogView {
public:
    void Show() override { visible = true; }
    void Close() override { visible = false; }
    void SetCaption(const std::string& c) override { caption = c; }
    void ClearLines() override { lines.clear(); }
    void AddLine(const std::string& line) override { lines.push_back(line); }
    void SetProgress(int p) override { progress = p; }
    void Refresh() override {}
    void Pause(int) override {}
    bool StopAsked() const override { return false; }
    bool visible = false;
    std::string caption;
    std::vector<std::string> lines;
    int progress = 0;
};

// The log line of one file: "NAME: 3 jobs, 2 read correctly, 1 already in archive" (into a
// catalogue of its own "1 already found"), or "NAME: no data found - file skipped".
std::string ScanLogLine(const std::string& name, int jobscount, int correctcount, int already, bool intoarchive);

class TScanLog {
public:
    int FFilesCount = 0;      // files from which jobs were read correctly
    int FAddedJobsCount = 0;  // jobs added to the catalogue
    bool FStopped = false;
    bool FIntoArchive = true; // the catalogue is the program's archive
    // The readers' special hints and warnings of the files scanned, for the window to show.
    std::vector<TReadNote> ReadNotes;

    // A scan logged by the recording view.
    TScanLog() : FView(FHeadless) {}
    // A scan logged in the window (not owned), which outlives it.
    explicit TScanLog(TScanLogView& view) : FView(view) {}
    TScanLog(const TScanLog&) = delete;
    TScanLog& operator=(const TScanLog&) = delete;
    TScanLogView& View() { return FView; }
    THeadlessScanLogView& HeadlessView() { return FHeadless; }

    // A scan into the archive (intoarchive) or into a catalogue of its own.
    void Prepare(bool intoarchive);
    void SetCaption(const std::string& caption) { FView.SetCaption(caption); }
    // Logs one file; true when the scan must stop.
    bool ProceedFile(const std::string& name, double percent, int jobscount, int correctcount, int already);
    // "N jobs from F files added to archive" ("... files found" into a catalogue of its own), then
    // the window closes.
    void Finish();
    void Close() { FView.Close(); }
    void Stop() { FStopped = true; }
    // Stop was called, or the window asked it.
    bool Stopped() const { return FStopped || FView.StopAsked(); }

private:
    THeadlessScanLogView FHeadless;
    TScanLogView& FView;
};

// Scans the folder into the catalogue (busy guard held); false when stopped by the
// log's Stop, by the Stop of a big file's loading, or because the program is closing.
// The jobs added so far keep their place and get their texts and structure names. A file read
// again since it changed renews its records (TJobsDataBase::RenewChangedFileRecords).
bool ScanDirectoryIntoBase(const std::string& dir, TJobsDataBase& target, TScanLog& log,
                           std::int64_t progressthreshold = ProgressFileSize);

// Why the folder typed in the folder dialog cannot be scanned (none typed, it does not exist or is
// a file); empty when it can.
std::string ScanFolderRefusal(const std::string& dir);
// The scan command after the folder dialog: into the archive (loaded first when it
// was not) or into a new temporary catalogue. Returns what the archive window must
// show, nothing after a stopped scan, when no job was found ("No jobs found." said) or when the
// folder cannot be scanned (said why). The archive is saved before anything is said.
// A temporary catalogue comes back in `temporary`.
TJobsDataBase* ScanDirectoriesCommand(const std::string& dir, bool addtobase, TScanLog& log,
                                      std::unique_ptr<TJobsDataBase>& temporary);
