// The orbital counts and frontier energies agree with an independent
// parser's reading of the same outputs (reference/*.json, 1e-6 hartree).
#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"

namespace {

// The canonical sets of the structure whose orbitals were printed last.
std::vector<const TOrbitalsMatrix*> LastSets(const TResultData& data) {
    // The pointers refer to matrices owned by data, so data must outlive the returned vector.
    std::vector<const TOrbitalsMatrix*> r;
    // Jobs are tried from the last one backwards until one yields a set; the result is empty if
    // none does.
    for (int j = data.fjobscount - 1; j >= 0 && r.empty(); --j) {
        const TJobData& job = *data.Job(j);
        // The main geometry is looked at first and wins over the steps, which follow from last to
        // first.
        std::vector<const TStepGeometry*> geoms{job.fMainGeometry.get()};
        for (int i = job.GeometriesCount() - 1; i >= 0; --i) geoms.push_back(job.Step(i));
        for (const TStepGeometry* g : geoms) {
            const TOrbitalsMatrixList* l = orbtest::Orbitals(*g);
            if (!l || !l->OrbExisting()) continue;
            // At most the first two matrices are taken, one per spin.
            for (int s = 0; s < l->FCount && s < 2; ++s)
                if (l->GetMatrix(s)->FIsNormal) r.push_back(l->GetMatrix(s));
            // Only the first geometry with orbitals counts. If none of its sets is canonical, the
            // search goes on with the previous job, not with another step.
            break;
        }
    }
    return r;
}

// The function returns void because the fatal ASSERT macros need that. They leave only this
// function, not the calling test.
void CompareWithReference(const std::string& file, const std::vector<const TOrbitalsMatrix*>& sets,
                          double tolerance = 1e-6) {
    // The reference keeps the output's relative path and full name, with .json added after the
    // original extension.
    const std::string json = orbtest::ReadText(qvtest::TestDataDir() / "reference" / (file + ".json"));
    ASSERT_FALSE(json.empty()) << file;
    const std::vector<orbtest::TFrontier> fr = orbtest::JsonFrontiers(json);
    // Both lists are indexed by spin below, so a difference in length has to stop the comparison.
    ASSERT_EQ(sets.size(), fr.size()) << file;
    const size_t spins = sets.size();
    for (size_t s = 0; s < spins; ++s) {
        const TOrbitalsMatrix& m = *sets[s];
        SCOPED_TRACE(file + " spin " + std::to_string(s));
        EXPECT_EQ(m.FYCount, int(orbtest::JsonNumber(json, "nbasis")));
        // n_moenergies is looked up from the position of this spin's own entry, so that the second
        // spin is not compared with the first one's count.
        EXPECT_EQ(m.FXCount, int(orbtest::JsonNumber(json, "n_moenergies", json.find("\"spin\": " + std::to_string(s)))));
        // Indices start at 0: five occupied orbitals give homo = 4.
        const int homo = m.GetOccupiedCount() - 1;
        EXPECT_EQ(homo, fr[s].homo_index);
        // With no occupied orbital homo is -1, which must not reach MO(). The LUMO is read at homo
        // + 1, so a compared file also needs an empty orbital.
        ASSERT_GE(homo, 0);
        EXPECT_NEAR(m.MO(homo).Energy, fr[s].homo, tolerance);
        EXPECT_NEAR(m.MO(homo + 1).Energy, fr[s].lumo, tolerance);
    }
}

class GaussGamessReferenceTest : public ::testing::TestWithParam<const char*> {};

// The parameter serves both as the path of the output and as the key of its reference.
TEST_P(GaussGamessReferenceTest, CountsAndFrontierEnergies) {
    QV_REQUIRE_TESTDATA(GetParam());
    const auto data = orbtest::ReadFile(GetParam());
    CompareWithReference(GetParam(), LastSets(*data));
}

// The outputs that print their basis set (the others give no usable sets).
INSTANTIATE_TEST_SUITE_P(Outputs, GaussGamessReferenceTest,
                         ::testing::Values("gaussian/cclib__basicGaussian16--dvb_sp.out",
                                           "gaussian/cclib__basicGaussian09--C_bigbasis.out",
                                           "gaussian/cclib__basicGaussian09--Mo4OCl4-sp.log",
                                           "gamess/avo1__f-only.gamess",
                                           "gamess/cclib__basicFirefly8.0--dvb_gopt_a.out",
                                           "gamess/cclib__basicFirefly8.0--dvb_sp.out",
                                           "gamess/cclib__basicGAMESS-US2018--C_bigbasis.out",
                                           "gamess/cclib__basicGAMESS-US2018--dvb_gopt_a.out",
                                           "gamess/cclib__basicGAMESS-US2018--dvb_ir.out",
                                           "gamess/cclib__basicGAMESS-US2018--dvb_sp.out",
                                           "gamess/cclib__basicGAMESS-US2018--dvb_td.out",
                                           "gamess/cclib__dvb_raman.out"));

class OrcaReferenceTest : public ::testing::TestWithParam<const char*> {};

// The tolerance passed below is half a unit of the fifth decimal plus a little slack for binary
// rounding: -0.123456 printed as -0.12346 is already off by 4e-6.
TEST_P(OrcaReferenceTest, CountsAndFrontierEnergies) {
    QV_REQUIRE_TESTDATA(GetParam());
    // r owns the step whose matrices are compared, so it has to live until the end of the test.
    const auto r = orbtest::RunOrca(GetParam(), true);
    const TOrbitalsMatrixList& l = *orbtest::Orbitals(*r->step);
    ASSERT_TRUE(l.OrbExisting());
    std::vector<const TOrbitalsMatrix*> sets;
    // All matrices are taken without a test for canonical sets, so their number must equal the
    // number of spins in the reference.
    for (int s = 0; s < l.FCount; ++s) sets.push_back(l.GetMatrix(s));
    // ORCA's MO table prints five decimals; the reference took the energies
    // from the six-decimal orbital-energy list.
    CompareWithReference(GetParam(), sets, 5.01e-6);
}

INSTANTIATE_TEST_SUITE_P(Outputs, OrcaReferenceTest,
                         ::testing::Values("orca/cclib__dvb_sp_un.out", "orca/avo1__koffein_orca.out",
                                           "nbo/cclib__dvb_sp.out"));

} // namespace
