#pragma once
// How often a picture's scene was built, its view fitted to a molecule and its frame drawn,
// counted apart for the user actions, for the passes of loops that show a frame per pass, for
// preview windows that draw their own structure with the picture, and for the refined frame drawn
// after an idle moment.
#include <vector>

// What one kind of work did.
struct TWorkTally {
    long long Builds = 0; // scene builds
    long long Fits = 0;   // fits of the view to a molecule
    long long Frames = 0; // frames drawn
    long long Shown = 0;  // frames the main window's core showed (every frame of the main picture is one)
};

enum class TWorkKind {
    Action,  // a user action (an open, a command, a click): at most one of each per action
    Loop,    // a pass of a loop that shows a frame per pass (TLoopFrame): at most its loop's budget
    Preview, // a preview window's structure drawn with the picture (TPreviewFrame): not the main picture's
};

// A loop that shows frames on purpose: its name and what one of its passes may do at most. Every
// loop is one of TFrameLoops (frame_loops.h), which alone can make one.
class TFrameLoop {
public:
    const char* const Name;
    const TWorkTally Budget;

private:
    friend struct TFrameLoops;
    constexpr TFrameLoop(const char* name, TWorkTally budget) : Name(name), Budget(budget) {}
};

struct TWorkCounts {
    TWorkTally Actions, Loops, Previews;
    // The passes of loops (the motion loop's camera flights, held keys and animations, dragging, the
    // frames window's playback, a save of many pictures), and those that did more than their
    // loop's budget.
    long long LoopPasses = 0;
    long long LoopPassesOverBudget = 0;
    // Runs of a loop that had run before within the same user action (a second camera flight).
    long long LoopsRunAgain = 0;
    // The loop that went over its budget or ran again last.
    const char* LoopAtFault = nullptr;
    // The refined frame drawn after an idle moment (and by "Best picture"): a second pass over the
    // frame an action drew, counted on its own.
    long long FineFrames = 0;
    // The kind of the work going on (the innermost TWorkPass).
    TWorkKind Kind = TWorkKind::Action;
    // The loops run within the user action going on (its opener clears them).
    std::vector<const TFrameLoop*> ActionLoops;

    TWorkTally& Tally(TWorkKind kind) { return kind == TWorkKind::Loop ? Loops : kind == TWorkKind::Preview ? Previews : Actions; }
    void CountBuild() { ++Tally(Kind).Builds; }
    void CountFit() { ++Tally(Kind).Fits; }
    void CountFrame() { ++Tally(Kind).Frames; }
    void CountShownFrame() { ++Tally(Kind).Shown; }
    bool InLoopPass() const { return Kind == TWorkKind::Loop; }
};

// Work of another kind than the one going on, for the time it lives.
class TWorkPass {
public:
    TWorkPass(TWorkCounts& work, TWorkKind kind);
    ~TWorkPass();
    TWorkPass(const TWorkPass&) = delete;
    TWorkPass& operator=(const TWorkPass&) = delete;

protected:
    TWorkCounts& FWork;

private:
    const TWorkKind FOuter;
};

// One run of a declared loop (a camera flight, the new axes shown one by one): a user action runs
// a given loop once at most, and a run counts from its first pass.
class TLoopRun {
public:
    TLoopRun(TWorkCounts& work, const TFrameLoop& loop) : Work(work), Loop(loop) {}
    TLoopRun(const TLoopRun&) = delete;
    TLoopRun& operator=(const TLoopRun&) = delete;

    TWorkCounts& Work;
    const TFrameLoop& Loop;

private:
    friend class TLoopFrame;
    bool FStarted = false;
};

// One pass of a loop that shows a frame per pass: its loop's budget at most; a pass that does more
// is counted (TWorkCounts::LoopPassesOverBudget). A pass within a pass is the same. The passes of
// a run, or of a loop the event loop drives (a timer's tick, a move of a drag), which may run in
// any number.
class TLoopFrame : public TWorkPass {
public:
    explicit TLoopFrame(TLoopRun& run);
    TLoopFrame(TWorkCounts& work, const TFrameLoop& loop);
    ~TLoopFrame();
    // Whether the pass built a scene of its own.
    bool Built() const { return FWork.Loops.Builds > FStart.Builds; }

private:
    TLoopFrame(TWorkCounts& work, const TFrameLoop& loop, bool outermost);

    const TFrameLoop& FLoop;
    const bool FOutermost;
    const TWorkTally FStart;
};

// A preview window's frame drawn with the picture.
class TPreviewFrame : public TWorkPass {
public:
    explicit TPreviewFrame(TWorkCounts& work) : TWorkPass(work, TWorkKind::Preview) {}
};
