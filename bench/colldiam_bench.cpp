// The collision-box search (1,009,000 orientations) and the area search (1,000,000 rotations)
// on one thread and on every core. The molecule is the haemoglobin of pdb/chemfiles__4hhb.pdb
// (4,779 atoms) once the program reads it, else a seeded globule of as many atoms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>

#include "readers/reader_registry.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "tools/collision_diameter.h"
#include "tools/molecular_area.h"

namespace {
std::string TestDataFolder() {
    const char* v = std::getenv("QV_TESTDATA_DIR");
    return v && *v ? v : QV_TESTDATA_DIR;
}

const TMolDataWithRads& BenchMolecule() {
    static TMolDataWithRads m = [] {
        TMolDataWithRads r;
        RegisterAllReaders();
        const std::string path = (std::filesystem::path(TestDataFolder()) / "pdb/chemfiles__4hhb.pdb").string();
        TResultData data;
        if (std::filesystem::exists(path)) data.ReadFromFile(path, WatchFileType(path));
        if (data.fjobscount > 0 && data.Job(0)->GetMainGeometry() && data.Job(0)->GetMainGeometry()->GetMolData())
            r.AssignMolData(*data.Job(0)->GetMainGeometry()->GetMolData());
        if (r.AtomsCount() == 0) {
            std::mt19937 gen(4779);
            std::normal_distribution<double> d(0, 9);
            for (int i = 0; i < 4779; ++i) r.AddAtom(6, TVect{d(gen), 0.8 * d(gen), 0.6 * d(gen)});
        }
        r.SetStandRadiiAsVanRadii1(false);
        return r;
    }();
    return m;
}

void BM_CollisionBox(benchmark::State& state) {
    const TMolDataWithRads& m = BenchMolecule();
    for (auto _ : state) {
        TCollBox box;
        ComputeCollisionBox(m, box, {}, int(state.range(0)));
        benchmark::DoNotOptimize(box.a);
    }
    state.SetLabel(std::to_string(m.AtomsCount()) + " atoms, threads " + std::to_string(state.range(0)) + " (0: all)");
}
BENCHMARK(BM_CollisionBox)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

void BM_AreaRectangle(benchmark::State& state) {
    const TMolDataWithRads& m = BenchMolecule();
    for (auto _ : state) {
        TVect beg;
        TRotMatrix rot;
        double a = 0, b = 0, h = 0;
        ComputeSquare(m, beg, rot, a, b, h, {}, int(state.range(0)));
        benchmark::DoNotOptimize(a);
    }
    state.SetLabel(std::to_string(m.AtomsCount()) + " atoms, threads " + std::to_string(state.range(0)) + " (0: all)");
}
BENCHMARK(BM_AreaRectangle)->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
