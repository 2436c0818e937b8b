// Orbital interpretation: sections per set of the chosen MOs, and the ranking
// of MOs by their weight on selected atoms with its filters and its zero sum.
#include <cmath>

#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"
#include "orbitals/orbital_analysis.h"
#include "orbitals/render_orbitals.h"

TEST(OrbAnalysis, SectionsPerSet) {
    QV_REQUIRE_TESTDATA("gaussian-fchk/cclib__basicGaussian16--dvb_un_sp.fchk");
    auto d = orbtest::ReadFile("gaussian-fchk/cclib__basicGaussian16--dvb_un_sp.fchk");
    const TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
    ASSERT_TRUE(l && l->FCount == 2);
    const auto lines = AnalyzeOrbitals(*l, {OrbitalChoiceCode(0, 2), OrbitalChoiceCode(0, 6), OrbitalChoiceCode(1, 1)});
    int sections = 0, mos = 0;
    for (const auto& s : lines) {
        sections += s.rfind("Analysis of data from", 0) == 0;
        mos += s.rfind("In ", 0) == 0;
    }
    EXPECT_EQ(sections, 2);
    EXPECT_EQ(mos, 3);
    EXPECT_TRUE(AnalyzeOrbitals(*l, {}).empty());
}

TEST(OrbAnalysis, WeightsOnSelectedAtoms) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_scf_cubes/water_scf.molden");
    auto d = orbtest::ReadFile("generated/psi4/water_scf_cubes/water_scf.molden");
    const TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
    ASSERT_TRUE(l);
    const TOrbitalsMatrix& m = *l->GetMatrix(0);
    // Atoms 3 and 1 in that order.
    TCheckMOsOptions o;
    auto lines = CheckMOsForAtoms(*l, {2, 0}, o);
    EXPECT_EQ(lines[0], "Molecular orbitals involving selected atoms (3, 1):");
    ASSERT_GT(lines.size(), 2u);
    // Occupied only, by decreasing weight; the occupied weights sum to 1.
    double sum = 0, last = 2;
    for (size_t i = 1; i < lines.size(); ++i) {
        const double w = std::stod(lines[i].substr(lines[i].rfind('(') + 1));
        EXPECT_LE(w, last);
        last = w;
        sum += w;
    }
    EXPECT_LE(sum, 1.0005);
    EXPECT_GT(sum, 0.9);
    // Unoccupied only: none of the occupied names, weights still over the occupied sum.
    o.occupancy = TOccFilter::Unoccupied;
    lines = CheckMOsForAtoms(*l, {0}, o);
    for (size_t i = 1; i < lines.size(); ++i)
        for (int mo = 0; mo < m.FXCount; ++mo)
            if (m.MO(mo).occupied) { EXPECT_NE(lines[i].rfind(m.MO(mo).name + " (", 0), 0u) << lines[i]; }
    // The full list: every MO in storage order, small weights too.
    o.fulllist = true;
    lines = CheckMOsForAtoms(*l, {0}, o);
    ASSERT_EQ(int(lines.size()), m.FXCount + 1);
    EXPECT_EQ(lines[1].rfind(m.MO(0).name + " (", 0), 0u);
    // No atom selected: the zero sum is said.
    lines = CheckMOsForAtoms(*l, {}, o);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1], "No atom is selected.");
}
