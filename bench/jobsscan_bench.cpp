// The directory scan of the jobs archive over the Gaussian outputs of the shared
// test data and over the whole test-data tree (QV_TESTDATA_DIR overrides the
// folder): every file is recognised,
// read into a temporary result container and its jobs are added to a fresh
// catalogue, which is then finished and its structures named. Reported per scan
// and as bytes per second of the files read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/streams.h"
#include "foundation/simple_helpers.h"
#include "jobs/jobs_catalogue.h"
#include "jobs/directory_scan.h"
#include "platform/paths.h"
#include "readers/reader_registry.h"
#include "results/file_kind.h"

namespace {

std::string TestDataFolder() {
    const char* v = std::getenv("QV_TESTDATA_DIR");
    return v && *v ? v : QV_TESTDATA_DIR;
}

// Scans `sub` below the test data (the whole tree when empty).
void ScanBench(benchmark::State& state, const std::string& sub) {
    RegisterAllReaders();
    qv::Paths::SetDataDir(QV_SHARE_OUT);
    const std::string dir = (std::filesystem::path(TestDataFolder()) / sub).string();
    std::int64_t bytes = 0;
    for (const std::string& f : GetFilesInDir(dir, "*", true))
        if (FileIsGaussianFile(f)) bytes += static_cast<std::int64_t>(std::filesystem::file_size(f));
    if (bytes == 0) {
        state.SkipWithError(("no Gaussian outputs in " + dir).c_str());
        return;
    }
    int jobs = 0;
    for (auto _ : state) {
        TJobsDataBase base;
        TScanLog log;
        ScanDirectoryIntoBase(dir, base, log);
        jobs = base.FCount;
        benchmark::DoNotOptimize(jobs);
    }
    state.counters["jobs"] = jobs;
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_ScanGaussianFolder(benchmark::State& state) { ScanBench(state, "gaussian"); }
BENCHMARK(BM_ScanGaussianFolder)->Unit(benchmark::kMillisecond);

// Every file of every kind is recognised; the Gaussian outputs among them are read.
void BM_ScanWholeTestDataTree(benchmark::State& state) { ScanBench(state, ""); }
BENCHMARK(BM_ScanWholeTestDataTree)->Unit(benchmark::kMillisecond);

// Loading a catalogue of many records: reading, derived texts, filter lists.
void BM_LoadArchiveOf100000Jobs(benchmark::State& state) {
    qv::Paths::SetDataDir(QV_SHARE_OUT);
    TJobsDataBase base;
    std::vector<TJobInfoFields> jobs;
    for (int i = 0; i < 100000; ++i) {
        TJobInfoFields j;
        j.JobNum = i % 7;
        j.SourceFile = "/data/f" + std::to_string(i) + ".log";
        j.Name = "f" + std::to_string(i) + ".log";
        j.RouteSection = "#p b3lyp/6-31g(d) opt";
        j.MethodString = "RB3LYP/6-31G(d)";
        j.Atoms = {8, 1, 1};
        j.Coords = {{0, 0, 0.117}, {0, 0.757 + 1e-4 * (i % 50), -0.467}, {0, -0.757, -0.467}};
        jobs.push_back(std::move(j));
    }
    int already = 0;
    base.AddList(jobs, already);
    TMemoryStream s;
    base.SaveToStream(s);
    for (auto _ : state) {
        s.SetPosition(0);
        TJobsDataBase back;
        back.LoadFromStream(s);
        benchmark::DoNotOptimize(back.FCount);
    }
    state.SetBytesProcessed(state.iterations() * s.Size());
}
BENCHMARK(BM_LoadArchiveOf100000Jobs)->Unit(benchmark::kMillisecond);

} // namespace
