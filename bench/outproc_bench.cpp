// Cost of a progress callback between updates (the common case in tight loops).
#include "foundation/progress_windows.h"

#include <benchmark/benchmark.h>

static void BM_OutProcThrottled(benchmark::State& state) {
    TOutProcForm form;
    form.Prepare("bench");
    double p = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(form.OutProc(p));
        p += 1e-9;
    }
    form.Finish();
}
BENCHMARK(BM_OutProcThrottled);

static void BM_NoPercentOutProc(benchmark::State& state) {
    TOutProcNoPercentForm form;
    form.Prepare("bench");
    for (auto _ : state) benchmark::DoNotOptimize(form.OutProc());
    form.Finish();
}
BENCHMARK(BM_NoPercentOutProc);
