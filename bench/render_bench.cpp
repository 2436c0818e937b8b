// Frame times of the software renderer: a 1,000-atom ball-and-stick molecule
// at full HD with shadows, a 20,000-atom protein-sized scene, and an
// anti-aliased 1600 x 1200 export. The argument is the number of drawing
// threads; times are wall-clock times.
#include "render/drawmol.h"
#include "render/lighting3d.h"
#include "render/rowbands.h"
#include "render/withshadows.h"
#include "scene/schemes_u.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

TScheme& BenchScheme() {
    static TScheme s = [] {
        TScheme t;
        t.enablelighting = true;
        t.drawshadows = true;
        t.backcolor = 0xFFFFFF;
        t.lightvect = {1, 1, -1};
        t.secondlightvect = {-1, 1, -1};
        t.mainlight = TLightData{{1, 1, 1}, 0.7, 0.5, 1.0};
        t.secondlight = TLightData{{1, 1, 1}, 0, 0.1, 0.3};
        t.drawsecondlight = true;
        t.FogKoef = 3;
        return t;
    }();
    return s;
}

// Sets the drawing threads for one benchmark and restores them after.
struct ThreadsFor {
    int saved;
    explicit ThreadsFor(const benchmark::State& state) : saved(RenderThreads()) { SetRenderThreads(static_cast<int>(state.range(0))); }
    ~ThreadsFor() { SetRenderThreads(saved); }
};

struct Maps {
    TSphereMap lit, shadow;
};

// Atoms on a jittered cubic grid (1.5 A apart), bonded along x and y; the
// side is chosen for the atom count. Spheres share one pair of maps per
// element, as the map cache hands them out.
void BuildMolecule(int atoms, int width, int height, bool withbonds) {
    static std::vector<std::unique_ptr<Maps>> maps;
    ClearScene();
    InitShowPutingArrays();
    SetDrawScheme(&BenchScheme());
    ImageWidth = width;
    ImageHeight = height;
    const tSurface surfs[3] = {Surface({0.35, 0.35, 0.35}, {0.3, 0.3, 0.3}, GrayColor(0.6), 8),
                               Surface({0.75, 0.08, 0.08}, {0.5, 0.05, 0.05}, GrayColor(0.6), 8),
                               Surface({0.1, 0.15, 0.75}, {0.05, 0.1, 0.5}, GrayColor(0.6), 8)};
    if (maps.empty())
        for (const auto& s : surfs) {
            auto m = std::make_unique<Maps>();
            GetSphereMapWithScheme(s, nullptr, false, m->lit, false);
            GetSphereMapWithScheme(s, nullptr, true, m->shadow, false);
            maps.push_back(std::move(m));
        }
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(atoms))));
    std::vector<TVect> pos;
    for (int i = 0; i < atoms; ++i) {
        const int x = i % side, y = (i / side) % side, z = i / (side * side);
        const double j = std::sin(i * 12.9898) * 0.15;
        pos.push_back({(x - side / 2.0) * 1.5 + j, (y - side / 2.0) * 1.5 - j, (z - side / 2.0) * 1.5 + j * 0.5});
        const int e = (i * 7) % 3;
        AddSphereToFigures(pos.back().x, pos.back().y, pos.back().z, 0.35, static_cast<std::uint16_t>(i % 65000 + 1), surfs[e], false,
                           &maps[e]->lit, &maps[e]->shadow, true, false);
    }
    if (withbonds)
        for (int i = 0; i < atoms; ++i) {
            if (i % side + 1 < side && i + 1 < atoms)
                AddCylinderToFigures(pos[i], pos[i + 1], 0.3, 0.3, 0.12, 1, surfs[0], surfs[1], 0.5, 0.05, false, false, true);
            if ((i / side) % side + 1 < side && i + side < atoms)
                AddCylinderToFigures(pos[i], pos[i + side], 0.3, 0.3, 0.12, 1, surfs[0], surfs[2], 0.5, 0.05, false, false, true);
        }
    const double size = side * 1.5;
    FogMolSize = size;
    Kamera.rotmatrix = RotateMatrixByx(RotateMatrixByy(BlankMatrix(), 0.5), 0.3);
    Kamera.pos = UnderRotateVect({0, 0, -2.2 * size}, Kamera.rotmatrix);
    kamzx = kamzy = 1.6 * height;
    SetSceneOverlapping();
    UnitePuting();
    // One frame first: the window shows frames one after another, so the
    // span logs and buffers have reached their size.
    DrawImageScene(true);
}

void BM_Frame1000AtomsFullHdShadows(benchmark::State& state) {
    const ThreadsFor threads(state);
    BuildMolecule(1000, 1920, 1080, true);
    for (auto _ : state) {
        RotateSceneByy(0.01);
        DrawImageScene(true);
        benchmark::DoNotOptimize(SceneBitmap.pixels.data());
    }
    state.counters["figures"] = numberoffigures;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame1000AtomsFullHdShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads")->Arg(1)->Arg(2)->Arg(4)->Arg(6);

void BM_Frame1000AtomsFullHdNoShadows(benchmark::State& state) {
    const ThreadsFor threads(state);
    BuildMolecule(1000, 1920, 1080, true);
    BenchScheme().drawshadows = false;
    for (auto _ : state) {
        RotateSceneByy(0.01);
        DrawImageScene(true);
        benchmark::DoNotOptimize(SceneBitmap.pixels.data());
    }
    BenchScheme().drawshadows = true;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame1000AtomsFullHdNoShadows)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads")->Arg(1)->Arg(4);

void BM_Frame20000AtomsFullHd(benchmark::State& state) {
    const ThreadsFor threads(state);
    BuildMolecule(20000, 1920, 1080, true);
    for (auto _ : state) {
        RotateSceneByy(0.01);
        DrawImageScene(true);
        benchmark::DoNotOptimize(SceneBitmap.pixels.data());
    }
    state.counters["figures"] = numberoffigures;
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Frame20000AtomsFullHd)->Unit(benchmark::kMillisecond)->UseRealTime()->ArgName("threads")->Arg(1)->Arg(4);

void BM_AntiAliasedExport1600x1200(benchmark::State& state) {
    const ThreadsFor threads(state);
    BuildMolecule(1000, 800, 600, true);
    for (auto _ : state) {
        DrawSceneOnBitmap(1600, 1200, true, false, false);
        benchmark::DoNotOptimize(SceneBitmap.pixels.data());
    }
}
BENCHMARK(BM_AntiAliasedExport1600x1200)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime()->ArgName("threads")->Arg(1)->Arg(4);

} // namespace
