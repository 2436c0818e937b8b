// One redraw of the two-parameter surface (every pixel interpolated, isolines tested at
// the pixel's four corners) at 800 x 600 on a 41 x 41 grid, with and without isolines.
#include <benchmark/benchmark.h>

#include <cmath>

#include "charts/scan_2d_map.h"

namespace {

void Prepare(TScan2dCore& s) {
    std::vector<TSource3dValsElement> pts;
    for (int j = 0; j <= 40; ++j)
        for (int i = 0; i <= 40; ++i) {
            const double x1 = 0.8 + 0.01 * i, x2 = 90 + 1.0 * j;
            pts.push_back({true, true, true, x1, x2, std::sin(10 * x1) * std::cos(x2 / 10)});
        }
    s.FImageWidth = 800;
    s.FImageHeight = 600;
    s.ViewCustomGraph(pts, "Bench", "X1", "X2", "Y", 0);
}

void BM_Scan2dRedraw(benchmark::State& state) {
    TScan2dCore s;
    Prepare(s);
    s.FDrawIsoLines = state.range(0) != 0;
    for (auto _ : state) {
        s.ReDraw2dGraph(800, 600);
        benchmark::DoNotOptimize(s.FBitmap.pixels.data());
    }
}
BENCHMARK(BM_Scan2dRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
