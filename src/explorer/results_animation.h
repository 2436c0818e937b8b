#pragma once
// The results window's animations: a focused normal mode vibrates continuously, and the steps
// of a section are walked through (optionally blended). The main window's idle loop runs RunFrame
// once per pass while SpecProc() names an animation, asking it as its event loop turns; every
// frame reads the clock and derives the state from the time elapsed, so the speed does not depend
// on the frame rate.
#include <cstdint>
#include <string>

#include "explorer/explorer_requests.h"

class TJobData;
class TLoopFrame;
class TMoleculeShot;
class TResultDataTree;
class TFreqNodeData;
class TStepNodeData;
class TNodeData;

enum class TSpecProcKind { None, Freq, Steps };

class TResultAnimation {
public:
    explicit TResultAnimation(TResultDataTree& tree);
    ~TResultAnimation();
    TResultAnimation(const TResultAnimation&) = delete;
    TResultAnimation& operator=(const TResultAnimation&) = delete;


    // Timing (milliseconds of the injected clock).
    std::int64_t fFreqTime = 2000;   // one vibration cycle
    std::int64_t FFirstFreqTime = 0; // phase 0; while frozen: the elapsed time
    std::int64_t fStepTime = 500;    // per step
    std::int64_t FLastStepTime = 0;  // when the current step was entered

    // State of the frequency and steps panels.
    std::string freqtimetext = "2";  // "Cycle time:" (seconds)
    std::string steptimetext = "0.5"; // "Step time:" (seconds)
    bool freqautorebond = false;     // "Recount bonds"
    bool showdispl = false;          // "Show displacement vectors"
    bool scaledvectors = false;      // "Scaled vectors"
    bool ScaledVectorsEnabled = false;
    bool FreqThresholdEnabled = false;
    bool animatecheck = false;       // "Animate optimization steps"
    bool softedmoving = false;       // "Smooth animation"

    TSpecProcKind SpecProc() const { return fspecproc; }
    // The step the steps animation shows (none while it does not run). The node chosen in the
    // tree stays the one it was started from.
    const TStepNodeData* ShownStep() const { return fshownstep; }
    bool FreqFrozen() const { return ffrozen; }
    // The mode panel's button says what it does now: "Freeze" while the mode's frames run,
    // "Restore" while the mode stands still (frozen, displaced, or brought back by Undo or Redo).
    std::string StopFreqCaption() const { return fspecproc == TSpecProcKind::Freq ? "Freeze" : "Restore"; }

    // Focus of a mode node (the tree has chosen its orientation and filled the views).
    void FreqGotFocus(TFreqNodeData& node);
    void FreqLostFocus(TFreqNodeData& node);
    // Displacement arrows of the selected mode: unit length, or scaled so the largest visible
    // displacement is 1; only those longer than the threshold.
    void ShowVectors(const TFreqNodeData& node, bool show, bool scalevectors);

    // Per-frame procedures: RunFrame runs the one of the running animation, within a pass of the
    // picture's loop: the frame's structure and one scene build (BuildFrameScene); the loop draws
    // the frame.
    void RunFrame(const TLoopFrame& pass);
    void ExecFreqTimer(const TLoopFrame& pass);
    void ExecStepTimer(const TLoopFrame& pass);
    // The phase of the mode animation now (not reduced modulo 1).
    double FreqPhase() const;

    // Handlers of the panels.
    void StopFreqButtonClick();
    // "Get displaced geometry": stops the animation and leaves the focused mode's
    // structure displaced by `scale` in the current molecule, an undo step shown from the mode;
    // false off a mode node.
    bool Getdisplacedgeometry1Click(double scale);
    void freqtimecomboChange(const std::string& text);
    void steptimecomboChange(const std::string& text);
    void FreqScaleComboChange(const std::string& text);
    void FreqThresholdComboChange(const std::string& text);
    void showdisplcheckClick(bool checked);
    void scaledvectorscheckClick(bool checked);
    void animatecheckClick(bool checked);
    void StartStepsAnimation();
    void CancelStepsAnimation();

    // Frame series of the selected node; false when the node is of the wrong kind.
    bool Savefrequenciesanimation1Click();
    bool Saveanimation1Click();
    bool Savescananimation1Click();
    // "Save trajectory animation": "No file loaded!" without jobs.
    bool Saveanimation2Click();

private:
    TResultDataTree& ftree;
    TSpecProcKind fspecproc = TSpecProcKind::None;
    bool ffrozen = false;
    TStepNodeData* fshownstep = nullptr;

    std::int64_t Now() const;
    void InstallSpecProc(TSpecProcKind kind) { fspecproc = kind; }
    void ClearSpecProc() { fspecproc = TSpecProcKind::None; }
    // The pause of every frame (3 ms).
    void FrameSleep();
    TFreqNodeData* SelectedFreq() const;
    // The step shown as its node's focus would show it, the frame's scene left to the caller; the
    // node chosen in the tree stays.
    void FocusStepSilently(TStepNodeData* step);
    void KeepShownStep();
    // The mode's frame at the phase as the shot's structure.
    void ApplyModeFrame(TMoleculeShot& shot, TJobData& job, int freqnum, double phase);
    // Freeze: the molecule keeps the frame at the phase frozen, shown in place of its structure
    // while that stays as it is; leaving the mode, or the frames moving again, drop it.
    void KeepFrozenFrame();
    void DropFrozenFrame();
};

// The name of the undo step of "Get displaced geometry".
inline constexpr const char* DisplacedGeometryUndoName = "Get displaced geometry";

// Seconds in a combo text as whole milliseconds; false for a text that is no positive number.
bool AnimSecondsToMs(const std::string& text, std::int64_t& ms);
