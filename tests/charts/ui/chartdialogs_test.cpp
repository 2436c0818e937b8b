// The chart frame, data table and grid dialogs offscreen.
#include "charts/ui/chart_dialogs.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

namespace {

// Runs `act` once the modal dialog is shown.
template <class F>
void WhenShown(QDialog& d, F act) {
    // The zero timer fires only once an event loop runs, and the modal dialog runs its own. Call
    // this before the call that blocks, or `act` comes too late to close the dialog.
    QTimer::singleShot(0, &d, act);
}

TChart& SpectrumRanges(TChart& c) {
    c.BottomAxis().SetMinMax(400, 4000);
    c.LeftAxis().SetMinMax(0, 120);
    // Set after the range and left on as a marker: the tests see from it whether the dialog wrote
    // to the axis.
    c.LeftAxis().SetAutomatic(true);
    TChartSeries& s = c.AddSeries(skLine, "s");
    s.AddXY(500, 0);
    s.AddXY(600, 120);
    return c;
}

} // namespace

TEST(ChartFrameDialog, OpensWithTheRangesAndSetsThem) {
    TChart c;
    SpectrumRanges(c);
    TChooseChartFrameForm& f = ChooseChartFrameForm();
    // Cells takes the column first: columns 1 and 2 hold minimum and maximum, rows 1 and 2 the
    // bottom and left axes.
    WhenShown(f, [&f] {
        EXPECT_EQ(f.StringGrid1->Cells(1, 1), "400");
        EXPECT_EQ(f.StringGrid1->Cells(2, 1), "4000");
        EXPECT_EQ(f.StringGrid1->Cells(1, 2), "0");
        EXPECT_EQ(f.StringGrid1->Cells(2, 2), "120");
        f.StringGrid1->SetCells(1, 1, "1000");
        f.StringGrid1->SetCells(2, 2, "60");
        f.OkButton->click();
    });
    ASSERT_TRUE(f.UpdateChartFrame(c));
    EXPECT_DOUBLE_EQ(c.BottomAxis().Minimum(), 1000);
    // The setup never touches the top axis, so 4000 shows that the bottom range is passed on to
    // it.
    EXPECT_DOUBLE_EQ(c.TopAxis().Maximum(), 4000);
    EXPECT_DOUBLE_EQ(c.LeftAxis().Maximum(), 60);
    EXPECT_FALSE(c.LeftAxis().Automatic());
}

TEST(ChartFrameDialog, CancelBadCellsAndReversedRangesChangeNothing) {
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    qv::ScopedNotifier scope(notes);
    TChart c;
    SpectrumRanges(c);
    TChooseChartFrameForm& f = ChooseChartFrameForm();
    WhenShown(f, [&f] { f.CancelButton->click(); });
    EXPECT_FALSE(f.UpdateChartFrame(c));
    EXPECT_TRUE(c.LeftAxis().Automatic());
    WhenShown(f, [&f] {
        f.StringGrid1->SetCells(1, 2, "low");
        f.OkButton->click();
    });
    EXPECT_FALSE(f.UpdateChartFrame(c));
    EXPECT_TRUE(c.LeftAxis().Automatic());
    // A minimum above the maximum is refused with a message, the axes stay.
    WhenShown(f, [&f] {
        // 5000 is set against the 4000 already in the maximum cell.
        f.StringGrid1->SetCells(1, 1, "5000");
        f.OkButton->click();
    });
    EXPECT_FALSE(f.UpdateChartFrame(c));
    // One message over all three attempts: Cancel and the unreadable cell are turned down
    // silently.
    EXPECT_EQ(notes.messages.size(), 1u);
    EXPECT_DOUBLE_EQ(c.BottomAxis().Minimum(), 400);
    EXPECT_DOUBLE_EQ(c.BottomAxis().Maximum(), 4000);
    EXPECT_TRUE(c.LeftAxis().Automatic());
}

TEST(DataTableDialog, ButtonsPastingAndTwoRowsAfterClosing) {
    TExportDataForm& f = ExportDataForm();
    // Three rows beforehand, so that two after closing proves a reset.
    f.OriginGrid1->SetRowCount(3);
    WhenShown(f, [&f] {
        EXPECT_FALSE(f.OkButton->isVisible());
        EXPECT_EQ(f.CloseButton->text(), "Close");
        f.CloseButton->click();
    });
    EXPECT_FALSE(f.ShowEditing(0, true, false, true, false, false));
    EXPECT_EQ(f.OriginGrid1->RowCount(), 2);
    // Pasting that may extend the table takes the pasted rows.
    qv::MemoryClipboard mem;
    // `mem` is local, so the previous clipboard has to be put back before the test ends.
    qv::Clipboard* prev = &qv::GetClipboard();
    qv::SetClipboard(&mem);
    mem.text = "1\t2\r\n3\t4\r\n5\t6\r\n";
    WhenShown(f, [&f] {
        EXPECT_TRUE(f.OkButton->isVisible());
        EXPECT_EQ(f.CloseButton->text(), "Cancel");
        f.PasteButton->click();
        // The three pasted lines plus the heading row make 4.
        EXPECT_EQ(f.OriginGrid1->RowCount(), 4);
        f.OkButton->click();
    });
    EXPECT_TRUE(f.ShowEditing(0, true, true, true, true, true));
    EXPECT_EQ(f.FLastRowCount, 4);
    // Column 1 of row 3 is the second field of the third line, "5\t6". The result is kept apart
    // from the grid, which is back to two rows by now.
    EXPECT_EQ(f.FResultTable.Cells(1, 3), "6");
    EXPECT_EQ(f.OriginGrid1->RowCount(), 2);
    // Without extending, the table keeps its rows.
    WhenShown(f, [&f] {
        f.PasteButton->click();
        EXPECT_EQ(f.OriginGrid1->RowCount(), 2);
        f.CloseButton->click();
    });
    // Only the last argument differs from the accepted call above, so it decides whether pasting
    // may add rows.
    EXPECT_FALSE(f.ShowEditing(0, true, true, true, true, false));
    qv::SetClipboard(prev);
}

TEST(GridDialog, CoordsComeBackOnlyWhenTheyParse) {
    TInterpCoordsForm& f = InterpCoordsForm();
    double beg = 850, step = 0.5;
    int count = 3000;
    WhenShown(f, [&f] {
        EXPECT_EQ(f.StringGrid1->Cells(1, 3), "3000");
        f.StringGrid1->SetCells(1, 1, "900");
        f.StringGrid1->SetCells(1, 3, "100");
        f.OkButton->click();
    });
    // The three variables are both input and output: they fill the cells and take the edited
    // values on OK.
    ASSERT_TRUE(f.GetCoords(beg, step, count));
    EXPECT_DOUBLE_EQ(beg, 900);
    EXPECT_EQ(count, 100);
    WhenShown(f, [&f] {
        f.StringGrid1->SetCells(1, 3, "1.5");
        f.OkButton->click();
    });
    EXPECT_FALSE(f.GetCoords(beg, step, count));
    // "1.5" is no integer count, so the 100 from the first round stays.
    EXPECT_EQ(count, 100);
}
