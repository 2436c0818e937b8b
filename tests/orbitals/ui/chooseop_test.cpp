// The dialog "Cubes operation" on screen (offscreen).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include "orbitals/volume_grid.h"
#include "orbitals/ui/cube_operation_form.h"
#include "results/job_data.h"
#include "results/result_data.h"

// The form is filled from a result set of three cube jobs, and the whole exchange with the user
// happens while GetOperation is running.
TEST(ChooseOpFormUi, ListsGridsFollowsTheOperationAndReturnsTheChoice) {
    TResultData d;
    for (const char* name : {"A", "B", "C"}) {
        TJobData& job = *d.NewJob();
        job.ftype = jtcube;
        auto g = std::make_unique<TSurfGeometry>(&job);
        g->Name = name;
        job.fMainGeometry = std::move(g);
    }
    TChooseOpForm form;
    EXPECT_EQ(form.windowTitle(), "Cubes operation");
    EXPECT_EQ(form.OperationBox->count(), 10);
    EXPECT_FALSE(form.ValueEdit->isEnabled());
    // No list row has the number -5, so the 2 and 1 checked at the end must have been written by
    // GetOperation.
    int n1 = -5, n2 = -5;
    TCubeOperation op;
    // Queued before the call because GetOperation returns only after the dialog closes; the zero
    // timer fires in the dialog's own event loop.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(form.FirstList->count(), 3);
        EXPECT_EQ(form.SecondList->currentRow(), 1);
        form.FirstList->setCurrentRow(2);
        form.OperationBox->setCurrentIndex(int(comultby));
        EXPECT_TRUE(form.ValueEdit->isEnabled());
        EXPECT_FALSE(form.SecondList->isEnabled());
        EXPECT_EQ(form.ValueLabel->text(), "Multiply by:");
        form.ValueEdit->setText("3");
        for (auto* b : form.findChildren<QPushButton*>())
            if (b->text() == "Ok") b->click();
    });
    ASSERT_TRUE(form.GetOperation(d, n1, n2, op));
    EXPECT_EQ(n1, 2);
    // Multiplying by a number disables the second list, yet its preselected row 1 is still
    // returned.
    EXPECT_EQ(n2, 1);
    EXPECT_EQ(op.operationtype, comultby);
    EXPECT_EQ(op.value, 3);
}
