#pragma once
// Tests that need a real X display, which ctest gives them under Xvfb (tools/run-under-xvfb),
// and the screenshot makers, which run only when QV_SCREENSHOT_DIR names a folder. With
// test_data.h, the only places where a test under tests/ may skip (tools/check-skips).
#include <QGuiApplication>
#include <QString>

#include <gtest/gtest.h>

// Skips the current test on the offscreen platform; ctest runs it again under Xvfb.
#define QV_REQUIRE_REAL_DISPLAY()                                                                  \
    do {                                                                                           \
        if (QGuiApplication::platformName() != "xcb")                                              \
            GTEST_SKIP() << "needs a real display; ctest runs it under Xvfb (MainWindowUnderXvfb, ExplorerUnderXvfb)"; \
    } while (0)

// Skips a screenshot maker unless QV_SCREENSHOT_DIR is set (set: whether it is).
#define QV_REQUIRE_SCREENSHOT_DIR(set)                                                             \
    do {                                                                                           \
        if (!(set)) GTEST_SKIP() << "QV_SCREENSHOT_DIR is not set: no screenshots wanted";        \
    } while (0)
