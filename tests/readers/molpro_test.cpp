// Molpro outputs: coordinate headers and units, state energy blocks with the
// ground state "1.1", populations by angular momentum with atom labels, jobs
// without coordinates, optimisations from variable tables, imaginary modes,
// bad coordinates, and golden dumps of real outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "test_data.h"
#include "readers/molpro_reader.h"
#include "readers/molpro_zmatrix.h"
#include "foundation/geometry.h"
#include "results/job_data.h"
#include "results/main_geometry.h"
#include "results/missing_structure.h"
#include "results/result_data.h"

namespace {

// A line with each text starting at its 1-based column.
std::string MpLine(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        if (static_cast<int>(s.size()) < col - 1) s.resize(static_cast<size_t>(col - 1), ' ');
        s.replace(static_cast<size_t>(col - 1), text.size(), text);
    }
    return s;
}

std::unique_ptr<TResultData> ReadMolproLines(const std::vector<std::string>& lines) {
    TParserList l;
    for (const std::string& s : lines) l.Add(s);
    auto data = std::make_unique<TResultData>();
    data->AddFromList(l, jftMolpro, 0, l.Count() - 1);
    return data;
}

void ReadMolproTestFile(const char* file, TResultData& data) {
    const std::string path = qvtest::TestDataFile(file).string();
    data.ReadFromFile(path, WatchFileType(path));
}

// One job of water (labels as given) with an empty step, for the step reader.
struct TMolproStepFixture {
    TResultData data;
    TJobData* job;
    TStepGeometry* step;
    TParserList list;
    TMolproStepFixture(const std::vector<std::string>& lines, std::vector<std::string> labels = {"O", "H", "H"}) {
        job = data.NewJob();
        for (int e : {8, 1, 1}) job->fatoms.Add(e);
        for (const std::string& l : labels)
            if (l.find_first_of("0123456789") != std::string::npos) job->FAtomLabels = labels;
        step = job->AddStep();
        for (const std::string& s : lines) list.Add(s);
    }
    void Read() { FindReadFromMolproList(*step, list, 0, list.Count() - 1); }
};

const std::vector<std::string> WaterBohrRows = {
    "   1  O       8.00    0.000000000    0.000000000    0.000000000",
    "   2  H       1.00    1.000000000    0.000000000    0.000000000",
    "   3  H       1.00    0.000000000    2.000000000    0.000000000",
};

std::vector<std::string> WithHeader(const std::string& header, const std::vector<std::string>& rows) {
    std::vector<std::string> l = {" " + header, "", " NR  ATOM    CHARGE       X              Y              Z", ""};
    l.insert(l.end(), rows.begin(), rows.end());
    l.push_back("");
    return l;
}

TEST(MolproStepTest, CoordinateHeadersGiveTheirUnits) {
    struct TCase {
        std::string header;
        std::vector<std::string> rows;
        double factor;
    };
    const std::vector<std::string> xyzrows = {" O          0.0000000000        0.0000000000        0.0000000000",
                                              " H          1.0000000000        0.0000000000        0.0000000000",
                                              " H          0.0000000000        2.0000000000        0.0000000000"};
    const TCase cases[] = {{"ATOMIC COORDINATES", WaterBohrRows, 0.529177249},
                           {"Atomic Coordinates", WaterBohrRows, 0.529177249},
                           {"Current geometry (xyz format, in Angstrom)", xyzrows, 1.0}};
    for (const TCase& c : cases) {
        TMolproStepFixture f(WithHeader(c.header, c.rows));
        f.Read();
        ASSERT_EQ(f.step->fcount, 3) << c.header;
        EXPECT_DOUBLE_EQ(f.step->GetVect(1).x, c.factor) << c.header;
        EXPECT_DOUBLE_EQ(f.step->GetVect(2).y, 2 * c.factor) << c.header;
    }
}

std::vector<std::string> StateLines(const std::vector<std::string>& energies) {
    std::vector<std::string> l = WithHeader("ATOMIC COORDINATES", WaterBohrRows);
    for (const std::string& e : energies) {
        l.push_back("");
        l.push_back(e);
        l.push_back(" Nuclear energy                         9.18738045");
        if (e.find("ITER") == std::string::npos) {
            l.push_back(MpLine({{2, "Dipole moment /Debye"}, {36, "   0.00000000"}, {51, "   0.00000000"}, {66, "   1.00000000"}}));
            l.push_back("");
        }
    }
    return l;
}

TEST(MolproStepTest, StateEnergyLinesAndTheGroundState) {
    // The later ground state gives the energy; an excited state gives only its description;
    // a line with "ITER" at columns 3-6 is no state energy line.
    TMolproStepFixture f(StateLines({" !RHF STATE  1.1 Energy              -76.100000000000",
                                     "  ITER STATE 2.1 ENERGY   -99.0",
                                     " !RHF STATE  1.1 Energy              -76.200000000000",
                                     " !MCSCF STATE  2.1 Energy            -75.900000000000"}));
    f.Read();
    EXPECT_TRUE(f.step->FHasEnergy);
    EXPECT_DOUBLE_EQ(f.step->FEnergy, -76.2);
    ASSERT_TRUE(f.step->FHasDipole);
    EXPECT_DOUBLE_EQ(f.step->FDipole.z, 1.0);
    const std::string d = f.step->Description.GetText();
    EXPECT_NE(d.find("-75.900000000000"), std::string::npos);
    EXPECT_EQ(d.find("-99.0"), std::string::npos);
    EXPECT_NE(d.find("1.00000000 [1]"), std::string::npos);
}

TEST(MolproStepTest, OldUppercaseLayoutAndAnExcitedStateAlone) {
    TMolproStepFixture old(StateLines({" !UHF STATE 1.1 ENERGY               -379.584591585836"}));
    old.Read();
    EXPECT_DOUBLE_EQ(old.step->FEnergy, -379.584591585836);
    TMolproStepFixture excited(StateLines({" !MCSCF STATE  2.1 Energy            -75.900000000000"}));
    excited.Read();
    EXPECT_FALSE(excited.step->FHasEnergy);
    EXPECT_FALSE(excited.step->FHasDipole);
}

TEST(MolproStepTest, ResultTotalOfACorrelatedMethodIsTheEnergy) {
    // The "!" result line of the method after the SCF decides; the last one wins and
    // stays in the description with its source line.
    struct TCase {
        std::vector<std::string> lines;
        double energy;
    };
    const TCase cases[] = {
        {{" !RHF STATE  1.1 Energy              -76.024889896268", " !MP2 total energy                   -76.228119090000"},
         -76.22811909},
        {{" !RHF STATE  1.1 Energy              -76.024889896268", "  CCSD total energy                   -76.237695489563",
          " !CCSD(T) total energy                -76.240838058396"},
         -76.240838058396},
        {{" !RHF STATE  1.1 Energy              -76.024889896268", " !CCSD total energy                  -76.237695489563"},
         -76.237695489563},
        // A total printed before the SCF of the step does not replace it.
        {{" !MP2 total energy                   -76.228119090000", " !RHF STATE  1.1 Energy              -76.024889896268"},
         -76.024889896268},
    };
    for (const TCase& c : cases) {
        std::vector<std::string> l = StateLines({c.lines[0]});
        for (size_t k = 1; k < c.lines.size(); ++k) {
            l.push_back(c.lines[k]);
            l.push_back("");
        }
        TMolproStepFixture f(l);
        f.Read();
        EXPECT_TRUE(f.step->FHasEnergy) << c.lines.back();
        EXPECT_DOUBLE_EQ(f.step->FEnergy, c.energy) << c.lines.back();
    }
}

TEST(MolproReaderTest, CcsdtJobGivesItsTotalEnergy) {
    const char* file = "molpro/cclib__basicMolpro2018--h2o_ccsdt.out";
    QV_REQUIRE_TESTDATA(file);
    TResultData data;
    ReadMolproTestFile(file, data);
    ASSERT_EQ(data.fjobscount, 1);
    const TStepGeometry& g = *data.Job(0)->fMainGeometry;
    EXPECT_DOUBLE_EQ(g.FEnergy, -76.240838058396);
    const std::string d = g.Description.GetText();
    EXPECT_NE(d.find("!CCSD(T) total energy                -76.240838058396"), std::string::npos);
    EXPECT_NE(d.find("!RHF STATE  1.1 Energy               -76.024889896268"), std::string::npos);
}

std::vector<std::string> PopulationLines(const std::string& header, const std::vector<std::string>& rows) {
    std::vector<std::string> l = WithHeader("ATOMIC COORDINATES", WaterBohrRows);
    l.push_back(" Population analysis by basis function type");
    l.push_back("");
    l.push_back(header);
    l.insert(l.end(), rows.begin(), rows.end());
    l.push_back("");
    return l;
}

const std::string PopHeader = " Unique atom        s        p        d        f        g    Total    Charge";

TEST(MolproStepTest, PopulationsByLabelAndSignAtColumn69) {
    const std::vector<std::string> rows = {
        "   1  H2      0.60000  0.00000  0.00000  0.00000  0.00000  0.60000  + 0.40000",
        "   2  O1      3.80000  4.60000  0.00000  0.00000  0.00000  8.40000  - 0.40000",
        "   3  X9      0.60000  0.00000  0.00000  0.00000  0.00000  0.60000  + 0.40000"};
    TMolproStepFixture f(PopulationLines(PopHeader, rows), {"O1", "H2", "H3"});
    f.Read();
    ASSERT_EQ(f.step->PropsCount(), 7);
    EXPECT_EQ(f.step->FProps[6].name, "Mulliken charges");
    EXPECT_DOUBLE_EQ(f.step->FProps[6].values[0], -0.4);  // the row of "O1"
    EXPECT_DOUBLE_EQ(f.step->FProps[6].values[1], 0.4);
    EXPECT_DOUBLE_EQ(f.step->FProps[1].values[0], 4.6);
    EXPECT_DOUBLE_EQ(f.step->FProps[6].values[2], -999999999.9999);  // "X9" names no atom of the job
}

TEST(MolproStepTest, PopulationHeaderWithoutChargeAddsNothing) {
    TMolproStepFixture f(PopulationLines(" Unique atom        s        p        d        f        g    Total",
                                         {"   1  O       3.80000  4.60000  0.00000  0.00000  0.00000  8.40000"}));
    f.Read();
    EXPECT_EQ(f.step->PropsCount(), 0);
}

TEST(MolproStepTest, BadCoordinateRaises) {
    std::vector<std::string> rows = WaterBohrRows;
    rows[1] = "   2  H       1.00    1.0000x0000    0.000000000    0.000000000";
    TMolproStepFixture f(WithHeader("ATOMIC COORDINATES", rows));
    EXPECT_ANY_THROW(f.Read());
}

const std::string DataSets = MpLine({{2, "DATASETS  * FILE   NREC   LENGTH (MB)   RECORD NAMES"}});

// A second job: an optimiser's part that prints no coordinates.
void AddOptPartWithoutAtoms(std::vector<std::string>& l) {
    l.push_back(DataSets);
    l.push_back(" PROGRAM * OPT (Geometry optimization)");
    for (int i = 0; i < 55; ++i) l.push_back("");
    l.push_back(DataSets);
}

TEST(MolproReaderTest, JobsWithoutCoordinates) {
    // A first job without coordinates yields nothing.
    const auto none = ReadMolproLines({" PROGRAM * SCF", "", DataSets});
    EXPECT_TRUE(none->fjobscount == 0 || !none->Job(0)->JobHasAnything());
    EXPECT_FALSE(none->FLoadMessage.empty());
    // A later one (an optimiser's part that prints no coordinates) shows the previous
    // job's structure, hidden.
    std::vector<std::string> l = WithHeader("ATOMIC COORDINATES", WaterBohrRows);
    AddOptPartWithoutAtoms(l);
    const auto data = ReadMolproLines(l);
    ASSERT_EQ(data->fjobscount, 2);
    const TJobData& j = *data->Job(1);
    EXPECT_EQ(j.fatoms.fcount, 3);
    EXPECT_TRUE(j.fMainGeometry->fhide);
    ASSERT_EQ(j.fMainGeometry->fcount, 3);
    EXPECT_DOUBLE_EQ(j.fMainGeometry->GetVect(1).x, 0.529177249);
}

TEST(MolproReaderTest, LabelsWithDigitsAreNeeded) {
    std::vector<std::string> rows = WaterBohrRows;
    rows[1] = "   2  H1      1.00    1.000000000    0.000000000    0.000000000";
    rows[2] = "   3  Q       1.00    0.000000000    2.000000000    0.000000000";
    std::vector<std::string> l = WithHeader("ATOMIC COORDINATES", rows);
    const auto data = ReadMolproLines(l);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.FAtomLabels, std::optional(std::vector<std::string>{"O", "H1", "Q"}));
    EXPECT_EQ(j.fatoms.GetItem(1), 1);
    EXPECT_EQ(j.fatoms.GetItem(2), 0);  // "Q" names no element
    // Labels without digits are not kept; a later job without atoms takes the labels over.
    EXPECT_FALSE(ReadMolproLines(WithHeader("ATOMIC COORDINATES", WaterBohrRows))->Job(0)->FAtomLabels);
    AddOptPartWithoutAtoms(l);
    const auto two = ReadMolproLines(l);
    ASSERT_EQ(two->fjobscount, 2);
    EXPECT_EQ(two->Job(1)->FAtomLabels, two->Job(0)->FAtomLabels);
}

// One optimiser table: the energy row and 3 coordinate rows per atom, two columns.
std::vector<std::string> VariableTable(double e1, double e2) {
    auto num = [](double v) {
        char b[32];
        std::snprintf(b, sizeof b, "%15.8f", v);
        return std::string(b);
    };
    std::vector<std::string> l = {" Variable           Last           Current        Next", ""};
    l.push_back(MpLine({{3, "ENERGY"}, {40, num(e1)}, {55, num(e2)}}));
    const double c[3][3] = {{0, 0, 0}, {1.5, 0, 0}, {0, 1.5, 0}};
    for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 3; ++k)
            l.push_back(MpLine({{3, std::string(1, "XYZ"[k]) + std::to_string(a + 1) + " / ANG"},
                                {40, num(c[a][k] + (e1 < -76.15 ? 0.1 : 0))},
                                {55, num(c[a][k] + 0.2)}}));
    l.push_back("");
    return l;
}

// The water input and two optimisation points read from the optimiser's variable tables.
std::vector<std::string> TwoVariableTablePoints() {
    std::vector<std::string> l = WithHeader("ATOMIC COORDINATES", WaterBohrRows);
    for (int p = 0; p < 2; ++p) {
        l.push_back(" Optimization point " + std::to_string(p + 1));
        l.push_back("");
        const std::vector<std::string> t = VariableTable(-76.1 - 0.1 * p, -76.25);
        l.insert(l.end(), t.begin(), t.end());
    }
    return l;
}

TEST(MolproReaderTest, OptimisationFromVariableTables) {
    std::vector<std::string> l = TwoVariableTablePoints();
    l.push_back(" END OF GEOMETRY OPTIMIZATION.");
    const auto data = ReadMolproLines(l);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_EQ(j.GeometriesCount(), 3);  // one per point and the last point's next column
    EXPECT_DOUBLE_EQ(j.Step(0)->FEnergy, -76.1);
    EXPECT_DOUBLE_EQ(j.Step(1)->FEnergy, -76.2);
    EXPECT_DOUBLE_EQ(j.Step(2)->FEnergy, -76.25);
    EXPECT_NEAR(j.Step(1)->GetVect(1).x, 1.6, 1e-12);  // ångström: no conversion
    EXPECT_NEAR(j.Step(2)->GetVect(2).y, 1.7, 1e-12);
    EXPECT_TRUE(j.fStartGeometry->existing);
}

// The optimiser's summary after the points: row q is of point q, with its largest and RMS
// gradient; a line without an iteration between the rows is passed over. An optimisation
// read from the variable tables that ends ends at the last point's next structure, unless it
// says it did not converge.
TEST(MolproReaderTest, SummaryRowsGiveThePointsTheirGradients) {
    for (const bool converged : {true, false}) {
        SCOPED_TRACE(converged);
        std::vector<std::string> l = TwoVariableTablePoints();
        if (!converged) l.push_back(" No convergence in max. number of iterations");
        l = outtest::Join(l, {" END OF GEOMETRY OPTIMIZATION.", "",
                              " ITER.   ENERGY(OLD)    ENERGY(NEW)      DE          GRADMAX     GRADNORM    GRADRMS     STEPMAX",
                              "   1   -76.10000000   -76.20000000    -0.10000000  0.10914645  0.14976643  0.00880979  0.13750564",
                              " Freezing grid",
                              "   2   -76.20000000   -76.25000000    -0.05000000  0.00007358  0.00015845  0.00000932  0.00009610",
                              ""});
        const auto data = ReadMolproLines(l);
        ASSERT_EQ(data->fjobscount, 1);
        const TJobData& j = *data->Job(0);
        ASSERT_EQ(j.GeometriesCount(), 3);
        const double maxes[] = {0.10914645, 0.00007358}, rmses[] = {0.00880979, 0.00000932};
        for (int q = 0; q < 2; ++q) {
            ASSERT_TRUE(j.Step(q)->FHasMaxRMSGradient) << q;
            EXPECT_DOUBLE_EQ(j.Step(q)->FMaxGradient, maxes[q]) << q;
            EXPECT_DOUBLE_EQ(j.Step(q)->FRMSGradient, rmses[q]) << q;
        }
        EXPECT_FALSE(j.Step(2)->FHasMaxRMSGradient);  // no row is of the next structure
        EXPECT_DOUBLE_EQ(j.Step(1)->FEnergy, -76.2);
        EXPECT_DOUBLE_EQ(j.Step(2)->FEnergy, -76.25);
        const TMainGeometry& m = *j.fMainGeometry;
        ASSERT_EQ(m.existing, converged);
        if (!converged) continue;
        EXPECT_EQ(m.Name, "Optimized geometry");
        EXPECT_DOUBLE_EQ(m.FEnergy, -76.25);
        EXPECT_DOUBLE_EQ(m.GetVect(1).x, j.Step(2)->GetVect(1).x);
    }
}

std::vector<std::string> ModeBlock(const std::string& header, const std::string& wavenumbers) {
    std::vector<std::string> l;
    if (!header.empty()) l = {" " + header, ""};
    l.push_back(MpLine({{24, "    1 A1    "}, {36, "    2 B2    "}}));
    l.push_back(MpLine({{2, "Wavenumbers [cm-1]"}, {24, wavenumbers}}));
    l.push_back(MpLine({{2, "Intensities [km/mol]"}, {24, "        1.50        2.50"}}));
    for (int a = 1; a <= 3; ++a)
        for (char k : {'X', 'Y', 'Z'})
            l.push_back(MpLine({{12, std::string(1, k) + std::to_string(a)}, {24, "     0.10000    -0.20000"}}));
    l.push_back("");
    return l;
}

TEST(MolproReaderTest, ImaginaryModesStayNegativeInLaterBlocks) {
    std::vector<std::string> l = WithHeader("ATOMIC COORDINATES", WaterBohrRows);
    for (const auto& b : {ModeBlock("Normal Modes of imaginary frequencies", "      512.00      100.00"),
                          ModeBlock("", "       50.00       40.00"),
                          ModeBlock("Normal Modes of low/zero frequencies", "        1.00        2.00")}) {
        l.insert(l.end(), b.begin(), b.end());
    }
    const auto data = ReadMolproLines(l);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtfreq);
    ASSERT_EQ(j.FrequenciesCount(), 6);
    EXPECT_DOUBLE_EQ(j.Mode(0)->Freq(), -512);
    EXPECT_DOUBLE_EQ(j.Mode(3)->Freq(), -40);  // no header of its own
    EXPECT_DOUBLE_EQ(j.Mode(4)->Freq(), 1);
    EXPECT_EQ(j.Mode(1)->FSym, "B2");
    EXPECT_DOUBLE_EQ(j.Mode(1)->FIRInten.value(), 2.5);
    EXPECT_DOUBLE_EQ(j.Mode(1)->GetVect(2).y, -0.2);
}

TEST(MolproReaderTest, BadStepCoordinateDropsTheStepOnly) {
    std::vector<std::string> l = WithHeader("ATOMIC COORDINATES", WaterBohrRows);
    for (int p = 0; p < 3; ++p) {
        l.push_back(" Optimization point " + std::to_string(p + 1));
        std::vector<std::string> rows = WaterBohrRows;
        if (p == 1) rows[2] = "   3  H       1.00    0.000000000    2.0000?0000    0.000000000";
        const std::vector<std::string> c = WithHeader("ATOMIC COORDINATES", rows);
        l.insert(l.end(), c.begin(), c.end());
        l.push_back(" !RHF STATE  1.1 Energy              -76." + std::to_string(p + 1) + "00000000000");
        l.push_back("");
    }
    const auto data = ReadMolproLines(l);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    ASSERT_EQ(j.GeometriesCount(), 2);
    EXPECT_DOUBLE_EQ(j.Step(1)->FEnergy, -76.3);
    EXPECT_FALSE(j.fCorrect);
    EXPECT_NE(j.fname.find("(can't read properly)"), std::string::npos);
}

TEST(MolproReaderTest, OptimisationWithoutPointsEndsAtItsCartesianResult) {
    // No optimisation points and no coordinates per step: the input coordinates start the
    // job and the Cartesian block after the optimisation is its result, with the energy
    // and populations of the run on it.
    const char* file = "molpro/cclib__basicMolpro2012--dvb_gopt.out";
    QV_REQUIRE_TESTDATA(file);
    TResultData data;
    ReadMolproTestFile(file, data);
    ASSERT_EQ(data.fjobscount, 1);
    const TJobData& j = *data.Job(0);
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_TRUE(j.fStartGeometry->existing);
    EXPECT_NEAR(j.fStartGeometry->GetVect(0).x, -2.651107280 * 0.529177249, 1e-12);
    const TStepGeometry& g = *j.fMainGeometry;
    ASSERT_EQ(g.fcount, 20);
    EXPECT_DOUBLE_EQ(g.GetVect(0).x, -1.3958656285);
    EXPECT_DOUBLE_EQ(g.GetVect(19).y, -1.4481693264);
    EXPECT_DOUBLE_EQ(g.FEnergy, -382.048356257733);
    ASSERT_EQ(g.PropsCount(), 7);
    EXPECT_DOUBLE_EQ(g.FProps[6].values[0], -0.00601);
}

// Molpro 2012 writes the points of an optimisation to its log file: the optimiser's summary
// gives each its energy and gradients, the structure the last row went on to is the last point,
// and only the first (the start) and the last (the result) hold the structures the output prints.
TEST(MolproReaderTest, SummaryRowsArePointsOfAnOptimisationThatPrintsNone) {
    const char* file = "molpro/cclib__basicMolpro2012--dvb_gopt.out";
    QV_REQUIRE_TESTDATA(file);
    TResultData data;
    ReadMolproTestFile(file, data);
    ASSERT_EQ(data.fjobscount, 1);
    const TJobData& j = *data.Job(0);
    EXPECT_TRUE(j.fCorrect);
    // "   1  -382.02936906  -382.04929131 ... 0.10954412  0.15375980  0.03729223 ..." to row 7,
    // whose ENERGY(NEW) -382.04835616 is that of the optimised structure.
    const double energies[] = {-382.02936906, -382.04929131, -382.04869539, -382.04801079,
                               -382.04825935, -382.04837814, -382.04834596, -382.04835616};
    const double maxes[] = {0.10954412, 0.02258077, 0.00757500, 0.00324133, 0.00085907, 0.00038057, 0.00026274};
    const double rmses[] = {0.03729223, 0.00851981, 0.00279225, 0.00139512, 0.00039165, 0.00017145, 0.00010188};
    ASSERT_EQ(j.GeometriesCount(), 8);
    for (int q = 0; q < 8; ++q) {
        const TStepGeometry& g = *j.Step(q);
        EXPECT_DOUBLE_EQ(g.FEnergy, energies[q]) << q;
        ASSERT_EQ(g.FHasMaxRMSGradient, q < 7) << q;
        if (q < 7) {
            EXPECT_DOUBLE_EQ(g.FMaxGradient, maxes[q]) << q;
            EXPECT_DOUBLE_EQ(g.FRMSGradient, rmses[q]) << q;
        }
        const bool printed = q == 0 || q == 7;
        EXPECT_EQ(HoldsNoStructure(j, g), !printed) << q;
        if (!printed)
            EXPECT_EQ(NoStructureText(g), std::string(NoStructureNote) +
                                              ": Molpro writes the optimization's points to its log file, "
                                              "/home/langner/basicMolpro2012/dvb_gopt.log.")
                << q;
    }
    ASSERT_EQ(j.Step(0)->fcount, 20);
    EXPECT_DOUBLE_EQ(j.Step(0)->GetVect(0).x, j.fStartGeometry->GetVect(0).x);
    ASSERT_EQ(j.Step(7)->fcount, 20);
    EXPECT_DOUBLE_EQ(j.Step(7)->GetVect(19).y, -1.4481693264);
    EXPECT_DOUBLE_EQ(j.fMainGeometry->GetVect(19).y, -1.4481693264);
}

double MaxDeviation(const TStepGeometry& a, const TStepGeometry& b) {
    double d = 0;
    for (int i = 0; i < a.fcount; ++i) d = std::max(d, SubstrVects(a.GetVect(i), b.GetVect(i)).VectRad());
    return d;
}

TEST(MolproReaderTest, ZmatrixOptimisationBuildsEachPointFromTheInput) {
    // The variable tables hold Z-matrix variables: each point is the input's Z-matrix with
    // the point's values, laid over the start structure (atoms grouped by element there).
    const char* file = "molpro/cclib__basicMolpro2006--dvb_gopt.out";
    QV_REQUIRE_TESTDATA(file);
    TResultData data;
    ReadMolproTestFile(file, data);
    ASSERT_EQ(data.fjobscount, 1);
    const TJobData& j = *data.Job(0);
    EXPECT_EQ(j.ftype, jtopt);
    ASSERT_EQ(j.GeometriesCount(), 8);
    // The first point's current values are the start structure.
    EXPECT_LT(MaxDeviation(*j.Step(0), *j.fStartGeometry), 1e-4);
    for (int s = 0; s < 8; ++s) {
        const TStepGeometry& g = *j.Step(s);
        EXPECT_GE(g.BondsCount(), 20) << s;
        EXPECT_LT(MaxDeviation(g, *j.fStartGeometry), 0.2) << s;
    }
    // "c 2 cc8" binds the seventh carbon to the first: the last step has the final cc8.
    EXPECT_NEAR(SubstrVects(j.Step(7)->GetVect(0), j.Step(7)->GetVect(6)).VectRad(), 1.46813093, 1e-6);
    EXPECT_DOUBLE_EQ(j.Step(7)->FEnergy, -382.04424555);
    // The summary after "END OF GEOMETRY OPTIMIZATION" gives each point its gradients.
    EXPECT_DOUBLE_EQ(j.Step(0)->FMaxGradient, 0.10914645);
    EXPECT_DOUBLE_EQ(j.Step(0)->FRMSGradient, 0.00880979);
    EXPECT_DOUBLE_EQ(j.Step(6)->FMaxGradient, 0.00007358);
    EXPECT_DOUBLE_EQ(j.Step(6)->FRMSGradient, 0.00000932);
    EXPECT_FALSE(j.Step(7)->FHasMaxRMSGradient);
    // The optimisation ended at the last step's structure, computed after it.
    const TMainGeometry& m = *j.fMainGeometry;
    ASSERT_TRUE(m.existing);
    EXPECT_EQ(m.Name, "Optimized geometry");
    EXPECT_EQ(j.GetMainGeometry(), &m);
    EXPECT_LT(MaxDeviation(m, *j.Step(7)), 1e-12);
    EXPECT_DOUBLE_EQ(m.FEnergy, -382.044245551971);
}

// A water Z-matrix in bohr with its optimiser's table; or the same table without an input
// Z-matrix, which gives no structure.
std::vector<std::string> ZmatWaterOutput(bool withinput) {
    std::vector<std::string> l;
    if (withinput) {
        l = {" geometry={", "  o", "  h1 o roh", "  h2 o roh h1 ahoh", " }", " roh=1.8", " ahoh=104.0", ""};
    }
    const std::vector<std::string> c = WithHeader("ATOMIC COORDINATES", WaterBohrRows);
    l.insert(l.end(), c.begin(), c.end());
    for (int p = 0; p < 2; ++p) {
        l.push_back(" Optimization point " + std::to_string(p + 1));
        l.push_back("");
        l.push_back(" Variable                      Last           Current        Next           Gradient       Hessian");
        l.push_back("");
        l.push_back(" E(RHF) / Hartree            0.00000000   -76.0" + std::to_string(p) + "000000     0.00000000");
        l.push_back(" ROH / BOHR                  0.00000000     1.8" + std::to_string(p) + "000000     1.82000000");
        l.push_back(" AHOH / DEGREE               0.00000000   104.0" + std::to_string(p) + "000000   105.00000000");
        l.push_back("");
    }
    l.push_back(" END OF GEOMETRY OPTIMIZATION.");
    l.push_back("");
    l.push_back(" Current geometry (xyz format, in Angstrom)");
    l.push_back("");
    l.push_back("    3");
    l.push_back(" RHF/STO-3G  ENERGY=-76.02000000");
    l.push_back(" O          0.0000000000        0.0000000000        0.1200000000");
    l.push_back(" H          0.0000000000        0.7600000000       -0.4700000000");
    l.push_back(" H          0.0000000000       -0.7600000000       -0.4700000000");
    l.push_back("");
    return l;
}

TEST(MolproReaderTest, VariableTableIsNeverTakenForCoordinates) {
    const auto data = ReadMolproLines(ZmatWaterOutput(true));
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    ASSERT_EQ(j.GeometriesCount(), 3);
    const double bohr = 0.529177249;
    for (int s = 0; s < 3; ++s) {
        const TStepGeometry& g = *j.Step(s);
        // Each point's current values; the last point's next values end the path.
        const double roh = s == 0 ? 1.8 : (s == 1 ? 1.81 : 1.82), angle = s == 0 ? 104.0 : (s == 1 ? 104.01 : 105.0);
        EXPECT_NEAR(SubstrVects(g.GetVect(1), g.GetVect(0)).VectRad(), roh * bohr, 1e-9) << s;
        EXPECT_NEAR(SubstrVects(g.GetVect(2), g.GetVect(0)).VectRad(), roh * bohr, 1e-9) << s;
        EXPECT_NEAR(CoordsAngle(g.GetVect(1), g.GetVect(0), g.GetVect(2)) * 180 / M_PI, angle, 1e-9) << s;
    }
    EXPECT_DOUBLE_EQ(j.Step(1)->FEnergy, -76.01);
    // Without the input's Z-matrix the table gives no steps; the Cartesian result printed
    // after the optimisation is the job's structure.
    const auto bare = ReadMolproLines(ZmatWaterOutput(false));
    ASSERT_EQ(bare->fjobscount, 1);
    EXPECT_EQ(bare->Job(0)->GeometriesCount(), 0);
    ASSERT_EQ(bare->Job(0)->fMainGeometry->fcount, 3);
    EXPECT_DOUBLE_EQ(bare->Job(0)->fMainGeometry->GetVect(1).y, 0.76);
}

TEST(MolproZmatrixTest, DihedralFollowsTheCoordinateConvention) {
    TParserList l;
    for (const char* s : {" geometry={angstrom", " c", " o 1 1.2", " h 1 1.1 2 120", " f 1 1.3 2 110 3 dih", " }", " dih=75"})
        l.Add(s);
    TMolproZmatrix z;
    ASSERT_TRUE(FindMolproInputZmatrix(l, l.Count() - 1, z));
    std::vector<TVect> p;
    std::vector<int> e;
    ASSERT_TRUE(BuildMolproZmatrix(z, {}, p, e));
    ASSERT_EQ(p.size(), 4u);
    EXPECT_EQ(e, (std::vector<int>{6, 8, 1, 9}));
    EXPECT_NEAR(SubstrVects(p[3], p[0]).VectRad(), 1.3, 1e-12);
    EXPECT_NEAR(CoordsAngle(p[3], p[0], p[1]) * 180 / M_PI, 110, 1e-9);
    EXPECT_NEAR(CoordsAngle2(p[3], p[0], p[1], p[2]) * 180 / M_PI, 75, 1e-9);
    ASSERT_TRUE(BuildMolproZmatrix(z, {{"dih", -75.0}}, p, e));
    EXPECT_NEAR(CoordsAngle2(p[3], p[0], p[1], p[2]) * 180 / M_PI, -75, 1e-9);
    // A variable that is set nowhere gives no structure.
    TMolproZmatrix unset = z;
    unset.inputs.clear();
    EXPECT_FALSE(BuildMolproZmatrix(unset, {}, p, e));
}

// Every real output: each job's final structure has the energy of the highest level it
// completed, from the line Molpro printed it on. The frequency job of dvb_ir prints no energy
// of its own (its reference energy goes to the log file); the .log companion is no output.
TEST(MolproReaderTest, EveryRealOutputTakesItsHighestLevel) {
    QV_REQUIRE_TESTDATA("molpro/cclib__basicMolpro2018--h2o_ccsdt.out");
    const struct {
        const char* file;
        int job;
        const char* marker;
        const char* value;
        double energy;
    } cases[] = {
        {"molpro/cclib__basicMolpro2006--dvb_gopt.out", 0, "!RKS STATE 1.1 ENERGY", "-382.044245551971",
         -382.044245551971},
        {"molpro/cclib__basicMolpro2006--dvb_sphf_un.out", 0, "!UHF STATE 1.1 ENERGY", "-379.584591585836",
         -379.584591585836},
        {"molpro/cclib__basicMolpro2012--dvb_gopt.out", 0, "!RKS STATE 1.1 Energy", "-382.048356257733",
         -382.048356257733},
        {"molpro/cclib__basicMolpro2012--dvb_ir.out", 0, "!RKS STATE 1.1 Energy", "-382.050711195855",
         -382.050711195855},
        {"molpro/cclib__basicMolpro2018--dvb_sphf.out", 0, "!RHF STATE  1.1 Energy", "-379.746610025206",
         -379.746610025206},
        {"molpro/cclib__basicMolpro2018--h2o_ccsdt.out", 0, "!CCSD(T) total energy", "-76.240838058396",
         -76.240838058396},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const auto data = outtest::ReadTestData(c.file);
        ASSERT_GT(data->fjobscount, c.job);
        const TStepGeometry& g = outtest::FinalStructure(*data->Job(c.job));
        ASSERT_TRUE(g.FHasEnergy);
        EXPECT_NEAR(g.FEnergy, c.energy, 1e-12);
        EXPECT_TRUE(qvtest::ShowsLineHolding(g, qvtest::TestDataFile(c.file).string(), c.marker, c.value));
    }
}

} // namespace
