// The program's own optimiser against xtb's own "--opt" on ethanol from the same start: wall
// time, xtb runs, and the energies reached (one iteration each; xtb from PATH). The time is
// split into the runs of xtb (from the request to start its process to its end; the starts
// alone beside) and the rest: the driver's files and folders, reading the results and the
// optimiser itself; CPU times of this process and of the xtb processes beside.
#include "molecule/mol_data.h"
#include "platform/random.h"
#include "platform/ui/qt_process_runner.h"
#include "tools/xtb_optimiser.h"
#include "tools/xtb_driver.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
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

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point t0) { return std::chrono::duration<double>(Clock::now() - t0).count(); }

// A process whose time from start to end is added to a sum.
class TimedProcess final : public qv::RunningProcess {
public:
    TimedProcess(std::unique_ptr<qv::RunningProcess> p, double& sum, Clock::time_point t0)
        : p_(std::move(p)), sum_(sum), t0_(t0) {}
    bool WaitForEnd(int ms) override {
        const bool ended = p_->WaitForEnd(ms);
        if (ended && !counted_) {
            sum_ += SecondsSince(t0_);
            counted_ = true;
        }
        return ended;
    }
    int ExitCode() const override { return p_->ExitCode(); }
    bool Crashed() const override { return p_->Crashed(); }
    void Kill() override { p_->Kill(); }
    void End(int gracems) override { p_->End(gracems); }
    void Release() override { p_->Release(); }

private:
    std::unique_ptr<qv::RunningProcess> p_;
    double& sum_;
    Clock::time_point t0_;
    bool counted_ = false;
};

struct Runner final : qv::ProcessRunner {
    qv::QtProcessRunner r;
    double processSeconds = 0;
    double startSeconds = 0; // of processSeconds: from the request to start to the running process
    Runner() { qv::SetProcessRunner(this); }
    ~Runner() override { qv::SetProcessRunner(nullptr); }
    std::string FindProgram(const std::string& program) override { return r.FindProgram(program); }
    std::unique_ptr<qv::RunningProcess> Start(const qv::ProcessStart& start, std::string& error) override {
        const Clock::time_point t0 = Clock::now();
        std::unique_ptr<qv::RunningProcess> p = r.Start(start, error);
        if (!p) return p;
        startSeconds += SecondsSince(t0);
        return std::make_unique<TimedProcess>(std::move(p), processSeconds, t0);
    }
};

double CpuSeconds(int who) {
    rusage u{};
    getrusage(who, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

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
    const double cpu0 = CpuSeconds(RUSAGE_SELF), child0 = CpuSeconds(RUSAGE_CHILDREN);
    const Clock::time_point t0 = Clock::now();
    for (auto _ : state) {
        qv::GetRandom().Seed(816);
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
    const double wall = SecondsSince(t0);
    // In full, so that two builds can be seen to take the same steps.
    std::fprintf(stderr, "built-in optimiser: %d steps, %d xtb runs, final energy %.12f Eh\n", steps, calls, e);
    state.counters["xtb_runs"] = calls;
    state.counters["steps"] = steps;
    state.counters["energy_Eh"] = e;
    state.counters["wall_s"] = wall;
    state.counters["xtb_processes_s"] = runner.processSeconds;
    state.counters["xtb_starts_s"] = runner.startSeconds;
    state.counters["rest_s"] = wall - runner.processSeconds;
    state.counters["rest_per_run_ms"] = 1000 * (wall - runner.processSeconds) / std::max(calls, 1);
    state.counters["cpu_self_s"] = CpuSeconds(RUSAGE_SELF) - cpu0;
    state.counters["cpu_xtb_s"] = CpuSeconds(RUSAGE_CHILDREN) - child0;
}

} // namespace

BENCHMARK(BM_XtbOwnOpt)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuiltInOptimiser)->Iterations(1)->Unit(benchmark::kMillisecond);
