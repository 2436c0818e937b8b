// A 5x5x5 duplication of a 1,000-atom cell (125,000 atoms) with the cut of overlapping atoms
// and bond perception, and a floating box cut from the saved block, through the results
// window's crystal view. bench/crystdupl_vs_ase.sh runs ASE on the same cell beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>

#include "explorer/results_tree.h"
#include "molecule/current_molecule.h"
#include "readers/reader_registry.h"
#include "results/file_kind.h"
#include "results/parser_list.h"
#include "results/reader_settings.h"
#include "results/result_data.h"
#include "render/picture.h"
#include "scene/scene.h"

namespace crystduplbench {

// 1,000 atoms on a jittered 10x10x10 grid of a 22 angstrom cubic cell (P1), the same cell as
// the script's.
std::vector<std::string> CellLines() {
    std::vector<std::string> l = {"data_bench", "_cell_length_a 22", "_cell_length_b 22", "_cell_length_c 22",
                                  "_cell_angle_alpha 90", "_cell_angle_beta 90", "_cell_angle_gamma 90",
                                  "loop_", "_symmetry_equiv_pos_as_xyz", "'x, y, z'", "loop_", "_atom_site_label",
                                  "_atom_site_type_symbol", "_atom_site_fract_x", "_atom_site_fract_y",
                                  "_atom_site_fract_z"};
    std::mt19937 gen(35);
    std::uniform_real_distribution<double> jitter(-0.01, 0.01);
    const char* el[] = {"C", "O", "N", "Si"};
    int n = 0;
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j)
            for (int k = 0; k < 10; ++k, ++n) {
                char buf[128];
                std::snprintf(buf, sizeof buf, "%s%d %s %.6f %.6f %.6f", el[n % 4], n, el[n % 4],
                              0.05 + i * 0.1 + jitter(gen), 0.05 + j * 0.1 + jitter(gen), 0.05 + k * 0.1 + jitter(gen));
                l.emplace_back(buf);
            }
    return l;
}

struct TBenchCrystal {
    // Shown as the main window shows it: into a molecule, a scene and a picture of its own.
    TMolecule molecule;
    TScene scene;
    TPicture picture;
    TResultData data;
    std::unique_ptr<TResultDataTree> tree;
    TBenchCrystal() {
        RegisterAllReaders();
        ReaderSettings.CutCoordsForCifFiles = true;
        ReaderSettings.CutCoordsCifThreshold = 0.01;
        TParserList l;
        for (const auto& s : CellLines()) l.Add(s);
        data.AddFromList(l, jftCIF, 0, l.Count() - 1);
        tree = std::make_unique<TResultDataTree>(data, molecule, picture, scene);
        tree->UpdateWithData(0);
        for (TTreeNode* n : tree->Nodes())
            if (n->Data && n->Data->Kind() == TNodeKind::Main) {
                tree->datatreeChange(n);
                break;
            }
    }
};

void BM_Duplicate555WithCut(benchmark::State& state) {
    TBenchCrystal c;
    for (auto _ : state) {
        c.tree->Cryst.SetCrystViewMode(cvmDupl5);
        c.tree->Cryst.CreateWholeDuplCoords(true, false);
        benchmark::DoNotOptimize(c.molecule.AtomsCount);
    }
    state.counters["atoms"] = c.molecule.AtomsCount;
}
BENCHMARK(BM_Duplicate555WithCut)->Unit(benchmark::kMillisecond)->Iterations(3);

// The block ASE's pairwise duplicate search can still hold in memory (8,000 atoms).
void BM_Duplicate222WithCut(benchmark::State& state) {
    TBenchCrystal c;
    for (auto _ : state) {
        c.tree->Cryst.SetCrystViewMode(cvmDupl2);
        c.tree->Cryst.CreateWholeDuplCoords(true, false);
        benchmark::DoNotOptimize(c.molecule.AtomsCount);
    }
    state.counters["atoms"] = c.molecule.AtomsCount;
}
BENCHMARK(BM_Duplicate222WithCut)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FloatingBoxFrom555(benchmark::State& state) {
    TBenchCrystal c;
    TCrystView& v = c.tree->Cryst;
    for (auto _ : state) {
        v.SetCrystViewMode(cvmFloat);
        v.FSavedCrystMol555.Clear();
        v.FChosenCrystSubCells.xbeg = v.FChosenCrystSubCells.ybeg = v.FChosenCrystSubCells.zbeg = -0.5;
        v.FChosenCrystSubCells.xlast = v.FChosenCrystSubCells.ylast = v.FChosenCrystSubCells.zlast = 1.5;
        v.CreateDuplCoordsWithFloatBounds();
        benchmark::DoNotOptimize(c.molecule.AtomsCount);
    }
    state.counters["atoms"] = c.molecule.AtomsCount;
}
BENCHMARK(BM_FloatingBoxFrom555)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace crystduplbench
