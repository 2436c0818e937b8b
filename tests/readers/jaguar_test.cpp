// Jaguar outputs: orientations, SCF energies, forces, charges, modes and real
// outputs of Jaguar 8.3 and 13.3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "readers/jaguar_reader.h"

namespace {

using outtest::Join;
using outtest::L;

const char* const CoordHeader = "atom               x                 y                 z";

// A water table, z of the oxygen given.
std::vector<std::string> Table(const char* title, const char* oz) {
    return {L({{2, title}}), L({{2, "angstroms"}}), L({{3, CoordHeader}}),
            L({{3, "O1"}, {17, "0.0000000000"}, {35, "0.0000000000"}, {53, oz}}),
            L({{3, "H2"}, {17, "0.0000000000"}, {35, "0.7572000000"}, {52, "-0.4692000000"}}),
            L({{3, "H3"}, {17, "0.0000000000"}, {34, "-0.7572000000"}, {52, "-0.4692000000"}}), ""};
}

std::vector<std::string> Energy(const std::string& scfe) {
    return {L({{2, "Energy components, in hartrees:"}}),
            L({{4, "(N)  Total energy.................    -76.00000000001  (A+L)"}}), L({{2, scfe}}), ""};
}

std::vector<std::string> Forces(int rows) {
    std::vector<std::string> f = {L({{3, "forces (hartrees/bohr) : total"}}), "",
                                  L({{2, "atom  label           x              y              z"}}),
                                  L({{2, "---- --------   -------------  -------------  -------------"}})};
    for (int i = 0; i < rows; ++i)
        f.push_back(L({{5, std::to_string(i + 1)}, {7, "H"}, {17, "5.047972E-02"}, {31, "-5.422823E-04"}, {46, "0.000000E+00"}}));
    f.push_back(L({{2, "-------------   -------------  -------------  -------------"}}));
    return f;
}

TEST(JaguarReaderTest, SymmetrizedTableIsTheStandardOrientation) {
    const auto data = outtest::ReadLines(Join(Join(Table("Input geometry:", "0.1173000000"),
                                                   Table("Symmetrized geometry:", "0.1200000000")),
                                              {"Job water completed on host at Wed Apr  9 22:25:43 2014"}),
                                         jftJaguar);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.SourceAtoms(0).orientname, "Symmetrized geometry");
    EXPECT_EQ(j.SourceAtoms(1).orientname, "Input geometry");
    EXPECT_EQ(j.SourceAtoms(1).atoms.fcount, 3);
    const TStepGeometry& g = *j.fMainGeometry;
    ASSERT_EQ(g.fcount, 3);
    EXPECT_NEAR(g.GetVect(0).z, 0.12, 1e-12);
    EXPECT_NEAR(g.SourceCoords(1).Coords[0].z, 0.1173, 1e-12);
    EXPECT_TRUE(j.fCorrect);
}

TEST(JaguarReaderTest, WithoutInputOrientationOnlyTheFirstTableCounts) {
    std::vector<std::string> second = Table("Input geometry:", "0.1300000000");
    second[0] = L({{2, "Another geometry:"}});
    const auto data = outtest::ReadLines(Join(Table("Input geometry:", "0.1173000000"), second), jftJaguar);
    const TJobData& j = *data->Job(0);
    EXPECT_FALSE(j.SourceAtoms(1).existing);
    EXPECT_NEAR(j.fMainGeometry->GetVect(0).z, 0.1173, 1e-12);
}

TEST(JaguarReaderTest, EnergyLines) {
    struct TCase {
        const char* scfe;
        double energy;
    } cases[] = {
        {"SCFE: SCF energy: DFT(b3lyp)      -76.29428818504 hartrees   iterations:   7", -76.29428818504},
        {"SCFE: SCF energy: HF      -76.123456789", -76.123456789},
        // Without the SCFE line the block's "Total energy.." line gives it.
        {"nothing here", -76.00000000001},
    };
    for (const TCase& c : cases) {
        const auto data = outtest::ReadLines(Join(Table("Input geometry:", "0.1173000000"), Energy(c.scfe)), jftJaguar);
        const TStepGeometry& g = *data->Job(0)->fMainGeometry;
        ASSERT_TRUE(g.FHasEnergy) << c.scfe;
        EXPECT_NEAR(g.FEnergy, c.energy, 1e-11) << c.scfe;
    }
}

TEST(JaguarReaderTest, ForcesNeedOneRowPerAtom) {
    for (int rows : {2, 3, 4}) {
        const auto data = outtest::ReadLines(Join(Table("Input geometry:", "0.1173000000"), Forces(rows)), jftJaguar);
        const TStepGeometry& g = *data->Job(0)->fMainGeometry;
        EXPECT_EQ(g.HasGrad(), rows == 3) << rows;
        if (rows == 3) { EXPECT_NEAR(g.FGradients.Grads[0].GetVect(2).y, -5.422823E-04, 1e-12); }
    }
}

TEST(JaguarReaderTest, BadForceDropsOnlyThatStepAndKeepsTheJob) {
    std::vector<std::string> f = Forces(3);
    f[5] = L({{5, "2"}, {7, "H"}, {17, "5.04x972E-02"}, {31, "-5.422823E-04"}, {46, "0.000000E+00"}});
    const std::vector<std::string> step = {L({{3, "geometry optimization step  1"}})};
    const auto data = outtest::ReadLines(
        Join(Join(Table("Input geometry:", "0.1173000000"), Join(step, Join(Table("new geometry:", "0.1180000000"), f))),
             Join({L({{3, "geometry optimization step  2"}})}, Table("new geometry:", "0.1190000000"))),
        jftJaguar);
    // A job that holds structures stays though it is marked.
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    ASSERT_EQ(j.GeometriesCount(), 1);
    EXPECT_NEAR(j.Step(0)->GetVect(0).z, 0.119, 1e-12);
    EXPECT_TRUE(j.FSignificantReadError);
}

TEST(JaguarReaderTest, ChargesOfSevenAtomsInRowsOfSix) {
    std::vector<std::string> t = {L({{2, "Input geometry:"}}), L({{2, "angstroms"}}), L({{3, CoordHeader}})};
    for (int i = 0; i < 7; ++i)
        t.push_back(L({{3, "H" + std::to_string(i + 1)}, {17, "0.0000000000"}, {35, std::to_string(i) + ".0000000000"},
                       {53, "0.0000000000"}}));
    t.push_back("");
    t.push_back(L({{3, "Atomic charges from Mulliken population analysis:"}}));
    t.push_back(L({{5, "Atom       H1       H2       H3       H4       H5       H6"}}));
    t.push_back(L({{2, "Charge"}, {12, "0.10000  0.20000  0.30000  0.40000  0.50000 -0.60000"}}));
    t.push_back("");
    t.push_back(L({{5, "Atom       H7"}}));
    t.push_back(L({{2, "Charge"}, {12, "0.70000"}}));
    const auto data = outtest::ReadLines(t, jftJaguar);
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    ASSERT_EQ(g.PropsCount(), 1);
    EXPECT_EQ(g.FProps[0].name, "Mulliken atomic charges");
    EXPECT_NEAR(g.FProps[0].values[0], 0.1, 1e-12);
    EXPECT_NEAR(g.FProps[0].values[5], -0.6, 1e-12);
    EXPECT_NEAR(g.FProps[0].values[6], 0.7, 1e-12);
}

// An optimisation as version 13 prints it: the step lines start with a capital.
TEST(JaguarReaderTest, Version13OptimisationSteps) {
    std::vector<std::string> l = {L({{3, "Jaguar version 13.3, release 113"}})};
    l = Join(l, Table("Input geometry:", "0.1173000000"));
    l = Join(l, Energy("SCFE: SCF energy: DFT(b3lyp)      -76.00000000001 hartrees   iterations:   7"));
    const char* zs[2] = {"0.1180000000", "0.1190000000"};
    for (int k = 0; k < 2; ++k) {
        l.push_back(L({{3, "Geometry optimization step  " + std::to_string(k + 1)}}));
        l.push_back(L({{3, "energy:            -76.0000000000" + std::to_string(k + 1) + " hartrees"}}));
        l.push_back("");
        l = Join(l, Table("new geometry:", zs[k]));
        l = Join(l, Energy("SCFE: SCF energy: DFT(b3lyp)      -76.1" + std::to_string(k) + " hartrees   iterations:   5"));
    }
    l.push_back(L({{3, "Geometry optimization step  3"}}));
    l.push_back(L({{3, "**           Geometry optimization complete           **"}}));
    l = Join(l, Table("final geometry:", zs[1]));
    const auto data = outtest::ReadLines(l, jftJaguar);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_EQ(j.GeometriesCount(), 2);
    EXPECT_NEAR(j.Step(1)->GetVect(0).z, 0.119, 1e-12);
    EXPECT_NEAR(j.Step(1)->FEnergy, -76.11, 1e-12);
    EXPECT_EQ(j.fMainGeometry->Name, "Final geometry");
}

// Each scan point is a section: its optimisation steps and its optimised structure with
// the energy of the converged step; the scanner's start structure opens the next point.
TEST(JaguarReaderTest, RelaxedScanHasEveryPoint) {
    const char* file = "jaguar/cclib__basicJaguar8.3--dvb_scan_relaxed.out";
    QV_REQUIRE_TESTDATA(file);
    const auto scan = outtest::ReadTestData(file);
    ASSERT_EQ(scan->fjobscount, 1);
    const TJobData& j = *scan->Job(0);
    EXPECT_EQ(j.ftype, jtscan);
    EXPECT_TRUE(j.fCorrect);
    ASSERT_EQ(j.fScanCount, 13);
    ASSERT_EQ(j.FScanParams.ParamsCount(), 1);
    EXPECT_EQ(j.FScanParams.FParams[0].ParamName, "d");
    // The scanner's energies, printed with six decimals.
    const double printed[13] = {-382.308265, -382.306933, -382.302579, -382.299537, -382.302626, -382.306939, -382.308255,
                                -382.306933, -382.302626, -382.299536, -382.302579, -382.306933, -382.308262};
    for (int s = 0; s < 13; ++s) {
        const TScanDataRec& d = j.fScanData[static_cast<size_t>(s)];
        ASSERT_TRUE(d.paramsvalues && d.paramsvalues->fcount == 1) << s;
        EXPECT_DOUBLE_EQ((*d.paramsvalues)[0], 30.0 * s) << s;
        ASSERT_TRUE(d.Energy) << s;
        EXPECT_NEAR(*d.Energy, printed[s], 6e-7) << s;
        const TScanSectionRec& sec = j.fScanBorders[static_cast<size_t>(s)];
        EXPECT_LE(sec.firstgeometry, sec.lastgeometry) << s;
        EXPECT_TRUE(j.Step(sec.lastgeometry)->FHasEnergy) << s;
    }
    // The first point ends at the structure of its converged step.
    EXPECT_NEAR(j.Step(j.fScanBorders[0].lastgeometry)->FEnergy, -382.30826538703, 1e-10);
    EXPECT_NEAR(j.Step(j.fScanBorders[0].lastgeometry)->SourceCoords(0).Coords[0].y, -1.4431135715, 1e-10);
}

TEST(JaguarReaderTest, RealOutputs) {
    QV_REQUIRE_TESTDATA("jaguar/cclib__basicJaguar8.3--dvb_ir.out");
    const auto ir = outtest::ReadTestData("jaguar/cclib__basicJaguar8.3--dvb_ir.out");
    const TJobData& f = *ir->Job(0);
    EXPECT_EQ(f.fname, "Frequencies");
    ASSERT_EQ(f.FrequenciesCount(), 54);
    EXPECT_NEAR(f.Mode(0)->Freq(), 53.46, 1e-9);
    EXPECT_NEAR(f.Mode(2)->FIRInten.value(), 0.37, 1e-9);
    EXPECT_NEAR(f.Mode(3)->GetVect(0).x, -0.00811, 1e-9);

    const auto opt = outtest::ReadTestData("jaguar/cclib__basicJaguar8.3--dvb_gopt_ks.out");
    const TJobData& o = *opt->Job(0);
    EXPECT_EQ(o.ftype, jtopt);
    EXPECT_TRUE(o.fCorrect);
    ASSERT_EQ(o.GeometriesCount(), 3);
    EXPECT_NEAR(o.Step(0)->FEnergy, -382.30771557291, 1e-10);
    EXPECT_TRUE(o.Step(0)->HasGrad());
}

// Every real output: the final structure has the energy of the highest level the job
// completed there (the LMP2 total after the SCF), from the line Jaguar printed it on.
// CIS and TDDFT excitations leave the ground state's SCF energy.
TEST(JaguarReaderTest, EveryRealOutputTakesItsHighestLevel) {
    QV_REQUIRE_TESTDATA("jaguar/cclib__basicJaguar8.3--water_lmp2.out");
    const struct {
        const char* file;
        const char* line;
        double energy;
    } cases[] = {
        {"jaguar/cclib__basicJaguar13.3--water_cis.out", "SCFE: SCF energy: HF       -75.98196659880", -75.9819665988},
        {"jaguar/cclib__basicJaguar8.3--dvb_gopt_ks.out", "SCFE: SCF energy: DFT(b3lyp)      -382.30825733242",
         -382.30825733242},
        {"jaguar/cclib__basicJaguar8.3--dvb_ir.out", "SCFE: SCF energy: DFT(b3lyp)      -382.30825874596", -382.30825874596},
        {"jaguar/cclib__basicJaguar8.3--dvb_scan_relaxed.out", "SCFE: SCF energy: DFT(b3lyp)      -382.30826154312",
         -382.30826154312},
        {"jaguar/cclib__basicJaguar8.3--dvb_sp_ks.out", "SCFE: SCF energy: DFT(b3lyp)      -382.30825829250", -382.3082582925},
        {"jaguar/cclib__basicJaguar8.3--dvb_td.out", "SCFE: SCF energy: DFT(b3lyp)      -382.30825829695", -382.30825829695},
        {"jaguar/cclib__basicJaguar8.3--water_lmp2.out", "Total LMP2 Energy.......     -76.11256280977", -76.11256280977},
        {"jaguar/cclib__dvb_sp.out", "SCFE: SCF energy: DFT      -382.30825870594", -382.30825870594},
    };
    for (const auto& c : cases) outtest::ExpectOneJobEnergyFromLastLine(c.file, c.line, c.energy);
}

} // namespace
