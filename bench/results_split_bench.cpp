// Cutting a large multi-job Gaussian-like text into jobs: the line list is
// loaded from a generated file and the dispatch splits it at route lines.
// Time should grow linearly with the number of lines.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "readers/gaussian_reader.h"
#include "readers/reader_registry.h"
#include "registered_file_kinds.h"
#include "results/result_data.h"

namespace {

void BenchStepReader(TJobData& job, const TParserList& list, int begline, int lastline) {
    job.FSourceSpan = TSourceSpanRec{begline, lastline};
    job.fname = std::string(list.GetLine(begline));
    job.fatoms.SetCapacity(1);
    job.fatoms.Add(1);
    job.fMainGeometry->SetCapacity(1);
    job.fMainGeometry->Add(TVect{0, 0, 0});
    job.fMainGeometry->WatchExisting();
}

// `lines` lines in jobs of 1000 lines each, every job opening with a route line.
std::string MakeText(int64_t lines) {
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 60);
    const std::string dashes = " ----------------------------------------------------------\n";
    const std::string row = "      1          6           0        0.000000    0.000000    1.089000\n";
    for (int64_t l = 0; l < lines;) {
        text += dashes;
        text += " #p opt freq b3lyp/6-31g(d)\n";
        l += 2;
        for (int k = 0; k < 998 && l < lines; ++k, ++l) text += row;
    }
    return text;
}

std::string WriteTemp(int64_t lines) {
    const auto path = std::filesystem::temp_directory_path() / ("qv_split_" + std::to_string(lines) + ".log");
    if (!std::filesystem::exists(path)) {
        std::ofstream f(path, std::ios::binary);
        const std::string text = MakeText(lines);
        f.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    return path.string();
}

void BM_LoadAndCutIntoJobs(benchmark::State& state) {
    RegisterAllReaders(); // the Gaussian kind with its splitting at route lines
    const TFileKind gauss = *FindFileKind(jftGauss);
    qvtest::PutJobReader(jftGauss, BenchStepReader);
    const std::string file = WriteTemp(state.range(0));
    const auto size = static_cast<int64_t>(std::filesystem::file_size(file));
    int jobs = 0;
    for (auto _ : state) {
        TResultData data;
        data.FSourceFileSize = size;
        data.AddFromFile(file, jftGauss);
        jobs = data.fjobscount;
        benchmark::DoNotOptimize(jobs);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["jobs"] = jobs;
    state.counters["lines"] = static_cast<double>(state.range(0));
    qvtest::PutFileKind(gauss);
}

void BM_CutLoadedListIntoJobs(benchmark::State& state) {
    RegisterAllReaders(); // the Gaussian kind with its splitting at route lines
    const TFileKind gauss = *FindFileKind(jftGauss);
    qvtest::PutJobReader(jftGauss, BenchStepReader);
    TParserList list;
    list.SetText(MakeText(state.range(0)));
    for (auto _ : state) {
        TResultData data;
        data.AddFromList(list, jftGauss, 0, list.Count() - 1);
        benchmark::DoNotOptimize(data.fjobscount);
    }
    state.counters["lines"] = static_cast<double>(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    qvtest::PutFileKind(gauss);
}

} // namespace

BENCHMARK(BM_LoadAndCutIntoJobs)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CutLoadedListIntoJobs)->RangeMultiplier(4)->Range(1 << 16, 1 << 22)->Unit(benchmark::kMillisecond);
