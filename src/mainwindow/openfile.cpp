// The opening road of the main window: a file name to a loaded result.
#include "mainwindow/mainwindowcore.h"

#include "foundation/bigreadheap_u.h"
#include "foundation/outproc_u.h"
#include "foundation/runprogram.h"
#include "mainwindow/optionsdata.h"
#include "mainwindow/sceneseam.h"
#include "molecule/Molecules.h"
#include "platform/EventPump.h"
#include "platform/Notifier.h"
#include "platform/ProcessRunner.h"
#include "readers/moltext_u.h"
#include "readers/msihin_u.h"
#include "results/gaussreader_u.h"
#include "results/loadlines_u.h"
#include "results/parserlist_u.h"
#include "results/resultdata_u.h"
#include "results/resultsreplaced_u.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <stdexcept>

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

} // namespace openfile

void TMainWindowCore::Message(const std::string& text) {
    if (Hooks.ShowMessage) Hooks.ShowMessage(text);
    else qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information);
}

bool TMainWindowCore::ConvertCheckpoint(std::string& name) {
    std::string fc = Options.files.formchk;
    // A bare name is looked for in PATH.
    if (fc.empty() || qv::GetProcessRunner().FindProgram(fc).empty()) {
        fc = Hooks.ChooseFormChk ? Hooks.ChooseFormChk() : std::string();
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
        if (Hooks.SetStatus) Hooks.SetStatus("Opening of " + name + " was stopped.");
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
    if (!LoadLinesStoppable(*FTempSourceList, FCurFile, ResultData->FSourceFileSize, ProgressThreshold)) {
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
    ResultData->FSourceFileSize = mwcore::FileSize64(name);
    return UpdateTempFile();
}

TMainWindowCore::TReadOutcome TMainWindowCore::ReadDataFromFile(const std::string& name, TJobFileType kind,
                                                                bool clearold) {
    const std::int64_t size = mwcore::FileSize64(name);
    const TBigReadHeap bigread(size);
    auto lines = std::make_unique<TParserList>();
    if (!LoadLinesStoppable(*lines, name, size, ProgressThreshold)) return TReadOutcome::Stopped;
    TResultData fresh;
    fresh.fType = kind;
    {
        openfile::TBusyNote note(size > ProgressThreshold, "Analysing the data from file");
        fresh.AddFromList(*lines, kind, 0, lines->Count() - 1);
    }
    // A file that its kind's reader found no structure in changes nothing (an xtb text output
    // names the files beside it that hold its results). A file of no known kind (or one
    // without its reader) is still shown in the Source view.
    if (!fresh.HasStructure() && JobFileTypeIsReadable(kind)) {
        Message(kind == jftxtbout ? XtbOutputMessage(name) : fresh.FLoadMessage);
        return TReadOutcome::NothingRead;
    }
    if (!fresh.FLoadMessage.empty()) Message(fresh.FLoadMessage);

    if (clearold) {
        ClearAll();
        ResultData->Swap(fresh);
    } else {
        for (int i = 0; i < fresh.fjobscount; ++i) {
            ResultData->GrowJobs();
            auto& slot = ResultData->fjobs[static_cast<size_t>(ResultData->fjobscount - 1)];
            slot = std::move(fresh.fjobs[static_cast<size_t>(i)]);
            slot->FParentData = ResultData;
            slot->fjobnum = ResultData->fjobscount - 1;
        }
        fresh.fjobscount = 0;
        ResultData->fType = fresh.fType;
        ResultData->fName = fresh.fName;
        ResultData->FShowAsUpNode = fresh.FShowAsUpNode;
    }
    ResultData->FSourceFileSize = size;
    FCurFile = name;
    FTempSourceList = std::move(lines);
    FTempSourceListSelLines.assign(static_cast<size_t>(FTempSourceList->Count()), false);
    FTempSourceFile = name;
    FHasBeenOpenedFile = true;
    if (size > NoSourceFileSize) ResultData->FDoNotShowSource = true;
    ReadCompanionFiles(name, kind);
    for (int j = 0; j < ResultData->fjobscount; ++j) ResultData->Job(j)->ffulldescr.push_back("Source file: " + name);
    if (ResultData->fName.empty()) ResultData->fName = std::filesystem::path(name).filename().string();
    ResultData->fFileName = name;
    ResultData->fDateTime = openfile::FileDateTime(name);
    return TReadOutcome::Read;
}

std::optional<std::vector<std::string>> TMainWindowCore::ChooseCompanions(const std::string& label,
                                                                          const std::string& file,
                                                                          const std::vector<std::string>& proposed) {
    if (Hooks.ChooseCompanionFiles) return Hooks.ChooseCompanionFiles(label, file, proposed);
    return proposed;
}

void TMainWindowCore::ReadCompanionFiles(const std::string& name, TJobFileType kind) {
    if (ResultData->fjobscount == 0) return; // nothing to add them to
    const TOpenRoadReaders& r = OpenRoadReaders();
    if (kind == jftNBO31) {
        std::vector<std::string> proposed = NBOCompanionCandidates(name);
        if (!r.AddNBOCubeFromFile) {
            if (!proposed.empty())
                Message("The NBO grid files beside this file cannot be read by this version yet; only " +
                        std::filesystem::path(name).filename().string() + " was read.");
            return;
        }
        auto chosen = ChooseCompanions("Supplementary NBO files:", name, proposed);
        if (!chosen) return;
        for (const auto& f : *chosen) {
            if (f.empty()) continue;
            if (!mwcore::FileExists(f)) {
                Message("File " + f + " does not exist.");
                continue;
            }
            try {
                r.AddNBOCubeFromFile(*ResultData, f);
            } catch (const std::exception& e) {
                Message(e.what());
            }
        }
    } else if (kind == jftNEBCrd) {
        std::vector<std::string> proposed = NEBCompanionCandidates(name);
        if (!r.AddDataFromNEBOutList) {
            if (!proposed.empty())
                Message("The NEB output beside this file cannot be read by this version yet; only " +
                        std::filesystem::path(name).filename().string() + " was read.");
            return;
        }
        auto chosen = ChooseCompanions("NEB output file", name, proposed);
        if (!chosen || chosen->empty() || (*chosen)[0].empty()) return;
        TParserList out;
        try {
            out.LoadFromFileStand((*chosen)[0]);
            r.AddDataFromNEBOutList(*ResultData->Job(ResultData->fjobscount - 1), out);
        } catch (const std::exception& e) {
            Message(e.what());
        }
    }
}

bool TMainWindowCore::ReadByOwnReader(const std::string& name, TJobFileType kind, const TPartReadParams& parts,
                                      const std::string& gro) {
    const TOpenRoadReaders& r = OpenRoadReaders();
    bool showsource = false;
    auto newjob = [&](auto&& read) {
        TJobData* job = ResultData->NewJob();
        read(*job);
        if (job->fGeometriesCount == 0) ResultData->DropLastJob();
    };
    switch (kind) {
    case jftMultyStructXYZ: r.AddMultXYZFromBigFile(*ResultData, name, parts, showsource); break;
    case jftMultXYZEmpire: r.AddMultXYZEmpireFromBigFile(*ResultData, name, parts, showsource); break;
    case jftGromacsxtc:
    case jftGromacstrr:
        FCurFile.clear();
        ClearTempSourceList();
        if (kind == jftGromacsxtc)
            newjob([&](TJobData& j) { r.ReadFromGromacsxtcfile(j, name, gro, parts); });
        else
            newjob([&](TJobData& j) { r.ReadFromGromacstrrfile(j, name, gro, parts); });
        return true;
    case jftGamessBomdIRC:
        newjob([&](TJobData& j) { r.ReadMultXYZFromBigGamessBomdIRCFile(j, name, parts, showsource); });
        break;
    case jftGamessTRJ:
        newjob([&](TJobData& j) { r.ReadMultXYZFromBigGamessTRJFile(j, name, parts, showsource); });
        break;
    default: return false;
    }
    if (showsource) return ReadTempFile(name);
    return true;
}

bool TMainWindowCore::OpenFile(const std::string& name0, TJobFileType kind, int jobnum, bool clearold,
                               bool addtorecent) {
    std::string name = name0;
    LastOpenStopped = false;
    if (qv::RefuseWhileBusy()) return false;
    if (!mwcore::FileExists(name)) {
        Message("File " + name + " does not exist.");
        return false;
    }
    ResultData->FMultipleFiles = false;
    if (kind == jftUnknown) kind = WatchFileType(name);
    if (kind == jftchk) {
        if (!ConvertCheckpoint(name)) return false;
        kind = jftFCH;
    }
    // A kind whose reader is not built yet: say so and keep what is on the screen.
    if (KindHasOwnReader(kind) && !OwnReaderPresent(kind) && !JobFileTypeIsReadable(kind)) {
        Message(KindNotReadableYetText(kind));
        return false;
    }
    const bool ownroad = KindHasOwnReader(kind) && OwnReaderPresent(kind);
    const bool plainmol = kind == jftxyz || kind == jftmsi || kind == jfthin;
    // Through the result container the old data stay until the new file gave a structure.
    const bool containerroad = !ownroad && !plainmol;
    const std::int64_t size = mwcore::FileSize64(name);
    const bool progress = size > ProgressThreshold;
    if (!containerroad) {
        if (clearold) ClearAll();
        ResultData->fType = kind;
        ResultData->FSourceFileSize = size;
    }

    TPartReadParams parts;
    std::string gro;
    if (ownroad && (kind == jftGromacsxtc || kind == jftGromacstrr)) {
        std::string proposed = GroCompanionCandidate(name);
        auto chosen = ChooseCompanions(".gro file", name, proposed.empty() ? std::vector<std::string>{}
                                                                           : std::vector<std::string>{proposed});
        if (chosen && chosen->size() == 1) gro = (*chosen)[0];
        if (kind == jftGromacsxtc && gro.empty()) {
            Message("The .xtc file can't be opened without a corresponding .gro file.");
            return false;
        }
    }
    if (ownroad && KindMayBeReadByParts(kind) && size > PartReadFileSize && Hooks.GetReadByPartsParams &&
        !Hooks.GetReadByPartsParams(size, parts))
        return false; // nothing read, nothing updated

    bool read = true;
    try {
        if (ownroad) {
            read = ReadByOwnReader(name, kind, parts, gro);
        } else if (kind == jftxyz || kind == jftmsi || kind == jfthin) {
            read = ReadTempFile(name);
            if (read) {
                std::vector<std::string> lines = FTempSourceList->GetStringList();
                if (kind == jftxyz) {
                    stringstomolecule(lines); // says itself when nothing was read
                } else if (kind == jftmsi ? msistringstomolecule(lines) : hinstringstomolecule(lines)) {
                    if (kind == jfthin) CountBonds(true);
                } else {
                    // Nothing read leaves an empty picture: say so, as the conversion does.
                    Message("No structure was read from " + name + ".");
                }
            }
        } else {
            const TReadOutcome outcome = ReadDataFromFile(name, kind, clearold);
            // Nothing read (already told why): what was shown stays.
            if (outcome == TReadOutcome::NothingRead) return false;
            read = outcome == TReadOutcome::Read;
        }
    } catch (const std::exception& e) {
        qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        // A failure before the container road took the file keeps what was shown.
        if (containerroad) return false;
    }
    if (!read) {
        // Stopped by the user: the old data are gone and nothing new was read.
        LastOpenStopped = true;
        if (containerroad && clearold) ClearAll();
        ResultData->Clear();
        NotifyResultsReplaced();
        if (Hooks.HideResults) Hooks.HideResults();
        SetPossibleModes(true, false, false, true);
        MwGenerateScene();
        OrderDrawing(true);
        if (Hooks.UpdateCaption) Hooks.UpdateCaption();
        if (Hooks.SetStatus) Hooks.SetStatus("Opening of " + name + " was stopped.");
        return false;
    }
    ResultData->fFileName = name;
    if (ResultData->fjobscount == 0) {
        if (Hooks.HideResults) Hooks.HideResults();
    } else {
        int job = std::clamp(jobnum, 0, ResultData->fjobscount - 1);
        openfile::TBusyNote note(progress, "Updating the the hierarchical list from the data from file.");
        ApplyJobGeometry(job);
        if (Hooks.ShowResults) Hooks.ShowResults(job);
    }
    UpdateShownKoordinates();
    if (plainmol) SetPossibleModes(true, false, true, true);
    else SetPossibleModes(true, true, true, true);
    MwGenerateScene();
    OrderDrawing(true);
    SetViewMode(FViewMode);
    if (addtorecent) LastOpened.AddLastOpenedFile(name, GetCurMolName());
    if (Hooks.UpdateCaption) Hooks.UpdateCaption();
    if (Hooks.SetStatus) Hooks.SetStatus("For help, press F1");
    return true;
}

void TMainWindowCore::OpenFiles(const std::vector<std::string>& names) {
    LastOpenStopped = false;
    if (qv::RefuseWhileBusy()) return;
    ClearAll();
    if (names.empty()) {
        Message("No files specified");
        return;
    }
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
            const int before = ResultData->fjobscount;
            ResultData->AddFromList(list, WatchFileType(n), 0, list.Count() - 1);
            for (int i = before; i < ResultData->fjobscount; ++i) {
                TJobData* job = ResultData->Job(i);
                job->ffulldescr.push_back("Source file: " + n);
                job->FHasFileName = true;
                job->FFileName = n;
            }
            if (ResultData->fName.empty()) ResultData->fName = std::filesystem::path(n).filename().string();
            ResultData->fFileName = n;
            ResultData->fDateTime = openfile::FileDateTime(n);
        } catch (const std::exception& e) {
            qv::GetNotifier().ShowMessage(e.what(), qv::MessageKind::Error);
        }
    }
    if (stopped) {
        // The files before the stopped one stay; nothing of the stopped one or the rest is read.
        LastOpenStopped = true;
    }
    ResultData->FMultipleFiles = true;
    if (ResultData->fjobscount == 0) {
        if (Hooks.HideResults) Hooks.HideResults();
    } else {
        ApplyJobGeometry(0);
        if (Hooks.ShowResults) Hooks.ShowResults(0);
    }
    UpdateShownKoordinates();
    SetPossibleModes(true, true, true, true);
    MwGenerateScene();
    OrderDrawing(true);
    SetViewMode(FViewMode);
    if (Hooks.SetStatus) Hooks.SetStatus(stopped ? "Opening of the files was stopped." : "For help, press F1");
}
