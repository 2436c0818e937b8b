// Rotation copies with merging of coinciding atoms: C6 copies of a 2,000-atom C6-symmetric
// structure (12,000 atoms merged back to 2,000). bench/symcopies_vs_ase.sh runs ASE's
// get_duplicate_atoms on the same coordinates.
#include <benchmark/benchmark.h>

#include <cmath>

#include "mainwindow/symmetry_copies.h"
#include "molecule/current_molecule.h"
#include "scene/scene.h"
#include "scene/shown_vectors.h"
#include "render/picture.h"

namespace {

// 333 six-atom orbits about the z axis and two atoms on it (the same formula as the script).
std::vector<TVect> C6Structure() {
    std::vector<TVect> p;
    for (int k = 0; k < 333; ++k) {
        const double r = 2 + (k % 20), z = (k / 20) * 1.5, phi = k * 0.05;
        for (int j = 0; j < 6; ++j) {
            const double a = phi + j * M_PI / 3;
            p.push_back({r * std::cos(a), r * std::sin(a), z});
        }
    }
    p.push_back({0, 0, -3});
    p.push_back({0, 0, -4.5});
    return p;
}

void Load(TMolecule& mol, const std::vector<TVect>& pts) {
    mol.Reset();
    TBulkAddingGuard guard(mol);
    for (const TVect& q : pts) mol.AddAtom(q, 6);
}

void BM_RotationCopiesC6(benchmark::State& state) {
    TScene scene;
    TPicture picture;
    TMolecule mol;
    const auto pts = C6Structure();
    for (auto _ : state) {
        state.PauseTiming();
        Load(mol, pts);
        scene.ShownVectors.Clear();
        scene.ShownVectors.AddVector(picture, TVect{0, 0, -1}, TVect{0, 0, 1}, vtDispl);
        state.ResumeTiming();
        DuplicateAtomsRotatingAroundVector(mol, scene, 60, 5);
        if (mol.AtomsCount != 2000) state.SkipWithError("merging did not give 2,000 atoms");
    }
}
BENCHMARK(BM_RotationCopiesC6)->Unit(benchmark::kMillisecond);

void BM_MergeCoincidingAtoms12000(benchmark::State& state) {
    std::vector<TVect> pts = C6Structure();
    const size_t n = pts.size();
    for (int j = 1; j < 6; ++j)
        for (size_t i = 0; i < n; ++i) {
            const double a = j * M_PI / 3;
            const TVect& q = pts[i];
            pts.push_back({q.x * std::cos(a) - q.y * std::sin(a), q.x * std::sin(a) + q.y * std::cos(a), q.z});
        }
    TMolecule mol;
    for (auto _ : state) {
        state.PauseTiming();
        Load(mol, pts);
        state.ResumeTiming();
        mol.CleanSuperimposedAtoms();
        if (mol.AtomsCount != 2000) state.SkipWithError("merging did not give 2,000 atoms");
    }
}
BENCHMARK(BM_MergeCoincidingAtoms12000)->Unit(benchmark::kMillisecond);

} // namespace
