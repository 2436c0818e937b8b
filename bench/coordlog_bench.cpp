// Undo snapshots and branch moves on big structures: the time of one snapshot, and the bytes a
// full history holds per atom.
#include <benchmark/benchmark.h>

#include "molecule/current_molecule.h"

namespace {

void BuildChain(TMolecule& mol, int n) {
    for (int i = 0; i < n; ++i) mol.AddAtom(TVect{i * 1.5, (i % 2) * 0.8, 0}, i % 3 ? 1 : 6);
    for (int i = 0; i + 1 < n; ++i) mol.AddBond(i, i + 1, btSingle, false);
}

void BM_RememberCurMolecule(benchmark::State& state) {
    const int n = int(state.range(0));
    TMolecule mol;
    BuildChain(mol, n);
    int k = 0;
    for (auto _ : state) {
        mol.atoms[k % n]->pos.z += 0.01; // a moved atom: the atom block is taken anew
        mol.CurMolState.MolLog.RememberCurMolecule(mol, "move");
        ++k;
    }
    state.counters["bytes/atom/snapshot"] =
        double(mol.CurMolState.MolLog.MemoryBytes()) / double(n) / double(std::max(1, mol.CurMolState.MolLog.FCoordsCount));
    state.SetItemsProcessed(state.iterations() * n);
    mol.CurMolState.MolLog.Clear();
}
BENCHMARK(BM_RememberCurMolecule)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_SetDihedralByBranches(benchmark::State& state) {
    const int n = int(state.range(0));
    TMolecule mol;
    BuildChain(mol, n);
    mol.SetSelectedFromArray({n / 2 - 1, n / 2, n / 2 + 1, n / 2 + 2});
    double angle = 0.5;
    for (auto _ : state) {
        mol.SetCurVariValue(angle, false);
        angle = -angle;
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_SetDihedralByBranches)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
