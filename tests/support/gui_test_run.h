#pragma once
// The main() of the GUI test executables: an offscreen application of the given class around
// GoogleTest.
#include "platform/ui/qt_platform.h"

#include <QByteArray>
#include <gtest/gtest.h>

namespace qvtest {

template <class TApplication>
int RunGuiTests(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    TApplication app(argc, argv);
    qv::InstallQtPlatform(true);
    return RUN_ALL_TESTS();
}

} // namespace qvtest
