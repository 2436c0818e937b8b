// Every canonical MO set read from a real file is orthonormal in the analytic
// overlap of the file's own basis set: C^T S C = 1. This catches wrong AO
// orders, normalisations and spherical conversions of every reader.
#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"

namespace {

struct TOrthoCase {
    const char* file;
    double tolerance;
};

// The canonical sets of the first job's main geometry or last step.
std::vector<const TOrbitalsMatrix*> CanonicalSets(const TResultData& data) {
    std::vector<const TOrbitalsMatrix*> r;
    for (int j = 0; j < data.fjobscount; ++j) {
        const TJobData& job = *data.Job(j);
        std::vector<const TStepGeometry*> geoms{job.fMainGeometry.get()};
        for (int i = 0; i < job.GeometriesCount(); ++i) geoms.push_back(job.Step(i));
        for (const TStepGeometry* g : geoms) {
            const TOrbitalsMatrixList* l = orbtest::Orbitals(*g);
            if (!l || !l->OrbExisting()) continue;
            for (int s = 0; s < l->FCount; ++s)
                if (l->GetMatrix(s)->FIsNormal) r.push_back(l->GetMatrix(s));
        }
    }
    return r;
}

class OrthonormalityTest : public ::testing::TestWithParam<TOrthoCase> {};

TEST_P(OrthonormalityTest, CanonicalSetsAreOrthonormal) {
    QV_REQUIRE_TESTDATA(GetParam().file);
    const auto data = orbtest::ReadFile(GetParam().file);
    const std::vector<const TOrbitalsMatrix*> sets = CanonicalSets(*data);
    ASSERT_FALSE(sets.empty()) << "no usable canonical set";
    for (const TOrbitalsMatrix* m : sets)
        EXPECT_LT(orbtest::OrthonormalityError(*m), GetParam().tolerance) << m->FSecName;
}

// Printed logs carry five or six decimals; checkpoints and Molden files more
// (the benzene Molden file prints six decimals like a log).
INSTANTIATE_TEST_SUITE_P(
    RealFiles, OrthonormalityTest,
    ::testing::Values(TOrthoCase{"gaussian/cclib__basicGaussian16--dvb_sp.out", 1e-4},
                      TOrthoCase{"gaussian/cclib__basicGaussian09--C_bigbasis.out", 1e-4},
                      TOrthoCase{"gaussian-fchk/cclib__basicGaussian16--dvb_sp.fchk", 1e-6},
                      TOrthoCase{"gaussian-fchk/cclib__basicGaussian16--dvb_un_sp.fchk", 1e-6},
                      TOrthoCase{"gaussian-fchk/cclib__basicGaussian09--C_bigbasis.fchk", 1e-6},
                      TOrthoCase{"gaussian-fchk/iodata__o2_cc_pvtz_cart.fchk", 1e-6},
                      TOrthoCase{"gaussian-fchk/cclib__basicQChem5.4--Trp_polar.fchk", 1e-6},
                      TOrthoCase{"generated/psi4/water_b3lyp_optfreq/water_optfreq.fchk", 1e-6},
                      TOrthoCase{"gamess/cclib__basicGAMESS-US2018--dvb_sp.out", 1e-4},
                      TOrthoCase{"gamess/cclib__basicFirefly8.0--dvb_sp.out", 1e-4},
                      TOrthoCase{"gamess/cclib__basicGAMESS-US2018--C_bigbasis.out", 1e-4},
                      TOrthoCase{"molden/iodata__nh3_molpro2012.molden", 1e-6},
                      TOrthoCase{"generated/nwchem/water_scf_opt_freq/water.molden", 1e-6},
                      TOrthoCase{"molden/chemfiles__benzene.molden", 1e-4},
                      // General contractions written as published (the reader normalises them).
                      TOrthoCase{"molden/iodata__nh3_psi4_1.0.molden", 1e-6},
                      TOrthoCase{"generated/psi4/water_scf_cubes/water_scf.molden", 1e-6},
                      TOrthoCase{"generated/cp2k/water_geo_opt/water_geo-MOS-1_5.molden", 1e-6}));

// Molden files whose producers write contraction coefficients or Cartesian
// components in conventions of their own (normalisation folded into the
// coefficients, Cartesian d components normalised like xx): read as the format
// is defined, their sets are not orthonormal. Contractions are normalised by
// the reader, as the format asks; nothing else is renormalised.
class ProducerConventionTest : public ::testing::TestWithParam<const char*> {};

TEST_P(ProducerConventionTest, SetsAreReadButNotOrthonormal) {
    QV_REQUIRE_TESTDATA(GetParam());
    const auto data = orbtest::ReadFile(GetParam());
    const std::vector<const TOrbitalsMatrix*> sets = CanonicalSets(*data);
    ASSERT_FALSE(sets.empty());
    EXPECT_GT(orbtest::OrthonormalityError(*sets[0]), 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Molden, ProducerConventionTest,
                         ::testing::Values("molden/iodata__li2.molden.input",                 // orca_2mkl
                                           "molden/iodata__nh3_orca.molden",                  // orca_2mkl
                                           "generated/psi4/water_b3lyp_optfreq/water_optfreq.molden",  // Psi4 1.3
                                           "molden/iodata__nh3_turbomole.molden",             // Turbomole
                                           "molden/iodata__h2o_ccpvdz_cfour.molden",          // CFOUR
                                           "generated/xtb/water_ohess/molden.input"));        // xtb

} // namespace
