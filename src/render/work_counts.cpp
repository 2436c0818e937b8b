/*
 * Books scene builds, view fits and drawn frames under the kind of work going on, by scoped
 * objects that switch the shared TWorkCounts::Kind and put it back. An outermost loop pass copies
 * the loop tally when it opens and compares the growth with the loop's budget when it closes.
 * Passes must close in reverse order of opening, as each restores the kind it found.
 */
#include "render/work_counts.h"

#include <algorithm>
#include <utility>

TWorkPass::TWorkPass(TWorkCounts& work, TWorkKind kind) : FWork(work), FOuter(work.Kind) {
    FWork.Kind = kind;
}

TWorkPass::~TWorkPass() { FWork.Kind = FOuter; }

namespace workcounts {

bool OverBudget(const TWorkTally& now, const TWorkTally& start, const TWorkTally& budget) {
    return now.Builds - start.Builds > budget.Builds || now.Fits - start.Fits > budget.Fits ||
           now.Frames - start.Frames > budget.Frames;
}

// The first pass of a run: a loop that ran before within the action runs again.
void StartRun(TWorkCounts& work, const TFrameLoop& loop) {
    std::vector<const TFrameLoop*>& ran = work.ActionLoops;
    if (std::find(ran.begin(), ran.end(), &loop) == ran.end()) return ran.push_back(&loop);
    ++work.LoopsRunAgain;
    work.LoopAtFault = loop.Name;
}

} // namespace workcounts

TLoopFrame::TLoopFrame(TLoopRun& run) : TLoopFrame(run.Work, run.Loop) {
    if (FOutermost && !std::exchange(run.FStarted, true)) workcounts::StartRun(run.Work, run.Loop);
}

// InLoopPass is asked before the TWorkPass base sets the kind to Loop; asked later it would be
// true for the pass itself, and none would be outermost.
TLoopFrame::TLoopFrame(TWorkCounts& work, const TFrameLoop& loop) : TLoopFrame(work, loop, !work.InLoopPass()) {}

TLoopFrame::TLoopFrame(TWorkCounts& work, const TFrameLoop& loop, bool outermost)
    : TWorkPass(work, TWorkKind::Loop), FLoop(loop), FOutermost(outermost), FStart(work.Loops) {
    if (FOutermost) ++FWork.LoopPasses;
}

TLoopFrame::~TLoopFrame() {
    if (!FOutermost) return;
    if (workcounts::OverBudget(FWork.Loops, FStart, FLoop.Budget)) {
        ++FWork.LoopPassesOverBudget;
        FWork.LoopAtFault = FLoop.Name;
    }
}
