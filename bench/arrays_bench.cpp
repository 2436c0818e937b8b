// Sorting of the typed arrays and byte-wise file streaming.
#include "foundation/streams.h"
#include "foundation/arrays.h"
#include "foundation/keyed_pointer_arrays.h"
#include "platform/random.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>

static TDoubleArray RandomDoubles(int n, int distinct) {
    qv::Random rnd(3);
    TDoubleArray a;
    for (int k = 0; k < n; ++k) a.Add(distinct > 0 ? double(rnd.NextInt(distinct)) : rnd.Next());
    return a;
}

// The "Bench" button's workload: 100000 random numbers sorted by sections.
static void BM_QSort10Sections(benchmark::State& state) {
    const TDoubleArray source = RandomDoubles(int(state.range(0)), int(state.range(1)));
    for (auto _ : state) {
        state.PauseTiming();
        TDoubleArray a = source;
        state.ResumeTiming();
        a.QSort10Sections();
        benchmark::DoNotOptimize(a.FirstPointer());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_QSort10Sections)->Args({100000, 0})->Args({100000, 3})->Args({1000000, 0});

static void BM_MeanSplitQSort(benchmark::State& state) {
    const TDoubleArray source = RandomDoubles(int(state.range(0)), 0);
    for (auto _ : state) {
        state.PauseTiming();
        TDoubleWithPointerArray a;
        a.SetCapacity(source.Count());
        for (int k = 0; k < source.Count(); ++k) a.Add(source[k], nullptr);
        state.ResumeTiming();
        a.QSort(true);
        benchmark::DoNotOptimize(a.fvalues.Data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_MeanSplitQSort)->Arg(100000);

static void BM_QuickFileStreamWriteRead(benchmark::State& state) {
    const auto path = (std::filesystem::temp_directory_path() / "qv_quickfilestream_bench.bin").string();
    const int n = int(state.range(0));
    for (auto _ : state) {
        {
            TQuickFileStream w(path, fmCreate);
            for (int k = 0; k < n; ++k) w.WriteByte(std::uint8_t(k));
            w.FinishWrite();
        }
        TQuickFileStream r(path, fmOpenRead);
        std::uint8_t b = 0;
        unsigned sum = 0;
        while (r.TryReadByte(b)) sum += b;
        benchmark::DoNotOptimize(sum);
    }
    std::remove(path.c_str());
    state.SetBytesProcessed(state.iterations() * state.range(0) * 2);
}
BENCHMARK(BM_QuickFileStreamWriteRead)->Arg(16 << 20);

static void BM_ReadStrings(benchmark::State& state) {
    TMemoryStream s;
    std::vector<std::string> list(10000, "C1 0.000000 1.234567 -2.345678 Gr\xC3\xBC\xC3\x9F" "e");
    s.hfWriteStrings(list);
    for (auto _ : state) {
        s.SetPosition(0);
        s.hfReadStrings(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.SetBytesProcessed(state.iterations() * s.Size());
}
BENCHMARK(BM_ReadStrings);
