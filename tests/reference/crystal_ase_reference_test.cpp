// Crystal and periodic files against an independent reading (ASE) stored beside this test in
// crystal/ase_reference.json: elements, cell lengths and angles, positions wrapped into the
// cell, and the energy of the last structure.
#include "test_data.h"
#include "results/result_data.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>

namespace crystalasetest {

// Differences explained by the files or by the two readings' conventions.
const std::map<std::string, std::string> ElementExceptions = {
    // "# Cubic BN" names no element symbols (VASP 4 layout): our atoms are dummies, ASE guesses B and N.
    {"vasp-poscar/chemfiles__BN.selective.dynamics.poscar", "title without element symbols"},
    // Eight atoms are named "X" with the pseudopotential "PAW_PBE Xe" and the mass 131.294: we take
    // xenon, ASE a dummy atom.
    {"vasp-xml/custodian__max_force--vasprun.xml", "xenon written as X"},
};
// Cell tolerances other than 1e-6: the lattice parameter line of this output rounds alat to four
// decimals (7.2558 bohr) and the reader takes it from there; ASE reads celldm(1) = 7.255773.
const std::map<std::string, double> CellTolerance = {
    {"quantum-espresso/aiidaqe__pw--default--aiida.out", 1e-5},
    // The same rounding in the final self-consistent run of a variable-cell optimisation (7.7324).
    {"quantum-espresso/qe__pw_vc-relax--paw-vcbfgs.out", 1e-5},
};
// The vasprun.xml reader reads structures only: the energies of the calculations are not taken.
bool EnergyNotRead(const std::string& file) { return file.starts_with("vasp-xml/"); }
// Hartree to eV as the readers divide; QE energies are Ry, which ASE converts with its own
// Rydberg (13.605693 eV against our 13.605711): 1.3e-6 relative.
constexpr double HartreeEV = 27.2114214632408;
constexpr double EnergyRelTol = 2e-6;

const TStepGeometry& LastStructure(const TJobData& j) {
    if (j.fMainGeometry->existing && j.fMainGeometry->fcount > 0) return *j.fMainGeometry;
    return *j.Step(j.GeometriesCount() - 1);
}


nlohmann::json LoadReference() {
    std::ifstream in(std::string(qvtest::SourceDir()) + "/tests/reference/crystal/ase_reference.json");
    return nlohmann::json::parse(in);
}

TEST(CrystalAseReferenceFile, ListsFilesOfEveryReader) {
    const nlohmann::json ref = LoadReference();
    for (const char* dir : {"cif/", "vasp-poscar/", "vasp-outcar/", "vasp-xml/", "quantum-espresso/"}) {
        bool found = false;
        for (auto it = ref.begin(); it != ref.end(); ++it) found = found || it.key().starts_with(dir);
        EXPECT_TRUE(found) << dir;
    }
}

TEST(CrystalAseReferenceFile, ReadersAgree) {
    const nlohmann::json ref = LoadReference();
    for (auto it = ref.begin(); it != ref.end(); ++it) {
        const std::string file = it.key();
        const nlohmann::json& r = it.value();
        QV_REQUIRE_TESTDATA(file);
        const std::string path = qvtest::TestDataFile(file).string();
        TResultData data;
        data.ReadFromFile(path, WatchFileType(path));
        ASSERT_GE(data.fjobscount, 1) << file;
        const TJobData& j = *data.Job(0);
        const TStepGeometry& g = LastStructure(j);
        const auto numbers = r["numbers"].get<std::vector<int>>();
        ASSERT_EQ(g.fcount, static_cast<int>(numbers.size())) << file;
        if (!ElementExceptions.contains(file)) {
            std::vector<int> ours, theirs = numbers;
            for (int i = 0; i < j.fatoms.fcount; ++i) ours.push_back(j.fatoms.GetItem(i));
            std::sort(ours.begin(), ours.end());
            std::sort(theirs.begin(), theirs.end());
            EXPECT_EQ(ours, theirs) << file;
        }
        TCrystalData cell;
        cell.Assign(*g.FCrystalData);
        // Lengths and angles of the lattice vectors, in whatever orientation they stand.
        const auto& v = cell.flatticevects.vects;
        auto len = [](const TVect& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); };
        auto angle = [&](const TVect& a, const TVect& b) {
            return std::acos((a.x * b.x + a.y * b.y + a.z * b.z) / (len(a) * len(b))) * 180.0 / std::acos(-1.0);
        };
        const auto par = r["cellpar"].get<std::vector<double>>();
        const double ours[6] = {len(v[0]), len(v[1]), len(v[2]), angle(v[1], v[2]), angle(v[0], v[2]), angle(v[0], v[1])};
        const double celltol = CellTolerance.contains(file) ? CellTolerance.at(file) : 1e-6;
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(ours[k], par[static_cast<size_t>(k)], celltol * std::max(1.0, par[static_cast<size_t>(k)]))
                << file << " cell " << k;
        // Every reference position has one of ours at the same place of the cell.
        const TRotMatrix tocart = cell.GetFracToCartRotMatrix();
        const TRotMatrix tofrac = cell.GetCartToFracRotMatrix();
        int unmatched = 0;
        for (const auto& p : r["positions"]) {
            const TVect a = RotateVect(TVect{p[0].get<double>(), p[1].get<double>(), p[2].get<double>()}, tofrac);
            double best = 1e9;
            for (int i = 0; i < g.fcount; ++i) {
                const TVect b = RotateVect(g.GetVect(i), tofrac);
                TVect d{a.x - b.x, a.y - b.y, a.z - b.z};
                d = TVect{d.x - std::round(d.x), d.y - std::round(d.y), d.z - std::round(d.z)};
                const TVect dc = RotateVect(d, tocart);
                best = std::min(best, std::sqrt(dc.x * dc.x + dc.y * dc.y + dc.z * dc.z));
            }
            if (best > 1e-4) ++unmatched;
        }
        EXPECT_EQ(unmatched, 0) << file;
        if (r.contains("energy_eV") && !EnergyNotRead(file)) {
            // pw.x prints the energy of the final structure before the end of the run, so the
            // job's final geometry has none; the last step of the run holds it.
            const TStepGeometry* e = &g;
            for (int s = j.GeometriesCount() - 1; !e->FHasEnergy && s >= 0; --s) e = j.Step(s);
            ASSERT_TRUE(e->FHasEnergy) << file;
            const double ev = r["energy_eV"].get<double>();
            EXPECT_NEAR(e->FEnergy * HartreeEV, ev, EnergyRelTol * std::fabs(ev)) << file;
        }
    }
}

} // namespace crystalasetest
