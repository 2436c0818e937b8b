// Entry point of the program.
#include "foundation/simplefuncs.h"
#include "mainwindow/ui/StartUp.h"
#include "platform/Paths.h"

#include <QApplication>
#include <cstring>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SetCommandLineArgs(args);
    // The conversion mode never shows a window.
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "-c") == 0) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName("Quorvanta");
    qv::Paths::SetExecutablePath(QCoreApplication::applicationFilePath().toStdString());
    return RunQuorvanta(args);
}
