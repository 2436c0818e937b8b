// The program's own optimiser against xtb's own "--opt" on ethanol from the same start: wall
// time, xtb runs, and the energies reached (one iteration each; xtb from PATH).
#include "molecule/mol_data.h"
#include "platform/ui/qt_process_runner.h"
#include "tools/xtb_optimiser.h"
#include "tools/xtb_driver.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TMolData Ethanol() {
    const std::string path = std::string(QV_TESTDATA_DIR) + "/generated/xtb/ethanol_ohess/ethanol.xyz";
    std::ifstream f(path);
    std::string line;
    std::getline(f, line);
    std::getline(f, line);
    TMolData m;
    while (std::getline(f, line)) {
        std::istringstream s(line);
        std::string el;
        double x, y, z;
        if (!(s >> el >> x >> y >> z)) continue;
        m.AddAtom(el == "C" ? 6 : el == "O" ? 8 : 1, Vector(x, y, z));
    }
    return m;
}

struct Runner {
    qv::QtProcessRunner r;
    Runner() { qv::SetProcessRunner(&r); }
    ~Runner() { qv::SetProcessRunner(nullptr); }
};

void BM_XtbOwnOpt(benchmark::State& state) {
    Runner runner;
    const TMolData mol = Ethanol();
    double e = 0;
    int frames = 0;
    for (auto _ : state) {
        const std::unique_ptr<TMMGeomsTrajectory> t = ProgComputator().DoOPtComputation(mol, 0, 1, 1);
        if (!t || t->FCount() == 0) {
            state.SkipWithError("xtb --opt failed");
            return;
        }
        e = t->Item(t->FCount() - 1).FEnergy;
        frames = t->FCount();
    }
    state.counters["xtb_runs"] = 1;
    state.counters["frames"] = frames;
    state.counters["energy_Eh"] = e;
}

void BM_BuiltInOptimiser(benchmark::State& state) {
    Runner runner;
    const TMolData mol = Ethanol();
    int calls = 0, steps = 0;
    double e = 0;
    for (auto _ : state) {
        TMolMechProcessor p(0, 1, 1);
        p.TMolDataSource::Assign(mol);
        p.Provider = [&calls](const TMolData& m, double& energy, TVectsArray* g) {
            ++calls;
            TProgComputator& c = ProgComputator();
            if (!g) return c.ComputeEnergy(m, 0, 1, energy);
            std::unique_ptr<TVectsArray> v = c.ComputeEnergyAndGradients(m, 0, 1, energy);
            if (v) *g = *v;
            return v != nullptr;
        };
        while (!p.DoNextOptStepAnyStopped() && p.FStepsMade < 2000) {
        }
        steps = p.FStepsMade;
        e = p.FCurEnergy;
    }
    state.counters["xtb_runs"] = calls;
    state.counters["steps"] = steps;
    state.counters["energy_Eh"] = e;
}

} // namespace

BENCHMARK(BM_XtbOwnOpt)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuiltInOptimiser)->Iterations(1)->Unit(benchmark::kMillisecond);
