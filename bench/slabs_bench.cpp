// Slab search and build on silicon (a = 5.4307): the in-plane axes of a Miller plane, the block
// of cells that holds the new cell, and the cut (one new cell, both crops, a 30 A c axis).
// bench/slabs_vs_pymatgen.sh runs it beside pymatgen's SlabGenerator.
#include <benchmark/benchmark.h>

#include "molecule/mol_data.h"
#include "molecule/cell_standard.h"

namespace {

constexpr double kA = 5.4307;

TLatticeVects Cubic() {
    // The rows are the a, b and c vectors. They are equal and perpendicular, which BuildSlab
    // relies on when it takes its c axis from the Miller indices.
    TLatticeVects v;
    v.vects = {TVect{kA, 0, 0}, TVect{0, kA, 0}, TVect{0, 0, kA}};
    return v;
}

TMolData Silicon() {
    // The second row is the first shifted by a quarter along each axis, giving the diamond
    // structure. Scaling fractions by kA alone is valid because the cell is cubic.
    const double f[8][3] = {{0, 0, 0},       {0, .5, .5},     {.5, 0, .5},     {.5, .5, 0},
                            {.25, .25, .25}, {.25, .75, .75}, {.75, .25, .75}, {.75, .75, .25}};
    TMolData m;
    for (auto& p : f) m.AddAtom(14, TVect{p[0] * kA, p[1] * kA, p[2] * kA});
    return m;
}

void BuildSlab(benchmark::State& state) {
    const TVectorInt hkl{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                         static_cast<int>(state.range(2))};
    const TLatticeVects old = Cubic();
    const TMolData cell = Silicon();
    int atoms = 0, block = 0;
    for (auto _ : state) {
        TVectorInt a, b;
        if (!FindRedefLatParamsForMillIndex(hkl, {}, a, b)) state.SkipWithError("no axes");
        // The integer pairs a and b become in-plane vectors. Using hkl itself as the combination
        // for vc gives the plane normal only in a cubic lattice; another cell would need a
        // different c.
        const TVect va = IntCombinationOfVects(a, old), vb = IntCombinationOfVects(b, old),
                    vc = IntCombinationOfVects(hkl, old);
        // The block must cover the cell spanned by va, vb and vc, since the cut below takes its
        // atoms from this block alone.
        const TMolData big = DuplicateOverBlock(cell, old, NeededBlockRange(old, va, vb, vc));
        TCellCutOptions o;
        o.extractabplane = true;
        // The gap is a multiple of vc's length: for 7 3 2 that length is 5.4307 * sqrt(62), about
        // 42.76, so the value is about 0.70; for 1 1 1 it is about 3.19.
        o.newgap = 30 / vc.VectRad();
        std::unique_ptr<TMolData> res;
        TCrystABCParams abc;
        PrepareDataForCif(big, TVect{}, va, vb, vc, false, o, res, abc);
        // A cut that yields no molecule is reported as 0 slab atoms.
        atoms = res ? res->FAtomsCount : 0;
        block = big.FAtomsCount;
    }
    state.counters["slab_atoms"] = atoms;
    state.counters["block_atoms"] = block;
}
BENCHMARK(BuildSlab)->Args({7, 3, 2})->Args({10, 1, 1})->Args({1, 1, 1})->Unit(benchmark::kMillisecond);

void FindAxes(benchmark::State& state) {
    const TVectorInt hkl{static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                         static_cast<int>(state.range(2))};
    for (auto _ : state) {
        TVectorInt a, b;
        benchmark::DoNotOptimize(FindRedefLatParamsForMillIndex(hkl, {}, a, b));
    }
}
// Only the axis search runs here, so large indices such as 48 47 45 need no block of cells.
BENCHMARK(FindAxes)->Args({7, 3, 2})->Args({10, 1, 1})->Args({10, -9, 7})->Args({48, 47, 45})->Unit(benchmark::kMillisecond);

} // namespace
