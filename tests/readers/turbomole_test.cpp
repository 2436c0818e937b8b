// Turbomole outputs: the two coordinate tables, units, modes, NMR and
// excitations, and the real outputs of Turbomole 5.9 to 7.5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ProgramOutputsTestHelpers.h"
#include "readers/turbomole_reader.h"

namespace {

using outtest::Join;
using outtest::L;

std::vector<std::string> AtomicCoordinates() {
    return {L({{15, "| Atomic coordinate, charge and isotop information |"}}), "",
            L({{21, "atomic coordinates            atom    charge  isotop"}}),
            L({{11, "1.00000000"}, {24, "0.00000000"}, {37, "0.00000000"}, {52, "o"}, {59, "8.000"}, {70, "0"}}),
            L({{11, "0.00000000"}, {24, "2.00000000"}, {37, "0.00000000"}, {52, "h"}, {59, "1.000"}, {70, "0"}}),
            L({{11, "0.00000000"}, {24, "0.00000000"}, {36, "-2.00000000"}, {52, "h"}, {59, "1.000"}, {70, "0"}}), ""};
}

TEST(TurbomoleReaderTest, CoordinateTablesAndUnits) {
    // "atomic coordinates": words taken from the whole line; 1.0 bohr is 0.529177249 angstrom.
    const auto a = outtest::ReadLines(AtomicCoordinates(), jftTurbomole);
    ASSERT_EQ(a->fjobscount, 1);
    const TJobData& ja = *a->Job(0);
    ASSERT_EQ(ja.fatoms.fcount, 3);
    EXPECT_EQ(ja.fatoms[0], 8);
    EXPECT_NEAR(ja.fMainGeometry->GetVect(0).x, 0.529177249, 1e-12);
    EXPECT_NEAR(ja.fMainGeometry->GetVect(2).z, -2 * 0.529177249, 1e-12);
    // "CARTESIAN COORDINATES": the first 9 characters (the atom number and symbol) go first.
    const auto c = outtest::ReadLines(
        {L({{4, "ATOM"}, {30, "CARTESIAN COORDINATES"}}), L({{4, "1 o"}, {13, "1.00000000"}, {28, "0.00000000"}, {43, "0.00000000"}}),
         L({{4, "2 h"}, {13, "0.00000000"}, {28, "2.00000000"}, {43, "0.00000000"}}), ""},
        jftTurbomole);
    ASSERT_EQ(c->fjobscount, 1);
    const TJobData& jc = *c->Job(0);
    ASSERT_EQ(jc.fatoms.fcount, 2);
    EXPECT_EQ(jc.fatoms[1], 1);
    EXPECT_NEAR(jc.fMainGeometry->GetVect(1).y, 2 * 0.529177249, 1e-12);
}

TEST(TurbomoleReaderTest, NmrShieldingsNeedOneLinePerAtom) {
    for (int lines : {2, 3}) {
        std::vector<std::string> t = AtomicCoordinates();
        for (int i = 0; i < lines; ++i)
            t.push_back(L({{1, "ATOM  o    1"}, {19, "ISOTROPIC:"}, {35, std::to_string(300 + i) + ".080104"}}));
        const auto data = outtest::ReadLines(t, jftTurbomole);
        const TStepGeometry& g = *data->Job(0)->fMainGeometry;
        ASSERT_EQ(g.FPropsCount, lines == 3 ? 1 : 0) << lines;
        if (lines == 3) {
            EXPECT_TRUE(g.FProps[0].isNMR);
            EXPECT_NEAR(g.FProps[0].values[2], 302.080104, 1e-9);
        }
    }
}

TEST(TurbomoleReaderTest, ExcitationWithoutEnergyLineStaysZero) {
    std::vector<std::string> t = Join(AtomicCoordinates(), {L({{31, "I R R E P   a"}}), L({{26, "1 singlet a excitation"}}), "",
                                                            L({{2, "Excitation energy / eV:"}, {42, "8.466699968968847"}}), "",
                                                            L({{2, "Excitation energy / nm:"}, {42, "146.4375074832943"}}), "",
                                                            L({{2, "Excitation energy / cm^(-1):"}, {42, "68288.51549285055"}}), "",
                                                            L({{2, "Oscillator strength:"}}), "",
                                                            L({{5, "velocity representation:"}, {42, "0.1011193926229111"}})});
    for (int i = 0; i < 16; ++i) t.push_back("");
    t.push_back(L({{26, "2 singlet a excitation"}}));
    const auto data = outtest::ReadLines(t, jftTurbomole);
    const TSpectrumData& sp = data->Job(0)->fMainGeometry->FSpectrum;
    ASSERT_EQ(sp.FSpectrumsCount, 1);
    ASSERT_EQ(sp.FBandsCount, 2);
    EXPECT_NEAR(sp.Energies[0].ev, 8.466699968968847, 1e-12);
    EXPECT_NEAR(sp.Energies[0].cmm1, 68288.51549285055, 1e-9);
    EXPECT_NEAR(sp.FSpectrums[0].Bands[0].val, 0.1011193926229111, 1e-12);
    EXPECT_EQ(sp.Energies[1].ev, 0);
    EXPECT_EQ(sp.FSpectrums[0].Bands[1].val, 0);
}

TEST(TurbomoleReaderTest, RealOutputs) {
    QV_REQUIRE_TESTDATA("turbomole/dvb_ir/aoforce.out");
    const auto ir = outtest::ReadTestData("turbomole/dvb_ir/aoforce.out");
    const TJobData& f = *ir->Job(0);
    EXPECT_EQ(f.ftype, jtfreq);
    ASSERT_EQ(f.FFrequenciesCount, 60);
    EXPECT_EQ(f.FZeroFrequenciesCount, 6);
    EXPECT_NEAR(f.Mode(0)->GetVect(0).x, -0.01201, 1e-9);
    // The first vibration and its IR intensity.
    EXPECT_GT(f.Mode(6)->FFreq, 10.0);
    EXPECT_TRUE(f.Mode(6)->FHasIRInten);

    // Turbomole 5.9's banner stands at a column of its host name.
    QV_REQUIRE_TESTDATA("turbomole/dvb_gopt_5.9/job.last");
    const std::string p = qvtest::TestDataFile("turbomole/dvb_gopt_5.9/job.last").string();
    EXPECT_EQ(WatchFileType(p), jftTurbomole);
    const auto sp = outtest::ReadTestData("turbomole/dvb_sp/dscf.out");
    const TStepGeometry& g = *sp->Job(0)->fMainGeometry;
    EXPECT_GT(g.FSCFCycles.CyclesCount, 3);
    EXPECT_TRUE(g.FHasDipole);
    const auto nmr = outtest::ReadTestData("turbomole/dvb_nmr/mpshift.out");
    ASSERT_EQ(nmr->Job(0)->fMainGeometry->FPropsCount, 1);
    EXPECT_NEAR(nmr->Job(0)->fMainGeometry->FProps[0].values[0], 114.0801043, 1e-9);
}

} // namespace
