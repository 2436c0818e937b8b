/*
 * Checks how a grid trades text with the clipboard and how its cells are read as numbers, filled
 * and selected. Text is first cut into lines, then into cells at tabs or at blanks as well, and
 * written from the first data cell or from the selection. Fixed row and column 0 take a place in
 * the counts but not in the data, so two data rows mean a row count of 3. The clipboard is a
 * process-wide pointer, set to an in-memory one for the tests that need it.
 */
#include "foundation/grid_cells.h"
#include "platform/clipboard.h"

#include <gtest/gtest.h>

namespace gridtsv_test {

// A grid with one fixed row and column and the given data cells.
TOriginGridCells MakeGrid(int datacols, int datarows) {
    // A new grid is taken to have one fixed row and one fixed column, which is why one is added to
    // each count.
    TOriginGridCells g;
    g.SetColCount(datacols + 1);
    g.SetRowCount(datarows + 1);
    return g;
}

std::vector<double> Values(const std::unique_ptr<TDoubleArray>& a) {
    // A null result reads as an empty list, so a test can compare without a check of its own.
    return a ? std::vector<double>(a->begin(), a->end()) : std::vector<double>{};
}

struct ClipboardFixture : ::testing::Test {
    qv::MemoryClipboard clip;
    void SetUp() override { qv::SetClipboard(&clip); }
    // The clipboard is registered by address and dies with the fixture, so it is taken out first.
    void TearDown() override { qv::SetClipboard(nullptr); }
};

using GridTsv = ClipboardFixture;

TEST_F(GridTsv, CopySelectedJoinsCellsByTabAndEndsRowsWithCrLf) {
    auto g = MakeGrid(2, 2);
    g.SetCells(1, 1, "1");
    g.SetCells(2, 1, "2");
    g.SetCells(1, 2, "3");
    g.SetCells(2, 2, "4");
    g.SetCells(1, 0, "header");
    g.SetSelection({0, 0, 10, 10}); // clipped to the data cells
    g.CopySelectedToClipboard();
    EXPECT_EQ(clip.text, "1\t2\r\n3\t4\r\n");

    g.CopyAllIncludingFixedToClipboard();
    // The fixed column is empty, so each line begins with a tab; the empty header cell of column 2
    // still gets its separator.
    EXPECT_EQ(clip.text, "\theader\t\r\n\t1\t2\r\n\t3\t4\r\n");
    EXPECT_EQ(g.Selection(), (TGridRect{0, 0, 10, 10})); // unchanged

    g.CopyAllToClipboard();
    EXPECT_EQ(clip.text, "1\t2\r\n3\t4\r\n");
    // Unlike the copy with the fixed cells, this one leaves the data cells selected.
    EXPECT_EQ(g.Selection(), (TGridRect{1, 1, 2, 2}));
}

TEST_F(GridTsv, CellsAreCopiedAsTheyStand) {
    auto g = MakeGrid(2, 1);
    g.SetCells(1, 1, " a b ");
    g.SelectAll();
    g.CopySelectedToClipboard();
    // Blanks are not trimmed, and the empty second cell shows as a tab before the line end.
    EXPECT_EQ(clip.text, " a b \t\r\n");
}

TEST(GridTsvSplit, LinesAndCells) {
    EXPECT_EQ(GridTextToLines("a\r\nb\nc\rd"), (std::vector<std::string>{"a", "b", "c", "d"}));
    // A final line break opens no further line, but an empty line before it is kept.
    EXPECT_EQ(GridTextToLines("a\r\n\r\n"), (std::vector<std::string>{"a", ""}));
    EXPECT_TRUE(GridTextToLines("").empty());
    // Neighbouring tabs count as one separator, so an empty cell between them vanishes.
    EXPECT_EQ(GridLineToCells("1\t\t3", true), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(GridLineToCells("a b\tc", true), (std::vector<std::string>{"a b", "c"}));
    EXPECT_EQ(GridLineToCells(" a  b\tc ", false), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(GridTsv, PasteOnlyByTabsKeepsBlanksInsideCells) {
    auto g = MakeGrid(3, 1);
    g.SetPasteOnlyByTabs(true);
    clip.text = "1\t\t3";
    g.PasteFromClipboard();
    EXPECT_EQ(g.Cells(1, 1), "1");
    // The gap in the text is lost in splitting, so "3" lands in column 2 rather than 3.
    EXPECT_EQ(g.Cells(2, 1), "3");
    EXPECT_EQ(g.Cells(3, 1), "");

    // Without the tabs-only setting, a blank separates cells too.
    auto h = MakeGrid(3, 1);
    clip.text = "x y";
    h.PasteFromClipboard();
    EXPECT_EQ(h.Cells(1, 1), "x");
    EXPECT_EQ(h.Cells(2, 1), "y");
}

TEST_F(GridTsv, InsertWithOneSelectedCellTakesFirstCellOfEveryLine) {
    auto g = MakeGrid(3, 4);
    g.SetCells(3, 2, "keep");
    // With just one cell selected, the rest of each line is dropped, so "b" and "c" do not spill
    // to the right.
    g.SetSelection({2, 1, 2, 1});
    clip.text = "a b c\r\n\r\nd e\r\n";
    g.InsertFromClipboard();
    EXPECT_EQ(g.Cells(2, 1), "a");
    EXPECT_EQ(g.Cells(3, 1), "");
    EXPECT_EQ(g.Cells(2, 2), ""); // blank line takes a row
    EXPECT_EQ(g.Cells(3, 2), "keep");
    EXPECT_EQ(g.Cells(2, 3), "d");
    EXPECT_EQ(g.RowCount(), 5);
}

TEST_F(GridTsv, InsertAddsRowsOnlyWhenAsked) {
    auto g = MakeGrid(2, 1);
    g.SetSelection({0, 0, 5, 0}); // destination clipped to the first data cell
    clip.text = "1 2\n3 4\n5 6\n";
    g.InsertFromClipboard();
    // Two of the three lines find no row and are dropped; the count stays at one fixed row plus
    // one data row.
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(1, 1), "1");
    EXPECT_EQ(g.Cells(2, 1), "2");

    g.SetAddRowsOnPaste(true);
    g.InsertFromClipboard();
    // The three lines now fit: one fixed row plus three data rows.
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(2, 3), "6");
}

TEST_F(GridTsv, PasteStopsAtLastNonBlankLine) {
    auto g = MakeGrid(2, 3);
    clip.text = "1 2\r\n\r\n\r\n";
    g.PasteFromClipboardAdjustingRowCount();
    EXPECT_EQ(g.RowCount(), 2);
    EXPECT_EQ(g.Cells(1, 1), "1");
    EXPECT_EQ(g.Cells(2, 1), "2");

    auto h = MakeGrid(2, 3);
    h.SetCells(1, 1, "old");
    clip.text = "\r\n\r\n\r\n";
    h.PasteFromClipboardAdjustingRowCount();
    EXPECT_EQ(h.RowCount(), 2); // the first (blank) line only
    // A blank line has no cells, so it takes up its row without clearing what stands there.
    EXPECT_EQ(h.Cells(1, 1), "old");
}

TEST_F(GridTsv, PasteAdjustingColumnsTakesTheLastNonBlankLine) {
    auto g = MakeGrid(1, 1);
    clip.text = "a b c d\n1 2 3\n\n";
    g.PasteFromClipboardAdjustingColAndRowCount();
    // The last line that is not blank has three cells, and the fixed column makes four.
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(3, 1), "c"); // "d" falls outside and is dropped
    EXPECT_EQ(g.Cells(3, 2), "3");

    clip.text = "  \n";
    g.PasteFromClipboardAdjustingColAndRowCount();
    // Blank text says nothing about columns, so their number stays, while its one line still
    // counts as a row.
    EXPECT_EQ(g.ColCount(), 4);
    EXPECT_EQ(g.RowCount(), 2);

    clip.text = "";
    g.PasteFromClipboardAdjustingColAndRowCount();
    // Empty text has no lines and leaves just the fixed row.
    EXPECT_EQ(g.RowCount(), 1);

    g.PasteFromStringListAdjustingColAndRowCount({"x y", "1 2 3"});
    EXPECT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.RowCount(), 3);
    EXPECT_EQ(g.Cells(2, 2), "2");
}

TEST(GridTsvNumbers, AddValuesToBottom) {
    auto g = MakeGrid(2, 2);
    g.AddTwoValuesToBottom(1.5, 2, false);
    g.AddTwoValuesToBottom(0.1, -3e20, false);
    // Large numbers are written with a plain exponent, without a plus sign or padding.
    EXPECT_EQ(g.Cells(2, 2), "-3E20");
    EXPECT_EQ(g.Cells(1, 1), "1.5");
    EXPECT_EQ(g.Cells(2, 1), "2");
    EXPECT_EQ(g.Cells(1, 2), "0.1");
    g.AddTwoValuesToBottom(7, 8, false); // last row filled: nothing
    EXPECT_EQ(g.RowCount(), 3);
    g.AddTwoValuesToBottom(7, 8, true);
    EXPECT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.Cells(1, 3), "7");

    auto narrow = MakeGrid(1, 3);
    narrow.AddTwoValuesToBottom(1, 2, true);
    // Two values need two data columns; with one, nothing is written, even though adding rows is
    // allowed.
    EXPECT_EQ(narrow.GetMaxFilledRowNum(), 0);
}

TEST(GridTsvNumbers, ExtractStopsAtFirstCellThatDoesNotParse) {
    auto g = MakeGrid(1, 5);
    g.SetCells(1, 1, "1.5");
    g.SetCells(1, 2, "2");
    g.SetCells(1, 4, "4");
    // Row 3 is empty and ends the reading, so the 4 below it is not reached.
    EXPECT_EQ(Values(g.ExtractValues(1, 1)), (std::vector<double>{1.5, 2}));
    g.SetCells(1, 3, "3,5");
    EXPECT_EQ(g.ExtractValues(1, 1)->Count(), 2);
    // The free variant reads a decimal comma as a point and goes on to row 4.
    EXPECT_EQ(Values(g.ExtractValuesFree(1, 1)), (std::vector<double>{1.5, 2, 3.5, 4}));
}

TEST(GridTsvNumbers, RowHasXYValues) {
    auto g = MakeGrid(2, 1);
    g.SetCells(1, 1, "2.5");
    g.SetCells(2, 1, "x");
    // The flags start out opposite to the expected results, so both must really be written.
    bool hx = false, hy = true;
    double x = 0, y = 0;
    g.RowHasXYValues(1, hx, hy, x, y);
    EXPECT_TRUE(hx);
    EXPECT_FALSE(hy);
    EXPECT_EQ(x, 2.5);

    auto one = MakeGrid(1, 1);
    hx = hy = true;
    one.RowHasXYValues(1, hx, hy, x, y); // nothing written
    EXPECT_TRUE(hx && hy);
}

TEST(GridTsvQueries, RowCountsAndClearing) {
    auto g = MakeGrid(2, 5);
    EXPECT_EQ(g.GetMaxFilledRowNum(), 0);
    for (int r = 1; r <= 3; ++r) {
        g.SetCells(1, r, "a");
        g.SetCells(2, r, "b");
    }
    g.SetCells(1, 4, "c");
    EXPECT_EQ(g.GetActualRowCount(), 4);
    EXPECT_EQ(g.GetMaxFilledRowNum(), 4);
    g.SetCells(1, 4, " ");
    // A cell holding only blanks counts as empty.
    EXPECT_FALSE(g.RowHasSomething(4));

    // The rectangle is left, top, right, bottom: column 1 in rows 2 and 3, so column 2 keeps its
    // text.
    g.SetSelection({1, 2, 1, 3});
    g.DeleteSelected();
    EXPECT_EQ(g.Cells(1, 2), "");
    EXPECT_EQ(g.Cells(2, 2), "b");

    g.SetCells(1, 0, "head");
    g.ClearCells();
    EXPECT_EQ(g.Cells(1, 0), "head");
    EXPECT_EQ(g.GetMaxFilledRowNum(), 0);

    g.Clear();
    // ClearCells above kept the header and the size of the grid; Clear drops the columns
    // themselves.
    EXPECT_EQ(g.ColCount(), 0);
    EXPECT_EQ(g.GetActualRowCount(), 0);
}

TEST(GridTsvQueries, HeaderClickSelectsColumns) {
    auto g = MakeGrid(4, 3);
    g.HeaderMouseDown(0); // fixed column: ignored
    EXPECT_EQ(g.ClickedCol(), -1);
    g.HeaderMouseDown(3);
    EXPECT_EQ(g.Selection(), (TGridRect{3, 1, 3, 3}));
    g.HeaderMouseMove(1);
    // The clicked column stays as the anchor: moving left of it swaps the edges, so left is 1 and
    // right is 3.
    EXPECT_EQ(g.Selection(), (TGridRect{1, 1, 3, 3}));
    g.HeaderMouseUp();
    EXPECT_EQ(g.ClickedCol(), -1);
}

} // namespace gridtsv_test
