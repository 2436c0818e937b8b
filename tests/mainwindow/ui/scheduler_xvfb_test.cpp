// The scheduler's X11 desktop lists a real top-level window and asks it to close.
// ctest runs it under xvfb-run (MainWindowUnderXvfb); offscreen it is skipped.
#include "jobs/scheduler.h"
#include "jobs/ui/scheduler_form.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>
#include "real_display.h"

namespace scheduler_xvfb_test {

TEST(SchedulerUnderXvfb, ListsAndClosesAWindowOfTheDesktop) {
    QV_REQUIRE_REAL_DISPLAY();
    std::unique_ptr<TDesktopWindows> desk = CreateDesktopWindows();
    ASSERT_TRUE(desk->Available());
    QWidget probe;
    probe.setWindowTitle("scheduler probe window");
    probe.show();
    QWidget hidden;
    hidden.setWindowTitle("scheduler hidden window");
    // Wait (events running) until the server has mapped the window.
    std::uint64_t handle = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        for (const TDesktopWindow& w : ListableWindows(desk->TopLevelWindows())) {
            EXPECT_NE(w.Title, "scheduler hidden window");
            if (w.Title == "scheduler probe window") handle = w.Handle;
        }
        return handle != 0;
    }, 60000));
    ASSERT_EQ(handle, static_cast<std::uint64_t>(probe.winId()));
    desk->CloseWindow(handle);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !probe.isVisible(); }, 60000));
    EXPECT_FALSE(probe.isVisible());
}

} // namespace scheduler_xvfb_test
