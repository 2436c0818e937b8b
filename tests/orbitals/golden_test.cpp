// Golden dump summaries of real files with orbitals, checked by hand against
// the files: per job the basis set, per structure the orbital sets with their
// flags, MO and AO counts, occupied counts and frontier energies.
#include <gtest/gtest.h>

#include "orbitals_test_helpers.h"
#include "results/reader_settings.h"
#include "test_data.h"

namespace {

struct TGolden {
    const char* file;    // below the shared test data, or the project folder for a fixture
    const char* golden;  // tests/orbitals/golden/<name>
    bool fixture = false;
};

class OrbitalsGoldenTest : public ::testing::TestWithParam<TGolden> {};

TEST_P(OrbitalsGoldenTest, DumpIsAsCheckedByHand) {
    const TGolden& g = GetParam();
    const std::string golden =
        orbtest::ReadText(std::filesystem::path(qvtest::SourceDir()) / "tests" / "orbitals" / "golden" / g.golden);
    ASSERT_FALSE(golden.empty()) << g.golden;
    // The summaries were checked with the option "Show bonds from GAMESS output files" on.
    const TReaderSettings saved = ReaderSettings;
    ReaderSettings.ShowGamessBonds = true;
    std::string dump;
    if (g.fixture) {
        const std::string path = std::string(qvtest::SourceDir()) + "/" + g.file;
        TResultData data;
        data.ReadFromFile(path, WatchFileType(path));
        dump = QvDumpText(data, path);
    } else {
        QV_REQUIRE_TESTDATA(g.file);
        dump = orbtest::DumpOf(g.file);
    }
    ReaderSettings = saved;
    EXPECT_EQ(dump, golden);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OrbitalsGoldenTest,
    ::testing::Values(TGolden{"gaussian/cclib__basicGaussian16--dvb_sp.out", "gaussian__dvb_sp.out.txt"},
                      TGolden{"gaussian-fchk/cclib__basicGaussian16--dvb_un_sp.fchk", "fchk__dvb_un_sp.fchk.txt"},
                      TGolden{"gaussian-fchk/cclib__basicGaussian09--C_bigbasis.fchk", "fchk__C_bigbasis.fchk.txt"},
                      TGolden{"gaussian-fchk/iodata__o2_cc_pvtz_cart.fchk", "fchk__o2_cc_pvtz_cart.fchk.txt"},
                      TGolden{"gamess/cclib__basicGAMESS-US2018--dvb_gopt_a.out", "gamess__dvb_gopt_a.out.txt"},
                      TGolden{"molden/iodata__li2.molden.input", "molden__li2.molden.input.txt"},
                      TGolden{"generated/cp2k/water_geo_opt/water_geo-MOS-1_5.molden", "molden__cp2k_water.molden.txt"},
                      TGolden{"generated/xtb/water_ohess/molden.input", "molden__xtb_water.molden.input.txt"},
                      TGolden{"generated/psi4/water_b3lyp_optfreq/water_optfreq.15334.molden_normal_modes",
                              "molden__psi4_water_modes.txt"},
                      TGolden{"tests/fixtures/fuzz/jftNBO31/water-sto3g.31", "nbo31__water-sto3g.31.txt", true}));

// The NBO basis file's AO types come from its labels; its AOs are normalised.
TEST(NBOBasisTest, AOsOfTheHandWrittenFileAreNormalised) {
    const std::string path = std::string(qvtest::SourceDir()) + "/tests/fixtures/fuzz/jftNBO31/water-sto3g.31";
    TResultData data;
    data.ReadFromFile(path, jftNBO31);
    TJobData& job = *data.Job(0);
    TOrbitalsMatrixList& l = *orbtest::Orbitals(*job.fMainGeometry);
    l.SetSourceData(job.fMainGeometry.get(), job.fatoms, orbtest::Basis(job));
    l.SetCount(1);
    TOrbitalsMatrix& m = *l.GetMatrix(0);
    m.SetCount(7, 7);
    for (int i = 0; i < 7; ++i) m.Coef(i, i) = 1;
    m.MatExisting = true;
    l.UpdateExisting();
    l.AssignNBOBasisData();
    ASSERT_TRUE(l.OrbExisting());
    EXPECT_EQ(OrbTypeName(m.AO(3).orbtype), "Py");
    EXPECT_EQ(m.AO(6).atomnum, 2);
    const std::vector<double> s = orbtest::AOOverlap(m);
    for (int i = 0; i < 7; ++i) EXPECT_NEAR(s[size_t(i) * 7 + size_t(i)], 1, 1e-5) << i;
}

} // namespace
