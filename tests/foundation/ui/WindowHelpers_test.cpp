/*
 * Checks the free helpers that switch, show and size plain Qt widgets. Enabling is tested down
 * through nested group boxes, modal showing through timers that end it from inside its own event
 * loop, and resizing through the ratio of height to width.
 */
#include "foundation/ui/window_helpers.h"

#include <QCheckBox>
#include <QFont>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

TEST(WindowHelpers, EnableWinControlReachesNestedControls) {
    QWidget form;
    auto* box = new QGroupBox(&form);
    auto* inner = new QGroupBox(box);
    auto* check = new QCheckBox(inner);
    auto* button = new QPushButton(&form);
    EnableWinControl(box, false);
    EXPECT_FALSE(box->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    EXPECT_TRUE(button->isEnabled());
    EnableWinControl(box, true);
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(inner->isEnabled());
}

TEST(WindowHelpers, ShowFormModalWithProcessMessReturnsWhenHidden) {
    QWidget form;
    // Armed before the call, because the call blocks until the form is hidden or, as below,
    // disabled.
    QTimer::singleShot(30, &form, [&form] { form.hide(); });
    ShowFormModalWithProcessMess(&form);
    EXPECT_FALSE(form.isVisible());
    QWidget other;
    QTimer::singleShot(30, &other, [&other] { other.setEnabled(false); });
    ShowFormModalWithProcessMess(&other);
    EXPECT_FALSE(other.isEnabled());
}

TEST(WindowHelpers, AlignResizeFormKeepsRatio) {
    QWidget form;
    form.resize(400, 200);
    AlignResizeForm(&form, 0.5, 100);
    EXPECT_NEAR(static_cast<double>(form.height()) / form.width(), 0.5, 0.01);
    // The width stops at the floor of 120, and the height follows the form's ratio: 120 * 0.5 =
    // 60.
    AlignResizeForm(&form, 0.0001, 120);
    EXPECT_EQ(form.width(), 120);
    EXPECT_EQ(form.height(), 60);
}

TEST(WindowHelpers, SharedFonts) {
    EXPECT_TRUE(StandardBoldFont().bold());
    EXPECT_EQ(StandardBoldFont().family(), "Courier New");
    EXPECT_EQ(&StandardFont(), &StandardFont());
}
