// The opening road of the main window: a file name to a loaded result.
#include "mainwindow/main_window_core.h"

#include "foundation/big_read_heap.h"
#include "foundation/progress_windows.h"
#include "foundation/run_program.h"
#include "results/options.h"
#include "mainwindow/scene_services.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/process_runner.h"
#include "readers/plain_molecule_files.h"
#include "readers/gaussian_reader.h"
#include "results/damaged_lines.h"
#include "results/load_lines.h"
#include "results/load_messages.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "results/results_replaced.h"
#include "scene/molecule_view.h"

#include <algorithm>
#include <cassert>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <thread>

#include <sys/stat.h>

namespace openfile {

double FileDateTime(const std::string& name) {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) return 0;
    return static_cast<double>(st.st_mtime) / 86400.0 + 25569.0; // days since 30 Dec 1899
}

// Shows the busy window without a button for one step and lets the loop run once.
class TBusyNote {
public:
    TBusyNote(bool show, const std::string& text) : FShow(show) {
        if (!FShow) return;
        OutProcNoPercentForm().PrepareNoCancelButton(text);
        // The window is painted before the step, which lets no events run; input that
        // comes meanwhile is refused (busy guard) when events run next.
        qv::GetEventPump().ProcessMessages();
        OutProcNoPercentForm().OutProc();
    }
    ~TBusyNote() {
        if (FShow) OutProcNoPercentForm().Finish();
    }
    TBusyNote(const TBusyNote&) = delete;
    TBusyNote& operator=(const TBusyNote&) = delete;

private:
    bool FShow;
};

// Holds the busy guard over the whole load of a big file. Input that arrived while no loop
// let events run is taken before the guard ends, so it is refused, never replayed afterwards
// on whatever lies under the pointer.
class TLoadBusy {
public:
    explicit TLoadBusy(bool on) {
        if (on) FGuard.emplace();
    }
    ~TLoadBusy() {
        if (FGuard) qv::GetEventPump().ProcessMessages();
    }
    TLoadBusy(const TLoadBusy&) = delete;
    TLoadBusy& operator=(const TLoadBusy&) = delete;

private:
    std::optional<qv::BusyGuard> FGuard;
};

} // namespace openfile

void TMainWindowCore::Message(const std::string& text) {
    if (Hooks.Show) Hooks.Show(TMessageNote{text});
    else qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information);
}

bool TMainWindowCore::ConvertCheckpoint(std::string& name) {
    std::string fc = Options.files.formchk;
    // A bare name is looked for in PATH.
    if (fc.empty() || qv::GetProcessRunner().FindProgram(fc).empty()) {
        TMainWindowQuestion q = TFormChkQuestion{};
        fc = Hooks.Ask && Hooks.Ask(q) ? std::get<TFormChkQuestion>(q).Program : std::string();
        if (fc.empty()) return false; // a failed stored path ends the open, not the program
        Options.files.formchk = fc;
        Options.Save();
    }
    TProgramRun run;
    run.Start.program = fc;
    run.Start.arguments = FormchkArguments(name);
    run.ProgressText = "Converting " + std::filesystem::path(name).filename().string() + " with formchk";
    const TProgramRunResult r = RunProgramWithStop(run);
    switch (r.End) {
    case TRunEnd::FailedToStart: Message(r.Error); return false;
    case TRunEnd::Stopped:
        // Nothing was cleared yet: what is on the screen stays.
        LastOpenStopped = true;
        Show(TStatusNote{"Opening of " + name + " was stopped."});
        return false;
    case TRunEnd::Ended: break;
    }
    // A failed run may leave an old ".fch" file behind: it is not opened.
    if (!r.Succeeded()) {
        Message("formchk could not convert " + name + ": " + r.EndText() + ".");
        return false;
    }
    const std::string fch = FormchkOutputFile(name);
    if (!mwcore::FileExists(fch)) {
        Message("File " + fch + " does not exist.");
        return false;
    }
    name = fch;
    return true;
}

bool TMainWindowCore::UpdateTempFile() {
    if (!FTempSourceList) FTempSourceList = std::make_unique<TParserList>();
    if (!LoadLinesStoppable(*FTempSourceList, FCurFile, Doc.Results.FSourceFileSize, ProgressThreshold)) {
        FTempSourceListSelLines.clear();
        FTempSourceFile.clear();
        FHasBeenOpenedFile = false;
        return false;
    }
    FTempSourceListSelLines.assign(static_cast<size_t>(FTempSourceList->Count()), false);
    FTempSourceFile = FCurFile;
    FHasBeenOpenedFile = true;
    return true;
}

bool TMainWindowCore::ReadTempFile(const std::string& name) {
    FCurFile = name;
    Doc.Results.FSourceFileSize = mwcore::FileSize64(name);
    return UpdateTempFile();
}

TMainWindowCore::TReadOutcome TMainWindowCore::ReadDataFromFile(const std::string& name, TJobFileType kind,
                                                                bool clearold) {
    const std::int64_t size = mwcore::FileSize64(name);
    const TBigReadHeap bigread(size);
    auto lines = std::make_unique<TParserList>();
    // A Stop while the lines load reads nothing: the lines before it may end inside a step,
    // and a step cut short would be shown as an empty structure.
    if (!LoadLinesStoppable(*lines, name, size, ProgressThreshold)) return TReadOutcome::Stopped;
    return ReadDataFromLines(name, kind, std::move(lines), size, clearold);
}

TMainWindowCore::TReadOutcome TMainWindowCore::ReadDataFromLines(const std::string& name, TJobFileType kind,
                                                                 std::unique_ptr<TParserList> lines,
                                                                 std::int64_t size, bool clearold) {
    TResultData fresh;
    fresh.Hooks = Doc.Results.Hooks; // its notes go to this window
    fresh.fType = kind;
    fresh.fFileName = name; // known while the file is read: its warnings name it
    if (size > ProgressThreshold) {
        // Big files: the job readers poll the window's Stop once per step.
        TOutProcNoPercentForm& form = OutProcNoPercentForm();
        form.Prepare("Analysing the data from file", cbcStop);
        const TFinishGuard<TOutProcNoPercentForm> finish(form);
        // Searches on the reading threads poll it too: only the window's thread answers.
        const TReadingStop stop([window = std::this_thread::get_id()] {
            return std::this_thread::get_id() == window && OutProcNoPercentForm().OutProc();
        });
        lines->SetReadingStop(stop);
        fresh.Hooks.ReadingStop = stop;
        // The lines may stay for the Source view: no later search polls a finished window.
        struct TUnsetStop {
            TParserList& lines;
            ~TUnsetStop() { lines.SetReadingStop({}); }
        } unset{*lines};
        try {
            // The window is painted, and a Stop pressed meanwhile is seen, before the readers start.
            qv::GetEventPump().ProcessMessages();
            if (form.OutProc()) return TReadOutcome::AnalysisStopped;
            fresh.AddFromList(*lines, kind, 0, lines->Count() - 1);
        } catch (const EReadingStopped&) {
            // Nothing of the file is kept; what was shown stays.
            fresh.HandOverReadNotes();
            return TReadOutcome::AnalysisStopped;
        }
    } else {
        fresh.AddFromList(*lines, kind, 0, lines->Count() - 1);
    }
    fresh.HandOverReadNotes();
    // A file that gave no structure changes nothing (an xtb text output names the files
    // beside it that hold its results). Only while nothing is shown, a text of no readable
    // kind still opens in the Source view for the text tools.
    if (!fresh.HasStructure()) {
        const bool astext = !JobFileTypeIsReadable(kind) && lines->Count() > 0 && Doc.Molecule.AtomsCount == 0 &&
                            Doc.Results.fjobscount == 0;
        if (!astext) {
            const TFileKind* entry = FindFileKind(kind);
            Message(entry && entry->nothingReadText ? entry->nothingReadText(name)
                                                    : NothingReadText(name, fresh.FLoadMessage));
            return TReadOutcome::NothingRead;
        }
    }
    if (!fresh.FLoadMessage.empty()) Message(fresh.FLoadMessage);

    AdoptJobs(fresh, clearold);
    Doc.Results.FSourceFileSize = size;
    FCurFile = name;
    FTempSourceList = std::move(lines);
    FTempSourceListSelLines.assign(static_cast<size_t>(FTempSourceList->Count()), false);
    FTempSourceFile = name;
    FHasBeenOpenedFile = true;
    if (size > NoSourceFileSize) Doc.Results.FDoNotShowSource = true;
    ReadCompanionFiles(name, kind);
    for (int j = 0; j < Doc.Results.fjobscount; ++j) Doc.Results.Job(j)->ffulldescr.push_back("Source file: " + name);
    if (Doc.Results.fName.empty()) Doc.Results.fName = std::filesystem::path(name).filename().string();
    Doc.Results.fFileName = name;
    Doc.Results.fDateTime = openfile::FileDateTime(name);
    return TReadOutcome::Read;
}

void TMainWindowCore::ClearForNewFile() {
    ClearAll();
    // The undo history belongs to the file that was shown.
    Doc.Molecule.CurMolState.MolLog.Clear();
    Doc.Molecule.NoteChange({.History = true});
}

void TMainWindowCore::AdoptJobs(TResultData& fresh, bool clearold) {
    if (clearold) {
        ClearForNewFile();
        Doc.Results.Swap(fresh);
        return;
    }
    for (int i = 0; i < fresh.fjobscount; ++i) {
        Doc.Results.GrowJobs();
        auto& slot = Doc.Results.fjobs[static_cast<size_t>(Doc.Results.fjobscount - 1)];
        slot = std::move(fresh.fjobs[static_cast<size_t>(i)]);
        slot->FParentData = &Doc.Results;
        slot->fjobnum = Doc.Results.fjobscount - 1;
    }
    fresh.fjobscount = 0;
    Doc.Results.fType = fresh.fType;
    Doc.Results.fName = fresh.fName;
    Doc.Results.FShowAsUpNode = fresh.FShowAsUpNode;
}

std::optional<std::vector<std::string>> TMainWindowCore::ChooseCompanions(const std::string& label,
                                                                          const std::string& file,
                                                                          const std::vector<std::string>& proposed) {
    TMainWindowQuestion q = TCompanionFilesQuestion{label, file, proposed};
    if (Hooks.Ask && !Hooks.Ask(q)) return std::nullopt;
    return std::get<TCompanionFilesQuestion>(q).Files;
}

void TMainWindowCore::ReadCompanionFiles(const std::string& name, TJobFileType kind) {
    if (Doc.Results.fjobscount == 0) return; // nothing to add them to
    const TFileKind* entry = FindFileKind(kind);
    if (!entry || !entry->companionReader || !entry->companions.proposed) return;
    auto chosen = ChooseCompanions(entry->companions.label, name, entry->companions.proposed(name));
    if (!chosen) return;
    if (entry->companions.one && chosen->size() > 1) chosen->resize(1);
    for (const auto& f : *chosen) {
        if (f.empty()) continue;
        if (!mwcore::FileExists(f)) {
            Message("File " + f + " does not exist.");
            continue;
        }
        try {
            entry->companionReader(Doc.Results, f);
        } catch (const std::exception& e) {
            Message(e.what());
        }
        Doc.Results.HandOverReadNotes();
    }
}

bool TMainWindowCore::ReadByOwnReader(TResultData& into, const std::string& name, TJobFileType kind,
                                      const TPartReadParams& parts, const std::string& companion, bool& showsource) {
    showsource = false;
    const TFileKind* entry = FindFileKind(kind);
    if (!entry || !entry->fileReader) return false;
    entry->fileReader(into, name, companion, TrajectoryFilterOf(parts), showsource);
    into.FDoNotShowSource = !showsource;
    return true;
}

TMainWindowCore::TReadOutcome TMainWindowCore::ReadMoleculeFile(const std::string& name, TJobFileType kind,
                                                                TMoleculeFileReader reader, bool clearold,
                                                                bool& asmolecule) {
    asmolecule = false;
    const std::int64_t size = mwcore::FileSize64(name);
    auto lines = std::make_unique<TParserList>();
    if (!LoadLinesStoppable(*lines, name, size, ProgressThreshold)) return TReadOutcome::Stopped;
    const TMoleculeFileRead read = reader(*lines, 0, lines->Count() - 1);
    // A file of several structures is read as the result container reads it: never merged into
    // one molecule, each is a job (or a step of one job when all have the same atoms).
    if (!read.records.empty()) return ReadDataFromLines(name, kind, std::move(lines), size, clearold);
    asmolecule = true;
    if (read.mol.AtomsCount() == 0) {
        Message(NothingReadText(name, NoMoleculeReason(*lines, read)));
        return TReadOutcome::NothingRead;
    }
    if (clearold) ClearForNewFile();
    Doc.Results.fType = kind;
    Doc.Results.FSourceFileSize = size;
    MoleculeFileReadToMolecule(Doc.Molecule, read);
    // A damaged line is passed over and named as reading the file into a job names it.
    if (!read.damaged.empty()) Message(DamagedLinesMessage(*lines, read.damaged));
    FCurFile = name;
    FTempSourceList = std::move(lines);
    FTempSourceListSelLines.assign(static_cast<size_t>(FTempSourceList->Count()), false);
    FTempSourceFile = name;
    FHasBeenOpenedFile = true;
    return TReadOutcome::Read;
}

bool TMainWindowCore::OpenFile(const std::string& name0, TJobFileType kind, int jobnum, bool clearold,
                               bool addtorecent) {
    std::string name = name0;
    LastOpenStopped = false;
    if (qv::RefuseWhileBusy()) return false;
    // The open is one user action: the scene is built, the view fitted and the frame drawn once, at its end.
    const TUserAction action(*this);
    // A pipe is read once: it opens only when its kind is given (telling the kind would read it).
    if (!mwcore::FileExists(name) && !(kind != jftUnknown && IsStreamFile(name))) {
        Message("File " + name + " does not exist.");
        return false;
    }
    if (kind == jftUnknown) kind = WatchFileType(name);
    if (kind == jftchk) {
        if (!ConvertCheckpoint(name)) return false;
        kind = jftFCH;
    }
    // What the kind's entry says of the road: its own reader (with a companion chosen first), or
    // a molecule file, whose molecule becomes the shown one.
    const TFileKind* entry = FindFileKind(kind);
    const bool ownroad = KindHasOwnReader(kind);
    const TMoleculeFileReader moleculereader = entry && !ownroad ? entry->moleculeReader : nullptr;
    bool asmolecule = false; // the file's molecule is shown, and the results hold no job of it
    const std::int64_t size = mwcore::FileSize64(name);
    const bool progress = size > ProgressThreshold || IsStreamFile(name);
    const openfile::TLoadBusy busy(progress);

    TPartReadParams parts;
    std::string companion;
    if (ownroad && entry->companions.proposed) {
        auto chosen = ChooseCompanions(entry->companions.label, name, entry->companions.proposed(name));
        if (chosen && chosen->size() == 1) companion = (*chosen)[0];
        if (entry->companions.needed && companion.empty()) {
            Message(entry->companions.needed);
            return false;
        }
    }
    if (ownroad && KindMayBeReadByParts(kind) && size > PartReadFileSize && Hooks.Ask) {
        TMainWindowQuestion q = TReadByPartsQuestion{size, parts};
        if (!Hooks.Ask(q)) return false; // nothing read, nothing updated
        parts = std::get<TReadByPartsQuestion>(q).Params;
    }

    // Nothing that is shown is cleared before the new file gave a structure: a file that
    // cannot be read, gives nothing or is stopped keeps the current document as it was.
    TReadOutcome outcome = TReadOutcome::NothingRead;
    try {
        if (ownroad) {
            TResultData fresh;
            fresh.Hooks = Doc.Results.Hooks; // its notes go to this window
            fresh.fType = kind;
            fresh.FSourceFileSize = size; // the readers choose whole or streamed reading by it
            bool showsource = false;
            ReadByOwnReader(fresh, name, kind, parts, companion, showsource);
            fresh.HandOverReadNotes();
            if (!fresh.HasStructure()) {
                Message(NothingReadText(name, fresh.FLoadMessage.empty() ? "No structure was found in this file."
                                                                         : fresh.FLoadMessage));
                return false;
            }
            if (!fresh.FLoadMessage.empty()) Message(fresh.FLoadMessage);
            AdoptJobs(fresh, clearold);
            Doc.Results.fType = kind;
            Doc.Results.FSourceFileSize = size;
            if (Doc.Results.fName.empty()) Doc.Results.fName = std::filesystem::path(name).filename().string();
            if (entry->binary) {
                FCurFile.clear();
                ClearTempSourceList();
                FTempSourceFile.clear(); // no text of it is kept: the caption names the file read
            }
            // The jobs are read: a stopped loading of the lines leaves only the Source view empty.
            if (showsource && FSourceWanted) ReadTempFile(name);
            outcome = TReadOutcome::Read;
        } else if (moleculereader) {
            outcome = ReadMoleculeFile(name, kind, moleculereader, clearold, asmolecule);
            if (outcome == TReadOutcome::NothingRead) return false; // already told why
        } else {
            outcome = ReadDataFromFile(name, kind, clearold);
            if (outcome == TReadOutcome::NothingRead) return false; // already told why
        }
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        if (outcome != TReadOutcome::Read) return false; // nothing was taken from the file
    }
    if (outcome == TReadOutcome::Stopped || outcome == TReadOutcome::AnalysisStopped) {
        // Stopped by the user: nothing of the file is read and what was shown stays.
        LastOpenStopped = true;
        Show(TStatusNote{"Opening of " + name + " was stopped."});
        return false;
    }
    Doc.Results.FMultipleFiles = false;
    Doc.Results.fFileName = name;
    FComputed = {};
    if (Doc.Results.fjobscount == 0) {
        Show(THideResultsNote{});
    } else {
        int job = std::clamp(jobnum, 0, Doc.Results.fjobscount - 1);
        openfile::TBusyNote note(progress, "Updating the hierarchical list from the data from file.");
        ShowJob(job);
    }
    NoteChange({.View = {.fit = TViewRequest::fitNew}});
    if (asmolecule) SetPossibleModes(true, false, true, true);
    else SetPossibleModes(true, true, true, true);
    ShowViewModeAgain();
    if (addtorecent && (Doc.Molecule.AtomsCount > 0 || Doc.Results.HasStructure()) && !IsStreamFile(name))
        LastOpened.AddLastOpenedFile(name, Doc.Molecule.GetCurMolName());
    Show(TStatusNote{"For help, press F1"});
    return true;
}

void TMainWindowCore::OpenFiles(const std::vector<std::string>& names) {
    LastOpenStopped = false;
    if (qv::RefuseWhileBusy()) return;
    const TUserAction action(*this);
    if (names.empty()) {
        Message("No files specified");
        return;
    }
    // The files are read apart: what is shown stays when none of them gives a structure.
    TResultData fresh;
    fresh.Hooks = Doc.Results.Hooks; // its notes go to this window
    bool stopped = false;
    for (const auto& n : names) {
        try {
            // As TResultData::AddFromFile, with a loading that can be stopped.
            TParserList list;
            if (!mwcore::FileExists(n)) throw std::runtime_error("File not found: " + n);
            if (!LoadLinesStoppable(list, n, mwcore::FileSize64(n), ProgressThreshold)) {
                stopped = true;
                break;
            }
            const int before = fresh.fjobscount;
            fresh.fFileName = n;
            fresh.AddFromList(list, WatchFileType(n), 0, list.Count() - 1);
            for (int i = before; i < fresh.fjobscount; ++i) {
                TJobData* job = fresh.Job(i);
                job->ffulldescr.push_back("Source file: " + n);
                job->FFileName = n;
            }
            if (fresh.fName.empty()) fresh.fName = std::filesystem::path(n).filename().string();
            fresh.fDateTime = openfile::FileDateTime(n);
        } catch (const std::exception& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
        fresh.HandOverReadNotes();
    }
    // The files before a stopped one are kept; nothing of the stopped one or the rest is read.
    LastOpenStopped = stopped;
    if (!fresh.HasStructure()) {
        if (stopped) {
            Show(TStatusNote{"Opening of the files was stopped."});
        } else {
            Message(names.size() == 1 ? NothingReadText(names[0], fresh.FLoadMessage)
                                      : "Nothing could be read from the " + std::to_string(names.size()) + " files.");
        }
        return;
    }
    ClearForNewFile();
    Doc.Results.Swap(fresh);
    Doc.Results.FMultipleFiles = true;
    if (Doc.Results.fjobscount == 0) {
        Show(THideResultsNote{});
    } else {
        ShowJob(0);
    }
    NoteChange({.View = {.fit = TViewRequest::fitNew}});
    SetPossibleModes(true, true, true, true);
    ShowViewModeAgain();
    Show(TStatusNote{stopped ? "Opening of the files was stopped." : "For help, press F1"});
}
