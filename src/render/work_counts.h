#pragma once
// How often a picture's scene was built, its view fitted to a molecule and its frame drawn,
// counted apart for the user actions, for the passes of loops that show a frame per pass, for
// preview windows that draw their own structure with the picture, and for the refined frame drawn
// after an idle moment.

// What one kind of work did.
struct TWorkTally {
    long long Builds = 0; // scene builds
    long long Fits = 0;   // fits of the view to a molecule
    long long Frames = 0; // frames drawn
};

enum class TWorkKind {
    Action,  // a user action (an open, a command, a click): at most one of each per action
    Loop,    // a pass of a loop that shows a frame per pass (TLoopFrame): at most one of each per pass
    Preview, // a preview window's structure drawn with the picture (TPreviewFrame): not the main picture's
};

struct TWorkCounts {
    TWorkTally Actions, Loops, Previews;
    // The passes of loops (the motion loop's camera flights, held keys and animations, dragging, the
    // frames window's playback, a save of many pictures), and those that did more than one build,
    // fit or frame.
    long long LoopPasses = 0;
    long long LoopPassesOverBudget = 0;
    // The refined frame drawn after an idle moment (and by "Best picture"): a second pass over the
    // frame an action drew, counted on its own.
    long long FineFrames = 0;
    // The kind of the work going on (the innermost TWorkPass).
    TWorkKind Kind = TWorkKind::Action;

    TWorkTally& Tally(TWorkKind kind) { return kind == TWorkKind::Loop ? Loops : kind == TWorkKind::Preview ? Previews : Actions; }
    void CountBuild() { ++Tally(Kind).Builds; }
    void CountFit() { ++Tally(Kind).Fits; }
    void CountFrame() { ++Tally(Kind).Frames; }
};

// Work of another kind than the user action's, for the time it lives.
class TWorkPass {
public:
    TWorkPass(TWorkCounts& work, TWorkKind kind);
    ~TWorkPass();
    TWorkPass(const TWorkPass&) = delete;
    TWorkPass& operator=(const TWorkPass&) = delete;

private:
    TWorkCounts& FWork;
    const TWorkKind FOuter;
    const TWorkTally FStart;
};

// One pass of a loop that shows a frame per pass: one build, one fit and one frame at most; a pass
// that does more is counted (TWorkCounts::LoopPassesOverBudget). A pass within a pass is the same.
class TLoopFrame : public TWorkPass {
public:
    explicit TLoopFrame(TWorkCounts& work) : TWorkPass(work, TWorkKind::Loop) {}
};

// A preview window's frame drawn with the picture.
class TPreviewFrame : public TWorkPass {
public:
    explicit TPreviewFrame(TWorkCounts& work) : TWorkPass(work, TWorkKind::Preview) {}
};
