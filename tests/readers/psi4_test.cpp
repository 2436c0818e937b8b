// PSI4 outputs: atoms, coupled-cluster energies, finite-difference
// frequencies and real outputs of PSI4 1.1 to 1.7.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramOutputsTestHelpers.h"
#include "readers/psi4_reader.h"

namespace {

using outtest::Join;
using outtest::L;

std::vector<std::string> Water(const char* unit = "Angstrom") {
    return {L({{5, std::string("Geometry (in ") + unit + "), charge = 0, multiplicity = 1:"}}), "",
            L({{8, "Center              X                  Y                   Z               Mass"}}),
            L({{5, "------------   -----------------  -----------------  -----------------  -----------------"}}),
            L({{12, "O"}, {23, "0.000000000000"}, {42, "0.000000000000"}, {60, "-0.068516219320"}}),
            L({{12, "H"}, {23, "0.000000000000"}, {41, "-0.790689573744"}, {61, "0.543701060715"}}),
            L({{12, "H"}, {23, "1.000000000000"}, {42, "0.790689573744"}, {61, "0.543701060715"}}), ""};
}

TEST(Psi4ReaderTest, CoupledClusterIterationsBecomeTotalEnergies) {
    const auto data = outtest::ReadLines(
        Join(Water(), {L({{3, "Iter             Energy              RMS        T1Diag      D1Diag    New D1Diag"}}),
                       L({{3, "----     ---------------------    ---------   ----------  ----------  ----------"}}),
                       L({{6, "0"}, {15, "-0.200000000000000"}}), L({{6, "1"}, {15, "-0.210000000000000"}}), "",
                       L({{2, "SCF energy       (wfn)     ="}, {33, "-76.000000000000000"}}),
                       L({{2, "CCSD correlation energy"}, {41, "-0.210000000000000"}}),
                       L({{2, "Total CCSD energy"}, {33, "-76.210000000000000"}}), L({{7, "* CCSD total energy"}})}),
        jftPSI);
    ASSERT_EQ(data->fjobscount, 1);
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    ASSERT_TRUE(g.FHasEnergy);
    EXPECT_NEAR(g.FEnergy, -76.21, 1e-12);
    ASSERT_EQ(g.FSCFCycles.CyclesCount, 2);
    EXPECT_NEAR(g.FSCFCycles.Cycles[0].Energy, -76.2, 1e-12);
    EXPECT_NEAR(g.FSCFCycles.Cycles[1].Energy, -76.21, 1e-12);
}

TEST(Psi4ReaderTest, BohrTablesAreConverted) {
    // Newer versions print some tables in bohr and say so in the title.
    for (const char* unit : {"Angstrom", "Bohr"}) {
        const auto data = outtest::ReadLines(Water(unit), jftPSI);
        const double k = std::string(unit) == "Bohr" ? 0.529177249 : 1.0;
        EXPECT_NEAR(data->Job(0)->fMainGeometry->GetVect(2).x, k, 1e-12) << unit;
    }
}

TEST(Psi4ReaderTest, RealFiniteDifferenceFrequenciesAndIrc) {
    QV_REQUIRE_TESTDATA("psi4/psi4__tests--fd-freq-energy--output.ref");
    const auto fd = outtest::ReadTestData("psi4/psi4__tests--fd-freq-energy--output.ref");
    const TJobData& f = *fd->Job(0);
    EXPECT_EQ(f.ftype, jtfreq);
    // The structure of the job, not a displaced one (they follow "Loading displacement 2 of").
    EXPECT_NEAR(f.fMainGeometry->GetVect(0).z, -0.071155726193, 1e-12);
    ASSERT_EQ(f.FFrequenciesCount, 3);
    EXPECT_NEAR(f.Mode(0)->FFreq, 2169.97, 1e-9);
    EXPECT_NEAR(f.Mode(0)->GetVect(0).z, 0.066, 1e-9);

    QV_REQUIRE_TESTDATA("psi4/psi4__tests--opt-irc-1--output.ref");
    const auto irc = outtest::ReadTestData("psi4/psi4__tests--opt-irc-1--output.ref");
    const TJobData& i = *irc->Job(0);
    EXPECT_EQ(i.ftype, jtoptfreq);
    EXPECT_GT(i.fGeometriesCount, 10);
    EXPECT_TRUE(i.Step(0)->HasGrad());
    // "651.43i" is an imaginary mode.
    ASSERT_GT(i.FFrequenciesCount, 0);
    EXPECT_NEAR(i.Mode(0)->FFreq, -651.43, 1e-9);
}

} // namespace
