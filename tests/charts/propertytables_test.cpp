// The atomic properties / NMR table, the spin-spin coupling tables and the
// extracted table without their windows.
#include <gtest/gtest.h>

#include "test_data.h"
#include "charts/nmr_table.h"
#include "charts/property_tables.h"
#include "foundation/grid_cells.h"
#include "foundation/simple_helpers.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

namespace {
// C1 H2 H3 H4 C5 O6 C7, shieldings 150 on carbons.
TNMRTableCore Molecule() {
    TNMRTableCore c;
    c.SetAtoms({6, 1, 1, 1, 6, 8, 6}, {150.0, 31.0, 30.0, 29.0, 150.0, NMRNoValue, 150.0});
    return c;
}
} // namespace

TEST(NMRTable, GroupsAveragedAndRecalculated) {
    TNMRTableCore c = Molecule();
    TOriginGridCells g;
    c.ShowValues(true, 183.6, false, true, g);
    ASSERT_EQ(c.GroupLines.size(), 7u);
    EXPECT_EQ(g.RowCount(), 8);
    EXPECT_EQ(g.Cells(0, 1), "C1");
    EXPECT_EQ(g.Cells(1, 1), "33.6");
    EXPECT_EQ(g.Cells(1, 6), "");  // no value for the oxygen
    c.GroupLines = {"1, 5; 7", "   ", "2 3 4", "", "x"};
    c.UpdateOutGrid(true, g);
    // Empty lines go; a line without numbers leaves its row as it was.
    EXPECT_EQ(c.GroupLines, (std::vector<std::string>{"1, 5; 7", "2 3 4", "x"}));
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(0, 1), "C1, C5, C7");
    EXPECT_EQ(g.Cells(1, 1), "33.6");
    EXPECT_EQ(g.Cells(2, 1), "3");
    // Hydrogens take their own reference, not the carbon one.
    EXPECT_EQ(g.Cells(1, 2), "0.9");
    EXPECT_EQ(g.Cells(2, 0), "Intensities");
    // Without recalculation: the mean as it is, and "+" with base 0.
    c.RecalcValsChecked = false;
    c.UpdateOutGrid(false, g);
    EXPECT_EQ(g.ColCount(), 2);
    EXPECT_EQ(g.Cells(1, 2), "30");
    // A base that is no number raises and leaves the table.
    c.RecalcValsChecked = true;
    c.BaseText = "abc";
    EXPECT_THROW(c.UpdateOutGrid(false, g), EQuorvantaError);
    EXPECT_EQ(g.Cells(1, 2), "30");
}

TEST(NMRTable, NumbersOutsideTheStructureAreSkippedAndSaid) {
    TNMRTableCore c = Molecule();
    TOriginGridCells g;
    c.ShowValues(true, 183.6, false, true, g);
    c.GroupLines = {"1 0 99 5", "1 2 3 4 5 6 7 1", "12345678901234"};
    c.UpdateOutGrid(true, g);
    EXPECT_EQ(g.Cells(0, 1), "C1, C5");
    EXPECT_EQ(g.Cells(1, 1), "33.6");
    EXPECT_EQ(g.Cells(0, 2), "");
    EXPECT_EQ(g.Cells(0, 3), "");
    EXPECT_NE(c.StatusText.find("0 99"), std::string::npos) << c.StatusText;
    EXPECT_NE(c.StatusText.find("more numbers than atoms skipped: 2"), std::string::npos) << c.StatusText;
}

TEST(NMRTable, PrepareNMRAndSpectrumLines) {
    TNMRTableCore c = Molecule();
    TOriginGridCells g;
    c.ShowValues(false, 0, true, true, g);
    c.UpdateAtomClick(1, g);
    EXPECT_EQ(c.BaseText, "30.9");
    EXPECT_EQ(c.PlusMinIndex, 1);
    EXPECT_TRUE(c.RecalcValsChecked);
    EXPECT_TRUE(c.TypeIntensChecked);
    EXPECT_EQ(c.GroupLines, (std::vector<std::string>{"2", "3", "4"}));
    c.UpdateAtomClick(6, g);
    EXPECT_EQ(c.BaseText, "183.6");
    c.GroupLines = {"1 5 7", "6", "2"};
    c.UpdateOutGrid(true, g);
    EXPECT_EQ(c.RowElements, (std::vector<int>{6, 8, 1}));
    EXPECT_EQ(c.RowElementsPresent(), (std::vector<int>{6, 8, 1}));
    // One element at a time; the oxygen group has no value and no line.
    std::vector<double> x, y;
    c.SpectrumLinesOf(6, g, x, y);
    EXPECT_EQ(x, (std::vector<double>{33.6}));
    EXPECT_EQ(y, (std::vector<double>{3}));
    c.SpectrumLinesOf(1, g, x, y);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_NEAR(x[0], 30.9 - 31.0, 1e-9);
    c.SpectrumLinesOf(8, g, x, y);
    EXPECT_TRUE(x.empty());
}

TEST(NMRTable, EachElementTakesItsOwnReference) {
    // C1 H2 N3 with shieldings; the base edit belongs to the chosen element only.
    TNMRTableCore c;
    c.SetAtoms({6, 1, 7}, {150.0, 25.5, 100.0});
    TOriginGridCells g;
    c.ShowValues(true, 183.6, false, true, g);
    EXPECT_EQ(c.FElement, 1);
    EXPECT_EQ(c.BaseText, "30.9");
    EXPECT_EQ(g.Cells(1, 1), "33.6");
    EXPECT_NEAR(std::stod(g.Cells(1, 2)), 5.4, 1e-9);
    // Nitrogen has no default reference: its shielding is shown and the status says so.
    EXPECT_EQ(g.Cells(1, 3), "100");
    EXPECT_NE(c.StatusText.find("No reference for N"), std::string::npos) << c.StatusText;
    // A typed carbon base changes the carbons only.
    c.UpdateAtomClick(6, g);
    c.BaseText = "180";
    c.GroupLines = {"1", "2"};
    c.UpdateOutGrid(true, g);
    EXPECT_EQ(g.Cells(1, 1), "30");
    EXPECT_NEAR(std::stod(g.Cells(1, 2)), 5.4, 1e-9);
    // Nitrogen chosen: an empty base (no reference) shows shieldings, a typed one recalculates.
    c.UpdateAtomClick(7, g);
    EXPECT_EQ(c.BaseText, "");
    c.GroupLines = {"3"};
    c.UpdateOutGrid(true, g);
    EXPECT_EQ(g.Cells(1, 1), "100");
    c.BaseText = "250";
    c.UpdateOutGrid(true, g);
    EXPECT_EQ(g.Cells(1, 1), "150");
    // Not an NMR table: one base for all.
    TNMRTableCore p;
    p.SetAtoms({6, 1}, {1.0, 2.0});
    p.ShowValues(true, 10, true, false, g);
    EXPECT_EQ(g.Cells(1, 1), "11");
    EXPECT_EQ(g.Cells(1, 2), "12");
}

TEST(NMRTable, ShieldingsOfARealFile) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_nmr.log");
    TResultData data;
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_nmr.log").string();
    data.ReadFromFile(path, WatchFileType(path));
    const TStepGeometry& geom = *data.Job(0)->fMainGeometry;
    int nmr = -1;
    ASSERT_TRUE(geom.PropsIncludeNMR(nmr));
    TNMRTableCore c;
    c.SetFromGeometry(geom, nmr);
    ASSERT_EQ(c.FAtomsCount, 20);
    TOriginGridCells g;
    c.ShowValues(true, 183.6, false, true, g);
    c.UpdateAtomClick(6, g);
    ASSERT_EQ(c.GroupLines.size(), 10u);
    c.UpdateOutGrid(true, g);
    const double first = geom.FProps[static_cast<size_t>(nmr)].values[0];
    EXPECT_NEAR(std::stod(g.Cells(1, 1)), 183.6 - first, 1e-4);
    std::vector<double> x, y;
    c.SpectrumLinesOf(6, g, x, y);
    EXPECT_EQ(x.size(), 10u);
    // Opened as the results window opens it: every hydrogen shift lies where hydrogens lie.
    c.ShowValues(true, 183.6, false, true, g);
    c.UpdateOutGrid(true, g);
    c.SpectrumLinesOf(1, g, x, y);
    ASSERT_EQ(x.size(), 10u);
    for (double h : x) EXPECT_TRUE(h > 0 && h < 12) << h;
    c.SpectrumLinesOf(6, g, x, y);
    ASSERT_EQ(x.size(), 10u);
    for (double v : x) EXPECT_TRUE(v > 0 && v < 220) << v;
}

TEST(SpinSpinTables, MatrixPairsAndMirroring) {
    TOriginGridCells big, narrow;
    const std::vector<TConnectionData> cs{{0, 1, 12.5}, {1, 2, 3.25}, {2, 0, 7.0}, {5, 1, 1.0}};
    FillSpinSpinTables({1, 6, 1}, cs, false, big, narrow);
    EXPECT_EQ(big.ColCount(), 4);
    EXPECT_EQ(big.Cells(1, 0), "H1");
    EXPECT_EQ(big.Cells(0, 2), "C2");
    EXPECT_EQ(big.Cells(1, 1), "-");
    EXPECT_EQ(big.Cells(2, 1), "12.5");
    EXPECT_EQ(big.Cells(3, 2), "3.25");
    EXPECT_EQ(big.Cells(1, 3), "7");  // stored below the diagonal
    EXPECT_EQ(big.Cells(1, 2), "-");
    // The coupling of an atom the structure does not have is left out of both tables.
    EXPECT_EQ(narrow.RowCount(), 4);
    EXPECT_EQ(narrow.Cells(0, 2), "2");
    EXPECT_EQ(narrow.Cells(2, 2), "3.25");
    FillSpinSpinTables({1, 6, 1}, cs, true, big, narrow);
    EXPECT_EQ(big.Cells(1, 2), "12.5");
    EXPECT_EQ(big.Cells(1, 3), "-");  // the "-" above overwrites the value below
}

TEST(ExtractedTable, ColumnsNamesAndGraphData) {
    std::vector<std::vector<std::string>> rows;
    for (int r = 0; r < 5; ++r) rows.push_back({std::to_string(r), "1,5", "2d0", "x"});
    TOriginGridCells g;
    const auto names = FillExtractedTable(rows, g);
    EXPECT_EQ(names, (std::vector<std::string>{"Col 1", "Col 2", "Col 3", "Col 4"}));
    EXPECT_EQ(g.ColCount(), 5);
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.Cells(0, 0), "Num");
    EXPECT_EQ(g.Cells(0, 5), "5");
    std::vector<double> x, y;
    ExtractedColumns(g, 1, 3, x, y);
    EXPECT_EQ(x, (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(y[0], 2.0);
    ExtractedColumns(g, 2, 1, x, y);
    EXPECT_EQ(x[0], 1.5);
    EXPECT_THROW(ExtractedColumns(g, 1, 4, x, y), EQuorvantaError);
    // One column: no Y column to plot.
    FillExtractedTable({{"1"}, {"2"}}, g);
    EXPECT_THROW(ExtractedColumns(g, 1, 0, x, y), EQuorvantaError);
    // Rows of unequal length: "Error", the rows before it filled.
    TOriginGridCells h;
    try {
        FillExtractedTable({{"1", "2"}, {"3", "4"}, {"5"}}, h);
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Error");
    }
    EXPECT_EQ(h.Cells(2, 2), "4");
}
