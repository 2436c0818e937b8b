// The orbital choice list: lines and density entries per kind of orbital
// list, the codes returned, the selection buttons, the grid around the atoms
// and the two track bars.
#include <cmath>

#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"
#include "molecule/chem_data.h"
#include "orbitals/orbital_choice.h"

TEST(OrbChoice, UnrestrictedListGivesBothSetsAndThreeDensities) {
    QV_REQUIRE_TESTDATA("gaussian-fchk/cclib__basicGaussian16--dvb_un_sp.fchk");
    auto d = orbtest::ReadFile("gaussian-fchk/cclib__basicGaussian16--dvb_un_sp.fchk");
    TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
    ASSERT_TRUE(l && l->FCount == 2);
    const int na = l->GetMatrix(0)->FXCount, nb = l->GetMatrix(1)->FXCount;
    TChooseMolOrbsState s;
    // The lines run alpha MOs, beta MOs, densities, so na + i is beta MO i and na + nb is the
    // first density. The second argument sets the starting check marks, the third asks for the
    // density lines.
    s.Fill(*l, false, true);
    ASSERT_EQ(int(s.Lines.size()), na + nb + 3);
    EXPECT_EQ(s.Lines[size_t(na + nb)].text, "Total SCF density");
    EXPECT_EQ(s.Lines.back().text, "Alpha - Beta density of selected MOs");
    s.Lines[size_t(na + 4)].checked = true;
    s.Lines[size_t(na + nb)].checked = true;
    // Codes come out in line order. An MO has a positive code here and the density a negative one,
    // so a single list of ints carries both.
    EXPECT_EQ(s.Codes(), (std::vector<int>{65540, -65525}));
    // Without densities asked for, MO lines only, checked by default.
    s.Fill(*l, true, false);
    EXPECT_EQ(int(s.Lines.size()), na + nb);
    EXPECT_TRUE(s.Lines[0].checked);
}

TEST(OrbChoice, OneSetOffersTheTotalDensityOnly) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_scf_cubes/water_scf.molden");
    auto d = orbtest::ReadFile("generated/psi4/water_scf_cubes/water_scf.molden");
    TOrbitalsMatrixList* l = orbtest::Orbitals(*d->Job(0)->fMainGeometry);
    ASSERT_TRUE(l);
    TChooseMolOrbsState s;
    s.Fill(*l, false, true);
    // With a single set there is no alpha and beta to tell apart, so just one line follows the
    // MOs.
    EXPECT_EQ(s.Lines.back().text, "Total SCF density");
    EXPECT_EQ(int(s.Lines.size()), l->GetMatrix(0)->FXCount + 1);
}

TEST(OrbChoice, SelectionButtons) {
    TChooseMolOrbsState s;
    for (int i = 0; i < 9; ++i) s.Lines.push_back({"", 0, 0, i, false});
    s.SelectInterval();
    EXPECT_TRUE(s.Codes().empty());
    s.Lines[2].checked = s.Lines[6].checked = true;  // lines 3 and 7
    // The gap between the outermost checked lines is filled: 2 and 6 give 2 to 6. With nothing
    // checked, as above, there are no ends and the list stays as it was.
    s.SelectInterval();
    EXPECT_EQ(s.Codes(), (std::vector<int>{2, 3, 4, 5, 6}));
    s.Invert();
    EXPECT_EQ(s.Codes(), (std::vector<int>{0, 1, 7, 8}));
    s.SelectAll();
    EXPECT_EQ(s.Codes().size(), 9u);
    s.UnselectAll();
    EXPECT_TRUE(s.Codes().empty());
}

TEST(OrbChoice, GridAroundTheAtoms) {
    TIntArray atoms;
    atoms.Add(1);
    atoms.Add(1);
    TVectsArray c;
    c.Add({0, 0, 0});
    c.Add({2, 0, 0});
    TChooseMolOrbsState s;
    ASSERT_TRUE(s.SetCubeSizeFromEdits(atoms, c));
    const double r = VanRadii[1];
    // The box is the atoms' extent plus radius and margin on both sides, at 6 points per unit; the
    // added 1 closes the last interval. If r were 1.2, x would need ceil(6.8 * 6) + 1 = 42 points.
    EXPECT_EQ(s.Grid.xcount, int(std::ceil((2 + 2 * (r + 1.2)) * 6)) + 1);
    EXPECT_EQ(s.Grid.ycount, int(std::ceil(2 * (r + 1.2) * 6)) + 1);
    EXPECT_NEAR(s.Grid.xstep, 1.0 / 6, 1e-15);
    // The points are centred on the box.
    EXPECT_NEAR(s.Grid.xbeg + s.Grid.xstep * (s.Grid.xcount - 1) / 2, 1.0, 1e-12);
    const TRenderGrid before = s.Grid;
    // A size that does not parse must fail without touching the grid made before.
    s.MapSize = "1,2x";
    EXPECT_FALSE(s.SetCubeSizeFromEdits(atoms, c));
    EXPECT_EQ(s.Grid.xcount, before.xcount);
    EXPECT_EQ(TChooseMolOrbsState::PointsPerAngOfTrack(0), "1.00");
    EXPECT_EQ(TChooseMolOrbsState::PointsPerAngOfTrack(25), "50.00");
    EXPECT_EQ(TChooseMolOrbsState::MapSizeOfTrack(20), "5.00");
    // The track is not linear: a straight scale from 1 at 0 to 50 at 25 would put 6 near position
    // 3.
    EXPECT_EQ(TChooseMolOrbsState::TrackOfPointsPerAng(6), 11);
    EXPECT_EQ(TChooseMolOrbsState::TrackOfMapSize(1.2), 5);
}
