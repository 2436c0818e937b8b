/*
 * Operates the small dialogs as a user would, by pressing their buttons, and checks the results
 * and the widgets. Get2Strings and GetChosenItems block until the dialog is closed, so each user
 * action is queued with a zero timer before the call and runs in the dialog's own event loop. The
 * table and about windows return at once and are driven by plain statements. The dialogs are
 * shared objects, so a later call in a test also shows whether state from an earlier one is left
 * behind.
 */
#include "foundation/ui/small_dialogs.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace smalldialogs_test {

TEST(Get2Strings, OkCancelAndCloseBox) {
    TGet2StringsForm& f = Get2StringsForm();
    // Both strings go in as the initial texts and come back changed only after Ok; Cancel and the
    // close box leave them at 1 and 2.
    std::string a = "1", b = "2";
    QTimer::singleShot(0, &f, [&f] {
        EXPECT_EQ(f.windowTitle(), "Cell");
        EXPECT_EQ(f.LabeledEdit1Label->text(), "Length");
        f.LabeledEdit1->setText("5");
        f.LabeledEdit2->setText("6");
        f.Button1->click(); // Cancel
    });
    EXPECT_FALSE(f.Get2Strings(a, b, "Length", "Angle", "Cell"));
    EXPECT_EQ(a, "1");
    EXPECT_EQ(b, "2");
    EXPECT_FALSE(f.isVisible());

    QTimer::singleShot(0, &f, [&f] { f.close(); });
    EXPECT_FALSE(f.Get2Strings(a, b, "Length", "Angle", "Cell"));

    QTimer::singleShot(0, &f, [&f] {
        // Only the second edit is changed. That a is still 1 afterwards shows the first edit was
        // filled again from a and did not keep the 5 typed before Cancel.
        f.LabeledEdit2->setText("7");
        f.Button2->click(); // Ok
    });
    EXPECT_TRUE(f.Get2Strings(a, b, "Length", "Angle", "Cell"));
    EXPECT_EQ(a, "1");
    EXPECT_EQ(b, "7");
}

// Gives the checked rows as zero-based indexes in ascending order, the same numbering as the
// result of GetChosenItems.
std::vector<int> Checked(QListWidget* l) {
    std::vector<int> r;
    for (int i = 0; i < l->count(); ++i)
        if (l->item(i)->checkState() == Qt::Checked) r.push_back(i);
    return r;
}

TEST(ChooseFromList, ButtonsAndResult) {
    TChooseFromAnyStringListForm& f = ChooseFromAnyStringListForm();
    const std::vector<std::string> items{"a", "b", "c", "d", "e", "f"};
    QTimer::singleShot(0, &f, [&f] {
        EXPECT_TRUE(Checked(f.CheckListBox1).empty());
        f.CheckListBox1->item(2)->setCheckState(Qt::Checked);
        f.CheckListBox1->item(5)->setCheckState(Qt::Checked);
        // Fills the gap between the first and last checked rows: 2 and 5 become 2, 3, 4, 5.
        f.SpeedButton8->click(); // [.]
        EXPECT_EQ(Checked(f.CheckListBox1), (std::vector<int>{2, 3, 4, 5}));
        f.SpeedButton2->click(); // -
        f.CheckListBox1->item(0)->setCheckState(Qt::Checked);
        f.CheckListBox1->item(2)->setCheckState(Qt::Checked);
        // Inverts each row. The minus button had cleared them all, so with 0 and 2 checked the
        // others, 1, 3, 4 and 5, remain.
        f.SpeedButton3->click(); // *
        EXPECT_EQ(Checked(f.CheckListBox1), (std::vector<int>{1, 3, 4, 5}));
        f.Button1->click();
    });
    auto res = f.GetChosenItems(items, "Orbitals", false);
    ASSERT_TRUE(res);
    ASSERT_EQ(res->Count(), 4);
    EXPECT_EQ((*res)[0], 1);
    EXPECT_EQ((*res)[3], 5);

    QTimer::singleShot(0, &f, [&f] {
        // The last argument of GetChosenItems sets the starting state: true checks all six rows,
        // false none.
        EXPECT_EQ(Checked(f.CheckListBox1).size(), 6u);
        f.SpeedButton2->click();
        f.SpeedButton8->click(); // nothing checked: nothing happens
        f.Button1->click();
    });
    res = f.GetChosenItems(items, "Orbitals", true);
    ASSERT_TRUE(res); // confirmed with nothing checked: an empty array
    EXPECT_EQ(res->Count(), 0);

    QTimer::singleShot(0, &f, [&f] { f.Button2->click(); });
    // Cancel gives no result at all, which callers must tell apart from the empty array of a
    // confirmed empty choice.
    EXPECT_FALSE(f.GetChosenItems(items, "Orbitals", true));
}

TEST(StandTable, ClearLeavesTheFixedRows) {
    TStandTableShowForm& f = StandTableShowForm();
    f.DataGrid->SetColCount(3);
    f.DataGrid->SetRowCount(4);
    f.DataGrid->SetCells(1, 0, "x");
    // Cells are addressed by column, then row, so this value lies in row 2 and goes with the
    // clearing, while the x in row 0 stays.
    f.DataGrid->SetCells(1, 2, "5");
    f.DoShowTable("Energies");
    EXPECT_EQ(f.windowTitle(), "Energies");
    EXPECT_TRUE(f.DataGrid->Editing());
    f.Button1->click();
    EXPECT_EQ(f.DataGrid->RowCount(), 1);
    EXPECT_EQ(f.DataGrid->Cells(1, 0), "x");
    f.Button4->click();
    EXPECT_FALSE(f.isVisible());
}

TEST(AboutWindow, VersionAndLocation) {
    Thelpform& f = helpform();
    EXPECT_EQ(f.windowTitle(), "About program");
    EXPECT_EQ(f.Label3->text(), "Version 1.8 (build 816a)");
    f.DoShowWindow();
    // The location ends with a separator, so a file name can be appended to it directly.
    EXPECT_TRUE(f.ProgLocationLabel->text().endsWith('/'));
    f.close();
}

} // namespace smalldialogs_test
