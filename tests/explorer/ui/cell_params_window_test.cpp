// The cell-parameters window offscreen: its caption says what it shows, and every column and row
// of both tables is in view without scrolling.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QTableWidget>

#include "explorer/ui/crystal_tools_forms.h"

namespace {

// The columns and rows of the table that lie outside its viewport, one text each.
QStringList HiddenParts(const QTableWidget* t) {
    QStringList out;
    const QSize view = t->viewport()->size();
    for (int c = 0; c < t->columnCount(); ++c)
        if (t->columnViewportPosition(c) < 0 || t->columnViewportPosition(c) + t->columnWidth(c) > view.width())
            out << "column " + t->horizontalHeaderItem(c)->text();
    for (int r = 0; r < t->rowCount(); ++r)
        if (t->rowViewportPosition(r) < 0 || t->rowViewportPosition(r) + t->rowHeight(r) > view.height())
            out << QString("row %1").arg(r + 1);
    for (int c = 0; c < t->columnCount(); ++c)
        for (int r = 0; r < t->rowCount(); ++r) {
            const QTableWidgetItem* item = t->item(r, c);
            if (item && t->fontMetrics().horizontalAdvance(item->text()) > t->columnWidth(c))
                out << "cut text " + item->text();
        }
    return out;
}

} // namespace

TEST(CellParamsWindow, CaptionSaysWhatItShowsAndEveryColumnIsInView) {
    TShowCrystCellParamsForm& w = ShowCrystCellParamsForm();
    TCrystABCParams abc;
    abc.a = 5.4169873;
    abc.b = 5.4169873;
    abc.c = 12.3456789;
    abc.alpha = abc.beta = 1.5707963267948966;
    abc.gamma = 2.0943951023931953;
    w.ShowABCParams(true, abc, nullptr, 0, TLatticeVects{});
    QApplication::processEvents();
    ASSERT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Crystal cell parameters and lattice vectors");
    EXPECT_EQ(w.VectsGrid->horizontalHeaderItem(2)->text(), "Z");
    EXPECT_FALSE(w.VectsGrid->item(0, 2)->text().isEmpty());
    EXPECT_TRUE(HiddenParts(w.VectsGrid).isEmpty()) << HiddenParts(w.VectsGrid).join(", ").toStdString();
    EXPECT_TRUE(HiddenParts(w.CellGrid).isEmpty()) << HiddenParts(w.CellGrid).join(", ").toStdString();
    w.close();
}
