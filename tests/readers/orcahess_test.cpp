// ORCA ".hess" files (hand-written water files of tests/fixtures/orcahess) and
// the Hessian of formatted checkpoints.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "test_data.h"
#include "results/hessian.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

std::unique_ptr<TResultData> ReadHess(const std::string& path) {
    auto data = std::make_unique<TResultData>();
    data->ReadFromFile(path, WatchFileType(path));
    return data;
}

std::string HessFixture(const char* name) { return std::string(qvtest::SourceDir()) + "/tests/fixtures/orcahess/" + name; }

TEST(OrcaHessTest, HessianModesAndMasses) {
    const auto data = ReadHess(HessFixture("water.hess"));
    ASSERT_EQ(data->fType, jftOrcaHess);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.fname, "Orca Hessian");
    EXPECT_EQ(j.ftype, jtfreq);
    ASSERT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms[0], 8);
    EXPECT_NEAR(j.fMainGeometry->GetVect(1).y, 1.4309 * 0.529177249, 1e-12);
    const auto* h = dynamic_cast<const THessian*>(j.FHessian.get());
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->FCoordsCount, 9);
    EXPECT_DOUBLE_EQ(h->Value(0, 0), 0.5);
    EXPECT_DOUBLE_EQ(h->Value(0, 8), 0.055556);  // second column block
    EXPECT_DOUBLE_EQ(h->Value(8, 5), -0.125);
    EXPECT_EQ(h->FAtomsIsotopesData.fAtomMassesBaseType, ambExplicVals);
    EXPECT_DOUBLE_EQ(h->FAtomsIsotopesData.FExplicMasses[0], 15.999);
    ASSERT_EQ(j.FrequenciesCount(), 9);
    EXPECT_DOUBLE_EQ(j.Mode(8)->Freq(), 3755.93);
    EXPECT_EQ(j.FZeroFrequenciesCount, 6);
    EXPECT_DOUBLE_EQ(j.Mode(6)->GetVect(1).x, std::round(std::sin(3 + 6) * 0.5 * 1e6) / 1e6);
    EXPECT_TRUE(j.fCorrect);
}

TEST(OrcaHessTest, ConsistencyFaultsMarkTheJob) {
    struct TCase {
        const char* file;
        const char* name;
        int modes;
    } cases[] = {
        {"water-no-modes.hess", "Orca Hessian", 0},
        {"water-wrong-dimension.hess", "Orca Hessian (can't read properly)", 9},
        {"water-broken-header.hess", "Orca Hessian (can't read properly)", 9},
    };
    for (const TCase& c : cases) {
        const auto data = ReadHess(HessFixture(c.file));
        ASSERT_EQ(data->fjobscount, 1) << c.file;
        const TJobData& j = *data->Job(0);
        EXPECT_EQ(j.fname, c.name) << c.file;
        EXPECT_EQ(j.FrequenciesCount(), c.modes) << c.file;
        // The values that fit the matrix are kept.
        const auto* h = dynamic_cast<const THessian*>(j.FHessian.get());
        ASSERT_NE(h, nullptr) << c.file;
        EXPECT_DOUBLE_EQ(h->Value(1, 1), 0.5) << c.file;
    }
}

TEST(OrcaHessTest, AnotherProgramsHessFileGivesAMessageAndNoJob) {
    const std::string f = "generated/nwchem/water_scf_opt_freq/water.hess";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadHess(qvtest::TestDataFile(f).string());
    EXPECT_EQ(data->fjobscount, 0);
    EXPECT_NE(data->FLoadMessage.find("$atoms"), std::string::npos) << data->FLoadMessage;
}

TEST(FchHessianTest, CartesianForceConstantsFillTheLowerTriangle) {
    const std::string f = "gaussian-fchk/cclib__basicGaussian16--dvb_ir.fchk";
    QV_REQUIRE_TESTDATA(f);
    const auto data = ReadHess(qvtest::TestDataFile(f).string());
    const auto* h = dynamic_cast<const THessian*>(data->Job(0)->FHessian.get());
    ASSERT_NE(h, nullptr);
    ASSERT_EQ(h->FCoordsCount, 60);
    for (int i = 0; i < 60; i += 7)
        for (int k = 0; k < 60; k += 11) EXPECT_EQ(h->Value(i, k), h->Value(k, i));
    EXPECT_NE(h->Value(0, 0), 0);
}

} // namespace

namespace {

// A file that names many atoms but holds no matrix for them allocates no 3N x 3N matrix.
TEST(OrcaHessTest, AMatrixTheFileCannotHoldIsNotAllocated) {
    const std::filesystem::path p = qvtest::TempDir("orcahess") / "many-atoms.hess";
    {
        std::ofstream out(p);
        out << "\n$orca_hessian_file\n\n$hessian\n90000\n     0 0.5\n\n$atoms\n30000\n";
        for (int i = 0; i < 30000; ++i) out << " H      1.00800      " << i << ".0     0.000000     0.000000\n";
        out << "\n";
    }
    const auto data = ReadHess(p.string());
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.fatoms.fcount, 30000);
    EXPECT_EQ(j.FHessian, nullptr);
    EXPECT_EQ(j.fname, "Orca Hessian (can't read properly)");
}

} // namespace
