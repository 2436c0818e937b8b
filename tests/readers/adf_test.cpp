// ADF and AMS outputs: run headers and job names, the AMS tables, IRC
// sections, frequency runs, the per-structure charge analyses (open-shell
// Mulliken, Hirshfeld through the fragment order), TDDFT bands, and golden
// dumps of real outputs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "test_data.h"
#include "readers/adf_reader.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

// A line with each text starting at its 1-based column.
std::string AdfLine(std::initializer_list<std::pair<int, std::string>> parts) {
    // Blanks are added only up to the column before a text, so {4, "1"}, {13, "H"} gives three
    // blanks, the 1, eight blanks and the H. A part that starts inside earlier text overwrites it,
    // so parts are best given from left to right. Columns start at 1.
    std::string s;
    for (const auto& [col, text] : parts) {
        if (static_cast<int>(s.size()) < col - 1) s.resize(static_cast<size_t>(col - 1), ' ');
        s.replace(static_cast<size_t>(col - 1), text.size(), text);
    }
    return s;
}

// A number written so that its decimal point stands at column dot.
std::pair<int, std::string> AdfAt(int dot, double v, int decimals = 6) {
    char b[40];
    std::snprintf(b, sizeof b, "%.*f", decimals, v);
    const std::string t(b);
    // The start column is the point's column minus the characters before it: 0.76 with its point
    // at column 21 starts at 20, and -0.3 would start at 19. At least one decimal is needed, or
    // there is no point to find.
    return {dot - static_cast<int>(t.find('.')), t};
}

// The lines as a finished run, its end line last.
std::unique_ptr<TResultData> ReadAdfLines(const std::vector<std::string>& lines) {
    TParserList l;
    for (const std::string& s : lines) l.Add(s);
    // Added here so that the line lists built by the tests need no ending of their own; the last
    // index passed to AddFromList includes it.
    l.Add(" NORMAL TERMINATION");
    auto data = std::make_unique<TResultData>();
    data->AddFromList(l, jftADF, 0, l.Count() - 1);
    return data;
}

// Both atoms lie on the x axis, so a shift or a wrongly read column shows up in x alone.
const double H2[2][3] = {{0, 0, 0}, {0.74, 0, 0}};

// AMS "Symbol   x (" table of H2 shifted by d.
std::vector<std::string> AmsTable(double d) {
    // The shift moves both atoms, which keeps the bond at 0.74 and lets the x of the first atom
    // tell which table was read. The empty line at the end closes the table.
    std::vector<std::string> l = {AdfLine({{9, "Symbol   x (Angstrom)   y (Angstrom)   z (Angstrom)"}})};
    for (int a = 0; a < 2; ++a)
        l.push_back(AdfLine({{4, std::to_string(a + 1)}, {13, "H"}, AdfAt(21, H2[a][0] + d), AdfAt(36, H2[a][1]),
                             AdfAt(51, H2[a][2])}));
    l.push_back("");
    return l;
}

std::vector<std::string> AmsOptimisation(const std::string& task) {
    // Four tables in all: the start at shift 0, two steps at 0.01 and 0.02, and the optimised
    // structure, which repeats the 0.02 of the last step.
    std::vector<std::string> l = {AdfLine({{27, "ADF 2023.101  RunTime: Jan01-2024"}}), "", AdfLine({{11, task}}), ""};
    auto add = [&](const std::vector<std::string>& t) { l.insert(l.end(), t.begin(), t.end()); };
    add(AmsTable(0));
    for (int s = 0; s < 2; ++s) {
        add(AmsTable(0.01 * (s + 1)));
        // The step number becomes the second decimal: the energies are -1.11000000 and
        // -1.12000000.
        l.push_back(AdfLine({{1, "current energy"}, {37, "   -1.1" + std::to_string(s + 1) + "000000"}, {57, " Hartree"}}));
        l.push_back("");
    }
    l.push_back("Optimized geometry:");
    add(AmsTable(0.02));
    return l;
}

TEST(ADFReaderTest, AmsOptimisationFromSymbolTables) {
    const auto data = ReadAdfLines(AmsOptimisation("GEOMETRY OPTIMIZATION"));
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.fname, JobTypeNames[jtopt]);
    EXPECT_TRUE(j.fCorrect);
    ASSERT_EQ(j.fatoms.fcount, 2);
    EXPECT_EQ(j.fatoms.GetItem(0), 1);
    // The first table is the start geometry and the last the final one, so only the two tables
    // with an energy count as steps.
    ASSERT_EQ(j.GeometriesCount(), 2);
    EXPECT_DOUBLE_EQ(j.Step(1)->FEnergy, -1.12);
    // The second atom of the second step: 0.74 + 0.02.
    EXPECT_NEAR(j.Step(1)->GetVect(1).x, 0.76, 1e-12);
    EXPECT_EQ(j.fMainGeometry->Name, "Final geometry");
    EXPECT_NEAR(j.fMainGeometry->GetVect(0).x, 0.02, 1e-12);
    EXPECT_EQ(j.fStartGeometry->Name, "Initial geometry");
}

TEST(ADFReaderTest, TransitionStateNames) {
    const auto ts = ReadAdfLines(AmsOptimisation("TRANSITION STATE SEARCH"));
    EXPECT_EQ(ts->Job(0)->fname, "Transition state search");
    // The same kind of run announced by the classic header instead of the AMS task line; it must
    // also be filed as an optimisation.
    std::vector<std::string> l = {AdfLine({{42, "R U N   T Y P E : TRANSITION STATE"}}), ""};
    const std::vector<std::string> t = AmsTable(0);
    l.insert(l.end(), t.begin(), t.end());
    const auto type2 = ReadAdfLines(l);
    // Searching backwards from position 0 can match only at the start, so this tests the beginning
    // of the name and leaves the rest open.
    EXPECT_EQ(type2->Job(0)->fname.rfind("Transition state", 0), 0u);
    EXPECT_EQ(type2->Job(0)->ftype, jtopt);
}

// Classic first table, then one "Coordinates (Cartesian)" step per IRC point.
TEST(ADFReaderTest, IrcSectionsAreNamedByTheirPoints) {
    std::vector<std::string> l = {AdfLine({{48, "R U N   T Y P E : IRC"}}), "",
                                  AdfLine({{35, "X Y Z                    CHARGE"}})};
    for (int a = 0; a < 2; ++a)
        l.push_back(AdfLine({{5, std::to_string(a + 1)}, {8, "H"}, AdfAt(24, H2[a][0], 4), AdfAt(34, H2[a][1], 4),
                             AdfAt(44, H2[a][2], 4), AdfAt(56, 1.0, 2)}));
    l.push_back("");
    l.push_back("");
    const char* points[3] = {"BOND ENERGY IN IRC_Forward POINT", "BOND ENERGY IN IRC_Backward POINT",
                             "BOND ENERGY IN IRC_Forward POINT"};
    // Forward and backward points are numbered separately, so 1 occurs twice; the reader tells
    // them apart by giving backward points a negative number.
    const int nums[3] = {1, 1, 2};
    for (int s = 0; s < 3; ++s) {
        l.push_back(AdfLine({{2, "Coordinates (Cartesian)"}}));
        // Each row has two groups of numbers. The 0.5 near column 17 is not the x to be read; the
        // coordinates stand at columns 56, 68 and 80, and reading the first group would spoil the
        // check on x.
        for (int a = 0; a < 2; ++a)
            l.push_back(AdfLine({{6, std::to_string(a + 1)}, {7, " H"}, AdfAt(17, 0.5), AdfAt(56, H2[a][0] + 0.1 * s),
                                 AdfAt(68, H2[a][1]), AdfAt(80, H2[a][2])}));
        // The line that names the point follows its coordinates, so a step is known before its
        // section is.
        l.push_back(AdfLine({{38, points[s]}, {75, std::to_string(nums[s]) + "  -1.5"}}));
        l.push_back("");
    }
    const auto data = ReadAdfLines(l);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.fname, "IRC");
    ASSERT_EQ(j.GeometriesCount(), 3);
    ASSERT_EQ(j.fScanCount, 3);
    EXPECT_EQ(j.fScanBorders[0].name, "IRC step 1");
    EXPECT_EQ(j.fScanBorders[1].name, "IRC step -1");
    EXPECT_EQ(j.fScanBorders[2].name, "IRC step 2");
    EXPECT_DOUBLE_EQ(j.fScanData[1].paramsvalues->GetItem(0), -1);
    // The third step is shifted by 0.1 * 2, which puts the second atom at 0.74 + 0.2.
    EXPECT_NEAR(j.Step(2)->GetVect(1).x, 0.94, 1e-12);
}

// A job of n atoms with an empty step, for the properties reader.
struct TAdfPropsFixture {
    TResultData data;
    TJobData* job;
    TStepGeometry* step;
    TParserList list;
    TIntArray atomorder;
    // The atoms are a carbon followed by hydrogens. They are entered both as source atoms and as
    // the job's own list before the step is added, and the lines are only stored: nothing is read
    // until Read is called.
    TAdfPropsFixture(int n, const std::vector<std::string>& lines) {
        job = data.NewJob();
        for (int i = 0; i < n; ++i) job->SourceAtoms(0).atoms.Add(i == 0 ? 6 : 1);
        job->SourceAtoms(0).existing = true;
        job->fatoms.Assign(job->SourceAtoms(0).atoms);
        step = job->AddStep();
        for (const std::string& s : lines) list.Add(s);
    }
    // The order is passed as it stands, so a test that needs one must fill atomorder before this
    // call; left empty, it means that no fragment order is known.
    void Read() { FindReadPropFromADFList(*step, list, 0, list.Count() - 1, atomorder); }
};

// A closed shell takes one row per atom. With spin an atom takes two, the A: row with charge and
// spin and the B: row with populations only. The words argument affects the closed-shell form
// alone.
std::vector<std::string> Mulliken(bool spin, int words = 0) {
    std::vector<std::string> l = {AdfLine({{2, "M U L L I K E N   P O P U L A T I O N S"}}), "",
                                  AdfLine({{2, "Atom              Charge"}}), ""};
    for (int a = 0; a < 2; ++a) {
        if (!spin) {
            std::string row = AdfLine({{2, std::to_string(a + 1)}, {4, "C"}, AdfAt(20, a ? 0.2 : -0.2, 4),
                                       AdfAt(50, 1.1), AdfAt(60, 2.2), AdfAt(70, 0.3), AdfAt(80, 0.0)});
            // A closed-shell row has seven words. Index 30 lies in the blank gap between the
            // charge and the first population, so this adds an eighth word without moving any
            // column.
            if (words == 8) row.replace(30, 3, "xyz");
            l.push_back(row);
        } else {
            l.push_back(AdfLine({{2, std::to_string(a + 1)}, {4, "C"}, AdfAt(20, -0.1, 4), AdfAt(36, 0.5, 4), {45, "A:"},
                                 AdfAt(50, 1.1, 3), AdfAt(60, 2.2), AdfAt(70, 0.3), AdfAt(80, 0.0)}));
            l.push_back(AdfLine({{45, "B:"}, AdfAt(50, 0.9, 3), AdfAt(60, 1.8), AdfAt(70, 0.1), AdfAt(80, 0.0)}));
        }
    }
    l.push_back("");
    return l;
}

TEST(ADFPropsTest, MullikenTables) {
    struct TCase {
        const char* what;
        std::vector<std::string> lines;
        int props;
    };
    std::vector<std::string> twice = Mulliken(false);
    std::vector<std::string> second = Mulliken(true);
    twice.insert(twice.end(), second.begin(), second.end());
    // Closed shell: the charge and four populations make 5 properties. Open shell: charge, spin
    // density and four populations for each spin make 10. A row with an unexpected word count
    // gives none rather than wrongly assigned values.
    const TCase cases[] = {{"closed shell", Mulliken(false), 5},
                           {"open shell", Mulliken(true), 10},
                           {"first line of 8 words", Mulliken(false, 8), 0},
                           {"two blocks: the first only", twice, 5}};
    for (const TCase& c : cases) {
        TAdfPropsFixture f(2, c.lines);
        f.Read();
        EXPECT_EQ(f.step->PropsCount(), c.props) << c.what;
    }
    TAdfPropsFixture open(2, Mulliken(true));
    open.Read();
    // Alpha and beta alternate after the charge and the spin density, so index 2 is alpha S and
    // index 3 is beta S.
    EXPECT_EQ(open.step->FProps[3].name, "Mulliken beta density - S");
    EXPECT_DOUBLE_EQ(open.step->FProps[3].values[1], 0.9);
    EXPECT_DOUBLE_EQ(open.step->FProps[1].values[0], 0.5);
}

std::vector<std::string> Hirshfeld() {
    std::vector<std::string> l = {AdfLine({{2, "H I R S H F E L D   C H A R G E   A N A L Y S I S"}}), ""};
    l.push_back(AdfLine({{5, "1"}, {10, "C"}, AdfAt(35, -0.3, 4)}));
    l.push_back(AdfLine({{5, "2"}, {10, "H"}, AdfAt(35, 0.3, 4)}));
    l.push_back("");
    return l;
}

TEST(ADFPropsTest, HirshfeldGoesThroughTheFragmentOrder) {
    TAdfPropsFixture mapped(2, Hirshfeld());
    // Row i of the table belongs to atom atomorder[i]. With the order 1, 0 the first row's -0.3
    // goes to the second atom and the second row's 0.3 to the first.
    mapped.atomorder.Add(1);
    mapped.atomorder.Add(0);
    mapped.Read();
    ASSERT_EQ(mapped.step->PropsCount(), 1);
    EXPECT_DOUBLE_EQ(mapped.step->FProps[0].values[1], -0.3);
    EXPECT_DOUBLE_EQ(mapped.step->FProps[0].values[0], 0.3);
    TAdfPropsFixture unmapped(2, Hirshfeld());
    unmapped.Read();
    // Without an order the rows cannot be assigned to atoms, so the table is left out instead of
    // being taken in printed order.
    EXPECT_EQ(unmapped.step->PropsCount(), 0);
}

std::vector<std::string> Tddft(const std::string& badband = "") {
    std::vector<std::string> l = {AdfLine({{10, "EXCITATION ENERGY CALCULATION, a"}}), ""};
    // Each row gives the energy in hartree and in eV, then an intensity of 0.01 times its number.
    // Numbering starts again at 1 in every section.
    auto section = [&](const char* header, std::vector<double> ev) {
        l.push_back(AdfLine({{2, header}}));
        l.push_back("");
        for (size_t i = 0; i < ev.size(); ++i)
            l.push_back(AdfLine({{4, std::to_string(i + 1) + ":"}, AdfAt(13, ev[i] / 27.2114, 5), AdfAt(25, ev[i], 5),
                                 AdfAt(35, 0.01 * (i + 1), 4), {46, "B.u"}}));
        l.push_back("");
    };
    section("All SINGLET-SINGLET excitation energies", {7.8784, 8.1});
    // Goes in before the empty line that closes the singlet section, so it becomes that section's
    // third row. This has to happen before the triplet section is appended.
    if (!badband.empty()) l.insert(l.end() - 1, badband);
    section("All SINGLET-TRIPLET excitation energies", {5.5});
    return l;
}

TEST(ADFPropsTest, TddftSectionsMakeOneSpectrum) {
    TAdfPropsFixture f(2, Tddft());
    f.Read();
    const TSpectrumData& s = f.step->FSpectrum.Read();
    ASSERT_EQ(s.SpectrumsCount(), 1);
    EXPECT_EQ(s.FSpectrums[0].Name, "TDDFT spectrum");
    ASSERT_EQ(s.BandsCount(), 3);
    // Worked out from the eV value, because the hartree column is printed with only five decimals.
    // It comes to about 63543 cm-1, or 157.4 nm.
    const double cm = 7.8784 / 27.2114214632408 * 219474.6111925611962;
    EXPECT_DOUBLE_EQ(s.Energies[0].cmm1, cm);
    EXPECT_DOUBLE_EQ(s.Energies[0].nm, 1e7 / cm);
    EXPECT_DOUBLE_EQ(s.Energies[2].ev, 5.5);  // the triplet after the singlets
    // The second singlet row has the intensity 0.01 * 2.
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[1].val, 0.02);
    EXPECT_FALSE(f.job->FSignificantReadError);
}

TEST(ADFPropsTest, UnreadableBandInventsNoValues) {
    // Hartree value and intensity are overflowed to asterisks, while the 9.1 eV between them is
    // still legible.
    TAdfPropsFixture f(2, Tddft(AdfLine({{4, "3:"}, {16, "0.3*****"}, AdfAt(25, 9.1, 5), {33, "******"}})));
    f.Read();
    const TSpectrumData& s = f.step->FSpectrum.Read();
    // The unreadable band keeps its place with zeros, so energies and intensities stay paired by
    // index and the triplet moves from index 2 to 3. Even the legible 9.1 is not used.
    ASSERT_EQ(s.BandsCount(), 4);
    EXPECT_DOUBLE_EQ(s.Energies[2].ev, 0);  // not the 8.1 of the band before
    EXPECT_DOUBLE_EQ(s.FSpectrums[0].Bands[2].val, 0);
    EXPECT_DOUBLE_EQ(s.Energies[3].ev, 5.5);
    EXPECT_TRUE(f.job->FSignificantReadError);
}

TEST(ADFPropsTest, StepWithoutMarkersIsUnchanged) {
    // An energy line alone is no marker for this reader: it must add neither description lines nor
    // properties.
    TAdfPropsFixture f(2, {"current energy                               -5.14151886 Hartree", "x", "y"});
    f.Read();
    EXPECT_EQ(f.step->Description.Count(), 0);
    EXPECT_EQ(f.step->PropsCount(), 0);
}

// A frequency run: the structure printed again after the header, modes in the
// older two-column layout and the intensity list.
std::vector<std::string> FrequencyRun(int listrows) {
    std::vector<std::string> l = {AdfLine({{44, "R U N   T Y P E : FREQUENCIES"}}), "",
                                  AdfLine({{35, "X Y Z                    CHARGE"}})};
    for (int a = 0; a < 2; ++a)
        l.push_back(AdfLine({{5, std::to_string(a + 1)}, {8, "H"}, AdfAt(24, H2[a][0], 4), AdfAt(34, H2[a][1], 4),
                             AdfAt(44, H2[a][2], 4), AdfAt(56, 1.0, 2)}));
    // The structure printed after the frequency header is shifted by 0.05, so that it can be told
    // from the one before it.
    l.insert(l.end(), {"", "", AdfLine({{48, "F R E Q U E N C I E S"}}), "", AdfLine({{2, "Coordinates (Cartesian)"}})});
    for (int a = 0; a < 2; ++a)
        l.push_back(AdfLine({{6, std::to_string(a + 1)}, {7, " H"}, AdfAt(17, 0.5), AdfAt(56, H2[a][0] + 0.05),
                             AdfAt(68, H2[a][1]), AdfAt(80, H2[a][2])}));
    l.insert(l.end(), {"", AdfLine({{2, "Vibrations and Normal Modes"}}), "", ""});
    // The frequency stands over the middle one of its mode's three displacement columns, 18, 26
    // and 34.
    l.push_back(AdfLine({AdfAt(26, 4400.5, 3)}));
    l.push_back(AdfLine({{15, "------------------------"}}));
    for (int a = 0; a < 2; ++a)
        l.push_back(AdfLine({{5, std::to_string(a + 1) + ".H"}, AdfAt(18, a ? -0.7 : 0.7, 3), AdfAt(26, 0, 3),
                             AdfAt(34, 0, 3)}));
    l.insert(l.end(), {"", AdfLine({{2, "============="}}), "", AdfLine({{2, "List of All Frequencies:"}}), ""});
    // The rows are identical; only their number varies, to match or miss the single mode. The
    // third value, 12.25, is the intensity that is read.
    for (int r = 0; r < listrows; ++r) l.push_back(AdfLine({AdfAt(18, 4400.5), AdfAt(38, 1.5), AdfAt(58, 12.25)}));
    l.push_back("");
    return l;
}

TEST(ADFReaderTest, FrequencyRunKeepsItsReprintedStructure) {
    const auto data = ReadAdfLines(FrequencyRun(1));
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtfreq);
    ASSERT_EQ(j.FrequenciesCount(), 1);
    EXPECT_DOUBLE_EQ(j.Mode(0)->Freq(), 4400.5);
    EXPECT_DOUBLE_EQ(j.Mode(0)->GetVect(1).x, -0.7);
    EXPECT_TRUE(j.Mode(0)->FIRInten.has_value());
    EXPECT_DOUBLE_EQ(j.Mode(0)->FIRInten.value(), 12.25);
    EXPECT_NEAR(j.fMainGeometry->GetVect(0).x, 0.05, 1e-12);
    // A list that does not match the modes leaves the intensities alone.
    const auto other = ReadAdfLines(FrequencyRun(2));
    // Two list rows against one mode: they cannot be paired, so the intensity stays unset instead
    // of taking the first row.
    EXPECT_FALSE(other->Job(0)->Mode(0)->FIRInten.has_value());
}

TEST(ADFReaderTest, FragmentListOfAnotherLengthGivesNoOrder) {
    std::vector<std::string> l = {AdfLine({{44, "R U N   T Y P E : SINGLE POINT"}}), "",
                                  AdfLine({{35, "X Y Z                    CHARGE"}})};
    for (int a = 0; a < 2; ++a)
        l.push_back(AdfLine({{5, std::to_string(a + 1)}, {8, "H"}, AdfAt(24, H2[a][0], 4), AdfAt(34, H2[a][1], 4),
                             AdfAt(44, H2[a][2], 4), AdfAt(56, 1.0, 2)}));
    l.insert(l.end(), {"", "", AdfLine({{48, "Atoms in this Fragment"}})});
    // Copied while the text still ends at the fragment heading, so that both runs share one
    // beginning and differ only in the rows of the list.
    const auto full = l;
    // One row for a job of two atoms: the list is not a complete order and is dropped, and the
    // Hirshfeld table with it.
    l.push_back(AdfLine({{5, "1"}, {58, "2"}, {61, "H"}, AdfAt(75, 0.0, 4)}));
    l.push_back("");
    // The Hirshfeld table is printed in the fragment order: read only with that order.
    const std::vector<std::string> hirshfeld = Hirshfeld();
    l.insert(l.end(), hirshfeld.begin(), hirshfeld.end());
    EXPECT_EQ(ReadAdfLines(l)->Job(0)->GetMainGeometry()->PropsCount(), 0);
    std::vector<std::string> both = full;
    // The two rows cross over: fragment atom 1 is atom 2 of the structure, and the other way
    // round.
    both.push_back(AdfLine({{5, "1"}, {58, "2"}, {61, "H"}, AdfAt(75, 0.0, 4)}));
    both.push_back(AdfLine({{5, "2"}, {58, "1"}, {61, "H"}, AdfAt(75, 0.0, 4)}));
    both.push_back("");
    both.insert(both.end(), hirshfeld.begin(), hirshfeld.end());
    const auto data = ReadAdfLines(both);
    const TStepGeometry& g = *data->Job(0)->GetMainGeometry();
    ASSERT_EQ(g.PropsCount(), 1);
    EXPECT_EQ(g.FProps[0].name, "Hirshfeld charges");
    EXPECT_DOUBLE_EQ(g.FProps[0].values[1], -0.3); // the first row is the second atom
}

TEST(ADFReaderTest, OptimisedStructureWritesToXyz) {
    const char* file = "adf/cclib__basicADF2013.01--dvb_gopt.adfout";
    QV_REQUIRE_TESTDATA(file);
    TResultData data;
    const std::string path = qvtest::TestDataFile(file).string();
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_EQ(data.fjobscount, 1);
    const TJobData& j = *data.Job(0);
    ASSERT_EQ(j.GeometriesCount(), 5);
    EXPECT_DOUBLE_EQ(j.Step(4)->FEnergy, -5.16285186);
    // The final geometry must agree with the last of the five steps.
    EXPECT_DOUBLE_EQ(j.Step(4)->GetVect(0).x, j.GetMainGeometry()->GetVect(0).x);
    // The Hirshfeld table of the last step lies in the fragment order: its sixth row is
    // the ninth atom.
    const TStepGeometry& last = *j.Step(4);
    int p = 0;
    while (p < last.PropsCount() && last.FProps[static_cast<size_t>(p)].name != "Hirshfeld charges") ++p;
    // The search above ends at the count when the name is not found; stopping here keeps the next
    // line from indexing past the end.
    ASSERT_LT(p, last.PropsCount());
    EXPECT_DOUBLE_EQ(last.FProps[static_cast<size_t>(p)].values[8], -0.025);
}

// Every real output: the final structure has the energy ADF printed for it, shown with its
// line. A run of numerical frequencies takes the energy of its undisplaced structure, the
// first of the force constants.
TEST(ADFReaderTest, EveryRealOutputTakesItsEnergy) {
    QV_REQUIRE_TESTDATA("adf/cclib__basicADF2013.01--dvb_ir.adfout");
    const char* const Bonding = "Total Bonding Energy:";
    // The value is also given as text because it has to be found as printed: a trailing zero, as
    // in -5.162850967929650, is lost in the number.
    const struct {
        const char* file;
        const char* marker;
        const char* value;
        double energy;
    } cases[] = {
        {"adf/cclib__basicADF2007.01--MoOCl4-sp.adfout", Bonding, "-0.915349243602394", -0.915349243602394},
        {"adf/cclib__basicADF2007.01--dvb_un_sp.adfout", Bonding, "-4.946330950755867", -4.946330950755867},
        {"adf/cclib__basicADF2013.01--dvb_gopt.adfout", "current energy", "-5.16285186", -5.16285186},
        {"adf/cclib__basicADF2013.01--dvb_ir.adfout", " Energy:", "-5.16285105", -5.16285105},
        {"adf/cclib__basicADF2013.01--dvb_sp.adfout", Bonding, "-5.162850967929650", -5.162850967929650},
        {"adf/cclib__basicADF2013.01--dvb_td.adfout", Bonding, "-5.162850969303699", -5.162850969303699},
    };
    for (const auto& c : cases) outtest::ExpectOneJobEndsOnEnergy(c.file, c.marker, c.value, c.energy, 1e-12);
}

} // namespace
