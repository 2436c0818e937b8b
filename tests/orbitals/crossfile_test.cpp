// Files written by one run agree: the same MO energies and coefficients
// within the printed digits, up to the sign of each MO.
#include <gtest/gtest.h>

#include <cmath>

#include "orbitals_test_helpers.h"

namespace {

const TOrbitalsMatrix& FirstSet(const TResultData& data) {
    const TOrbitalsMatrixList* l = orbtest::Orbitals(*data.Job(0)->fMainGeometry);
    EXPECT_TRUE(l && l->OrbExisting());
    return *l->GetMatrix(0);
}

struct TCrossCase {
    const char* a;
    const char* b;
    double energytol, coeftol;
    // The second file writes Cartesian components all normalised like x^l:
    // its coefficients are the first's times the component factor.
    bool componentfactors = false;
};

// The largest difference of MO j of a from MO k of b, up to the sign of b's MO.
double Difference(const TOrbitalsMatrix& a, int j, const TOrbitalsMatrix& b, int k, bool factors) {
    double dot = 0;
    for (int i = 0; i < a.FYCount; ++i) dot += a.Coef(i, j) * b.Coef(i, k);
    const double sign = dot < 0 ? -1 : 1;
    double worst = 0;
    for (int i = 0; i < a.FYCount; ++i) {
        const double f = factors ? AdditionNormCoef(b.AO(i).orbtype) : 1;
        worst = std::max(worst, std::fabs(a.Coef(i, j) - sign * b.Coef(i, k) / f));
    }
    return worst;
}

class CrossFileTest : public ::testing::TestWithParam<TCrossCase> {};

TEST_P(CrossFileTest, SameOrbitals) {
    const TCrossCase& c = GetParam();
    QV_REQUIRE_TESTDATA(c.a);
    QV_REQUIRE_TESTDATA(c.b);
    const auto da = orbtest::ReadFile(c.a), db = orbtest::ReadFile(c.b);
    const TOrbitalsMatrix& a = FirstSet(*da);
    const TOrbitalsMatrix& b = FirstSet(*db);
    ASSERT_EQ(a.FYCount, b.FYCount);
    ASSERT_EQ(a.FXCount, b.FXCount);
    for (int i = 0; i < a.FYCount; ++i) {
        EXPECT_EQ(a.AO(i).orbtype.typenum, b.AO(i).orbtype.typenum) << i;
        EXPECT_EQ(a.AO(i).orbtype.subnum, b.AO(i).orbtype.subnum) << i;
        EXPECT_EQ(a.AO(i).orbtype.Internal, b.AO(i).orbtype.Internal) << i;
    }
    for (int j = 0; j < a.FXCount; ++j) {
        EXPECT_NEAR(a.MO(j).Energy, b.MO(j).Energy, c.energytol) << j;
        // Degenerate MOs may stand in another order in the other file.
        double best = Difference(a, j, b, j, c.componentfactors);
        for (int k = 0; k < b.FXCount; ++k)
            if (std::fabs(b.MO(k).Energy - a.MO(j).Energy) < 2e-5)
                best = std::min(best, Difference(a, j, b, k, c.componentfactors));
        EXPECT_LT(best, c.coeftol) << "MO " << j + 1;
    }
}

// Gaussian logs print five decimals; the Psi4 files eight to ten. Psi4's Molden
// file writes Cartesian d coefficients for components normalised like x^2.
INSTANTIATE_TEST_SUITE_P(
    Runs, CrossFileTest,
    ::testing::Values(TCrossCase{"gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk",
                                 "gaussian/cclib__basicGaussian16--dvb_sp.out", 5.01e-6, 5.01e-6},
                      TCrossCase{"gaussian-fchk/cclib__basicGaussian09--C_bigbasis.fchk",
                                 "gaussian/cclib__basicGaussian09--C_bigbasis.out", 5.01e-6, 5.01e-6},
                      TCrossCase{"generated/psi4/water_b3lyp_optfreq/water_optfreq.fchk",
                                 "generated/psi4/water_b3lyp_optfreq/water_optfreq.molden", 5e-8, 1e-7, true}));

} // namespace
