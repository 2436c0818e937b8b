// Reading a big Gaussian optimisation log: all steps with coordinates in two
// orientations, energies, forces and convergence tables. The log is the
// synthetic one of ../shared/tools/mkglog.py (200 atoms x 1000 steps, about
// 43 MB) when QV_GAUSS_BENCH_LOG names it, else a smaller one written here
// in the same layout. Reported as bytes per second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "readers/gaussian_reader.h"
#include "readers/reader_registry.h"
#include "results/result_data.h"

namespace {

// The layout of the synthetic log, `atoms` atoms and `steps` steps.
std::string MakeLog(int atoms, int steps) {
    std::string t;
    char buf[256];
    t += " ---------------\n #p b3lyp/6-31g(d) opt\n ---------------\n Charge =  0 Multiplicity = 1\n";
    auto block = [&](const char* title, int s) {
        std::snprintf(buf, sizeof buf, "                          %s:                          \n", title);
        t += buf;
        t += " ---------------------------------------------------------------------\n"
             " Center     Atomic      Atomic             Coordinates (Angstroms)\n"
             " Number     Number       Type             X           Y           Z\n"
             " ---------------------------------------------------------------------\n";
        for (int i = 0; i < atoms; ++i) {
            std::snprintf(buf, sizeof buf, " %6d %10d %11d %15.6f %11.6f %11.6f\n", i + 1, i % 3 ? 6 : 1, 0,
                          1.4 * std::cos(i * .7) + .15 * i + 1e-4 * s, 1.4 * std::sin(i * .7), .3 * i);
            t += buf;
        }
        t += " ---------------------------------------------------------------------\n";
    };
    for (int s = 0; s < steps; ++s) {
        block("Input orientation", s);
        block("Standard orientation", s);
        std::snprintf(buf, sizeof buf, " SCF Done:  E(RB3LYP) =  %.10f     A.U. after   10 cycles\n", -40. * atoms - 1e-3 * s);
        t += buf;
        t += " -------------------------------------------------------------------\n"
             " Center     Atomic                   Forces (Hartrees/Bohr)\n"
             " Number     Number              X              Y              Z\n"
             " -------------------------------------------------------------------\n";
        for (int i = 0; i < atoms; ++i) {
            std::snprintf(buf, sizeof buf, " %6d %8d %18.9f %14.9f %14.9f\n", i + 1, i % 3 ? 6 : 1, 1e-3, -1e-3, 5e-4);
            t += buf;
        }
        t += " -------------------------------------------------------------------\n";
        std::snprintf(buf, sizeof buf, " Step number %3d out of a maximum of  %d\n", s + 1, steps);
        t += buf;
        t += "         Item               Value     Threshold  Converged?\n"
             " Maximum Force            0.000100     0.000450     NO \n"
             " RMS     Force            0.000050     0.000300     NO \n"
             " Maximum Displacement     0.001000     0.001800     NO \n"
             " RMS     Displacement     0.000500     0.001200     NO \n";
    }
    t += " Optimization completed.\n    -- Stationary point found.\n";
    block("Input orientation", steps);
    block("Standard orientation", steps);
    t += " Normal termination of Gaussian 16 at Sun Jan  7 12:00:00 2024.\n";
    return t;
}

std::string LogPath() {
    if (const char* p = std::getenv("QV_GAUSS_BENCH_LOG")) return p;
    const auto path = std::filesystem::temp_directory_path() / "qv_gauss_bench_100x200.log";
    if (!std::filesystem::exists(path)) {
        std::ofstream f(path, std::ios::binary);
        const std::string text = MakeLog(100, 200);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return path.string();
}

// The job reader alone over a loaded list.
void BM_GaussJobReader(benchmark::State& state) {
    const std::string file = LogPath();
    TParserList list;
    list.LoadFromFile(file);
    const auto size = static_cast<int64_t>(std::filesystem::file_size(file));
    int steps = 0;
    for (auto _ : state) {
        TResultData data;
        TJobData* job = data.NewJob();
        ReadFromGaussList(*job, list, 0, list.Count() - 1);
        steps = job->GeometriesCount();
        benchmark::DoNotOptimize(job);
    }
    state.counters["steps"] = steps;
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_GaussJobReader)->Unit(benchmark::kMillisecond);

// The whole open: load, cut into jobs, read.
void BM_GaussOpenFile(benchmark::State& state) {
    RegisterAllReaders();
    const std::string file = LogPath();
    const auto size = static_cast<int64_t>(std::filesystem::file_size(file));
    for (auto _ : state) {
        TResultData data;
        data.ReadFromFile(file, jftGauss);
        benchmark::DoNotOptimize(data.fjobscount);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_GaussOpenFile)->Unit(benchmark::kMillisecond);

} // namespace
