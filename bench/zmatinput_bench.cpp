// The input tools on a long zigzag carbon chain: the automatic Z-matrix with its Gaussian
// text, and the distance groups of the GED listing. Peer: bench/zmat_vs_obabel.sh times Open
// Babel writing the Gaussian Z-matrix of the same chain.
#include <benchmark/benchmark.h>

#include "jobs/zmatrix_builder.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "tools/ged_listings.h"

namespace {

void MakeChain(TMolecule& mol, int n) {
    EnsureChemDataReady();
    {
        TBulkAddingGuard bulk(mol);
        for (int i = 0; i < n; ++i) mol.AddAtom(TVect{i * 1.2573, (i % 2) * 0.8890, 0}, 6);
    }
    mol.CountBonds(false);
}

void BM_AutoZmatGaussianText(benchmark::State& state) {
    TMolecule mol;
    MakeChain(mol, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TZmatBuilder b;
        b.Start(mol, zfGaussian);
        b.AutoComplete();
        TZmatChanges changes = b.TakeChanges();
        if (changes.Shown) benchmark::DoNotOptimize(changes.Shown->GetTextZmatGauss());
    }
}
BENCHMARK(BM_AutoZmatGaussianText)->Arg(50)->Arg(200)->Unit(benchmark::kMillisecond);

void BM_DistanceTerms(benchmark::State& state) {
    TMolecule mol;
    MakeChain(mol, static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(GetDistanceTermsLines(mol, 0.001, false, true));
}
BENCHMARK(BM_DistanceTerms)->Arg(50)->Arg(150)->Unit(benchmark::kMillisecond);

} // namespace
