/*
 * Drives the three progress windows through their form objects and checks in the widgets what a
 * user would see. A test prepares a form, reports progress with OutProc and ends with Finish,
 * while the matching FormView function gives the window behind that form. Time comes from a fake
 * clock that the test moves by hand, so the test decides when an update falls due. The forms
 * outlive a single test, so a test that prepares one must also finish it, or its captions would
 * reach the next test.
 */
#include "foundation/progress_windows.h"
#include "foundation/ui/progress_forms.h"
#include "platform/clock.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <gtest/gtest.h>

namespace progressforms_test {

struct ProgressForms : ::testing::Test {
    // A fixture is built anew for each test, so every test starts at 5000 whatever an earlier one
    // added.
    qv::FakeClock clock{5000};
    void SetUp() override {
        InstallProgressForms();
        qv::SetClock(&clock);
        // This flag lives outside the fixture, so a value left by an earlier test would carry over
        // without this reset.
        FProgramStopped = false;
    }
    // The clock is a member of the fixture and dies with it; the global pointer must be cleared
    // first or it would dangle.
    void TearDown() override { qv::SetClock(nullptr); }
};

TEST_F(ProgressForms, FormsAsDesigned) {
    InstallProgressForms(); // a second call changes nothing
    TProgressFormView* a = OutProcFormView();
    TProgressFormView* b = ProgressShowFormView();
    TProgressFormView* c = OutProcNoPercentFormView();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(&OutProcForm().View(), static_cast<TProgressView*>(a));
    EXPECT_EQ(a->windowTitle(), "Building 3-dimensional maps");
    EXPECT_EQ(a->size(), QSize(473, 58));
    EXPECT_EQ(a->CancelButton->text(), "Cancel");
    EXPECT_EQ(a->CancelButton->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(b->windowTitle(), "Progress");
    EXPECT_EQ(b->CancelButton->text(), "Stop");
    EXPECT_EQ(c->windowTitle(), "Processing");
    EXPECT_EQ(c->Label1->text(), "Reading the file...");
    for (QDialog* d : {static_cast<QDialog*>(a), static_cast<QDialog*>(b), static_cast<QDialog*>(c)}) {
        EXPECT_TRUE(d->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(d->isModal());
        EXPECT_FALSE(d->isVisible());
    }
    // Without a close box the busy window is not meant to be closed by the user;
    // BusyWindowWidthAndDisabledButton relies on this when its close() is ignored.
    EXPECT_FALSE(c->windowFlags() & Qt::WindowCloseButtonHint);
}

// The loop moves the clock by 1 per call, so updates fall at i = 99, 199, 299 and 399. The click
// is queued after the call at i = 299 has returned, and nothing else in the loop handles events,
// so it takes effect inside the update at i = 399, which returns true.
TEST_F(ProgressForms, StopButtonEndsALongOperationAtTheNextUpdate) {
    TOutProcForm& f = OutProcForm();
    f.Prepare("Reading the trajectory", 2, true);
    TProgressFormView* v = OutProcFormView();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), "Reading the trajectory");
    EXPECT_EQ(v->CancelButton->text(), "Skip");
    int updates = 0;
    int stoppedAt = -1;
    for (int i = 0; i < 100000 && stoppedAt < 0; ++i) {
        clock.Advance(1);
        const bool stop = f.OutProc(i / 100000.0);
        if (i % 100 == 99) {
            ++updates;
            if (updates == 3) // the user presses the button; the next update answers
                QTimer::singleShot(0, v->CancelButton, [v] { v->CancelButton->click(); });
        }
        if (stop) stoppedAt = i;
    }
    EXPECT_EQ(stoppedAt, 399);
    EXPECT_TRUE(f.Canceled);
    EXPECT_EQ(v->ProgressBar1->value(), 0); // 0.004 * 0.5 of the bar
    // The 2 given to Prepare halves the share shown: 0.00399 * 0.5 is 0.001995, written with two
    // decimals.
    EXPECT_EQ(v->Label1->text().toStdString(), FormatPercent(399 / 100000.0 * 0.5, 2));
    f.Finish();
    EXPECT_FALSE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), "Building 3-dimensional maps");
}

TEST_F(ProgressForms, CloseBoxStopsAndHides) {
    TProgressShowForm& p = ProgressShowForm();
    p.PrepareWithCaption(1, "Writing frames", "Skip");
    TProgressFormView* v = ProgressShowFormView();
    EXPECT_EQ(v->Label1->text(), "0.0%");
    v->close();
    EXPECT_TRUE(p.Canceled);
    EXPECT_FALSE(v->isVisible());
    clock.Advance(100);
    // The cancel made by the close box is still reported by the next due update, so the running
    // operation learns of it.
    EXPECT_TRUE(p.OutProc(0.5));
    p.Finish();
    EXPECT_EQ(v->windowTitle(), "Progress");
    EXPECT_EQ(v->CancelButton->text(), "Stop");
}

TEST_F(ProgressForms, BusyWindowWidthAndDisabledButton) {
    TOutProcNoPercentForm& b = OutProcNoPercentForm();
    TProgressFormView* v = OutProcNoPercentFormView();
    b.Prepare("Short", cbcSkip);
    EXPECT_EQ(v->width(), 333);
    // Integer division: 333 / 2 is 166, so the button starts at 116.
    EXPECT_EQ(v->CancelButton->x(), 333 / 2 - 50);
    EXPECT_EQ(v->CancelButton->text(), "Skip");
    b.Finish();

    const std::string wide(80, 'W');
    const int tw = v->TextWidth(wide);
    // The window is the text width plus 100 but at least 333, so only a text wider than 233 shows
    // the growth.
    ASSERT_GT(tw, 233);
    b.PrepareNoCancelButton(wide);
    EXPECT_EQ(v->width(), tw + 100);
    EXPECT_FALSE(v->CancelButton->isEnabled());
    v->close(); // no close box: ignored
    EXPECT_TRUE(v->isVisible());
    clock.Advance(801);
    EXPECT_FALSE(b.OutProc());
    EXPECT_EQ(v->Label1->text().toStdString(), wide + ".");
    b.Finish();
    EXPECT_TRUE(v->CancelButton->isEnabled());
    EXPECT_FALSE(v->isVisible());
}

} // namespace progressforms_test
