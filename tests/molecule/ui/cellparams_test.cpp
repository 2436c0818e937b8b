/*
 * Checks the dialog that asks for the cell parameters, given either as lattice vectors or as
 * lengths and angles. A queued timer fills in the grid and presses a button while the call waits,
 * and the test then looks at the returned flag and the cell.
 */
#include "foundation/ui/table_grid.h"
#include "molecule/ui/cell_parameters_form.h"
#include "platform/notifier.h"

#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <cmath>
#include <gtest/gtest.h>

namespace cellparams_test {

void FillVectors(TGetCellParamsForm& f, const double (&v)[3][3]) {
    // Row 0 and column 0 of the grid hold headings, so the numbers start at 1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) f.VectorGrid->SetCells(c + 1, r + 1, std::to_string(v[r][c]));
}

TEST(CellParams, LatticeVectorsGiveParameters) {
    TGetCellParamsForm& f = GetCellParamsForm();
    TCrystABCParams cell;
    // Starts as true so that the false checked below must have been written by the call.
    bool applyres = true;
    QTimer::singleShot(0, &f, [&f] {
        EXPECT_FALSE(f.ApplyCifButton->isVisibleTo(&f));
        f.ModeList->setCurrentRow(1);
        FillVectors(f, {{3, 0, 0}, {0, 4, 0}, {0, 0, 5}});
        f.OkButton->click();
    });
    ASSERT_TRUE(f.GetCellParams(cell, false, applyres));
    EXPECT_FALSE(applyres);
    EXPECT_NEAR(cell.a, 3, 1e-12);
    EXPECT_NEAR(cell.b, 4, 1e-12);
    EXPECT_NEAR(cell.c, 5, 1e-12);
    EXPECT_NEAR(cell.AlphaInDegrees(), 90, 1e-9);
    EXPECT_NEAR(cell.GammaInDegrees(), 90, 1e-9);

    qv::HeadlessNotifier& n = qv::GetHeadlessNotifier();
    n.quiet = true;
    // The notifier is shared, so older messages are cleared before the count is checked.
    n.Clear();
    QTimer::singleShot(0, &f, [&f] {
        EXPECT_TRUE(f.ApplyCifButton->isVisibleTo(&f));
        // The first vector may only have an x component. The 0.5 in y brings a message, yet the
        // input is still accepted.
        FillVectors(f, {{3, 0.5, 0}, {0, 4, 0}, {0, 0, 5}});
        f.ApplyCifButton->click();
    });
    ASSERT_TRUE(f.GetCellParams(cell, true, applyres));
    EXPECT_TRUE(applyres);
    ASSERT_EQ(n.messages.size(), 1u);
    EXPECT_EQ(n.messages[0].text, "The vectors have nonzero components which must be zero.");
}

TEST(CellParams, ParametersInDegreesAndCancelKeepsTheCell) {
    TGetCellParamsForm& f = GetCellParamsForm();
    TCrystABCParams cell;
    cell.a = 5;
    cell.b = 6;
    cell.c = 7;
    cell.alpha = cell.beta = M_PI / 2;
    cell.gamma = 2 * M_PI / 3;
    bool applyres = false;
    QTimer::singleShot(0, &f, [&f] {
        f.ModeList->setCurrentRow(0);
        // The cell holds radians and the grid shows degrees, so 2 * pi / 3 appears as 120 in the
        // sixth row, after three lengths and two angles.
        EXPECT_EQ(f.CellGrid->Cells(1, 6), "120");
        f.CellGrid->SetCells(1, 1, "5,5"); // comma decimal sign accepted
        f.OkButton->click();
    });
    ASSERT_TRUE(f.GetCellParamsWithInit(cell, false, applyres));
    EXPECT_NEAR(cell.a, 5.5, 1e-12);
    EXPECT_NEAR(cell.gamma, 2 * M_PI / 3, 1e-12);

    const TCrystABCParams kept = cell;
    QTimer::singleShot(0, &f, [&f] {
        f.CellGrid->SetCells(1, 1, "9");
        f.CancelButton->click();
    });
    EXPECT_FALSE(f.GetCellParams(cell, false, applyres));
    // The 9 typed before Cancel is discarded, and the length stays 5.5.
    EXPECT_EQ(cell.a, kept.a);
}

} // namespace cellparams_test
