#include "explorer/results_animation.h"

#include "explorer/results_tree.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "molecule/current_molecule.h"
#include "molecule/molecule_shot.h"
#include "platform/clock.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/molecule_view.h"
#include "scene/scene.h"
#include "scene/scene_build.h"
#include "scene/shown_vectors.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

bool AnimSecondsToMs(const std::string& text, std::int64_t& ms) {
    double sec = 0;
    if (!TryStrToFloatFree(text, sec) || !(sec > 0)) return false;
    const long long r = Round(sec * 1000);
    if (r < 1) return false;
    ms = r;
    return true;
}

TResultAnimation::TResultAnimation(TResultDataTree& tree) : ftree(tree) {}

// The tree may be gone already: the destructor does not touch it.
TResultAnimation::~TResultAnimation() = default;

std::int64_t TResultAnimation::Now() const { return qv::GetClock().Milliseconds(); }

void TResultAnimation::RunFrame(const TLoopFrame& pass) {
    if (fspecproc == TSpecProcKind::Freq) ExecFreqTimer(pass);
    else if (fspecproc == TSpecProcKind::Steps) ExecStepTimer(pass);
}

void TResultAnimation::FrameSleep() {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
}


TFreqNodeData* TResultAnimation::SelectedFreq() const {
    TNodeData* n = ftree.selectednode;
    return n && n->Kind() == TNodeKind::Freq ? static_cast<TFreqNodeData*>(n) : nullptr;
}

// ---- Modes -------------------------------------------------------------------------------

void TResultAnimation::FreqGotFocus(TFreqNodeData& node) {
    TJobData* job = node.Job();
    ffrozen = false;
    DropFrozenFrame();
    if (job && node.ffreqnum >= 0 && node.ffreqnum < job->FrequenciesCount()) {
        const TFreqGeometry* mode = job->Mode(node.ffreqnum);
        ftree.Views.Description.clear();
        for (int i = 0; i < mode->Description.Count(); ++i) ftree.Views.Description.emplace_back(mode->Description.LineView(i));
        ftree.Views.SourceBeg = mode->sourcebeg;
        ftree.Views.SourceLast = mode->sourcelast;
        ftree.Views.CurFile = job->FFileName.value_or("");
    }
    // A cycle time that is no positive number keeps the previous one.
    AnimSecondsToMs(freqtimetext, fFreqTime);
    FFirstFreqTime = Now();
    ftree.NotifyViews();
    if (!job || !job->GetMainGeometry()) return;
    ShowVectors(node, showdispl, scaledvectors);
    // Undo and Redo bring back the mode with the structure of their step (a displaced geometry):
    // it stands still.
    if (ftree.FKeepStructure) return;
    InstallSpecProc(TSpecProcKind::Freq);
}

void TResultAnimation::FreqLostFocus(TFreqNodeData& node) {
    ShowVectors(node, false, false);
    if (fspecproc == TSpecProcKind::Freq) ClearSpecProc();
    ffrozen = false;
    DropFrozenFrame();
}

void TResultAnimation::DropFrozenFrame() { ftree.Molecule.CurMolState.FrozenFrame.reset(); }

void TResultAnimation::ApplyModeFrame(TMoleculeShot& shot, TJobData& job, int freqnum, double phase) {
    ApplyViewRequest(ftree.Picture, ftree.Molecule, job.ApplyFrequency(ftree.Molecule, freqnum, ftree.FFreqScale, phase));
    if (freqautorebond) shot.CountBonds();
}

void TResultAnimation::KeepFrozenFrame() {
    TFreqNodeData* node = SelectedFreq();
    TJobData* job = node ? node->Job() : nullptr;
    if (!job) return;
    std::optional<TFrozenFrame> frame;
    {
        TMoleculeShot shot(ftree.Molecule);
        ApplyModeFrame(shot, *job, node->ffreqnum, FreqPhase());
        frame = shot.Frozen(freqautorebond);
    }
    ftree.Molecule.CurMolState.FrozenFrame = std::move(frame);
}

void TResultAnimation::ShowVectors(const TFreqNodeData& node, bool show, bool scalevectors) {
    TMolecule& mol = ftree.Molecule;
    TShownVectors& shown = ftree.Scene.ShownVectors;
    shown.Clear();
    if (!show) return;
    TJobData* job = node.Job();
    if (!job || node.ffreqnum < 0 || node.ffreqnum >= job->FrequenciesCount()) return;
    const TFreqGeometry* mode = job->Mode(node.ffreqnum);
    const TStepGeometry* ref = job->GetMainGeometry();
    const int n = std::min(mol.AtomsCount, mode->Count());
    double coef = 1;
    if (scalevectors) {
        double maxlen = 0;
        for (int i = 0; i < n; ++i)
            if (mol.AtomIsVisible(i)) maxlen = std::max(maxlen, mode->GetVect(i).VectRad());
        coef = 1 / Safe(maxlen);
    }
    for (int i = 0; i < n; ++i) {
        if (!mol.AtomIsVisible(i)) continue;
        const TVect d = mode->GetVect(i);
        const double len = d.VectRad();
        if (!(len > ftree.FFreqThreshold)) continue;
        const TVect dir = scalevectors ? MultVect(d, coef) : MultVect(d, 1 / len);
        const TVect start = ref && i < ref->Count() ? ref->GetVect(i) : mol.atoms[static_cast<size_t>(i)]->pos;
        shown.AddVector(ftree.Picture, start, dir, vtDispl);
    }
}

double TResultAnimation::FreqPhase() const {
    if (ffrozen) return static_cast<double>(FFirstFreqTime) / static_cast<double>(fFreqTime);
    return static_cast<double>(Now() - FFirstFreqTime) / static_cast<double>(fFreqTime);
}

void TResultAnimation::ExecFreqTimer(const TLoopFrame& pass) {
    FrameSleep();
    // The frames move again: the frame the animation stood still on (if any) goes with the first.
    DropFrozenFrame();
    TFreqNodeData* node = SelectedFreq();
    if (!node) return;
    TJobData* job = node->Job();
    if (!job) return;
    // The frame's displaced structure is its own: the document keeps the mode's reference.
    TMoleculeShot shot(ftree.Molecule);
    ApplyModeFrame(shot, *job, node->ffreqnum, FreqPhase());
    BuildFrameScene(pass, ftree.Picture, ftree.Scene, ftree.Molecule);
}

bool TResultAnimation::Getdisplacedgeometry1Click(double scale) {
    TFreqNodeData* node = SelectedFreq();
    TJobData* job = node ? node->Job() : nullptr;
    if (!job) return false;
    // The animation stops.
    ClearSpecProc();
    DropFrozenFrame();
    // Phase 0.25: every atom at its reference position plus scale times its displacement.
    ApplyViewRequest(ftree.Picture, ftree.Molecule, job->ApplyFrequency(ftree.Molecule, node->ffreqnum, scale, 0.25));
    if (freqautorebond) ftree.Molecule.CountBonds(false);
    // The structure is the document's now: an undo step, shown from the mode.
    ftree.Molecule.AtomsChanged(false, DisplacedGeometryUndoName, ftree.NodeRecord(*node));
    return true;
}

void TResultAnimation::StopFreqButtonClick() {
    const std::int64_t now = Now();
    if (fspecproc == TSpecProcKind::Freq) {
        FFirstFreqTime = now - FFirstFreqTime; // the elapsed time
        ClearSpecProc();
        ffrozen = true;
        // The picture keeps the frame the animation stands still on; the document is untouched.
        KeepFrozenFrame();
    } else {
        TFreqNodeData* node = SelectedFreq();
        if (!node || !node->Job() || !node->Job()->GetMainGeometry()) return;
        // A start time again: from the frozen phase, else (stopped on a displaced geometry) phase 0.
        FFirstFreqTime = now - (ffrozen ? FFirstFreqTime : 0);
        ffrozen = false;
        InstallSpecProc(TSpecProcKind::Freq);
    }
}

void TResultAnimation::freqtimecomboChange(const std::string& text) {
    std::int64_t newtime = 0;
    if (!AnimSecondsToMs(text, newtime)) return;
    freqtimetext = text;
    // The phase is kept: a running animation moves its start, a frozen one its elapsed time.
    if (ffrozen) {
        FFirstFreqTime = Round(static_cast<double>(FFirstFreqTime) / static_cast<double>(fFreqTime) * static_cast<double>(newtime));
    } else {
        const std::int64_t now = Now();
        const long long e = Round(static_cast<double>(now - FFirstFreqTime) / static_cast<double>(fFreqTime) * static_cast<double>(newtime));
        FFirstFreqTime = now - e;
    }
    fFreqTime = newtime;
}

void TResultAnimation::FreqScaleComboChange(const std::string& text) {
    double v = 0;
    if (!TryStrToFloat(text, v)) return;
    ftree.FFreqScale = v;
}

void TResultAnimation::FreqThresholdComboChange(const std::string& text) {
    double v = 0;
    if (!TryStrToFloat(text, v)) return;
    ftree.FFreqThreshold = v;
    if (TFreqNodeData* node = SelectedFreq()) {
        ShowVectors(*node, showdispl, scaledvectors);
    }
}

void TResultAnimation::showdisplcheckClick(bool checked) {
    showdispl = checked;
    if (TFreqNodeData* node = SelectedFreq()) ShowVectors(*node, showdispl, scaledvectors);
    ScaledVectorsEnabled = checked;
    FreqThresholdEnabled = checked;
}

void TResultAnimation::scaledvectorscheckClick(bool checked) {
    scaledvectors = checked;
    showdisplcheckClick(showdispl);
}

// ---- Steps -------------------------------------------------------------------------------

void TResultAnimation::FocusStepSilently(TStepNodeData* step) {
    fshownstep = step;
    if (!step) return;
    step->SafeGotFocus();
    ftree.NotifyViews();
}

void TResultAnimation::StartStepsAnimation() {
    animatecheck = true;
    AnimSecondsToMs(steptimetext, fStepTime);
    FLastStepTime = Now();
    InstallSpecProc(TSpecProcKind::Steps);
    TNodeData* sel = ftree.selectednode;
    if (sel && sel->Kind() == TNodeKind::StepsCommon) FocusStepSilently(static_cast<TStepsCommonNodeData*>(sel)->ffirststep);
    else fshownstep = sel && sel->Kind() == TNodeKind::Step ? static_cast<TStepNodeData*>(sel) : nullptr;
    ftree.FGoingStepsAnimation = true;
}

void TResultAnimation::CancelStepsAnimation() {
    animatecheck = false;
    if (fspecproc == TSpecProcKind::Steps) ClearSpecProc();
    ftree.FGoingStepsAnimation = false;
    KeepShownStep();
    fshownstep = nullptr;
}

void TResultAnimation::KeepShownStep() {
    // The step the animation stopped on stays shown, kept by its job as a focused step is; its
    // lines are the Source view's.
    if (fshownstep)
        if (TStepGeometry* g = fshownstep->Geom()) ftree.Views.SourceRefs = &g->sourcelines;
    ftree.LookedSteps->Clear();
}

void TResultAnimation::animatecheckClick(bool checked) {
    if (checked) StartStepsAnimation();
    else CancelStepsAnimation();
}

void TResultAnimation::steptimecomboChange(const std::string& text) {
    std::int64_t ms = 0;
    if (!AnimSecondsToMs(text, ms)) return;
    steptimetext = text;
    // Takes effect at once: the current step starts its time again.
    if (fspecproc == TSpecProcKind::Steps) {
        fStepTime = ms;
        FLastStepTime = Now();
    }
}

void TResultAnimation::ExecStepTimer(const TLoopFrame& pass) {
    FrameSleep();
    const std::int64_t now = Now();
    const std::int64_t elapsed = now - FLastStepTime;
    TStepNodeData* step = fshownstep;
    if (!step) return;
    if (elapsed >= fStepTime) {
        FLastStepTime = now;
        if (!step->fnextstep) return;
        FocusStepSilently(step->fnextstep);
        BuildFrameScene(pass, ftree.Picture, ftree.Scene, ftree.Molecule);
        return;
    }
    if (!softedmoving) return;
    TStepNodeData* next = step->fnextstep;
    if (!next || next->fstepnum == 0) return;
    const int curgeom = step->fstepnum;
    // The wrap from the last step to the first is a jump, not a blend.
    const double k = next->first ? 0.0 : static_cast<double>(elapsed) / static_cast<double>(fStepTime);
    TJobData* job = step->Job();
    if (!job || curgeom < 0 || curgeom >= job->GeometriesCount() || next->fstepnum >= job->GeometriesCount()) return;
    TStepGeometry& from = ftree.LookedSteps->Look(*job, curgeom);
    // A blend between two steps is the frame's own: the document keeps the step shown.
    TMoleculeShot shot(ftree.Molecule);
    shot.SetBondsAside();
    job->ApplyMiddleGeometry(ftree.Molecule, from, ftree.LookedSteps->Look(*job, next->fstepnum), k, ftree.CurOrient());
    // A crystal's steps are shown as their cell content, and so is the blend.
    ftree.Cryst.WrapShownCellContent(&from);
    BuildFrameScene(pass, ftree.Picture, ftree.Scene, ftree.Molecule);
}

// ---- Frame series ------------------------------------------------------------------------

bool TResultAnimation::Savefrequenciesanimation1Click() {
    TFreqNodeData* node = SelectedFreq();
    if (!node || !node->Job() || !node->Job()->JobHasFreq()) return false;
    if (fspecproc == TSpecProcKind::Freq) StopFreqButtonClick();
    // The frames window shows its frames in the document: none stands still over them.
    DropFrozenFrame();
    return ftree.OpenWindow(TFrequencyFramesRequest{node->fjobnum, node->ffreqnum, ftree.FFreqScale});
}

bool TResultAnimation::Saveanimation1Click() {
    TNodeData* sel = ftree.selectednode;
    if (!sel || sel->Kind() != TNodeKind::StepsCommon) return false;
    return ftree.OpenWindow(TOptFramesRequest{sel->fjobnum, static_cast<TStepsCommonNodeData*>(sel)->fscannum});
}

bool TResultAnimation::Savescananimation1Click() {
    TNodeData* sel = ftree.selectednode;
    if (!sel || sel->Kind() != TNodeKind::Job || !sel->Job() || !sel->Job()->JobTypeHasScan()) return false;
    return ftree.OpenWindow(TScanFramesRequest{sel->fjobnum});
}

bool TResultAnimation::Saveanimation2Click() {
    TResultData* data = ftree.Data();
    if (!data || data->fjobscount == 0) {
        qv::GetNotifier().ShowMessage("No file loaded!");
        return false;
    }
    return ftree.OpenWindow(TTrajFramesRequest{});
}
