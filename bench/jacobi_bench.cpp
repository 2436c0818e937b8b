// Jacobi diagonalisation of a symmetric Hessian-like matrix.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "foundation/matrices.h"
#include "platform/random.h"

namespace {

std::vector<double> HessianLike(int n) {
    qv::Random rnd(816);
    std::vector<double> a(static_cast<std::size_t>(n) * n);
    for (int i = 0; i < n; ++i)
        for (int j = i; j < n; ++j) {
            double v = (rnd.Next() - 0.5) / (1 + std::abs(i - j));
            if (i == j) v = 0.5 + rnd.Next();
            a[static_cast<std::size_t>(i) * n + j] = a[static_cast<std::size_t>(j) * n + i] = v;
        }
    return a;
}

void BM_JacobiRotateDense(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto start = HessianLike(n);
    std::int64_t rotations = 0;
    for (auto _ : state) {
        auto a = start;
        std::vector<double> v(a.size(), 0.0);
        for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i) * n + i] = 1;
        JacobiRotateDense(a, v, n, nullptr, rotations);
        benchmark::DoNotOptimize(a.data());
    }
    state.counters["rotations"] = static_cast<double>(rotations);
}
BENCHMARK(BM_JacobiRotateDense)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

// The whole method with the busy window's callback, sorting and the eigenvector matrix.
void BM_SqMatrixJacDiagonalize(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto start = HessianLike(n);
    for (auto _ : state) {
        TSqMatrix m(n);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) m.Elem(i, j) = start[static_cast<std::size_t>(i) * n + j];
        std::unique_ptr<TSqMatrix> vec;
        m.JacDiagonalize(vec);
        benchmark::DoNotOptimize(vec.get());
    }
}
BENCHMARK(BM_SqMatrixJacDiagonalize)->Arg(300)->Unit(benchmark::kMillisecond);

} // namespace
