// Loading a big text output into the line list, against `wc -l` on the same
// file. The file (mixed CR LF and LF lines, as outputs of computational
// programs look) is generated once in the temporary folder; its size in MB
// comes from QV_LINELIST_BENCH_MB (default 200).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "foundation/line_list.h"
#include "foundation/number_format.h"

namespace {

std::string g_benchFile;

void RemoveBenchFile() {
    if (!g_benchFile.empty()) std::remove(g_benchFile.c_str());
}

const std::string& BenchFile() {
    if (!g_benchFile.empty()) return g_benchFile;
    long mb = 200;
    if (const char* env = std::getenv("QV_LINELIST_BENCH_MB")) mb = std::max(1L, std::atol(env));
    g_benchFile = (std::filesystem::temp_directory_path() / ("qv_linelist_bench_" + std::to_string(getpid()) + ".txt")).string();
    std::atexit(RemoveBenchFile);

    const std::size_t target = static_cast<std::size_t>(mb) << 20;
    std::ofstream out(g_benchFile, std::ios::binary);
    std::string chunk;
    std::size_t written = 0;
    long i = 0;
    while (written < target) {
        chunk.clear();
        for (int k = 0; k < 1000; ++k, ++i) {
            const char* eol = (i % 3 == 0) ? "\n" : "\r\n";
            switch (i % 5) {
            case 0:
                chunk += Format("%6d%11d%12d%16.6f%12.6f%12.6f", {static_cast<int>(i % 500), 6, 0, 0.5 * (i % 97),
                                                                  -1.25 * (i % 13), 3.0 + (i % 7)});
                break;
            case 1:
                chunk += " SCF Done:  E(RB3LYP) =  -76.4089533175     A.U. after   10 cycles";
                break;
            case 2:
                chunk += "";
                break;
            case 3:
                chunk += " ---------------------------------------------------------------------";
                break;
            default:
                chunk += "    Eigenvalues --  -19.13906  -0.99911  -0.51835  -0.37067  -0.29223";
            }
            chunk += eol;
        }
        out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        written += chunk.size();
    }
    return g_benchFile;
}

void BM_LineListLoad(benchmark::State& state) {
    const std::string& name = BenchFile();
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(name));
    int lines = 0;
    for (auto _ : state) {
        TEAnsiStringList l;
        l.LoadFromFile(name, size, [](double) { return false; });
        lines = l.FCount;
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["lines"] = lines;
}
BENCHMARK(BM_LineListLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WcL(benchmark::State& state) {
    const std::string& name = BenchFile();
    const auto size = static_cast<std::int64_t>(std::filesystem::file_size(name));
    const std::string cmd = "wc -l < '" + name + "' > /dev/null";
    for (auto _ : state) {
        int rc = std::system(cmd.c_str());
        benchmark::DoNotOptimize(rc);
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_WcL)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
