#pragma once
// The main window's logic apart from its widgets: the loaded file's line list,
// the opening road, the picture that shows the document, view-mode rules, recent
// files and the command-line conversion. The window installs the hooks.
#include "mainwindow/animation_frames.h"
#include "mainwindow/command_windows.h"
#include "mainwindow/coordinate_formats.h"
#include "mainwindow/main_layout.h"
#include "mainwindow/open_roads.h"
#include "mainwindow/recent_files.h"
#include "mainwindow/selection_status.h"
#include "foundation/document_change.h"
#include "render/picture.h"
#include "scene/scene.h"
#include "results/document.h"
#include "results/source_search.h"
#include "results/file_kind.h"
#include "results/file_kind_registry.h"
#include "results/load_lines.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

class TParserList;
class TResultData;
class TSceneServices;

// Size thresholds of the opening road (bytes); ProgressFileSize is in results/load_lines.h.
constexpr std::int64_t PartReadFileSize = 100000000;
constexpr std::int64_t NoSourceFileSize = 700000000;

// What the core and the commands show in its window; the window handles each kind (std::visit in
// TMainForm).
struct TShowResultsNote { int JobNum = 0; };    // the results tree with that job focused
struct THideResultsNote {};
struct TMoleculeClearingNote {};                // the molecule goes: tool windows that draw over it or build on it close
struct TViewModeNote { int Mode = 0; };         // the panels of a view mode
struct TEnableModesNote { TPossibleModes Modes; };
struct TCaptionNote {};                          // the caption follows the file and molecule
struct TFormulaNote {};                          // the gross formula changed: caption, formula and the windows that follow it
struct TGeometryNote {};                         // the results window showed another geometry: caption and Coord view follow
struct TResultViewsNote {};                      // the results window's focus moved: its description and Source views follow
struct TStatusNote { std::string Text; };
struct TMessageNote { std::string Text; };       // a message that the user must see
struct TCenterFlightNote {};                     // the camera flies to fit the molecule, as "Center" does
struct TAtomCaptionsNote {};                     // the atoms' labels changed: the results window's property box follows
using TMainWindowNote = std::variant<TShowResultsNote, THideResultsNote, TMoleculeClearingNote, TViewModeNote, TEnableModesNote,
                                     TCaptionNote, TFormulaNote, TGeometryNote, TResultViewsNote, TStatusNote, TMessageNote,
                                     TCenterFlightNote, TAtomCaptionsNote, TTextWindowNote, TPrAxesNote,
                                     TSelectedNumbersNote, TStatisticsNote, TResiduesNote, TSelectionNote,
                                     TParameterNote, TUndoHistoryNote>;

// What the core and the commands ask the user; the window fills in the answer. An answer left as it
// came is the default: no formchk program, the whole file, the proposed companion files.
struct TFormChkQuestion { std::string Program; };
struct TReadByPartsQuestion {                    // the part-read window of huge trajectories
    std::int64_t Size = 0;
    TPartReadParams Params;
};
struct TCompanionFilesQuestion {                 // the user confirms or edits the proposed names
    std::string Label, File;
    std::vector<std::string> Files;
};
struct TCoordTextQuestion {                      // the Coord view's text as the user left it
    std::vector<std::string> Lines;
    TCoordText Written;                          // the text as the view wrote it (or took it pasted)
};
using TMainWindowQuestion =
    std::variant<TFormChkQuestion, TReadByPartsQuestion, TCompanionFilesQuestion, TCoordTextQuestion, TAngMultQuestion,
                 TPlanesStyleQuestion, TVectorStyleQuestion, TRangeQuestion, TInputQuestion, TFragmentToLibraryQuestion>;

struct TMainWindowHooks {
    std::function<void()> RenderAndShow; // render into the buffer and blit to the picture
    std::function<void(const TMainWindowNote&)> Show;
    std::function<bool(TMainWindowQuestion&)> Ask;     // false when cancelled
};

class TMainWindowCore {
public:
    // The document the window shows, made first: the scene and the picture may point into its jobs.
    TDocument Doc;
    // What the main window shows besides the molecule. It is made before the picture and outlives
    // it: the picture's lists hold the scene's overlay objects.
    TScene Scene;
    // The picture of the main window, made with the core.
    TPicture Picture;

private:
    // The molecule's hooks on this scene and picture, from LoadStartupData until the core goes.
    std::unique_ptr<TSceneServices> FServices;

public:
    TMainWindowHooks Hooks;
    // The frames of the frames window's animation.
    TAnimation AnimShots;

    std::unique_ptr<TParserList> FTempSourceList;
    std::vector<bool> FTempSourceListSelLines;
    std::string FCurFile, FTempSourceFile, FMemoSourceFile;
    bool FHasBeenOpenedFile = false;
    // Results a computation opened from its scratch folder are named after the structure it was
    // computed for: the file it came from (empty: none, its formula names it) and what was
    // computed. Empty What: the caption names the file opened. Opening or clearing ends it.
    struct TComputedName {
        std::string File;
        std::string What;
    };
    TComputedName FComputed;

    TLastOpenedFiles LastOpened;
    TSearchStrings SearchStrings;
    TPossibleModes Possible;
    int FViewMode = vmImage;
    int FCurCoordFormat = 0;
    bool MotionLoopRunning = false;
    // Files above this size show progress windows while they are read.
    std::int64_t ProgressThreshold = ProgressFileSize;
    // The last open was stopped by the user (its data were not read).
    bool LastOpenStopped = false;
    // False while a conversion writes a structure file: opening builds no scene (no picture is made).
    bool FSceneWanted = true;
    // False while a conversion runs: nothing shows the Source view, so a file read by its own
    // reader is not loaded again for it.
    bool FSourceWanted = true;

    TMainWindowCore();
    ~TMainWindowCore();

    // Data files, options, recent files and presets (the start-up steps that need no window).
    // Returns the warnings for files that fell back to defaults.
    std::vector<std::string> LoadStartupData();

    // Opening files.
    bool OpenFile(const std::string& name, TJobFileType kind, int jobnum, bool clearold, bool addtorecent);
    bool OpenFile(const std::string& name) { return OpenFile(name, jftUnknown, 0, true, true); }
    bool OpenFileNotAddingLast(const std::string& name) { return OpenFile(name, jftUnknown, 0, true, false); }
    void OpenFiles(const std::vector<std::string>& names);
    void ClearAll();
    void ClearCommand(); // File menu "Clear"
    // The file the shown structure came from, as the caption names it (of files opened together,
    // the file of the job shown); empty when none.
    std::string StructureFile() const;
    // After a computation opened its output, a scratch file: the caption and the results name
    // the structure it was computed for (structurefile, empty: its formula) with what was computed.
    void NameComputedResults(const std::string& structurefile, const std::string& what);
    bool ReOpenLastOpenedFile(int tag, bool hastag);
    // False when the user stopped the loading (the line list is then empty).
    bool ReadTempFile(const std::string& name);
    bool UpdateTempFile();
    // Reads the file through the result container. What is shown stays until the file gave
    // a structure: a file that gives none (no readable kind, no reader, nothing found) says
    // why, naming the file, and changes nothing; only while nothing is shown does a text of no
    // readable kind open in the Source view (clearold: the old results are replaced, else the
    // new jobs are added to them).
    enum class TReadOutcome { Read, NothingRead, Stopped, AnalysisStopped };
    TReadOutcome ReadDataFromFile(const std::string& name, TJobFileType kind, bool clearold = true);
    // The same from the file's lines, loaded (size: the file's).
    TReadOutcome ReadDataFromLines(const std::string& name, TJobFileType kind, std::unique_ptr<TParserList> lines,
                                   std::int64_t size, bool clearold);
    void ClearTempSourceList();
    // The job whose geometry is shown.
    int CurrentJob = -1;
    // The job's main geometry into the molecule (withmolecule) and its surface mesh into the scene.
    void ApplyJobGeometry(int jobnum, bool withmolecule = true);
    // The results with the job focused; the results tree applies the job's geometry as it focuses
    // its node, else the core applies it. Either way the job becomes CurrentJob.
    void ShowJob(int jobnum);
    // Whether the window's results tree selected the job (TResultData::SelectedJob).
    bool ResultsTreeShowsJob(int jobnum) const;
    // The job whose structure is shown: the results tree's, else the one applied last (-1: none).
    int ShownJob() const;
    // The charge and multiplicity of the shown molecule (DocumentChargeMult).
    TChargeMultRec ChargeMult() const;

    // View modes.
    void SetPossibleModes(bool image, bool abstract_, bool source, bool coord);
    // Leaving the Coord view reads its text back into the molecule.
    void SetViewMode(int mode);
    // The view shown again for what is shown now, without leaving it: a text of the Coord view
    // written for a molecule that is gone is not read back.
    void ShowViewModeAgain();

    // The picture shows the document: what changed is shown at once, the caption and the windows
    // that follow first, then the view's request; the scene is built anew when what it is built
    // from differs from what it was built from (SceneIsCurrent), and the frame drawn when what it
    // is drawn from differs from the frame shown (FrameIsCurrent). No command asks for either. The
    // other views derived from the document follow it at the same moments (FollowDocumentViews).
    // Nothing while a user action runs: its end takes the changes.
    void TakeChanges();
    // A pass of a loop that shows a frame per pass: what the pass changed is shown now, as its
    // frame. A pass that built its own scene (an animation's frame) keeps it; else the scene
    // follows the document.
    void ShowPass(const TLoopFrame& pass);
    // The event loop is about to wait for the user (a modal window's loop): what the action running
    // changed so far is shown first. The one place where an action's changes are taken before its end.
    void TakeChangesBeforeWait();
    // A preview window's structure drawn into the picture at the given size (the view it asks
    // for applied; the main view comes back when the preview ends); empty after an error.
    TBitmap32 PreviewFrame(int w, int h);
    // A change of the view, the caption or the windows that follow the document, shown with the
    // others (at once outside a user action).
    void NoteChange(const TDocumentChange& change);
    // One user action (an open, a command): the changes within it are shown once, at its end, and
    // make one step of the undo history.
    class TUserAction {
    public:
        explicit TUserAction(TMainWindowCore& core) : TUserAction(core, true) {}
        // showfirst: what changed before is shown first, so that the action's changes are its own
        // (an input within another action shows the document at its end, the outer changes with it).
        TUserAction(TMainWindowCore& core, bool showfirst);
        ~TUserAction();
        TUserAction(const TUserAction&) = delete;
        TUserAction& operator=(const TUserAction&) = delete;

    private:
        TMainWindowCore& FCore;
    };
    bool InUserAction() const { return FUserActions > 0; }
    // The action of one input of the user (a press, a key, a shortcut, a menu's queued command),
    // opened by the input dispatch (mainwindow/ui/input_dispatch.h), with the window it reached. An
    // input that arrives while another action runs (in a modal window's loop, or a loop that pumps
    // events) is an action of its own: the outer action's changes are set aside while it runs and
    // come back after it.
    class TUserInput {
    public:
        // showfirst: what changed before the input (outside any action) is shown first.
        explicit TUserInput(TMainWindowCore& core, const void* window = nullptr, bool showfirst = true);
        ~TUserInput();
        TUserInput(const TUserInput&) = delete;
        TUserInput& operator=(const TUserInput&) = delete;

    private:
        struct TSetAside {
            int Actions = 0;
            TDocumentChange Pending, Molecule;
            std::vector<const TFrameLoop*> Loops;
            const void* Window = nullptr;
            TCoordLog::TActionStep Step;
        };
        static TSetAside SetAside(TMainWindowCore& core, const void* window);
        TMainWindowCore& FCore;
        const TSetAside FOuter;
        // The input's work counts as an action's, also when it arrives within a loop's pass.
        const TWorkPass FWork;
        std::optional<TUserAction> FAction;
    };

    std::string CaptionText() const;
    // The scene of the document's molecule drawn at that size and written as JPEG (a conversion).
    bool SavePictureAsJpeg(const std::string& filename, int width, int height);

    // A note for the window; nothing without one.
    void Show(const TMainWindowNote& note) const;
    // A question for the user: false when cancelled or without a window.
    bool Ask(TMainWindowQuestion& question) const { return Hooks.Ask && Hooks.Ask(question); }
    bool Ask(TMainWindowQuestion&& question) const { return Ask(question); }

private:
    // Nested user actions running, and the core's own changes noted within them.
    int FUserActions = 0;
    TDocumentChange FPending;
    // The window the user's input of the action running reached (none outside an input). A preview
    // runs on (the document's molecule stays parked) until an input reaches another window.
    const void* FInputWindow = nullptr;
    // Puts the picture's view back after a preview showed its structure with it; empty while no
    // preview was drawn.
    std::function<void()> FPreviewView;
    // The view back once no preview runs; whether it was.
    bool RestoreViewAfterPreview();
    // What the views derived from the document besides the picture were last filled from.
    struct TViewsSource {
        TSelectionViewsSource Selection;
        std::uint64_t Captions = 0;
        std::string Caption;
    };
    TViewsSource FViewsFrom;
    // A status text was shown since the views last followed the document: it stays over the
    // selection's text.
    mutable bool FStatusSaid = false;
    // The views derived from the document, each filled again when what it is filled from changed,
    // whoever changed it: the value bar and the status line's selection text (TSelectionNote; only
    // the bar's numbers, TParameterNote, when only the measured atoms moved), the results
    // window's property box (TAtomCaptionsNote) and the window's caption (TCaptionNote).
    void FollowDocumentViews();
    // The caption, status and windows that follow a change; then the view, the scene and the frame.
    void ShowChangeNotes(const TDocumentChange& change);
    TDocumentChange TakeNotes();
    void Present(const TDocumentChange& change, bool passbuilt);
    void ReadBackCoordText();
    void BuildScene();

    void Message(const std::string& text);
    // Runs formchk on a checkpoint under the progress window with Stop; name becomes
    // the ".fch" file it wrote. False, with a message or a status, when there is no
    // program, the conversion failed or was stopped.
    bool ConvertCheckpoint(std::string& name);
    bool ReadByOwnReader(TResultData& into, const std::string& name, TJobFileType kind,
                         const TPartReadParams& parts, const std::string& companion, bool& showsource);
    // Reads a molecule file (XYZ, MSI, HIN) by its kind's reader into the document's molecule;
    // the results keep no job of it (asmolecule). One of several structures is read into the
    // results instead, as ReadDataFromFile reads it.
    TReadOutcome ReadMoleculeFile(const std::string& name, TJobFileType kind, TMoleculeFileReader reader,
                                  bool clearold, bool& asmolecule);
    // ClearAll before a new file is shown, with a fresh undo history.
    void ClearForNewFile();
    // The jobs of a container read apart become the results (clearold) or are added to them.
    void AdoptJobs(TResultData& fresh, bool clearold);
    void ReadCompanionFiles(const std::string& name, TJobFileType kind);
    std::optional<std::vector<std::string>> ChooseCompanions(const std::string& label, const std::string& file,
                                                             const std::vector<std::string>& proposed);
};

// The command line: "file [job]" or "-c input output [pN]".
struct TCommandLine {
    bool convert = false;
    std::string file;
    int jobnum = 0; // 0-based
    std::string input, output, prop;
    bool hasprop = false;
};
TCommandLine ParseCommandLine(const std::vector<std::string>& args);

// The conversion mode. Returns the exit code: 0 when the output was written.
int RunConversion(TMainWindowCore& core, const TCommandLine& cl);
// A conversion from scratch: loads the start-up data (its warnings go to stderr) and converts.
int RunStartupConversion(const TCommandLine& cl);
// True when the conversion needs the window toolkit: a picture needs its images and fonts, and a
// binary checkpoint is converted by formchk, which only the toolkit's process runner starts.
bool ConversionNeedsToolkit(const TCommandLine& cl);
// Registers the file kinds at start-up (the readers' ReaderFileKinds()), before anything else is
// done. When they clash nothing is registered, and the one message naming the two kinds is written
// to stderr and returned (the window shows it too): the program then ends with exit code 1. Empty
// when they were registered.
std::string RegisterFileKindsAtStartUp(const std::vector<TFileKind>& kinds);
// Ends a conversion process with its exit code. The output is complete on disk (saves are flushed
// and renamed before they return) and a conversion keeps nothing else, so the process exits without
// freeing every table one by one; sanitizer builds return the code and tear down as usual.
int EndConversionProcess(int code);


namespace mwcore {
std::string LowerExt(const std::string& name);
std::int64_t FileSize64(const std::string& name);
bool FileExists(const std::string& name);
} // namespace mwcore
