// main() of the GUI test executables: an offscreen QApplication around GoogleTest.
#include "platform/ui/qt_platform.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    qv::InstallQtPlatform(true);
    return RUN_ALL_TESTS();
}
