// Isosurface extraction on an orbital grid: the HOMO of one orbital file on a
// 0.1 A grid with a 5.5 A margin, surfaces at +-QV_ISO_LEVEL (0.02) on one
// thread and on all, with the triangle count and the area; and "Render
// orbitals" as the window runs it at 6 points per angstrom (grid and both
// surfaces) on one thread. tools/isosurface-vs-skimage runs it on C30H62
// beside scikit-image, reading the grid it writes (QV_ISO_BENCH_RAW).
//   QV_ISO_BENCH_FILE  orbital file (default: the ethanol Molden file of the test data)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "orbitals/orbital_choice.h"
#include "orbitals/orbital_list.h"
#include "orbitals/render_orbitals.h"
#include "orbitals/volume_grid.h"
#include "readers/reader_registry.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/grid_surfaces.h"
#include "scene/isosurface_figures.h"
#include "scene/scene.h"
#include "render/picture.h"

namespace {

double Level() { return std::getenv("QV_ISO_LEVEL") ? std::atof(std::getenv("QV_ISO_LEVEL")) : 0.02; }

struct TInput {
    std::unique_ptr<TResultData> data;
    TOrbitalsMatrixList* list = nullptr;
    std::unique_ptr<TSurfGeometry> grid;
    int homo = 0;
};

TInput& Input() {
    static TInput in = [] {
        TInput r;
        RegisterAllReaders();
        const std::string file = std::getenv("QV_ISO_BENCH_FILE")
                                     ? std::getenv("QV_ISO_BENCH_FILE")
                                     : std::string(QV_TESTDATA_DIR) + "/generated/xtb/ethanol_ohess/molden.input";
        r.data = std::make_unique<TResultData>();
        r.data->ReadFromFile(file, WatchFileType(file));
        if (r.data->fjobscount == 0) return r;
        const TMainGeometry& g = *r.data->Job(0)->fMainGeometry;
        r.list = dynamic_cast<TOrbitalsMatrixList*>(g.forbitals.get());
        if (!r.list || !r.list->FOrbExisting) return r;
        double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
        for (int a = 0; a < g.fcount; ++a) {
            const double c[3] = {g[a].x, g[a].y, g[a].z};
            for (int q = 0; q < 3; ++q) {
                lo[q] = std::min(lo[q], c[q] - 5.5);
                hi[q] = std::max(hi[q], c[q] + 5.5);
            }
        }
        r.grid = std::make_unique<TSurfGeometry>(nullptr);
        r.grid->SetCubeCoords(lo[0], lo[1], lo[2], 0.1, 0.1, 0.1, int((hi[0] - lo[0]) / 0.1) + 1,
                              int((hi[1] - lo[1]) / 0.1) + 1, int((hi[2] - lo[2]) / 0.1) + 1);
        r.homo = r.list->GetMatrix(0)->GetOccupiedCount() - 1;
        r.list->GetMatrix(0)->GetCube(r.homo, *r.grid, {});
        if (const char* raw = std::getenv("QV_ISO_BENCH_RAW")) {
            // nx ny nz, origin, step, then the values (x outermost) as doubles.
            if (FILE* f = std::fopen(raw, "wb")) {
                const TSurfGeometry& s = *r.grid;
                const int n[3] = {s.fcountx, s.fcounty, s.fcountz};
                const double h[4] = {s.fxbeg, s.fybeg, s.fzbeg, s.fxstep};
                std::fwrite(n, sizeof n, 1, f);
                std::fwrite(h, sizeof h, 1, f);
                std::fwrite(s.fValues.data(), sizeof(double), s.fValues.size(), f);
                std::fclose(f);
            }
        }
        return r;
    }();
    return in;
}

double MeshArea(const TScene& scene) {
    double a = 0;
    for (int i = 0; i < scene.IsoData.FTrCount; ++i) {
        const auto& t = scene.IsoData.FTriangles[size_t(i)];
        const TVect p = scene.IsoData.FPoints[size_t(t.point1)].pos, q = scene.IsoData.FPoints[size_t(t.point2)].pos,
                    r = scene.IsoData.FPoints[size_t(t.point3)].pos;
        const TVect u{q.x - p.x, q.y - p.y, q.z - p.z}, v{r.x - p.x, r.y - p.y, r.z - p.z};
        a += 0.5 * std::sqrt(std::pow(u.y * v.z - u.z * v.y, 2) + std::pow(u.z * v.x - u.x * v.z, 2) +
                             std::pow(u.x * v.y - u.y * v.x, 2));
    }
    return a;
}

void BM_Isosurface(benchmark::State& state) {
    TScene scene;
    TPicture picture;
    if (!Input().grid) return state.SkipWithError("no orbitals read");
    SetGridThreads(int(state.range(0)));
    for (auto _ : state) GenerateSurface(picture, scene, *Input().grid, Level(), nullptr, false, 0, 0, true, true);
    SetGridThreads(0);
    state.counters["points"] = double(Input().grid->PointsCount());
    state.counters["triangles"] = scene.IsoData.FTrCount;
    state.counters["area"] = MeshArea(scene);
}
BENCHMARK(BM_Isosurface)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_RenderOrbitals6PerAngstrom(benchmark::State& state) {
    TScene scene;
    TPicture picture;
    if (!Input().grid) return state.SkipWithError("no orbitals read");
    SetGridThreads(1);
    TChooseMolOrbsState choice;
    choice.SetCubeSizeFromEdits(Input().list->FAtoms, Input().list->FCenters);
    for (auto _ : state) {
        TResultData out;
        RenderOrbitals(out, *Input().list, {OrbitalChoiceCode(0, Input().homo)}, choice.Grid, false);
        GenerateSurface(picture, scene, static_cast<TSurfGeometry&>(*out.Job(0)->fMainGeometry), Level(), nullptr, false, 0, 0, true, true);
    }
    SetGridThreads(0);
    state.counters["points"] = double(choice.Grid.xcount) * choice.Grid.ycount * choice.Grid.zcount;
    state.counters["triangles"] = scene.IsoData.FTrCount;
}
BENCHMARK(BM_RenderOrbitals6PerAngstrom)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace
