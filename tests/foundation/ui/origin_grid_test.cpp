/*
 * Sends key and mouse events to a 3 by 3 grid and compares its cells, its selection and the Qt
 * model that shows them. Row 0 and column 0 are fixed, so the data cells start at (1, 1). Cells
 * take column then row, whereas model indexes take row then column. Pasting and deleting by key
 * need editing switched on first.
 */
#include "foundation/ui/table_grid.h"
#include "platform/clipboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace origingrid_test {

struct OriginGridUi : ::testing::Test {
    // Declared before the grid, so it outlives it; the global pointer to it is cleared in
    // TearDown.
    qv::MemoryClipboard clip;
    TOriginGrid grid;
    void SetUp() override {
        qv::SetClipboard(&clip);
        grid.SetColCount(3);
        grid.SetRowCount(3);
        grid.resize(400, 200);
        grid.show();
    }
    void TearDown() override { qv::SetClipboard(nullptr); }
    void Key(int key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QKeyEvent e(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(&grid, &e);
    }
};

TEST_F(OriginGridUi, KeysCopyPasteAndDelete) {
    grid.SetCells(1, 1, "1");
    grid.SetCells(2, 1, "2");
    grid.SetCells(1, 2, "3");
    grid.SetCells(2, 2, "4");
    grid.SelectAll();
    Key(Qt::Key_C, Qt::ControlModifier);
    // SelectAll leaves out the fixed row and column. Tabs part the cells, and each row, the last
    // included, ends in CR LF.
    EXPECT_EQ(clip.text, "1\t2\r\n3\t4\r\n");

    // A space parts cells on paste, so x and y land side by side.
    clip.text = "x y";
    // Left, top, right, bottom: columns 1 to 2 of row 2.
    grid.SetSelection({1, 2, 2, 2});
    Key(Qt::Key_V, Qt::ControlModifier); // read-only: nothing
    EXPECT_EQ(grid.Cells(1, 2), "3");
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid.Cells(1, 2), "3");

    grid.SetEditing(true);
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid.Cells(1, 2), "x");
    EXPECT_EQ(grid.Cells(2, 2), "y");
    Key(Qt::Key_Delete);
    EXPECT_EQ(grid.Cells(1, 2), "");
    EXPECT_EQ(grid.Cells(2, 1), "2");
}

TEST_F(OriginGridUi, ViewShowsAndEditsTheCells) {
    grid.SetCells(0, 0, "head");
    QAbstractItemModel* m = grid.model();
    EXPECT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(0, 0).data().toString(), "head");
    EXPECT_FALSE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
    grid.SetEditing(true);
    EXPECT_TRUE(m->flags(m->index(1, 1)) & Qt::ItemIsEditable);
    EXPECT_FALSE(m->flags(m->index(0, 1)) & Qt::ItemIsEditable); // fixed row
    // Row 2, column 1 of the model is Cells(1, 2) of the grid.
    m->setData(m->index(2, 1), "typed");
    EXPECT_EQ(grid.Cells(1, 2), "typed");

    // The user's selection reaches the cells' selection.
    grid.selectionModel()->select(QItemSelection(m->index(1, 1), m->index(2, 2)),
                                  QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(grid.Selection(), (TGridRect{1, 1, 2, 2}));
    grid.SetRowCount(5);
    EXPECT_EQ(m->rowCount(), 5);
}

TEST_F(OriginGridUi, PressOnTheHeaderRowSelectsTheColumn) {
    const QRect r = grid.visualRect(grid.model()->index(0, 2));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(r.center()), grid.viewport()->mapToGlobal(QPointF(r.center())),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &press);
    EXPECT_EQ(grid.ClickedCol(), 2);
    // Column 2 from row 1 down; the pressed header cell isn't part of it.
    EXPECT_EQ(grid.Selection(), (TGridRect{2, 1, 2, 2}));
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(r.center()),
                        grid.viewport()->mapToGlobal(QPointF(r.center())), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &release);
    EXPECT_EQ(grid.ClickedCol(), -1);
    EXPECT_EQ(grid.FindCol(r.center().x()), 2);
    EXPECT_EQ(grid.FindCol(5000), -1);
}

} // namespace origingrid_test
