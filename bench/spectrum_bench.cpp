// One rebuild of the broadened spectrum as the band-width scroll bar drags it
// (broadening, colours, curve points and peaks) for 3,000 lines on a 3,000-point
// grid, next to the independent script's numpy evaluation of the same sums
// (tests/charts/broadening_check.py --bench), timed in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "charts/spectrum_core.h"

namespace {

constexpr int kLines = 3000;
constexpr int kPoints = 3000;

// The script's lines: evenly from 400 to 4000 cm-1, heights 1 to 100, coloured.
void Prepare(TSpectrumCore& s, int broadtype) {
    TDoubleArray x, y;
    for (int k = 0; k < kLines; ++k) {
        x.Add(400 + 3600.0 * k / kLines);
        y.Add(1 + (k * 37) % 100);
    }
    s.ViewSpectrum(x, y, "X", "Y", "Bench", true);
    s.FUseSpecValues = false;
    s.FUseColors = true;
    for (int k = 0; k < kLines; ++k) s.FSourceValues[static_cast<size_t>(k)].Color = {k % 2 * 1.0, 0.5, k % 3 / 2.0};
    s.C.BroadCheck.Checked = true;
    s.BroadCheckClick();
    s.C.ShowPeaksCheck.Checked = true;
    s.ShowPeaksCheckClick();
    s.C.BroadList.ItemIndex = broadtype;
    s.FCurInterpType = broadtype;
    s.SetInterpolationCoordinates(0, 4400.0 / kPoints, kPoints);
}

void BM_SpectrumCurveRebuild(benchmark::State& state) {
    TSpectrumCore s;
    Prepare(s, static_cast<int>(state.range(0)));
    // 20 at the script's widest band of 200 (the scroll bar at 20 of 200 gives width 20).
    s.FMaxBandWidth = 200;
    for (auto _ : state) {
        s.BandWidthScrollChange(20);
        benchmark::DoNotOptimize(s.FInterpValues.data());
    }
    state.SetLabel(state.range(0) == 0 ? "Lorentzian" : "Gaussian");
}
BENCHMARK(BM_SpectrumCurveRebuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_NumpyGaussianScript(benchmark::State& state) {
    const std::string cmd = std::string("/usr/bin/python3 ") + QV_SOURCE_DIR +
                            "/tests/charts/broadening_check.py --bench " + std::to_string(kLines) + " " +
                            std::to_string(kPoints);
    for (auto _ : state) {
        FILE* p = popen(cmd.c_str(), "r");
        double seconds = -1;
        if (p) {
            if (std::fscanf(p, "%lf", &seconds) != 1) seconds = -1;
            pclose(p);
        }
        if (seconds < 0) {
            state.SkipWithError("the numpy script did not run");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.SetLabel("numpy, best of 5 inside the script");
}
BENCHMARK(BM_NumpyGaussianScript)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
