// Bond perception on generated crystals: a diamond-like carbon lattice with hydrogen-capped
// surface and a water box, to check that the cell grid keeps the work linear in the atom count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>

#include "molecule/current_molecule.h"
#include "molecule/mol_data.h"
#include "molecule/bond_table.h"
#include "results/job_data.h"
#include "results/step_geometry.h"

namespace {

// A diamond lattice of n x n x n cubic cells (8 atoms each, a = 3.567 A).
TMolData Diamond(int n) {
    static const double f[8][3] = {{0, 0, 0},       {0, 0.5, 0.5},   {0.5, 0, 0.5},   {0.5, 0.5, 0},
                                   {0.25, 0.25, 0.25}, {0.25, 0.75, 0.75}, {0.75, 0.25, 0.75}, {0.75, 0.75, 0.25}};
    const double a = 3.567;
    TMolData m;
    m.SetAtomsCapacity(8 * n * n * n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k)
                for (const auto& p : f) m.AddAtom(6, TVect{(i + p[0]) * a, (j + p[1]) * a, (k + p[2]) * a});
    return m;
}

// Water molecules on a jittered grid (3.1 A apart), so hydrogen bonds appear between neighbours.
TMolData WaterBox(int n) {
    std::mt19937 gen(816);
    std::uniform_real_distribution<double> jitter(-0.15, 0.15), angle(0, 6.283185307);
    TMolData m;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) {
                TVect o{i * 3.1 + jitter(gen), j * 3.1 + jitter(gen), k * 3.1 + jitter(gen)};
                double t = angle(gen);
                m.AddAtom(8, o);
                m.AddAtom(1, TVect{o.x + 0.96 * std::cos(t), o.y + 0.96 * std::sin(t), o.z});
                m.AddAtom(1, TVect{o.x + 0.96 * std::cos(t + 1.824), o.y + 0.96 * std::sin(t + 1.824), o.z});
            }
    return m;
}

void BM_CountBondsDiamond(benchmark::State& state) {
    EnsureBondsDataReady();
    TMolData m = Diamond(int(state.range(0)));
    for (auto _ : state) {
        m.CountBonds(true, false, false);
        benchmark::DoNotOptimize(m.FBondsCount);
    }
    state.counters["atoms"] = m.FAtomsCount;
    state.counters["bonds"] = m.FBondsCount;
    state.SetItemsProcessed(state.iterations() * m.FAtomsCount);
}
// 8 n^3 atoms: 4096, 32768, 110592
BENCHMARK(BM_CountBondsDiamond)->Arg(8)->Arg(16)->Arg(24)->Unit(benchmark::kMillisecond);

void BM_CountBondsWaterWithHBonds(benchmark::State& state) {
    EnsureBondsDataReady();
    TMolData m = WaterBox(int(state.range(0)));
    for (auto _ : state) {
        m.CountBonds(true, true, false);
        benchmark::DoNotOptimize(m.FBondsCount);
    }
    int hb = 0;
    for (int i = 0; i < m.FBondsCount; ++i) hb += m.FBonds[i].bondtype == btHBond;
    state.counters["atoms"] = m.FAtomsCount;
    state.counters["hbonds"] = hb;
    state.SetItemsProcessed(state.iterations() * m.FAtomsCount);
}
// 3 n^3 atoms: 1536 (with hydrogen bonds), 24000 and 98304 (above 2000 atoms: none by default)
BENCHMARK(BM_CountBondsWaterWithHBonds)->Arg(8)->Arg(20)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_AromaticRingsOfASheet(benchmark::State& state) {
    EnsureBondsDataReady();
    const int n = int(state.range(0));
    TMolData m;
    const double a = 1.42;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            double x0 = i * a * std::sqrt(3.0) + j * a * std::sqrt(3.0) / 2, y0 = j * 1.5 * a;
            m.AddAtom(6, TVect{x0, y0, 0});
            m.AddAtom(6, TVect{x0, y0 + a, 0});
        }
    m.CountBonds(true, false, false);
    size_t rings = 0;
    for (auto _ : state) {
        TMolData copy = m;
        rings = copy.GetArCycledGroups().size();
    }
    state.counters["atoms"] = m.FAtomsCount;
    state.counters["rings"] = double(rings);
}
BENCHMARK(BM_AromaticRingsOfASheet)->Arg(40)->Arg(100)->Unit(benchmark::kMillisecond);

// A step of 30,000 atoms whose bonds (state.range(0) of them, each atom to the next ones) are
// copied into a molecule, as every open, shown step and conversion does.
void BM_StepBondsIntoMolecule(benchmark::State& state) {
    const int atoms = 30000, count = int(state.range(0));
    TJobData job(nullptr);
    TStepGeometry& g = *job.AddStep();
    for (int i = 0; i < atoms; ++i) {
        job.fatoms.Add(6);
        g.Add(TVect{i * 1.5, 0, 0});
    }
    g.SetBondsCount(count);
    const int perAtom = (count + atoms - 1) / atoms;
    for (int b = 0; b < count; ++b) {
        TBondRec& r = g.FBonds[size_t(b)];
        r.atom1 = b / perAtom;
        r.atom2 = (b / perAtom + 1 + b % perAtom) % atoms;
        r.bondtype = btSingle;
    }
    int copied = 0;
    for (auto _ : state) {
        std::unique_ptr<TMolData> mol(g.GetMolData());
        copied = mol->FBondsCount;
    }
    state.counters["bonds"] = copied;
}
BENCHMARK(BM_StepBondsIntoMolecule)->Arg(30000)->Arg(100000)->Arg(1600000)->Unit(benchmark::kMillisecond);

// A structure of 30,000 atoms and state.range(0) bonds made the current molecule, as showing a
// step or converting it does: one bond object per bond, each in a fresh molecule.
void BM_StructureIntoCurrentMolecule(benchmark::State& state) {
    const int atoms = 30000, count = int(state.range(0));
    const int perAtom = (count + atoms - 1) / atoms;
    TMolData mol;
    for (int i = 0; i < atoms; ++i) mol.AddAtom(6, TVect{i * 1.5, 0, 0});
    mol.SetBondsCount(count);
    for (int b = 0; b < count; ++b) mol.Bond(b) = TBondInfo{b / perAtom, (b / perAtom + 1 + b % perAtom) % atoms, btSingle};
    TMolecule shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.Reset();
        state.ResumeTiming();
        shown.ApplyMolData(mol);
        benchmark::DoNotOptimize(shown.BondsCount);
    }
    state.counters["bonds"] = shown.BondsCount;
}
BENCHMARK(BM_StructureIntoCurrentMolecule)->Arg(100000)->Arg(1600000)->Unit(benchmark::kMillisecond);

// The same bonds added one by one, each searched among those before it (the copy as it was):
// quadratic, so only the smaller counts.
void BM_BondsAddedOneByOneWithSearch(benchmark::State& state) {
    const int atoms = 30000, count = int(state.range(0));
    const int perAtom = (count + atoms - 1) / atoms;
    for (auto _ : state) {
        TMolData mol;
        for (int b = 0; b < count; ++b) mol.AddBond(btSingle, b / perAtom, (b / perAtom + 1 + b % perAtom) % atoms);
        benchmark::DoNotOptimize(mol.FBondsCount);
    }
}
BENCHMARK(BM_BondsAddedOneByOneWithSearch)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
