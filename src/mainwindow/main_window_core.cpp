/*
 * Holds the main window's logic apart from its widgets, which it reaches through Hooks, Show and
 * Ask. Changes gather in FPending and in the molecule's Changes; TakeNotes empties both and tells
 * the views, and Present then adjusts the view, builds the scene and draws a frame where they are
 * out of date. TUserAction puts this off until the outermost action ends, which also makes one
 * undo step, and TUserInput shields an action already open from a new input. Command-line
 * conversions run on the same core, with scene building switched off unless a .jpg is wanted.
 */
#include "mainwindow/main_window_core.h"
#include "mainwindow/open_roads.h"

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "mainwindow/open_roads.h"
#include "mainwindow/coordinate_formats.h"
#include "results/options.h"
#include "mainwindow/scene_services.h"
#include "molecule/mol_data.h"
#include "molecule/current_molecule.h"
#include "molecule/isotopes.h"
#include "molecule/molecule_stamp.h"
#include "molecule/bond_table.h"
#include "molecule/fragment_library.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "readers/mfj_file.h"
#include "readers/molecule_text.h"
#include "readers/reader_registry.h"
#include "scene/isosurface_figures.h"
#include "scene/molecule_view.h"
#include "molecule/scene_preview.h"
#include "scene/scene_build.h"
#include "scene/scene_stamp.h"
#include "scene/scheme_list_state.h"
#include "render/sphere_sqrt_table.h"
#include "render/draw_frame.h"
#include "render/frame_stamp.h"
#include "render/picture_exports.h"
#include "render/camera_lighting.h"
#include "render/picture_files.h"
#include "results/file_kind.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "results/reader_settings.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <utility>

namespace mwcore {

// The point is part of the result: "A.JPG" gives ".jpg", and a name without an extension gives an
// empty string.
std::string LowerExt(const std::string& name) {
    std::string e = std::filesystem::path(name).extension().string();
    for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// A file whose size cannot be read counts as 0, the same as an empty file.
std::int64_t FileSize64(const std::string& name) {
    std::error_code ec;
    auto s = std::filesystem::file_size(name, ec);
    return ec ? 0 : static_cast<std::int64_t>(s);
}

// True for regular files only; a folder, an empty name or a failed query gives false.
bool FileExists(const std::string& name) {
    std::error_code ec;
    return !name.empty() && std::filesystem::is_regular_file(name, ec);
}

} // namespace mwcore

TMainWindowCore::TMainWindowCore() {
    SearchStrings.SetDefaults();
}

TMainWindowCore::~TMainWindowCore() {
    // No hook of the molecule outlives the scene and picture it acts on.
    FServices.reset();
}

std::vector<std::string> TMainWindowCore::LoadStartupData() {
    TPicture& pic = Picture;
    std::vector<std::string> warnings;
    RegisterAllReaders();
    InitShowPutingArrays(pic);
    LoadFragmentsLibrary(); // says itself when the file is missing or broken
    if (!MwReadSchemes(Picture, Scene, Doc.Molecule)) warnings.push_back("The display schemes could not be read; the built-in scheme is used.");
    // The molecule's hooks on this scene and picture, after the schemes (setting one installs hooks).
    FServices.reset();
    // The old services are released before this line because the assignment alone would build the
    // new object first and destroy the old one afterwards, when its end could disturb the hooks
    // just installed.
    FServices = std::make_unique<TSceneServices>(Doc.Molecule, Doc.Results, Scene, Picture);
    try {
        if (!LoadAndPrepareBondsData()) warnings.push_back("The bond table could not be read; built-in values are used.");
    } catch (const std::exception& e) {
        warnings.push_back(std::string("The bond table could not be read: ") + e.what());
    }
    try {
        EnsureIsotopesDataLoaded();
    } catch (const std::exception& e) {
        warnings.push_back(std::string("The isotope table could not be read: ") + e.what());
    }
    Options.SetShippedDefaults();
    // A failed load is worth a warning only when the file is there. Without one the shipped
    // defaults, set just before, stay in force silently.
    if (!Options.Load()) {
        std::error_code ec;
        auto p = qv::Paths::FindDataFile(OptionsFileName);
        if (!p.empty() && std::filesystem::exists(p, ec))
            warnings.push_back("The options file could not be read; default options are used.");
    }
    // From here on the readers, the STL scale, the schemes, the coordinate format and the
    // perspective take their values from Options, so this has to follow the load.
    Options.FillReaderSettings(ReaderSettings);
    pic.StlAngsTommCoef = Options.FStlAngsTommCoef;
    FillSchemeSettings(Options, SchemesData);
    LastOpened.LoadFromFile(qv::Paths::UserFile(LastOpenedFilesName).string());
    auto ss = qv::Paths::FindDataFile("searchstrings.txt");
    SearchStrings.LoadOrDefaults(ss.empty() ? std::string() : ss.string());
    FCurCoordFormat = Options.DefaultCoordFormat;
    if (pic.ImageWidth <= 0 || pic.ImageHeight <= 0) {
        pic.ImageWidth = 400;
        pic.ImageHeight = 300;
    }
    pic.Isometry = !Options.DefaultPerspective;
    // The second entry of ViewAngles belongs to the isometric view, the first to perspective;
    // SavePictureAsJpeg chooses in the same way.
    SetAngleOfView(pic, pic.Isometry ? ViewAngles[1] : ViewAngles[0]);
    return warnings;
}

void TMainWindowCore::ClearTempSourceList() {
    FTempSourceList.reset();
    FTempSourceListSelLines.clear();
}

void TMainWindowCore::ClearAll() {
    // Tool windows that draw over the molecule close before it goes.
    Show(TMoleculeClearingNote{});
    // The results tree points into the container: it is emptied first.
    Show(THideResultsNote{});
    Doc.Molecule.ClearMolecule();
    Doc.Results.Clear();
    // Told only once the container is empty, so that a listener finds none of the old results.
    Doc.Results.ReplacedListeners.Notify();
    CurrentJob = -1;
    // The list is emptied but stays in existence, whereas ClearTempSourceList gives the object
    // itself up.
    if (FTempSourceList) FTempSourceList->Clear();
    FTempSourceListSelLines.clear();
    FHasBeenOpenedFile = false;
    FTempSourceFile.clear();
    FMemoSourceFile.clear();
    // Without this, StructureFile and CaptionText would go on naming the computed results that
    // have just been cleared.
    FComputed = {};
    Doc.ChargeMult.reset();
}

void TMainWindowCore::ClearCommand() {
    if (qv::RefuseWhileBusy()) return;
    // Opened before the clearing, so the clearing, its step name and the change of modes are
    // presented together when it goes out of scope, as one undo step.
    const TUserAction action(*this);
    ClearAll();
    Doc.Molecule.AtomsChanged(true, "Clear molecule");
    SetPossibleModes(true, false, false, true);
}

void TMainWindowCore::ApplyJobGeometry(int jobnum, bool withmolecule) {
    if (jobnum < 0 || jobnum >= Doc.Results.fjobscount) return;
    TStepGeometry* g = Doc.Results.Job(jobnum)->GetMainGeometry();
    if (!g) return;
    if (withmolecule) {
        // The structure handed out is owned here and ends with this block, after the document's
        // molecule has taken it over.
        std::unique_ptr<TMolData> mol(g->GetMolData());
        const bool mesh = g->FstlSurface || (g->FHasOffData && g->FOffData);
        // With no atoms in the job, none in the document and no mesh there is nothing to show, and
        // CurrentJob stays as it was. A mesh lets an atomless job go on, since its surface is
        // drawn below.
        if (mol->AtomsCount() == 0 && Doc.Molecule.AtomsCount == 0 && !mesh) return;
        Doc.Molecule.ApplyMolData(*mol);
    }
    CurrentJob = jobnum;
    // A mesh file (OFF, STL) shows its surface.
    if (const auto surface = g->FstlSurface ? g->StlMesh() : g->CavityMesh()) ShowSurfaceMesh(Picture, Scene, *surface);
}

void TMainWindowCore::ShowJob(int jobnum) {
    // Reset first: ApplyJobGeometry returns early for a job without geometry, and CurrentJob must
    // not keep naming an earlier job then.
    CurrentJob = -1;
    Show(TShowResultsNote{jobnum});
    // A results tree that focused the job's node applied its geometry and selected the job.
    ApplyJobGeometry(jobnum, !ResultsTreeShowsJob(jobnum));
}

bool TMainWindowCore::ResultsTreeShowsJob(int jobnum) const {
    // Without a Show hook no tree has acted on the note, so a matching SelectedJob would not mean
    // that the geometry was applied.
    return Hooks.Show && jobnum >= 0 && Doc.Results.SelectedJob == jobnum;
}

int TMainWindowCore::ShownJob() const {
    // A valid selection in the results tree wins; otherwise it is the job last applied, which may
    // be -1 for none.
    const int tree = Doc.Results.SelectedJob;
    return tree >= 0 && tree < Doc.Results.fjobscount ? tree : CurrentJob;
}

TChargeMultRec TMainWindowCore::ChargeMult() const { return DocumentChargeMult(Doc, ShownJob()); }

bool TMainWindowCore::ReOpenLastOpenedFile(int tag, bool hastag) {
    int idx = LastOpened.ReopenIndex(tag, hastag);
    if (idx < 0) return false;
    return OpenFile(TLastOpenedFiles::PathOfEntry(LastOpened.Items[static_cast<size_t>(idx)]));
}

void TMainWindowCore::SetPossibleModes(bool image, bool abstract_, bool source, bool coord) {
    // The caller's wish for the Source view is overruled when the results say that their source is
    // not to be shown.
    Possible = TPossibleModes{image, abstract_, source && !Doc.Results.FDoNotShowSource, coord};
    Show(TEnableModesNote{Possible});
    // The mode in use may just have become unavailable; the Image view takes its place, and a
    // Coord view left this way still has its text read back.
    if (!Possible.Allows(FViewMode)) SetViewMode(vmImage);
}

void TMainWindowCore::SetViewMode(int mode) {
    int old = FViewMode;
    // Set before the text is read back, so that whatever the reading changes is presented for the
    // mode being entered and not for the Coord view being left.
    FViewMode = mode;
    if (old == vmCoord) ReadBackCoordText();
    ShowViewModeAgain();
}

void TMainWindowCore::ShowViewModeAgain() { Show(TViewModeNote{FViewMode}); }

void TMainWindowCore::ReadBackCoordText() {
    TMainWindowQuestion question = TCoordTextQuestion{};
    // Ask fills in both the text as it was written and the lines as they are now. False means that
    // there is no text to read, and the molecule stays as it is.
    if (!Ask(question)) return;
    const TCoordTextQuestion& text = std::get<TCoordTextQuestion>(question);
    // Gathers the conversion, its status text and the fit into one undo step and one presentation.
    const TUserAction action(*this);
    // A text left as written says nothing: the status line keeps what it shows.
    switch (UpdateCoordMol(Doc.Molecule, text.Written, text.Lines)) {
    case TCoordReadBack::NotConvertible: Show(TStatusNote{CoordCantConvertText}); return;
    case TCoordReadBack::Unchanged: return;
    case TCoordReadBack::Converted: Show(TStatusNote{CoordConvertedText}); break;
    case TCoordReadBack::ConvertedWithProblems: Show(TStatusNote{CoordProblemsText}); break;
    }
    // Reached after both kinds of conversion, since a text read with problems may have changed the
    // molecule too.
    NoteChange({.View = {.fit = TViewRequest::fitNew}});
}

void TMainWindowCore::Show(const TMainWindowNote& note) const {
    // Remembered for FollowDocumentViews, whose selection note then reports that the status line
    // has already been given a text. It is noted even when no hook is there to show it.
    if (std::holds_alternative<TStatusNote>(note)) FStatusSaid = true;
    if (Hooks.Show) Hooks.Show(note);
}

void TMainWindowCore::BuildScene() { ::GenerateScene(TSceneBuildKey{}, Picture, Scene, Doc.Molecule); }

void TMainWindowCore::NoteChange(const TDocumentChange& change) {
    // Inside a user action TakeChanges returns at once, and the change waits here, merged with the
    // others, until the action ends.
    FPending.Merge(change);
    TakeChanges();
}

TDocumentChange TMainWindowCore::TakeNotes() {
    // While the windows follow the changes they count as one user action: what following them
    // changes in turn (the picture's size as views open) joins them.
    struct TFollowing {
        int& Actions;
        explicit TFollowing(int& actions) : Actions(actions) { ++Actions; }
        ~TFollowing() { --Actions; }
    };
    TDocumentChange change;
    const TFollowing following(FUserActions);
    // A view that follows a note may cause further changes, so the collecting repeats until a pass
    // finds none. The limit of four stops views that keep answering one another; what is raised
    // after that waits for the next call.
    for (int pass = 0; pass < 4; ++pass) {
        // A preview's structure is no document's: the views keep what they show until it ends.
        if (!ScenePreviewRunning(Doc.Molecule)) FollowDocumentViews();
        // Both records are emptied before the notes go out. A change raised while a view handles a
        // note thus lands in a fresh record and is found by the next pass.
        TDocumentChange more = std::exchange(FPending, {});
        more.Merge(std::exchange(Doc.Molecule.Changes, {}));
        if (more.Empty()) break;
        ShowChangeNotes(more);
        change.Merge(more);
    }
    return change;
}

void TMainWindowCore::TakeChanges() {
    // Inside an action the changes wait for its end. A pass of the motion loop is the exception,
    // as its frames have to show them while the action is still open.
    if (InUserAction() && !Picture.Work.InLoopPass()) return;
    Present(TakeNotes(), false);
}

// Built() tells Present that this pass has already made its scene, so it is not built a second
// time.
void TMainWindowCore::ShowPass(const TLoopFrame& pass) { Present(TakeNotes(), pass.Built()); }

void TMainWindowCore::TakeChangesBeforeWait() {
    struct TDepthBack {
        int& Actions;
        const int Outer;
        ~TDepthBack() { Actions = Outer; }
    } back{FUserActions, std::exchange(FUserActions, 0)};
    try {
        // A failure to present is shown as a message and goes no further, so the wait that follows
        // still takes place.
        TakeChanges();
    } catch (const std::exception& e) {
        Message(e.what());
    }
}

void TMainWindowCore::Present(const TDocumentChange& change, bool passbuilt) {
    // A preview that ended by its window's hand gave the molecule back: the view comes back
    // before the scene is built.
    RestoreViewAfterPreview();
    // The picture is visible in the Image and the combined mode, and it counts as shown only when
    // a hook can draw it.
    const bool shown = BasicModeEnabled(FViewMode, vmImage) && Hooks.RenderAndShow;
    // A preview shows another structure in the document's molecule, which is parked meanwhile: the
    // picture is left as the document last showed until an input reaches another window than the
    // preview's, which gives the molecule back first, with its view.
    if (ScenePreviewRunning(Doc.Molecule)) {
        // The preview goes on while no input window is known or the input belongs to the preview's
        // own window.
        if (!FInputWindow || ScenePreviewOwnedBy(Doc.Molecule, FInputWindow)) return;
        EndScenePreview(Doc.Molecule);
        RestoreViewAfterPreview();
    }
    // A fit to be flown: the window flies it from the frame drawn now; without a picture shown,
    // it is made at once.
    const bool flight = change.View.fit == TViewRequest::fitInFlight && Hooks.Show && shown;
    if (!change.View.Empty()) {
        TViewRequest view = change.View;
        // Only the fit is taken out of the request, because the flight note at the end starts it;
        // the rest of the request applies now.
        if (flight) view.fit = TViewRequest::fitNone;
        ApplyViewRequest(Picture, Doc.Molecule, view, SurfaceCentre(Scene), ShownFramePoints(Scene, Doc.Molecule));
    }
    // While the motion loop runs its passes show the frames (an animation's frames its own).
    const bool looppass = Picture.Work.InLoopPass();
    // While the motion loop runs, a call from outside its passes neither builds nor draws; the
    // passes do that.
    if (MotionLoopRunning && !looppass) return;
    // FSceneWanted is off in conversions that write no picture. Otherwise a build is made only
    // when the scene no longer matches the molecule and picture.
    if (FSceneWanted && !passbuilt && !SceneIsCurrent(Picture, Scene, Doc.Molecule)) BuildScene();
    // A frame that is still current is not drawn again, so a change without visible effect costs
    // no drawing.
    if (shown && !FrameIsCurrent(Picture)) {
        Picture.Work.CountShownFrame();
        Hooks.RenderAndShow();
    }
    // Sent after the drawing, because the flight starts from the frame just made.
    if (flight) Show(TCenterFlightNote{});
}

void TMainWindowCore::FollowDocumentViews() {
    if (!Hooks.Show) return;
    const TViewsSource now{SelectionViewsSource(Doc.Molecule), AtomCaptionsStamp(Doc.Molecule), CaptionText()};
    // The new state is stored before the notes are sent. If a view's reaction leads back here, it
    // is compared with the present state and the same notes do not go out twice.
    const TViewsSource from = std::exchange(FViewsFrom, now);
    const bool statussaid = std::exchange(FStatusSaid, false);
    // The parameter note is for atoms that moved under an unchanged selection; when the selection
    // itself differs, its own note is sent instead.
    if (now.Selection.Selection != from.Selection.Selection) Show(TSelectionNote{!statussaid});
    else if (now.Selection.Places != from.Selection.Places) Show(TParameterNote{});
    if (now.Captions != from.Captions) Show(TAtomCaptionsNote{});
    if (now.Caption != from.Caption) Show(TCaptionNote{});
}

bool TMainWindowCore::RestoreViewAfterPreview() {
    if (!FPreviewView || ScenePreviewRunning(Doc.Molecule)) return false;
    // Emptied before the saved function is called, so the view is restored once even if the
    // restoring leads back here.
    std::exchange(FPreviewView, nullptr)();
    return true;
}

TBitmap32 TMainWindowCore::PreviewFrame(int w, int h) {
    TMolecule& mol = Doc.Molecule;
    // The preview's own structure: its fit, build and frame are not the main picture's.
    const TPreviewFrame preview(Picture.Work);
    // Saved at the first frame of a preview only; a later frame would store the preview's view in
    // place of the document's.
    if (!FPreviewView) FPreviewView = SaveView(Picture);
    const int ow = Picture.ImageWidth, oh = Picture.ImageHeight;
    // The preview has no controls over its edge.
    const int covered = std::exchange(Picture.CoveredRight, 0);
    Picture.ImageWidth = w;
    Picture.ImageHeight = h;
    // The view fits the previewed structure into the preview, not into the main picture.
    ApplyViewRequest(Picture, mol, std::exchange(mol.Changes.View, {}));
    TBitmap32 frame;
    // A scene that cannot be built or drawn yields an empty bitmap. The exception stops here so
    // that the picture's size and covered edge are put back below.
    try {
        BuildScene();
        DrawImageScene(Picture, true);
        frame = Picture.SceneBitmap;
    } catch (const std::exception&) {
        frame = TBitmap32();
    }
    Picture.ImageWidth = ow;
    Picture.ImageHeight = oh;
    Picture.CoveredRight = covered;
    return frame;
}

void TMainWindowCore::ShowChangeNotes(const TDocumentChange& change) {
    if (change.Status) Show(TStatusNote{*change.Status});
    if (change.Formula) Show(TFormulaNote{});
    if (change.Geometry) Show(TGeometryNote{});
    if (change.Views) Show(TResultViewsNote{});
    if (change.History) Show(TUndoHistoryNote{});
}

TMainWindowCore::TUserAction::TUserAction(TMainWindowCore& core, bool showfirst) : FCore(core) {
    // Changes made before this action are presented first, apart from its own. Within an open
    // action this call has no effect outside a loop pass.
    if (showfirst) FCore.TakeChanges();
    // Nested actions only raise the count. The outermost one alone clears the loops and opens the
    // undo step.
    if (FCore.FUserActions++ > 0) return;
    FCore.Picture.Work.ActionLoops.clear();
    // What the action changes is one step of the undo history.
    FCore.Doc.Molecule.CurMolState.MolLog.BeginAction();
}

TMainWindowCore::TUserAction::~TUserAction() {
    // The count reaches zero before TakeChanges is called, which would otherwise still hold the
    // changes back.
    if (--FCore.FUserActions > 0) return;
    // An exception leaving a destructor would end the program, so it is turned into a message.
    try {
        FCore.TakeChanges();
    } catch (const std::exception& e) {
        FCore.Message(e.what());
    }
    // Closed after the changes have been taken, so that what the views alter while following them
    // belongs to the same undo step.
    FCore.Doc.Molecule.CurMolState.MolLog.EndAction();
}

TMainWindowCore::TUserInput::TSetAside TMainWindowCore::TUserInput::SetAside(TMainWindowCore& core, const void* window) {
    // Whatever an outer action has gathered is lifted out and replaced by an empty state. The
    // input then counts as an outermost action with its own changes and undo step, even when it
    // arrives in the middle of another one.
    return {std::exchange(core.FUserActions, 0),
            std::exchange(core.FPending, {}),
            std::exchange(core.Doc.Molecule.Changes, {}),
            std::exchange(core.Picture.Work.ActionLoops, {}),
            std::exchange(core.FInputWindow, window),
            core.Doc.Molecule.CurMolState.MolLog.SetActionAside()};
}

TMainWindowCore::TUserInput::TUserInput(TMainWindowCore& core, const void* window, bool showfirst)
    : FCore(core), FOuter(SetAside(core, window)), FWork(core.Picture.Work, TWorkKind::Action) {
    // Created here, after the outer state was set aside, so its count starts from zero. Being
    // optional, it can be ended by hand before that state returns.
    FAction.emplace(core, showfirst && FOuter.Actions == 0);
}

TMainWindowCore::TUserInput::~TUserInput() {
    // Has to end first: its destructor presents this input's changes and closes its undo step
    // while the outer action is still set aside.
    FAction.reset();
    // The outer action's changes come back, with what its end has to take of this one's.
    FCore.FUserActions = FOuter.Actions;
    TDocumentChange pending = FOuter.Pending, molecule = FOuter.Molecule;
    pending.Merge(FCore.FPending);
    molecule.Merge(FCore.Doc.Molecule.Changes);
    FCore.FPending = std::move(pending);
    FCore.Doc.Molecule.Changes = std::move(molecule);
    FCore.Picture.Work.ActionLoops = FOuter.Loops;
    FCore.FInputWindow = FOuter.Window;
    FCore.Doc.Molecule.CurMolState.MolLog.PutActionBack(FOuter.Step);
}

std::string TMainWindowCore::StructureFile() const {
    // Computed results name their own structure file, even an empty one, before any opened file is
    // considered.
    if (!FComputed.What.empty()) return FComputed.File;
    // Files opened together: the file of the job shown.
    if (Doc.Results.FMultipleFiles) {
        const int job = ShownJob();
        return job >= 0 && job < Doc.Results.fjobscount ? Doc.Results.Job(job)->FFileName.value_or("") : "";
    }
    // A file read without its text (a trajectory) is named by the file its results came from.
    const bool onefile = Doc.Results.fjobscount > 0;
    // The file of the source text comes first, then the one the results were read from if there is
    // a job; with neither the name is empty.
    return !FTempSourceFile.empty() ? FTempSourceFile : onefile ? Doc.Results.fFileName : "";
}

std::string TMainWindowCore::CaptionText() const {
    const std::string formula = Doc.Molecule.GetCurMolName();
    if (!FComputed.What.empty())
        return ComputedResultsName(FComputed.File, formula, FComputed.What) + " - " + qv::kProgramCaption;
    const std::string file = StructureFile();
    // A name from any source counts as an opened file, so the caption shows that name and not the
    // formula in brackets.
    return MainWindowCaption(FHasBeenOpenedFile || !file.empty(), file, formula);
}

void TMainWindowCore::NameComputedResults(const std::string& structurefile, const std::string& what) {
    FComputed = {structurefile, what};
    // The results' name takes only the last part of the path, while FComputed keeps it whole:
    // "/data/water.xyz" gives "water.xyz: XTB frequencies". An empty path stays empty, which makes
    // the formula in brackets stand for it.
    const std::string name = structurefile.empty() ? structurefile : std::filesystem::path(structurefile).filename().string();
    Doc.Results.fName = ComputedResultsName(name, Doc.Molecule.GetCurMolName(), what);
}

TCommandLine ParseCommandLine(const std::vector<std::string>& args) {
    TCommandLine cl;
    if ((args.size() == 3 || args.size() == 4) && args[0] == "-c") {
        cl.convert = true;
        cl.input = args[1];
        cl.output = args[2];
        if (args.size() == 4) {
            cl.prop = args[3];
            cl.hasprop = true;
        }
        return cl;
    }
    if (!args.empty()) cl.file = args[0];
    if (args.size() >= 2 && !args[1].empty()) {
        int n = 1;
        // Jobs are counted from 1 on the command line and from 0 in jobnum: "3" gives 2. A text
        // that is no number gives 0, the first job; n is set again in case the failed reading
        // altered it.
        if (!TryStrToInt(args[1], n)) n = 1;
        cl.jobnum = n - 1;
    }
    return cl;
}

bool TMainWindowCore::SavePictureAsJpeg(const std::string& filename, int width, int height) {
    TPicture& pic = Picture;
    pic.ImageWidth = width;
    pic.ImageHeight = height;
    SetAngleOfView(pic, pic.Isometry ? ViewAngles[1] : ViewAngles[0]);
    // The size and the angle of view have just been set, so the shown coordinates are renewed
    // before the scene is tested and drawn.
    UpdateShownKoordinates(pic, Doc.Molecule, SurfaceCentre(Scene));
    if (!SceneIsCurrent(pic, Scene, Doc.Molecule)) BuildScene();
    DrawSceneOnBitmap(pic, width, height, true, false, false);
    SaveBitmapToJpeg(pic.SceneBitmap, filename);
    return true;
}

int RunConversion(TMainWindowCore& core, const TCommandLine& cl) {
    TMolecule& mol = core.Doc.Molecule;
    if (!mwcore::FileExists(cl.input)) {
        // Nothing is written for a missing input: a failure must not look like success.
        std::fprintf(stderr, "Quorvanta: File %s does not exist.\n", cl.input.c_str());
        return 1;
    }
    std::string ext = mwcore::LowerExt(cl.output);
    // Tested before the input is read, so a wrong output name costs no reading.
    if (ext != ".jpg" && ext != ".mfj" && ext != ".xyz") {
        std::fprintf(stderr, "Quorvanta: the output extension must be .jpg, .mfj or .xyz.\n");
        return 1;
    }
    int propnum = -1;
    bool saveprops = false;
    // The property argument counts only for .mfj and only when it begins with p in either case:
    // "P3" gives propnum 2, "px" is refused, and a text beginning otherwise is passed over.
    if (ext == ".mfj" && cl.hasprop) {
        std::string p = cl.prop;
        for (auto& c : p) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!p.empty() && p[0] == 'p') {
            int n;
            if (!TryStrToInt(p.substr(1), n)) {
                std::fprintf(stderr, "Quorvanta: '%s' is not a valid integer value\n", p.substr(1).c_str());
                return 1;
            }
            propnum = n - 1;
            saveprops = true;
        }
    }
    // A structure or jobs file needs no scene, and no conversion the Source view; the core
    // builds scenes and fills the view again afterwards.
    struct TWantedGuard {
        bool& wanted;
        const bool old;
        ~TWantedGuard() { wanted = old; }
    } sceneWanted{core.FSceneWanted, core.FSceneWanted}, sourceWanted{core.FSourceWanted, core.FSourceWanted};
    core.FSceneWanted = ext == ".jpg";
    core.FSourceWanted = false;
    if (!core.OpenFileNotAddingLast(cl.input)) return 1;
    // Jobs alone are enough at this point; the branch for .xyz tests for atoms itself.
    if (mol.AtomsCount == 0 && core.Doc.Results.fjobscount == 0) {
        std::fprintf(stderr, "Quorvanta: no structure was read from %s.\n", cl.input.c_str());
        return 1;
    }
    std::error_code ec;
    auto folder = std::filesystem::path(cl.output).parent_path();
    // Skipped for a bare file name, whose parent path is empty. A folder that cannot be made is
    // not reported here but shows when the output is written.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    try {
        if (ext == ".jpg") {
            core.SavePictureAsJpeg(cl.output, 400, 300);
        } else if (ext == ".mfj") {
            // This format is written from the results and not from the molecule, so a structure
            // read without any job is first wrapped in a job of its own.
            if (core.Doc.Results.fjobscount == 0) {
                std::unique_ptr<TMolData> moldata = mol.GetCurMolData();
                core.Doc.Results.AddSimpleGeomJob(*moldata, mol.GetCurMolName(), true, false);
            }
            std::string refusal;
            if (!SaveAllToMFJFormat(core.Doc.Results, cl.output, saveprops, propnum, &refusal)) {
                if (!refusal.empty()) qv::GetNotifier().ShowMessage(refusal, qv::MessageKind::Information);
                return 1;
            }
        } else {
            // A surface mesh alone (OFF, STL) has no atoms for a structure file.
            if (mol.AtomsCount == 0) {
                std::fprintf(stderr, "Quorvanta: %s holds no atoms to write.\n", cl.input.c_str());
                return 1;
            }
            std::string error;
            if (!Savemoleculetofile(core.Doc.Molecule, cl.output, false, false, false, false, &error)) {
                std::fprintf(stderr, "Quorvanta: %s\n", error.c_str());
                return 1;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Quorvanta: %s\n", e.what());
        return 1;
    }
    // Success also asks that the output file exists at the end, not only that the writing raised
    // no error.
    return mwcore::FileExists(cl.output) ? 0 : 1;
}

int RunStartupConversion(const TCommandLine& cl) {
    TMainWindowCore core;
    // Warnings about start-up data are printed, and the conversion goes on with the defaults.
    for (const auto& w : core.LoadStartupData()) std::fprintf(stderr, "Quorvanta: %s\n", w.c_str());
    return RunConversion(core, cl);
}

std::string RegisterFileKindsAtStartUp(const std::vector<TFileKind>& kinds) {
    try {
        // An empty string stands for success. A failure comes back as text and goes to stderr too,
        // so the exception does not leave this function.
        RegisterReaders(kinds);
        return {};
    } catch (const std::exception& e) {
        const std::string message = std::string("The file kinds cannot be registered: ") + e.what();
        std::fprintf(stderr, "Quorvanta: %s\n", message.c_str());
        return message;
    }
}

bool ConversionNeedsToolkit(const TCommandLine& cl) {
    if (!cl.convert) return false;
    if (mwcore::LowerExt(cl.output) == ".jpg") return true;
    // The readers are registered here because the type of the input is asked for before
    // LoadStartupData has run on any core of the conversion.
    RegisterAllReaders();
    return mwcore::FileExists(cl.input) && WatchFileType(cl.input) == jftchk;
}

int EndConversionProcess(int code) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Under the address and thread sanitizers the process ends the normal way, which lets them
    // finish their reports.
    return code;
#else
    // _Exit runs no exit handlers and no static destructors and need not write out buffered
    // streams, so all of them are flushed by hand first; otherwise messages could be lost.
    std::fflush(nullptr);
    std::_Exit(code);
#endif
}
