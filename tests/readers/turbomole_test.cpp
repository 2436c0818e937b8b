// Turbomole outputs: the two coordinate tables, units, energies, the cycle of
// a job.last, modes, NMR and excitations, and the real outputs of Turbomole
// 5.9 to 7.5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "readers/turbomole_reader.h"

namespace {

using outtest::Join;
using outtest::L;

std::vector<std::string> AtomicCoordinates(const char* ox = "1.00000000") {
    return {L({{15, "| Atomic coordinate, charge and isotop information |"}}), "",
            L({{21, "atomic coordinates            atom    charge  isotop"}}),
            L({{11, ox}, {24, "0.00000000"}, {37, "0.00000000"}, {52, "o"}, {59, "8.000"}, {70, "0"}}),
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
        ASSERT_EQ(g.PropsCount(), lines == 3 ? 1 : 0) << lines;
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
    const TSpectrumData& sp = data->Job(0)->fMainGeometry->FSpectrum.Read();
    ASSERT_EQ(sp.SpectrumsCount(), 1);
    ASSERT_EQ(sp.BandsCount(), 2);
    EXPECT_NEAR(sp.Energies[0].ev, 8.466699968968847, 1e-12);
    EXPECT_NEAR(sp.Energies[0].cmm1, 68288.51549285055, 1e-9);
    EXPECT_NEAR(sp.FSpectrums[0].Bands[0].val, 0.1011193926229111, 1e-12);
    EXPECT_EQ(sp.Energies[1].ev, 0);
    EXPECT_EQ(sp.FSpectrums[0].Bands[1].val, 0);
}

std::vector<std::string> TotalEnergy(const char* e) {
    return {L({{19, "------------------------------------------"}}),
            L({{18, "|  total energy      ="}, {43, e}, {59, "|"}}),
            L({{19, "------------------------------------------"}}), ""};
}

TEST(TurbomoleReaderTest, EnergyOfEachStructureGoesIntoIt) {
    struct Case {
        std::vector<std::string> lines;
        double energy;
    };
    const Case cases[] = {
        {TotalEnergy("-76.02677205333"), -76.02677205333},
        // The optimiser's lines of a cycle's energy.
        {{L({{3, "ENERGY =    -76.0507295676 a.u.; # of cycle =    6"}})}, -76.0507295676},
        {{L({{6, "(ENERGY is    -76.3457534030 a.u.; cycle index is   8)"}})}, -76.345753403},
        // escf: the ground state's total energy, not an excited state's.
        {{L({{29, "Ground state"}}), "", "", L({{2, "Total energy:"}, {42, "-113.2171540515000"}}), "",
          L({{26, "1 singlet a excitation"}}), "", "", L({{2, "Total energy:"}, {42, "-112.9060086800507"}})},
         -113.2171540515},
        // The coupled-cluster module: the last method printed.
        {{L({{15, "*   Final MP2 energy      :   -76.1097579216       *"}}),
          L({{6, "*   Final CC2 energy                        :   -76.1170819475      *"}})},
         -76.1170819475},
        {{L({{6, "*   Final MP2 energy                        :    -75.0013062881      *"}}),
          L({{6, "*   Final CCSD energy                       :    -75.0156394725      *"}}),
          L({{6, "*   Final CCSD(T) energy                    :    -75.0157912345      *"}})},
         -75.0157912345},
    };
    for (const Case& c : cases) {
        const auto data = outtest::ReadLines(Join(AtomicCoordinates(), c.lines), jftTurbomole);
        const TStepGeometry& g = *data->Job(0)->fMainGeometry;
        ASSERT_TRUE(g.FHasEnergy) << c.lines[0];
        EXPECT_NEAR(g.FEnergy, c.energy, 1e-12) << c.lines[0];
    }
}

TEST(TurbomoleReaderTest, JobLastCycleGivesItsStructuresAsSteps) {
    // The gradient's structure, the optimiser's copy of it with the cycle's energy, and
    // the SCF of the new structure.
    std::vector<std::string> t = {"", "OPTIMIZATION CYCLE 2", ""};
    t = Join(t, AtomicCoordinates());
    t = Join(t, {L({{30, "g r a d - program"}}), ""});
    t = Join(t, AtomicCoordinates());
    t = Join(t, {L({{3, "ENERGY =    -76.0507295676 a.u.; # of cycle =    2"}}), ""});
    t = Join(t, AtomicCoordinates("1.10000000"));
    t = Join(t, TotalEnergy("-76.05072962755"));
    const auto data = outtest::ReadLines(t, jftTurbomole);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_EQ(j.GeometriesCount(), 2);
    EXPECT_NEAR(j.Step(0)->FEnergy, -76.0507295676, 1e-12);
    EXPECT_NEAR(j.Step(1)->FEnergy, -76.05072962755, 1e-12);
    EXPECT_NEAR(j.Step(1)->GetVect(0).x, 1.1 * 0.529177249, 1e-12);
}

TEST(TurbomoleReaderTest, RealOutputs) {
    QV_REQUIRE_TESTDATA("turbomole/dvb_ir/aoforce.out");
    const auto ir = outtest::ReadTestData("turbomole/dvb_ir/aoforce.out");
    const TJobData& f = *ir->Job(0);
    EXPECT_EQ(f.ftype, jtfreq);
    ASSERT_EQ(f.FrequenciesCount(), 60);
    EXPECT_EQ(f.FZeroFrequenciesCount, 6);
    EXPECT_NEAR(f.Mode(0)->GetVect(0).x, -0.01201, 1e-9);
    // The first vibration and its IR intensity.
    EXPECT_GT(f.Mode(6)->Freq(), 10.0);
    EXPECT_TRUE(f.Mode(6)->FIRInten.has_value());

    // Turbomole 5.9's banner stands at a column of its host name.
    QV_REQUIRE_TESTDATA("turbomole/dvb_gopt_5.9/job.last");
    const std::string p = qvtest::TestDataFile("turbomole/dvb_gopt_5.9/job.last").string();
    EXPECT_EQ(WatchFileType(p), jftTurbomole);
    const auto sp = outtest::ReadTestData("turbomole/dvb_sp/dscf.out");
    const TStepGeometry& g = *sp->Job(0)->fMainGeometry;
    EXPECT_GT(g.FSCFCycles->CyclesCount(), 3);
    EXPECT_NEAR(g.FEnergy, -379.76225629614, 1e-10);
    EXPECT_TRUE(g.FHasDipole);
    const auto nmr = outtest::ReadTestData("turbomole/dvb_nmr/mpshift.out");
    ASSERT_EQ(nmr->Job(0)->fMainGeometry->PropsCount(), 1);
    EXPECT_NEAR(nmr->Job(0)->fMainGeometry->FProps[0].values[0], 114.0801043, 1e-9);

    // The last cycle of an optimisation, in the job.last of 5.9 and 7.5.
    const struct {
        const char* file;
        double gradient, scf;
    } cycles[] = {{"turbomole/dvb_gopt_5.9/job.last", -382.3457534030, -382.34575354152},
                  {"turbomole/dvb_gopt/job.last", -382.0507295676, -382.05072962755}};
    for (const auto& c : cycles) {
        const auto opt = outtest::ReadTestData(c.file);
        const TJobData& o = *opt->Job(0);
        EXPECT_EQ(o.ftype, jtopt) << c.file;
        ASSERT_EQ(o.GeometriesCount(), 2) << c.file;
        EXPECT_NEAR(o.Step(0)->FEnergy, c.gradient, 1e-10) << c.file;
        EXPECT_NEAR(o.Step(1)->FEnergy, c.scf, 1e-10) << c.file;
    }
    // The gradient file of the same optimisation: its six cycles as steps.
    const auto grad = outtest::ReadTestData("turbomole/dvb_gopt/gradient");
    ASSERT_EQ(grad->fjobscount, 1);
    const TJobData& gj = *grad->Job(0);
    EXPECT_EQ(gj.ftype, jtopt);
    ASSERT_EQ(gj.GeometriesCount(), 6);
    EXPECT_NEAR(gj.Step(5)->FEnergy, -382.0507295676, 1e-10);
    EXPECT_EQ(gj.fatoms.fcount, 20);
    const auto cc2 = outtest::ReadTestData("turbomole/CO_cc2_TD/ricc2.out");
    EXPECT_NEAR(cc2->Job(0)->fMainGeometry->FEnergy, -113.1170819475, 1e-10);
}

// Every real output with an energy: the final structure has the energy of the highest
// level the job completed there, from the line Turbomole printed it on. escf's and ricc2's
// excited states leave the ground state's; aoforce and mpshift print no energy.
TEST(TurbomoleReaderTest, EveryRealOutputTakesItsHighestLevel) {
    QV_REQUIRE_TESTDATA("turbomole/cclib__basicTurbomole7.4--water_ccsd--ccsdf12.out");
    const char* const TotalEnergyLine = "|  total energy      =   ";
    const struct {
        const char* file;
        std::string line;
        double energy;
    } cases[] = {
        {"turbomole/CO_TD/escf.out", "Total energy:                           -113.2171540515000", -113.2171540515},
        {"turbomole/CO_cc2_TD/ricc2.out", "*   Final CC2 energy                        :   -113.1170819475", -113.1170819475},
        {"turbomole/cclib__basicTurbomole7.4--water_ccsd--ccsdf12.out",
         "*   Final CCSD energy                       :    -75.0156394725", -75.0156394725},
        {"turbomole/dvb_gopt/job.last", std::string(TotalEnergyLine) + "-382.05072962755", -382.05072962755},
        {"turbomole/dvb_gopt_5.9/job.last", std::string(TotalEnergyLine) + "-382.34575354152", -382.34575354152},
        {"turbomole/dvb_sp/dscf.out", std::string(TotalEnergyLine) + "-379.76225629614", -379.76225629614},
    };
    for (const auto& c : cases) outtest::ExpectOneJobEnergyFromLastLine(c.file, c.line, c.energy);
}

} // namespace
