// What showing the document costs when an action ends: the stamps of what the scene and the
// frame were made from, taken whatever the action did (nothing changed: no build, no frame), beside
// one scene build of the same molecule, for molecules of 1,000 to 100,000 atoms in chains of 20
// (a bond per atom, as a protein has). The argument is the number of atoms.
#include "mainwindow/main_window_core.h"
#include "molecule/current_molecule.h"
#include "render/frame_stamp.h"
#include "render/frame_loops.h"
#include "scene/scene_build.h"
#include "scene/scene_stamp.h"

#include <benchmark/benchmark.h>
#include <cmath>

namespace {

// The core with a molecule of that many carbons in chains of 20, 1.5 angstrom apart along a chain
// and 4 angstrom between chains, shown once.
void LoadGrid(TMainWindowCore& core, int atoms) {
    core.LoadStartupData();
    TMolecule& mol = core.Doc.Molecule;
    const int chains = atoms / 20, side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(chains))));
    for (int i = 0; i < atoms; ++i) {
        const int chain = i / 20;
        mol.AddAtom(TVect{1.5 * (i % 20), 4.0 * (chain % side), 4.0 * (chain / side)}, 6);
    }
    mol.CountBonds(false);
    mol.AtomsChanged_NoLog(true);
    core.TakeChanges();
}

void BM_StampsOfAnUnchangedDocument(benchmark::State& state) {
    TMainWindowCore core;
    LoadGrid(core, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(SceneIsCurrent(core.Picture, core.Scene, core.Doc.Molecule));
        benchmark::DoNotOptimize(FrameIsCurrent(core.Picture));
    }
}
BENCHMARK(BM_StampsOfAnUnchangedDocument)->Unit(benchmark::kMillisecond)->ArgName("atoms")->Arg(1000)->Arg(20000)->Arg(100000);

void BM_ActionThatChangesNothing(benchmark::State& state) {
    TMainWindowCore core;
    LoadGrid(core, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const TMainWindowCore::TUserAction action(core);
    }
    state.counters["builds"] = static_cast<double>(core.Picture.Work.Actions.Builds);
}
BENCHMARK(BM_ActionThatChangesNothing)->Unit(benchmark::kMillisecond)->ArgName("atoms")->Arg(1000)->Arg(20000)->Arg(100000);

void BM_SceneBuild(benchmark::State& state) {
    TMainWindowCore core;
    LoadGrid(core, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const TLoopFrame pass(core.Picture.Work, TFrameLoops::PicturesOfJobs);
        BuildFrameScene(pass, core.Picture, core.Scene, core.Doc.Molecule);
    }
}
BENCHMARK(BM_SceneBuild)->Unit(benchmark::kMillisecond)->ArgName("atoms")->Arg(1000)->Arg(20000)->Arg(100000);

} // namespace
