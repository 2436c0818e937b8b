// Rendering chosen orbitals and densities into grid jobs: psi4's own cubes
// of the same wave function, the density of selected orbitals, the codes,
// and a stopped run.
#include <cmath>

#include <gtest/gtest.h>

#include "grid_test_helpers.h"
#include "orbitals_test_helpers.h"
#include "orbitals/cube_files.h"
#include "molecule/current_molecule.h"
#include "orbitals/render_orbitals.h"
#include "installed_molecule.h"

namespace rendertest {

// Each test reads its own copy, because RenderOrbitals adds jobs to the results and can delete
// some.
std::unique_ptr<TResultData> WaterResults() {
    return orbtest::ReadFile("generated/psi4/water_scf_cubes/water_scf.molden");
}

// The reference points into d and is valid only as long as d lives.
TOrbitalsMatrixList& OrbitalsOf(const TResultData& d) { return *orbtest::Orbitals(*d.Job(0)->fMainGeometry); }

TRenderGrid GridOfCube(const TSurfGeometry& r) {
    // The cube's points in bohr as the file gives them (see the evaluation tests).
    const double k = 1 / 0.529177249 / gridtest::Bohr;
    // Origin and steps take the same factor, while the point counts stay as they are, so the
    // rendered values line up index by index with those of the cube.
    return {r.fxbeg * k, r.fybeg * k, r.fzbeg * k, r.fxstep * k, r.fystep * k, r.fzstep * k, r.fcountx, r.fcounty, r.fcountz};
}

} // namespace rendertest

using namespace rendertest;

TEST(RenderOrbitals, ChoiceCodes) {
    // A code is matrix * 65536 + index, here 65536 + 4.
    EXPECT_EQ(OrbitalChoiceCode(1, 4), 65540);
    EXPECT_EQ(ChoiceMatrix(65540), 1);
    EXPECT_EQ(ChoiceIndex(65540), 4);
    // Densities use matrix -1, which makes their codes negative: -65536 + 12 = -65524.
    EXPECT_EQ(DensityChoiceCode(DensityAlBetSCF), -65524);
    EXPECT_EQ(DensityChoiceCode(11), -65525);
    // Decoding has to round down. Plain integer division of -65525 by 65536 would give 0 and turn
    // the density into an orbital of matrix 0.
    EXPECT_EQ(ChoiceMatrix(-65525), -1);
    EXPECT_EQ(ChoiceIndex(-65525), 11);
}

TEST(RenderOrbitals, HomoAndTotalDensityOnPsi4sGridEqualPsi4sCubes) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_scf_cubes/water_scf.molden");
    auto d = WaterResults();
    TResultData homo, dens;
    // The file name counts orbitals from 1, so Psi_a_5 is the orbital with index 4 in the choice
    // below.
    AddCubesFromFile(homo, qvtest::TestDataFile("generated/psi4/water_scf_cubes/Psi_a_5_1-B1.cube").string());
    AddCubesFromFile(dens, qvtest::TestDataFile("generated/psi4/water_scf_cubes/Dt.cube").string());
    ASSERT_EQ(homo.fjobscount, 1);
    // New jobs are appended, so the old count is the index of the first rendered cube.
    const int before = d->fjobscount;
    const TRenderOrbitalsResult r = RenderOrbitals(*d, OrbitalsOf(*d), {OrbitalChoiceCode(0, 4), DensityChoiceCode(11)},
                                                   GridOfCube(gridtest::GridOf(homo)), false);
    ASSERT_EQ(r.made, 2);
    EXPECT_EQ(r.firstjob, before);
    EXPECT_TRUE(r.drewdensity);
    ASSERT_EQ(d->fjobscount, before + 2);
    // Same order as the choices passed to RenderOrbitals, since job before + c is compared with
    // refs[c].
    const TResultData* refs[2] = {&homo, &dens};
    for (int c = 0; c < 2; ++c) {
        const TJobData& job = *d->Job(before + c);
        EXPECT_EQ(job.ftype, jtcube);
        EXPECT_EQ(job.fname, "???");
        EXPECT_EQ(job.fatoms.Count(), 3);
        const TSurfGeometry& g = gridtest::GridOf(*d, before + c);
        const TSurfGeometry& ref = gridtest::GridOf(*refs[c]);
        // Fatal, because the loop below indexes both arrays with one counter.
        ASSERT_EQ(g.fValues.size(), ref.fValues.size());
        // Deviating points are counted so that a bad grid gives one failure instead of thousands.
        // The limit is relative with a small absolute part: 1.001e-6 at a value of 0.1, and 1e-9
        // where the function passes through zero.
        int bad = 0;
        for (size_t i = 0; i < g.fValues.size(); ++i)
            if (std::fabs(g.fValues[i] - ref.fValues[i]) > 1e-5 * std::fabs(ref.fValues[i]) + 1e-9) ++bad;
        EXPECT_EQ(bad, 0) << c;
    }
    const TSurfGeometry& mo = gridtest::GridOf(*d, before);
    EXPECT_TRUE(mo.FHasMONum);
    // The cube keeps the index counted from 0, and matrix 0 is not marked as beta.
    EXPECT_EQ(mo.FMONum, 4);
    EXPECT_FALSE(mo.FMOIsBeta);
    EXPECT_EQ(gridtest::GridOf(*d, before + 1).Name, "Total SCF density");
}

TEST(RenderOrbitals, SelectedDensityAndItsRefusal) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_scf_cubes/water_scf.molden");
    auto d = WaterResults();
    // Eleven points per axis from -2 to 2 in steps of 0.4, which makes 1331 values.
    const TRenderGrid grid{-2, -2, -2, 0.4, 0.4, 0.4, 11, 11, 11};
    // Alone, code 13 has no orbital to take: no job, the message.
    TRenderOrbitalsResult r = RenderOrbitals(*d, OrbitalsOf(*d), {DensityChoiceCode(13)}, grid, false);
    EXPECT_EQ(r.made, 0);
    EXPECT_EQ(r.message, "No orbitals selected");
    // The flag reports that a density was asked for, even though no cube came of it.
    EXPECT_TRUE(r.drewdensity);
    EXPECT_EQ(d->fjobscount, 1);
    // Two orbitals of the closed-shell set, then 13: the sum of their squares.
    r = RenderOrbitals(*d, OrbitalsOf(*d), {OrbitalChoiceCode(0, 4), OrbitalChoiceCode(0, 3), DensityChoiceCode(13)},
                       grid, false);
    ASSERT_EQ(r.made, 3);
    // Job 0 is the molecule read from the file, so the cubes are jobs 1 to 3 in the order of the
    // choices.
    const TSurfGeometry& a = gridtest::GridOf(*d, 1);
    const TSurfGeometry& b = gridtest::GridOf(*d, 2);
    const TSurfGeometry& s = gridtest::GridOf(*d, 3);
    EXPECT_EQ(s.Name, "Alpha - Beta density of selected MOs");
    // Each selected orbital enters with weight 1, not 2, although the set is closed-shell.
    for (size_t i = 0; i < s.fValues.size(); ++i)
        ASSERT_DOUBLE_EQ(s.fValues[i], a.fValues[i] * a.fValues[i] + b.fValues[i] * b.fValues[i]);
    // Delete old cubes removes every grid job first.
    r = RenderOrbitals(*d, OrbitalsOf(*d), {OrbitalChoiceCode(0, 0)}, grid, true);
    // The three earlier cubes are gone, leaving the molecule and the new one. The references a, b
    // and s pointed into the removed jobs and must not be used from here on.
    EXPECT_EQ(d->fjobscount, 2);
    EXPECT_EQ(r.firstjob, 1);
}

// A cube shows its structure with the structure's bonds: the orbitals' geometry and the cube
// jobs hold the same, and applying a cube job puts them in the molecule.
TEST(RenderOrbitals, CubesKeepTheBondsOfTheirStructure) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_scf_cubes/water_scf.molden");
    auto d = WaterResults();
    const TStepGeometry& parent = *d->Job(0)->fMainGeometry;
    // Fatal, because the loops below read bonds 0 and 1 of the parent.
    ASSERT_EQ(parent.BondsCount(), 2);
    const TRenderGrid grid{-2, -2, -2, 0.4, 0.4, 0.4, 11, 11, 11};
    const TRenderOrbitalsResult r =
        RenderOrbitals(*d, OrbitalsOf(*d), {OrbitalChoiceCode(0, 4), DensityChoiceCode(11)}, grid, false);
    ASSERT_EQ(r.made, 2);
    for (int j = r.firstjob; j < d->fjobscount; ++j) {
        const TStepGeometry& g = gridtest::GridOf(*d, j);
        ASSERT_EQ(g.BondsCount(), 2) << j;
        for (int b = 0; b < 2; ++b) {
            EXPECT_EQ(g.FBonds[b].atom1, parent.FBonds[b].atom1);
            EXPECT_EQ(g.FBonds[b].atom2, parent.FBonds[b].atom2);
        }
        // The current molecule is shared state. Setting it up anew for each job keeps atoms and
        // bonds of the previous cube from satisfying the counts.
        InitCurrentMolecule();
        d->Job(j)->ApplyMainGeometry(CurrentMolecule(), 0);
        EXPECT_EQ(CurrentMolecule().AtomsCount, 3) << j;
        EXPECT_EQ(CurrentMolecule().BondsCount, 2) << j;
    }
}

TEST(RenderOrbitals, StopKeepsTheFinishedCubes) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_scf_cubes/water_scf.molden");
    auto d = WaterResults();
    const TRenderGrid grid{-2, -2, -2, 0.4, 0.4, 0.4, 11, 11, 11};
    // The callback receives the position of the choice being worked on, and returning true stops
    // the run. Entry 0 is completed, entry 1 is abandoned and leaves no job, and entry 2 adds none
    // either.
    const TRenderOrbitalsResult r =
        RenderOrbitals(*d, OrbitalsOf(*d), {OrbitalChoiceCode(0, 4), OrbitalChoiceCode(0, 3), OrbitalChoiceCode(0, 2)},
                       grid, false, [](int entry, double) { return entry == 1; });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(r.made, 1);
    EXPECT_EQ(d->fjobscount, 2);
    // An MO index past the matrix makes no job.
    const TRenderOrbitalsResult past = RenderOrbitals(*d, OrbitalsOf(*d), {OrbitalChoiceCode(0, 9999)}, grid, false);
    // 9999 is below 65536, so the code still decodes to matrix 0 and it is the orbital index that
    // is out of range. The job count stays at the molecule plus the one cube finished before the
    // stop.
    EXPECT_EQ(past.made, 0);
    EXPECT_EQ(d->fjobscount, 2);
}
