// Orbital and density grids of one orbital file, and the grid written as a
// cube file and read back. tools/grid-vs-avogadro runs it on C30H62 beside
// Avogadro; alone it takes the ethanol Molden file of the test data.
//   QV_GRID_BENCH_FILE  orbital file (Molden, formatted checkpoint ...)
//   QV_GRID_BENCH_STEP  grid step, angstrom (0.1)
//   QV_GRID_BENCH_PAD   margin around the atoms' box, angstrom (5.5)
//   QV_GRID_BENCH_CUBE  a cube file of the HOMO: its grid instead, and the largest
//                       difference from its values reported
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "orbitals/cube_files.h"
#include "orbitals/orbital_list.h"
#include "orbitals/volume_grid.h"
#include "readers/reader_registry.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

double EnvOr(const char* name, double def) {
    const char* v = std::getenv(name);
    return v ? std::atof(v) : def;
}

struct TBenchInput {
    std::unique_ptr<TResultData> data;
    TOrbitalsMatrixList* list = nullptr;
    std::unique_ptr<TSurfGeometry> layout;
    int homo = 0;
    bool ok = false;
    std::unique_ptr<TResultData> cube;  // QV_GRID_BENCH_CUBE
};

TBenchInput& Input() {
    static TBenchInput in = [] {
        TBenchInput r;
        RegisterAllReaders();
        std::string file = std::getenv("QV_GRID_BENCH_FILE") ? std::getenv("QV_GRID_BENCH_FILE")
                                                               : std::string(QV_TESTDATA_DIR) +
                                                                     "/generated/xtb/ethanol_ohess/molden.input";
        r.data = std::make_unique<TResultData>();
        r.data->ReadFromFile(file, WatchFileType(file));
        if (r.data->fjobscount == 0) return r;
        const TJobData& job = *r.data->Job(0);
        r.list = dynamic_cast<TOrbitalsMatrixList*>(job.fMainGeometry->forbitals.get());
        if (!r.list || !r.list->FOrbExisting) return r;
        const double step = EnvOr("QV_GRID_BENCH_STEP", 0.1), pad = EnvOr("QV_GRID_BENCH_PAD", 5.5);
        double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
        const TMainGeometry& g = *job.fMainGeometry;
        for (int a = 0; a < g.fcount; ++a) {
            const double c[3] = {g[a].x, g[a].y, g[a].z};
            for (int q = 0; q < 3; ++q) {
                lo[q] = std::min(lo[q], c[q] - pad);
                hi[q] = std::max(hi[q], c[q] + pad);
            }
        }
        r.layout = std::make_unique<TSurfGeometry>(nullptr);
        r.layout->SetAtoms(job.fatoms, g);
        r.layout->SetCubeCoords(lo[0], lo[1], lo[2], step, step, step, int((hi[0] - lo[0]) / step) + 1,
                                int((hi[1] - lo[1]) / step) + 1, int((hi[2] - lo[2]) / step) + 1);
        if (const char* c = std::getenv("QV_GRID_BENCH_CUBE")) {
            r.cube = std::make_unique<TResultData>();
            AddCubesFromFile(*r.cube, c);
            if (r.cube->fjobscount > 0) {
                const auto& cg = static_cast<const TSurfGeometry&>(*r.cube->Job(0)->fMainGeometry);
                // The file's bohr positions exactly as the evaluation converts them.
                const double k = 1 / 0.529177249 / 1.8897259885789232;
                r.layout->SetCubeCoords(cg.fxbeg * k, cg.fybeg * k, cg.fzbeg * k, cg.fxstep * k, cg.fystep * k,
                                        cg.fzstep * k, cg.fcountx, cg.fcounty, cg.fcountz);
            }
        }
        r.layout->fValues.clear();
        r.layout->fValues.shrink_to_fit();
        r.homo = r.list->GetMatrix(0)->GetOccupiedCount() - 1;
        r.ok = true;
        return r;
    }();
    return in;
}

std::unique_ptr<TSurfGeometry> NewGrid() {
    const TSurfGeometry& l = *Input().layout;
    auto g = std::make_unique<TSurfGeometry>(nullptr);
    g->SetAtoms(l.FAtomsPointers, l);
    g->SetCubeCoords(l.fxbeg, l.fybeg, l.fzbeg, l.fxstep, l.fystep, l.fzstep, l.fcountx, l.fcounty, l.fcountz);
    return g;
}

void Counters(benchmark::State& state, int threads) {
    const TSurfGeometry& l = *Input().layout;
    const double points = double(l.fcountx) * l.fcounty * l.fcountz;
    const double aos = Input().list->GetMatrix(0)->FYCount;
    state.counters["points"] = points;
    state.counters["AOs"] = aos;
    state.counters["pointAOs/s/core"] =
        benchmark::Counter(points * aos / threads, benchmark::Counter::kIsIterationInvariantRate);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peakMB"] = double(u.ru_maxrss) / 1024;
}

void BM_Orbital(benchmark::State& state) {
    if (!Input().ok) return state.SkipWithError("no orbitals read");
    const int threads = int(state.range(0));
    SetGridThreads(threads);
    auto g = NewGrid();
    for (auto _ : state) Input().list->GetMatrix(0)->GetCube(Input().homo, *g, {});
    Counters(state, threads);
    if (Input().cube && Input().cube->fjobscount > 0) {
        const auto& c = static_cast<const TSurfGeometry&>(*Input().cube->Job(0)->fMainGeometry);
        double worst = 0;  // |ours - file| / (1e-5 |file| + 1e-9)
        for (size_t i = 0; i < c.fValues.size() && i < g->fValues.size(); ++i)
            worst = std::max(worst, std::fabs(g->fValues[i] - c.fValues[i]) / (1e-5 * std::fabs(c.fValues[i]) + 1e-9));
        state.counters["devVsCube"] = worst;
    }
    SetGridThreads(0);
}
BENCHMARK(BM_Orbital)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_Density(benchmark::State& state) {
    if (!Input().ok) return state.SkipWithError("no orbitals read");
    const int threads = int(state.range(0));
    SetGridThreads(threads);
    auto g = NewGrid();
    for (auto _ : state) Input().list->GetSumDensity(*g, {});
    Counters(state, threads);
    SetGridThreads(0);
}
BENCHMARK(BM_Density)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

std::string CubePath() { return (std::filesystem::temp_directory_path() / "qv_grids_bench.cube").string(); }

void BM_CubeWrite(benchmark::State& state) {
    if (!Input().ok) return state.SkipWithError("no orbitals read");
    auto g = NewGrid();
    Input().list->GetMatrix(0)->GetCube(Input().homo, *g, {});
    for (auto _ : state) g->SaveCubeToFile(CubePath());
    state.counters["MB"] = double(std::filesystem::file_size(CubePath())) / 1048576;
}
BENCHMARK(BM_CubeWrite)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

void BM_CubeRead(benchmark::State& state) {
    if (!std::filesystem::exists(CubePath())) return state.SkipWithError("run BM_CubeWrite first");
    for (auto _ : state) {
        TResultData d;
        d.ReadFromFile(CubePath(), jftCube);
        benchmark::DoNotOptimize(d.fjobscount);
    }
}
BENCHMARK(BM_CubeRead)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
