#include "render/work_counts.h"

TWorkPass::TWorkPass(TWorkCounts& work, TWorkKind kind) : FWork(work), FOuter(work.Kind), FStart(work.Tally(kind)) {
    if (kind == TWorkKind::Loop && FOuter != TWorkKind::Loop) ++FWork.LoopPasses;
    FWork.Kind = kind;
}

TWorkPass::~TWorkPass() {
    const TWorkKind kind = FWork.Kind;
    FWork.Kind = FOuter;
    if (kind != TWorkKind::Loop || FOuter == TWorkKind::Loop) return;
    const TWorkTally& now = FWork.Loops;
    if (now.Builds - FStart.Builds > 1 || now.Fits - FStart.Fits > 1 || now.Frames - FStart.Frames > 1)
        ++FWork.LoopPassesOverBudget;
}
