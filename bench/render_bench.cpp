// Frame times of the software renderer: a 1,000-atom ball-and-stick molecule
// at full HD with shadows, a 20,000-atom protein-sized scene, a 27,800-atom
// frame at 1280 x 960, and an anti-aliased 1600 x 1200 export. The argument is the number of drawing
// threads; times are wall-clock times.
#include "../tests/render/grid_scene.h"
#include "render/draw_frame.h"
#include "render/picture_exports.h"
#include "render/camera_lighting.h"
#include "render/row_bands.h"
#include "render/display_scheme.h"
#include "render/shadow_map.h"
#include "render/picture.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The drawing threads of a benchmark: its argument.
void SetThreads(TPicture& picture, const benchmark::State& state) { SetRenderThreads(picture, static_cast<int>(state.range(0))); }

// The test scenes' grid molecule with shadows and fog, and one frame drawn first: the window
// shows frames one after another, so the span logs and buffers have reached their size.
void BuildMolecule(TPicture& picture, int atoms, int width, int height) {
    rendertest::BuildGrid(picture, atoms, width, height, true, 3, false);
    DrawImageScene(picture, true);
}

void BM_Frame1000AtomsFullHdShadows(benchmark::State& state) {
    TPicture picture;
    SetThreads(picture, state);
    BuildMolecule(picture, 1000, 1920, 1080);
    for (auto _ : state) {
        RotateSceneByy(picture, 0.01);
        DrawImageScene(picture, true);
        benchmark::DoNotOptimize(picture.SceneBitmap.pixels.data());
    }
    state.counters["figures"] = picture.numberoffigures;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame1000AtomsFullHdShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(6);

void BM_Frame1000AtomsFullHdNoShadows(benchmark::State& state) {
    TPicture picture;
    SetThreads(picture, state);
    BuildMolecule(picture, 1000, 1920, 1080);
    rendertest::GridScheme().drawshadows = false;
    for (auto _ : state) {
        RotateSceneByy(picture, 0.01);
        DrawImageScene(picture, true);
        benchmark::DoNotOptimize(picture.SceneBitmap.pixels.data());
    }
    rendertest::GridScheme().drawshadows = true;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame1000AtomsFullHdNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads")->Arg(1)->Arg(4);

// Frames of a big grid molecule turning a little between frames.
void BigMoleculeFrames(benchmark::State& state, int atoms, int width, int height) {
    TPicture picture;
    SetThreads(picture, state);
    BuildMolecule(picture, atoms, width, height);
    for (auto _ : state) {
        RotateSceneByy(picture, 0.01);
        DrawImageScene(picture, true);
        benchmark::DoNotOptimize(picture.SceneBitmap.pixels.data());
    }
    state.counters["figures"] = picture.numberoffigures;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_Frame20000AtomsFullHd(benchmark::State& state) { BigMoleculeFrames(state, 20000, 1920, 1080); }
BENCHMARK(BM_Frame20000AtomsFullHd)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads")->Arg(1)->Arg(4);

void BM_Frame27800Atoms1280x960(benchmark::State& state) { BigMoleculeFrames(state, 27800, 1280, 960); }
BENCHMARK(BM_Frame27800Atoms1280x960)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads")->Arg(1)->Arg(4);

void BM_AntiAliasedExport1600x1200(benchmark::State& state) {
    TPicture picture;
    SetThreads(picture, state);
    BuildMolecule(picture, 1000, 800, 600);
    // One export first, as the frames above draw one frame first: a picture that exports again
    // has its stripe buffers and logs at their size.
    DrawSceneOnBitmap(picture, 1600, 1200, true, false, false);
    for (auto _ : state) {
        DrawSceneOnBitmap(picture, 1600, 1200, true, false, false);
        benchmark::DoNotOptimize(picture.SceneBitmap.pixels.data());
    }
}
BENCHMARK(BM_AntiAliasedExport1600x1200)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->ArgName("threads")->Arg(1)->Arg(4);

} // namespace
