// CFOUR outputs: coordinates, energy priority, dipoles, mode blocks, and
// real outputs of CFOUR 2.1 and of CFOUR runs driven by PSI4.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "readers/cfour_reader.h"

namespace {

using outtest::Join;
using outtest::L;

std::vector<std::string> Coords(const char* hz = "1.00000000") {
    return {L({{2, "Z-matrix   Atomic"}, {31, "Coordinates (in bohr)"}}),
            L({{3, "Symbol    Number           X              Y              Z"}}),
            L({{2, "----------------------------------------------------------------"}}),
            L({{6, "O"}, {16, "8"}, {26, "0.00000000"}, {41, "0.00000000"}, {56, "0.00000000"}}),
            L({{6, "H"}, {16, "1"}, {26, "0.00000000"}, {41, "1.00000000"}, {56, hz}}),
            L({{2, "----------------------------------------------------------------"}})};
}

TEST(CfourReaderTest, LastEnergyWinsAndCcIterationsFollowScf) {
    const auto data = outtest::ReadLines(
        Join(Coords(), {L({{3, "Iteration         Total Energy            Largest Density Difference"}}),
                        L({{5, "1"}, {20, "-75.9000000000"}}), L({{5, "2"}, {20, "-76.0000000000"}}),
                        L({{3, "SCF has converged."}}), L({{6, "E(SCF)=", }, {14, "-76.000000000000"}}),
                        L({{15, "Total MP2 energy"}, {38, "-76.200000000000"}}),
                        L({{3, "Iteration        Energy              Energy"}}), L({{5, "1"}, {36, "-0.210000000000"}}),
                        L({{5, "2"}, {36, "-0.220000000000"}}), L({{44, "have converged"}}),
                        L({{3, "CCSD energy"}, {40, "-76.220000000000"}}),
                        L({{3, "CCSD(T) energy"}, {34, "-76.230000000000"}})}),
        jftCfour);
    ASSERT_EQ(data->fjobscount, 1);
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    EXPECT_NEAR(g.GetVect(1).y, 0.529177249, 1e-12);
    ASSERT_TRUE(g.FHasEnergy);
    EXPECT_NEAR(g.FEnergy, -76.23, 1e-12);
    ASSERT_EQ(g.FSCFCycles->CyclesCount(), 4);
    EXPECT_NEAR(g.FSCFCycles->Cycles[1].Energy.value_or(0), -76.0, 1e-12);
    EXPECT_NEAR(g.FSCFCycles->Cycles[3].Energy.value_or(0), -0.22, 1e-12);
}

// The MP2 total that the integral step prints on the way is the result of a correlated run
// only: an SCF run keeps its SCF energy.
TEST(CfourReaderTest, Mp2TotalCountsOnlyInACorrelatedRun) {
    auto level = [](const char* value) {
        return L({{8, "CALCLEVEL"}, {29, "ICLLVL"}, {46, value}, {58, "[  0]"}, {66, "***"}});
    };
    const std::vector<std::string> energies = {
        L({{6, "E(SCF)="}, {14, "-76.000000000000"}}),
        L({{13, "E(SCF)                  ="}, {42, "-76.000000000000 a.u."}}),
        L({{13, "Total MP2 energy        ="}, {42, "-76.200000000000 a.u."}})};
    const struct {
        const char* level;
        double energy;
    } cases[] = {{"SCF", -76.0}, {"MP2", -76.2}, {"CCSD", -76.2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        const auto data = outtest::ReadLines(Join(Join({level(c.level)}, Coords()), energies), jftCfour);
        ASSERT_EQ(data->fjobscount, 1);
        const TStepGeometry& g = *data->Job(0)->fMainGeometry;
        ASSERT_TRUE(g.FHasEnergy);
        EXPECT_NEAR(g.FEnergy, c.energy, 1e-12);
        EXPECT_EQ(qvtest::DescriptionHolds(g, "Total MP2 energy"), std::string(c.level) != "SCF");
    }
}

TEST(CfourReaderTest, DipoleWithoutReadableZ) {
    const auto data = outtest::ReadLines(
        Join(Coords(), {L({{28, "Total dipole moment"}}), L({{28, "-------------------"}}), "",
                        L({{27, "au."}, {40, "0.1234567890"}}), L({{27, "au."}, {40, "0.2345678901"}}),
                        L({{27, "au."}, {40, "*************"}})}),
        jftCfour);
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    ASSERT_TRUE(g.FHasDipole);
    EXPECT_NEAR(g.FDipole.y, 0.2345678901, 1e-12);
    EXPECT_EQ(g.FDipole.z, 0);
}

TEST(CfourReaderTest, UnreadableCoordinateDropsTheStructureAndSaysWhy) {
    // No structure with atoms missing: the single point is left out and the message says why.
    const auto data = outtest::ReadLines(Coords("1.0000x000"), jftCfour);
    EXPECT_EQ(data->fjobscount, 0);
    EXPECT_NE(data->FLoadMessage.find("could not be read"), std::string::npos) << data->FLoadMessage;
}

TEST(CfourReaderTest, ModeBlockHeaderOfMoreThanThreeModes) {
    auto row = [](const char* sym, const char* f, const char* ir) {
        return L({{9, sym}, {25, f}, {40, ir}, {53, "VIBRATION"}});
    };
    const std::vector<std::string> modes = {
        L({{22, "Normal Coordinate Analysis"}}), L({{3, "----"}}), L({{5, "Irreducible         Harmonic"}}), "",
        row("A1", "1000.0000", "1.0000"), row("A1", "2000.0000", "2.0000"), row("B1", "3000.0000", "3.0000"),
        row("B2", "4000.0000", "4.0000"), row("B2", "5000.0000", "5.0000"), "",
        L({{36, "Normal Coordinates"}}), "", L({{17, "A1   A1   B1   B2"}}),
        " O      0.000 0.1000  0.2000    0.3000  0.4000  0.5000    0.6000  0.7000  0.8000",
        " H      0.010 0.1100  0.2100    0.3100  0.4100  0.5100    0.6100  0.7100  0.8100",
        "", L({{17, "B2"}}), " O      0.900 0.9100  0.9200", " H      0.930 0.9400  0.9500", ""};
    const auto data = outtest::ReadLines(Join(Coords(), modes), jftCfour);
    const TJobData& j = *data->Job(0);
    // Every mode has its vectors: the fourth of the first header has none and is left out,
    // and the next block's mode keeps its own frequency line.
    ASSERT_EQ(j.FrequenciesCount(), 4);
    for (int m = 0; m < 4; ++m) EXPECT_EQ(j.Mode(m)->fcount, 2) << m;
    EXPECT_NEAR(j.Mode(2)->Freq(), 3000.0, 1e-9);
    EXPECT_NEAR(j.Mode(3)->Freq(), 5000.0, 1e-9);
    EXPECT_NEAR(j.Mode(3)->GetVect(1).z, 0.95, 1e-12);
    EXPECT_EQ(j.Mode(0)->FSym, "A1");
    EXPECT_TRUE(j.FNonSignificantReadError);
}

TEST(CfourReaderTest, RealOutputs) {
    QV_REQUIRE_TESTDATA("cfour/cclib__dvb_gopt.c4");
    const auto opt = outtest::ReadTestData("cfour/cclib__dvb_gopt.c4");
    const TJobData& o = *opt->Job(0);
    EXPECT_EQ(o.ftype, jtopt);
    // 16 optimisation cycles: the last gives no step.
    EXPECT_EQ(o.GeometriesCount(), 15);
    EXPECT_NEAR(o.fStartGeometry->FEnergy, -379.772820775268883, 1e-9);
    const auto ir = outtest::ReadTestData("cfour/cclib__dvb_ir.c4");
    const TJobData& f = *ir->Job(0);
    ASSERT_EQ(f.FrequenciesCount(), 54);
    EXPECT_NEAR(f.Mode(0)->Freq(), 39.6075, 1e-9);
    EXPECT_NEAR(f.Mode(0)->FIRInten.value(), 0.0016, 1e-9);
    EXPECT_EQ(f.Mode(0)->FSym, "Au");
    EXPECT_NEAR(f.Mode(0)->GetVect(0).z, 0.1452, 1e-9);
}

// The values of the `"CURRENT ENERGY" =>` lines of a PSI4 variable map, in file order.
std::vector<double> CurrentEnergiesOfMaps(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<double> v;
    for (std::string line; std::getline(f, line);) {
        const size_t at = line.find("\"CURRENT ENERGY\"");
        if (at != std::string::npos) v.push_back(std::stod(line.substr(line.find("=>") + 2)));
    }
    return v;
}

// Every real output: each run of CFOUR is a job whose final structure has the total of the
// highest level the run completed, from the line CFOUR printed it on. An SCF run passes over
// the MP2 total its integral step prints; an EOM run keeps its ground state's CC total, not
// the last state's final total. A PSI4 variable map agrees with its run's total.
TEST(CfourReaderTest, EveryRealOutputTakesItsHighestLevel) {
    QV_REQUIRE_TESTDATA("cfour/cclib__water_ccsdpt.c4");
    const char* const Final = "The final electronic energy is      ";
    const struct {
        const char* file;
        int job;
        std::string line;
        double energy;
    } cases[] = {
        {"cfour/cclib__MoOCl4_sp.c4", 0, std::string(Final) + "-198.516559733368155", -198.516559733368155},
        {"cfour/cclib__dvb_eomccsd.c4", 0, "The total energy is          -380.50434305098565", -380.50434305098565},
        {"cfour/cclib__dvb_gopt.c4", 0, "E(SCF)=      -379.777955471862811", -379.777955471862811},
        {"cfour/cclib__dvb_ir.c4", 0, std::string(Final) + "-379.777955473628651", -379.777955473628651},
        {"cfour/cclib__dvb_sp.c4", 0, std::string(Final) + "-379.769106957917415", -379.769106957917415},
        {"cfour/cclib__water_ccsdpt.c4", 0, "The final electronic energy is       -75.017834877377283",
         -75.017834877377283},
        {"psi4/psi4__cfour--sp-rhf-ccsd--output.ref", 0, "The total energy is     -76.33845395253880",
         -76.33845395253880},
        {"psi4/psi4__cfour--sp-rhf-ccsd--output.ref", 1, "The total energy is     -76.33845395253869",
         -76.33845395253869},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(" job ") + std::to_string(c.job));
        const std::string path = qvtest::TestDataFile(c.file).string();
        const auto data = outtest::ReadTestData(c.file);
        const std::vector<double> maps = CurrentEnergiesOfMaps(path);
        ASSERT_EQ(data->fjobscount, maps.empty() ? 1 : static_cast<int>(maps.size()));
        const TStepGeometry& g = outtest::FinalStructure(*data->Job(c.job));
        outtest::ExpectEnergyFromLastLine(g, path, c.line, c.energy);
        if (!maps.empty()) EXPECT_NEAR(g.FEnergy, maps[static_cast<size_t>(c.job)], 1e-9);
    }
}

// CCSD(T): the shown lines name every level on the way, the CC totals follow the SCF
// energies, and the two runs of a PSI4 output each read their own structure and iterations.
TEST(CfourReaderTest, CorrelatedRunsShowTheirLevelsAndIterations) {
    QV_REQUIRE_TESTDATA("cfour/cclib__water_ccsdpt.c4");
    const auto water = outtest::ReadTestData("cfour/cclib__water_ccsdpt.c4");
    const TStepGeometry& w = *water->Job(0)->fMainGeometry;
    for (const char* text : {"E(SCF)=", "Total MP2 energy", "E(CCSD)  ", "E(CCSD(T))"})
        EXPECT_TRUE(qvtest::DescriptionHolds(w, text)) << text;
    // 9 SCF iterations, then the 10 rows of the CC summary with their totals.
    ASSERT_EQ(w.FSCFCycles->CyclesCount(), 19);
    EXPECT_NEAR(w.FSCFCycles->Cycles[9].Energy.value_or(0), -75.002378696372, 1e-12);
    EXPECT_NEAR(w.FSCFCycles->Cycles[18].Energy.value_or(0), -75.017758174296, 1e-12);

    const auto psi = outtest::ReadTestData("psi4/psi4__cfour--sp-rhf-ccsd--output.ref");
    ASSERT_EQ(psi->fjobscount, 2);
    const std::string path = qvtest::TestDataFile("psi4/psi4__cfour--sp-rhf-ccsd--output.ref").string();
    // The SCF tables of the runs: the second run's iterations are its own.
    const int secondScf = qvtest::LastLineHolding(path, "Iteration         Total Energy");
    for (int j = 0; j < 2; ++j) {
        const TStepGeometry& g = *psi->Job(j)->fMainGeometry;
        EXPECT_EQ(g.fcount, 3);
        EXPECT_TRUE(qvtest::DescriptionHolds(g, "Total MP2 energy      =  -76.332940127935"));
        EXPECT_EQ(qvtest::HasSourceLine(g, secondScf + 2), j == 1) << j;
    }
}

} // namespace
