// CRYSTAL outputs: every structure the program ran its SCF on has the converged total of
// its own SCF, shown with the line it was printed on.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "test_data.h"

namespace crystalenergytest {

std::vector<std::string> FileLines(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(f, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// The structure's energy is the value of 1-based line `line`, which is in its description
// and among its source lines.
void ExpectEnergyOnLine(const TStepGeometry& g, const std::vector<std::string>& lines, int line, double energy) {
    ASSERT_TRUE(g.FHasEnergy) << "line " << line;
    EXPECT_NEAR(g.FEnergy, energy, 1e-9);
    ASSERT_LE(line, static_cast<int>(lines.size()));
    EXPECT_TRUE(qvtest::HasSourceLine(g, line - 1)) << "line " << line;
    bool described = false;
    for (int k = 0; k < g.Description.Count() && !described; ++k)
        described = g.Description.LineView(k) == lines[static_cast<size_t>(line - 1)];
    EXPECT_TRUE(described) << lines[static_cast<size_t>(line - 1)];
}

// Each real output: the job's final structure (the main one, or an optimisation's last
// step) and an optimisation's start, with the line of the total. Line 0: no energy.
TEST(CrystalOutputEnergy, EveryRealOutputGivesEachStructureItsOwnTotal) {
    QV_REQUIRE_TESTDATA("crystal/pycrystal__test08.out");
    const struct {
        const char* file;
        tjobtype type;
        int startline;
        double start;
        int finalline;
        double final;
    } cases[] = {
        // A single point and frequency runs: the first SCF after the structure, not those of
        // the displaced structures after it (raman L2405 and NaCl L1464 print the same total).
        {"crystal/pycrystal__test08.out", jtsingle, 0, 0, 462, -5.7132081224317E+02},
        {"crystal/pycrystal__raman.out", jtfreq, 0, 0, 471, -2.7466419188883E+02},
        {"crystal/phonopy__NaCl-CRYSTAL--crystal.o", jtfreq, 0, 0, 666, -6.2219617904956E+02},
        {"crystal/nomadcry__albite_freq_intens.out", jtfreq, 0, 0, 830, -3.7475508194708E+03},
        // The SCF never ends.
        {"crystal/pycrystal__incomplete.out", jtsingle, 0, 0, 0, 0},
        // Optimisations: the start has the SCF of the first point, each step its total.
        {"crystal/pycrystal__optgeom.out", jtopt, 588, -1.4003942752779E+03, 1338, -1.4004693433700E+03},
        {"crystal/aiidacry17__s2_molecule_opt--main.out", jtopt, 609, -7.9583619015030E+02, 801,
         -7.9583736296147E+02},
        {"crystal/nomadcry__ionic1_fullspin_spinfx_2.cryst.out", jtopt, 3459, -6.1641179916266E+03, 16704,
         -6.1641696355174E+03},
        {"crystal/nomadcry__test_nano05.out", jtopt, 1485, -1.2176166083747E+03, 1899, -1.2176276611467E+03},
        {"crystal/nomadcry__w221_sr_pbe0.cryst.out", jtopt, 1319, -1.4777542725802E+03, 6405,
         -1.4777605266516E+03},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QV_REQUIRE_TESTDATA(c.file);
        const std::vector<std::string> lines = FileLines(qvtest::TestDataFile(c.file).string());
        const auto data = outtest::ReadTestData(c.file);
        ASSERT_EQ(data->fjobscount, 1);
        const TJobData& j = *data->Job(0);
        EXPECT_EQ(j.ftype, c.type);
        const TStepGeometry& fin = j.GeometriesCount() > 0 ? *j.Step(j.GeometriesCount() - 1) : *j.fMainGeometry;
        if (c.finalline > 0)
            ExpectEnergyOnLine(fin, lines, c.finalline, c.final);
        else
            EXPECT_FALSE(fin.FHasEnergy);
        if (c.startline > 0) ExpectEnergyOnLine(*j.fStartGeometry, lines, c.startline, c.start);
    }
}

// A slab's table gives z in angstrom, its start's as its steps'.
TEST(CrystalOutputEnergy, SlabStartTakesZInAngstrom) {
    const char* file = "crystal/nomadcry__w221_sr_pbe0.cryst.out";
    QV_REQUIRE_TESTDATA(file);
    const auto data = outtest::ReadTestData(file);
    const TJobData& j = *data->Job(0);
    ASSERT_TRUE(j.fStartGeometry->existing);
    // Atom 1: 4.085210420000E-01 -1.555777900000E-01 9.924390722000E+00 of a = b = 4.128.
    const TVect a = j.fStartGeometry->GetVect(0);
    EXPECT_NEAR(a.x, 0.408521042 * 4.128, 1e-6);
    EXPECT_NEAR(a.y, -0.15557779 * 4.128, 1e-6);
    EXPECT_NEAR(a.z, 9.924390722, 1e-6);
    EXPECT_NEAR(j.Step(0)->GetVect(0).z, 9.924390722, 1e-6);   // the first point is the start
    EXPECT_NEAR(j.Step(1)->GetVect(0).z, 9.923168873428, 1e-6); // the second point's, printed alike
}

// The structure's SCF did not converge: neither its total nor that of a later SCF is its.
TEST(CrystalOutputEnergy, UnconvergedScfGivesNoEnergy) {
    using outtest::L;
    std::vector<std::string> lines = {
        " CRYSTAL17 test output",
        " PRIMITIVE CELL - CENTRING CODE 1/0 VOLUME=   125.000000 - DENSITY  1.000 g/cm^3",
        "         A              B              C           ALPHA      BETA       GAMMA ",
        "     5.00000000     5.00000000     5.00000000    90.000000  90.000000  90.000000",
        " *******************************************************************************",
        " ATOMS IN THE ASYMMETRIC UNIT    2 - ATOMS IN THE UNIT CELL:    2",
        "     ATOM              X/A                 Y/B                 Z/C    ",
        " *******************************************************************************",
        "   1 T  12 MG    0.000000000000E+00  0.000000000000E+00  0.000000000000E+00",
        "   2 T   8 O     5.000000000000E-01  5.000000000000E-01  5.000000000000E-01",
    };
    for (int k = 0; k < 40; ++k) lines.push_back(" CYC   1 ETOT(AU) -2.746641918888E+02 DETOT -2.75E+02");
    const std::vector<std::string> tail = {
        " == SCF ENDED - TOO MANY CYCLES           E(AU) -2.7466419188883E+02 CYCLES  50",
        "",
        " TOTAL ENERGY(HF)(AU)(  50) -2.7466419188883E+02 DE 3.7E-03 tst 3.2E-03 PX 4.1E-02",
        " == SCF ENDED - CONVERGENCE ON ENERGY      E(AU) -2.7466400000000E+02 CYCLES   7",
        "",
        " TOTAL ENERGY(HF)(AU)(   7) -2.7466400000000E+02 DE 3.7E-08 tst 3.2E-09 PX 4.1E-04",
    };
    lines.insert(lines.end(), tail.begin(), tail.end());
    const auto data = outtest::ReadLines(lines, jftCrystal);
    ASSERT_EQ(data->fjobscount, 1);
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    EXPECT_TRUE(g.existing);
    EXPECT_FALSE(g.FHasEnergy);
}

} // namespace crystalenergytest
