// Dalton outputs: the coordinate layouts and labels, the basis summary and the
// atom types, the frequency table, the step's SCF table, dipole blocks,
// coupled-cluster summaries and shieldings, the job's energy and its line, a
// later step with a bad coordinate (the job stays with the steps before it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "source_lines.h"
#include "test_data.h"
#include "readers/dalton_reader.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

// A line with each text starting at its 1-based column.
std::string DalLine(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        if (static_cast<int>(s.size()) < col - 1) s.resize(static_cast<size_t>(col - 1), ' ');
        s.replace(static_cast<size_t>(col - 1), text.size(), text);
    }
    return s;
}

// A number written so that its decimal point stands at column dot.
std::pair<int, std::string> DalAt(int dot, double v, int decimals = 10) {
    char b[40];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    const std::string t(b);
    return {dot - static_cast<int>(t.find('.')), t};
}

std::unique_ptr<TResultData> ReadDaltonLines(const std::vector<std::string>& lines) {
    TParserList l;
    for (const std::string& s : lines) l.Add(s);
    auto data = std::make_unique<TResultData>();
    data->AddFromList(l, jftDalton, 0, l.Count() - 1);
    return data;
}

const double OH[2][3] = {{0, 0, 0}, {1.8, 0.2, -0.4}};

std::vector<std::string> Coordinates(bool wide, const char* label1, const char* label2) {
    std::vector<std::string> l = {DalLine({{3, "Cartesian Coordinates (a.u.)"}}), DalLine({{3, "------"}}), ""};
    const char* labels[2] = {label1, label2};
    for (int a = 0; a < 2; ++a) {
        if (wide) {
            l.push_back(DalLine({{1, labels[a]}, {7, "/ 1 :"}, DalAt(25, OH[a][0]), DalAt(48, OH[a][1]), DalAt(71, OH[a][2])}));
        } else {
            for (int k = 0; k < 3; ++k)
                l.push_back(DalLine({{7, k == 0 ? labels[a] : ""}, {14, std::string(1, "xyz"[k])}, DalAt(25, OH[a][k])}));
            l.push_back("");
        }
    }
    l.push_back("");
    l.push_back("");
    return l;
}

TEST(DaltonReaderTest, WideAndNarrowTablesGiveTheSameAtoms) {
    for (bool wide : {true, false}) {
        const auto data = ReadDaltonLines(Coordinates(wide, "O#1", "H"));
        ASSERT_EQ(data->fjobscount, 1) << wide;
        const TJobData& j = *data->Job(0);
        ASSERT_EQ(j.fatoms.fcount, 2) << wide;
        EXPECT_EQ(j.fatoms.GetItem(0), 8) << wide;
        EXPECT_EQ(j.fatoms.GetItem(1), 1) << wide;
        ASSERT_EQ(j.fMainGeometry->fcount, 2) << wide;
        EXPECT_DOUBLE_EQ(j.fMainGeometry->GetVect(1).x, 1.8 * 0.529177249) << wide;
        EXPECT_DOUBLE_EQ(j.fMainGeometry->GetVect(1).z, -0.4 * 0.529177249) << wide;
        EXPECT_EQ(j.fMainGeometry->Name, "Single point geometry (bohr)");
    }
    EXPECT_EQ(ReadDaltonLines(Coordinates(true, "Xq", "H"))->Job(0)->fatoms.GetItem(0), 0);
}

std::vector<std::string> WithBasisSummary(int count1, int count2) {
    std::vector<std::string> l = {DalLine({{3, "label    atoms   charge   prim    cont     basis"}}), DalLine({{3, "-----"}})};
    l.push_back(DalLine({{3, "N"}, {15, std::to_string(count1)}, {23, "7"}}));
    l.push_back(DalLine({{3, "H"}, {15, std::to_string(count2)}, {23, "1"}}));
    l.push_back(DalLine({{3, "-----"}}));
    const std::vector<std::string> c = Coordinates(true, "O", "H");
    l.insert(l.end(), c.begin(), c.end());
    return l;
}

TEST(DaltonReaderTest, BasisSummaryReplacesElementsOnlyWhenItAddsUp) {
    EXPECT_EQ(ReadDaltonLines(WithBasisSummary(1, 1))->Job(0)->fatoms.GetItem(0), 7);
    EXPECT_EQ(ReadDaltonLines(WithBasisSummary(2, 1))->Job(0)->fatoms.GetItem(0), 8);
}

// Labels such as "H1" name no element: the atom types' nuclear charges do, from the basis
// summary ("prim   cont", charges "1.0000") or, without it, from "Atomic type no." blocks.
TEST(DaltonReaderTest, AtomTypesNameLabelledAtoms) {
    const std::string path = qvtest::FixtureFile("dalton/water_h1_h2.out").string();
    TParserList file;
    file.LoadFromFile(path);
    std::vector<std::string> all, nosummary, notypes;
    bool insummary = false;
    for (int i = 0; i < file.Count(); ++i) {
        const std::string s(file.LineView(i));
        all.push_back(s);
        if (s.find("label    atoms") != std::string::npos) insummary = true;
        if (s.find("total:") != std::string::npos) insummary = false;
        if (!insummary) nosummary.push_back(s);
        if (s.find("Nuclear charge:") == std::string::npos) notypes.push_back(s);
    }
    std::vector<std::string> neither = nosummary;
    neither.erase(std::remove_if(neither.begin(), neither.end(),
                                 [](const std::string& s) { return s.find("Nuclear charge:") != std::string::npos; }),
                  neither.end());
    struct TCase {
        const char* what;
        const std::vector<std::string>& lines;
        int hydrogen;
    } cases[] = {{"both", all, 1}, {"basis summary", notypes, 1}, {"atom types", nosummary, 1}, {"neither", neither, 0}};
    for (const TCase& c : cases) {
        const auto data = ReadDaltonLines(c.lines);
        ASSERT_EQ(data->fjobscount, 1) << c.what;
        const TJobData& j = *data->Job(0);
        ASSERT_EQ(j.fatoms.fcount, 3) << c.what;
        EXPECT_EQ(j.fatoms.GetItem(0), 8) << c.what;
        EXPECT_EQ(j.fatoms.GetItem(1), c.hydrogen) << c.what;
        EXPECT_EQ(j.fatoms.GetItem(2), c.hydrogen) << c.what;
    }
}

std::vector<std::string> FrequencyOutput(bool tablelast) {
    std::vector<std::string> l = Coordinates(true, "O", "H");
    l.push_back(DalLine({{3, "Vibrational Frequencies and IR Intensities"}}));
    if (!tablelast) l.push_back("");
    std::vector<std::string> table = {
        DalLine({{3, "mode   irrep        frequency             IR intensity"}}), DalLine({{3, "======="}}),
        DalLine({{19, "cm-1       hartrees     km/mol"}}), DalLine({{3, "-------"}}),
        DalLine({{3, "1"}, {8, "A1"}, DalAt(22, 3500.25, 2), DalAt(30, 0.0159, 6), DalAt(44, 12.5, 3)}),
        DalLine({{3, "2"}, {8, "B2"}, DalAt(22, 310.5, 2), {25, "i"}, DalAt(30, 0.0014, 6), DalAt(44, 0.5, 3)})};
    std::vector<std::string> modes = {DalLine({{3, "Normal Coordinates (bohrs*amu**(1/2)):"}}),
                                      DalLine({{17, "1  3500"}, {29, "2   310"}}),
                                      DalLine({{3, "--------------------------"}}), ""};
    for (int a = 0; a < 2; ++a) {
        for (int k = 0; k < 3; ++k)
            modes.push_back(DalLine({{5, a ? "H" : "O"}, {12, std::string(1, "xyz"[k])}, DalAt(18, 0.1 * (k + 1), 6),
                                     DalAt(30, -0.2, 6)}));
        modes.push_back("");
    }
    if (tablelast) {
        // The table's rows within 15 lines of the section line, running to the last line.
        l.insert(l.end(), modes.begin(), modes.end() - 1);
        l.insert(l.end(), table.end() - 2, table.end());
    } else {
        l.insert(l.end(), table.begin(), table.end());
        l.insert(l.end(), {"", ""});
        l.insert(l.end(), modes.begin(), modes.end());
    }
    return l;
}

TEST(DaltonReaderTest, FrequencyTableWithImaginaryMode) {
    const auto data = ReadDaltonLines(FrequencyOutput(false));
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtfreq);
    ASSERT_EQ(j.FrequenciesCount(), 2);
    EXPECT_DOUBLE_EQ(j.Mode(0)->Freq(), 3500.25);
    EXPECT_DOUBLE_EQ(j.Mode(1)->Freq(), -310.5);
    EXPECT_EQ(j.Mode(1)->FSym, "B2");
    EXPECT_DOUBLE_EQ(j.Mode(0)->FIRInten.value(), 12.5);
    EXPECT_DOUBLE_EQ(j.Mode(0)->GetVect(1).z, 0.3);
    EXPECT_DOUBLE_EQ(j.Mode(1)->GetVect(0).x, -0.2);
}

TEST(DaltonReaderTest, FrequencyTableRunningToTheEndIsNotRead) {
    const auto data = ReadDaltonLines(FrequencyOutput(true));
    const TJobData& j = *data->Job(0);
    ASSERT_EQ(j.FrequenciesCount(), 2);  // from the normal coordinates
    EXPECT_DOUBLE_EQ(j.Mode(0)->Freq(), 0);
    EXPECT_FALSE(j.Mode(0)->FIRInten.has_value());
}

// A job of two atoms with an empty step, for the properties reader.
struct TDaltonPropsFixture {
    TResultData data;
    TJobData* job;
    TStepGeometry* step;
    TParserList list;
    TDaltonPropsFixture(int n, const std::vector<std::string>& lines) {
        job = data.NewJob();
        for (int i = 0; i < n; ++i) job->fatoms.Add(i == 0 ? 8 : 1);
        step = job->AddStep();
        for (const std::string& s : lines) list.Add(s);
    }
    void Read() { FindReadPropFromDaltonList(*step, list, 0, list.Count() - 1); }
};

std::vector<std::string> ScfTable(bool ended) {
    std::vector<std::string> l = {DalLine({{2, "Iter     Total energy    Error norm  Delta(E)"}}), " ------"};
    for (int i = 1; i <= 3; ++i) l.push_back(DalLine({{1, "@"}, {4, std::to_string(i)}, DalAt(12, -76.0 - 0.01 * i, 9)}));
    l.push_back(ended ? DalLine({{1, "@ ***"}, {7, "converged in   3 iterations"}}) : " x");
    l.push_back(" x");
    return l;
}

TEST(DaltonStepTest, ScfTableNeedsItsEnd) {
    TDaltonPropsFixture ended(2, ScfTable(true));
    ended.Read();
    ASSERT_EQ(ended.step->FSCFCycles->CyclesCount(), 3);
    EXPECT_DOUBLE_EQ(ended.step->FSCFCycles->Cycles[2].Energy.value_or(0), -76.03);
    TDaltonPropsFixture open(2, ScfTable(false));
    open.Read();
    EXPECT_EQ(open.step->FSCFCycles->CyclesCount(), 0);
}

std::vector<std::string> DipoleBlock(double z) {
    return {DalLine({{26, "Dipole moment components"}}), "", DalLine({{22, "au"}, {47, "Debye"}}), "",
            DalLine({{7, "x"}, DalAt(29, 0.0, 8), DalAt(45, 0.0, 8)}),
            DalLine({{7, "y"}, DalAt(29, 0.0, 8), DalAt(45, 0.0, 8)}),
            DalLine({{7, "z"}, DalAt(29, z / 2.54, 8), DalAt(45, z, 8)}), "", ""};
}

TEST(DaltonStepTest, LastDipoleBlockCounts) {
    std::vector<std::string> l = DipoleBlock(1.5);
    const std::vector<std::string> second = DipoleBlock(2.25);
    l.insert(l.end(), second.begin(), second.end());
    TDaltonPropsFixture f(2, l);
    f.Read();
    ASSERT_TRUE(f.step->FHasDipole);
    EXPECT_DOUBLE_EQ(f.step->FDipole.z, 2.25);
    EXPECT_NE(f.step->Description.GetText().find("[2.25000000]"), std::string::npos);
}

std::vector<std::string> CoupledCluster(int filler) {
    std::vector<std::string> l = {DalLine({{1, "@    Final HF energy:"}, {29, "   -76.0000000000"}}), "",
                                  DalLine({{2, "*"}, {22, "SUMMARY OF COUPLED CLUSTER CALCULATION"}}),
                                  DalLine({{2, "**************"}}), ""};
    l.push_back(DalLine({{13, "Total MP2"}, {25, "energy:"}, {43, "  -76.2000000000"}}));
    for (int i = 0; i < filler; ++i) l.push_back(DalLine({{13, "a line of the summary"}}));
    l.push_back(DalLine({{13, "Total CCSD(T)"}, {25, "energy:"}, {43, "  -76.3000000000"}}));
    l.push_back(DalLine({{13, "Total MCCSD"}, {25, "energy:"}, {43, "  -76.9000000000"}}));
    l.push_back(DalLine({{2, "**************"}}));
    return l;
}

TEST(DaltonStepTest, CoupledClusterSummaries) {
    TDaltonPropsFixture shortsum(2, CoupledCluster(2));
    shortsum.Read();
    EXPECT_DOUBLE_EQ(shortsum.step->FEnergy, -76.3);  // the MCCSD line is passed over
    EXPECT_NE(shortsum.step->Description.GetText().find("a line of the summary"), std::string::npos);
    TDaltonPropsFixture longsum(2, CoupledCluster(40));
    longsum.Read();
    EXPECT_DOUBLE_EQ(longsum.step->FEnergy, -76.3);
    EXPECT_EQ(longsum.step->Description.GetText().find("a line of the summary"), std::string::npos);
}

TEST(DaltonStepTest, FinalEnergyFromTheDescription) {
    TDaltonPropsFixture f(2, {DalLine({{1, "@    Final DFT energy:"}, {29, "  -382.050716652386"}})});
    f.Read();
    EXPECT_TRUE(f.step->FHasEnergy);
    EXPECT_DOUBLE_EQ(f.step->FEnergy, -382.050716652386);
}

// MP2 after the SCF gives the energy; a final MCSCF energy (MP2 only started it) stays.
TEST(DaltonStepTest, Mp2TotalFollowsTheScf) {
    const std::string mp2 = DalLine({{1, "@"}, {5, "= MP2 second order energy   :"}, {39, "-76.2345678901"}});
    struct TCase {
        const char* final;
        double energy;
    } cases[] = {{"Final HF energy:", -76.2345678901}, {"Final MCSCF energy:", -76.05}};
    for (const TCase& c : cases) {
        TDaltonPropsFixture f(2, {mp2, "", DalLine({{1, "@"}, {6, c.final}, {29, "      -76.050000000000"}})});
        f.Read();
        EXPECT_TRUE(f.step->FHasEnergy) << c.final;
        EXPECT_DOUBLE_EQ(f.step->FEnergy, c.energy) << c.final;
        EXPECT_NE(f.step->Description.GetText().find("= MP2 second order energy"), std::string::npos) << c.final;
    }
}

TEST(DaltonStepTest, NmrBlocksMustCoverEveryAtom) {
    auto nmr = [](int blocks) {
        std::vector<std::string> l = {DalLine({{37, "CHEMICAL SHIELDINGS"}}), ""};
        for (int b = 0; b < blocks; ++b) {
            l.push_back(DalLine({{3, "Chemical shielding for O      :"}}));
            l.push_back("");
            l.push_back(DalLine({{3, "Shielding constant:"}, {26, std::to_string(300 + b) + ".5 ppm"}}));
            l.push_back("");
        }
        return l;
    };
    TDaltonPropsFixture all(2, nmr(2));
    all.Read();
    ASSERT_EQ(all.step->PropsCount(), 1);
    EXPECT_EQ(all.step->FProps[0].name, "NMR chemical shieldings");
    EXPECT_DOUBLE_EQ(all.step->FProps[0].values[1], 301.5);
    TDaltonPropsFixture fewer(3, nmr(2));
    fewer.Read();
    EXPECT_EQ(fewer.step->PropsCount(), 0);
}

// The molecule echoed inside the ".dal" input listing gives the atoms and the
// structure, in the listing's units.
TEST(DaltonReaderTest, MoleculeInTheInputListing) {
    const std::vector<std::string> l = {"   Content of the .dal input file", " ----------------------------------", "",
                                        "BASIS", "STO-3G", "water", "", "AtomTypes=2 Angstrom",
                                        "Charge=8.0 Atoms=1", "O     0.0000000000    0.0000000000    0.1000000000",
                                        "Charge=1.0 Atoms=2", "H     0.7500000000    0.0000000000   -0.4000000000",
                                        "H    -0.7500000000    0.0000000000   -0.4000000000", "", "**DALTON"};
    const auto data = ReadDaltonLines(l);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    ASSERT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms.GetItem(0), 8);
    EXPECT_EQ(j.fatoms.GetItem(2), 1);
    ASSERT_EQ(j.fMainGeometry->fcount, 3);
    EXPECT_DOUBLE_EQ(j.fMainGeometry->GetVect(1).x, 0.75);
    EXPECT_DOUBLE_EQ(j.fMainGeometry->GetVect(2).z, -0.4);
}

// An optimisation whose third step has a coordinate that is not a number opens
// with the steps before it, marked as not read properly.
TEST(DaltonReaderTest, BadLaterCoordinateKeepsTheJob) {
    const char* file = "dalton/cclib__basicDALTON-2015--dvb_gopt_ks.out";
    QV_REQUIRE_TESTDATA(file);
    TParserList l;
    l.LoadFromFile(qvtest::TestDataFile(file).string());
    int found = 0, row = -1;
    for (int i = 0; i < l.Count() && row < 0; ++i)
        if (l.LineView(i).find("Next geometry (au)") != std::string_view::npos && ++found == 3) row = i + 3;
    ASSERT_GT(row, 0);
    std::string bad(l.LineView(row));
    bad[bad.find('.') + 2] = 'x';
    l.SetString(row, bad);
    TResultData data;
    data.AddFromList(l, jftDalton, 0, l.Count() - 1);
    ASSERT_EQ(data.fjobscount, 1);
    const TJobData& j = *data.Job(0);
    EXPECT_EQ(j.GeometriesCount(), 2);
    EXPECT_TRUE(j.fStartGeometry->existing);
    EXPECT_FALSE(j.fCorrect);
    EXPECT_NE(j.fname.find(" (can't read properly)"), std::string::npos);
}

// Every real output: the job's energy is the highest level printed for the whole system at
// its final structure, and the line it comes from is in the structure's description and
// among its source lines.
TEST(DaltonReaderTest, JobEnergyIsTheHighestTotalWithItsLine) {
    struct TCase {
        const char* file;
        const char* marker;
        const char* printed;  // the energy as the line prints it
    } cases[] = {
        {"dalton/cclib__Trp_polar_abalnr.out", "Final HF energy:", "-673.590571119518"},
        {"dalton/cclib__basicDALTON-2013--water_mp2.out", "= MP2 second order energy", "-73.4463732669"},
        {"dalton/cclib__basicDALTON-2015--dvb_gopt_ks.out", "Final DFT energy:", "-382.050740793859"},
        {"dalton/cclib__basicDALTON-2015--dvb_ir.out", "Final DFT energy:", "-382.050713049459"},
        {"dalton/cclib__basicDALTON-2015--dvb_sp_hf.out", "Final HF energy:", "-379.768962931196"},
        {"dalton/cclib__basicDALTON-2015--dvb_td.out", "Final DFT energy:", "-382.050716652386"},
        {"dalton/cclib__dvb_dispersion_bp86_d3zero.out", "Final DFT energy:", "-382.328034251356"},
    };
    for (const TCase& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        const std::string path = qvtest::TestDataFile(c.file).string();
        TResultData data;
        data.ReadFromFile(path, WatchFileType(path));
        ASSERT_EQ(data.fjobscount, 1) << c.file;
        const TStepGeometry& g = qvtest::FinalStructure(*data.Job(0));
        ASSERT_TRUE(g.FHasEnergy) << c.file;
        EXPECT_DOUBLE_EQ(g.FEnergy, std::stod(c.printed)) << c.file;
        EXPECT_TRUE(qvtest::ShowsLineHolding(g, path, c.marker, c.printed)) << c.file;
    }
}

// Dalton 2013 and later print the dipole as rows "x  au  Debye  C m" under a header at
// column 30, or say that symmetry makes it zero.
TEST(DaltonStepTest, DipoleTableOfLaterVersions) {
    struct TCase {
        const char* file;
        TVect debye;
    } cases[] = {
        {"dalton/cclib__Trp_polar_abalnr.out", {-1.20754067, 0.95474022, -2.23157267}},
        {"dalton/cclib__basicDALTON-2015--dvb_sp_hf.out", {0, 0, 0}},  // zero by symmetry
    };
    for (const TCase& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        TResultData data;
        const std::string path = qvtest::TestDataFile(c.file).string();
        data.ReadFromFile(path, WatchFileType(path));
        ASSERT_EQ(data.fjobscount, 1) << c.file;
        const TStepGeometry& g = *data.Job(0)->fMainGeometry;
        ASSERT_TRUE(g.FHasDipole) << c.file;
        EXPECT_DOUBLE_EQ(g.FDipole.x, c.debye.x) << c.file;
        EXPECT_DOUBLE_EQ(g.FDipole.y, c.debye.y) << c.file;
        EXPECT_DOUBLE_EQ(g.FDipole.z, c.debye.z) << c.file;
    }
    // The rows must be x, y and z in order.
    const std::vector<std::string> swapped = {DalLine({{30, "Dipole moment components"}}), "",
                                              DalLine({{18, "au"}, {35, "Debye"}}), "",
                                              DalLine({{7, "x"}, DalAt(15, 0.1, 8), DalAt(34, 0.25, 8)}),
                                              DalLine({{7, "z"}, DalAt(15, 0.1, 8), DalAt(34, 0.25, 8)}),
                                              DalLine({{7, "y"}, DalAt(15, 0.1, 8), DalAt(34, 0.25, 8)}), ""};
    TDaltonPropsFixture f(2, swapped);
    f.Read();
    EXPECT_FALSE(f.step->FHasDipole);
}

// A run with symmetry prints no "Cartesian Coordinates": its structure is the one of
// "Molecular geometry (au)" (bohr), which lists the atoms of the input in their order.
TEST(DaltonReaderTest, RunWithSymmetryTakesTheMolecularGeometryBlock) {
    const char* file = "dalton/cclib__basicDALTON-2015--dvb_gopt_ks.out";
    QV_REQUIRE_TESTDATA(file);
    TResultData data;
    const std::string path = qvtest::TestDataFile(file).string();
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_EQ(data.fjobscount, 1);
    const TStepGeometry& g = *data.Job(0)->fStartGeometry;
    ASSERT_EQ(g.fcount, 20);
    // " C   _1     1.3498778652  2.3494125195  0.0" (the input listed this atom at -1.4152533224 A).
    const TVect c = g.GetVect(0);
    EXPECT_NEAR(c.x, 1.3498778652 * 0.529177249, 1e-9);
    EXPECT_NEAR(c.y, 2.3494125195 * 0.529177249, 1e-9);
}

} // namespace
