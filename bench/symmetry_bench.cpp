// Atom correspondence under a symmetry operation and symmetrisation on growing structures: the
// candidate search on a cell grid keeps memory linear and time near linear in the atom count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "molecule/mol_data.h"

namespace {

// A jittered block of carbon atoms, symmetric under a two-fold axis along z through its centre.
TMolData C2Block(int n) {
    std::mt19937 gen(816);
    std::uniform_real_distribution<double> jitter(-0.05, 0.05);
    TMolData m;
    int side = int(std::ceil(std::cbrt(n / 2.0)));
    for (int i = 0; m.FAtomsCount < n; ++i) {
        TVect p{1.5 * (i % side) + 0.7 + jitter(gen), 1.5 * ((i / side) % side) + 0.4 + jitter(gen),
                1.5 * (i / (side * side)) + jitter(gen)};
        m.AddAtom(6, p);
        m.AddAtom(6, TVect{-p.x, -p.y, p.z});
    }
    return m;
}

void BM_FindCompNumsForRotation(benchmark::State& state) {
    SetMaxPossibleDistances(1.0, 2.0);
    TMolData m = C2Block(int(state.range(0)));
    std::vector<int> idents = m.DetermineIdents();
    TRotMatrix c2 = ZAxisRotationMatrix(3.14159265358979323846);
    for (auto _ : state) {
        double ave = 0, mx = 0;
        std::vector<int> r = m.FindCompNumsForRotation(c2, idents, ave, mx);
        benchmark::DoNotOptimize(r);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FindCompNumsForRotation)->RangeMultiplier(4)->Range(256, 65536)->Complexity();

void BM_IsPointGroup(benchmark::State& state) {
    TMolData m = C2Block(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(m.IsPointGroup("C2"));
}
BENCHMARK(BM_IsPointGroup)->RangeMultiplier(4)->Range(256, 16384);

} // namespace
