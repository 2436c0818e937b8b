// Entry point of the windowed program: the main window, and conversions that write a picture.
// The program's own entry (main.cpp) starts it for everything it does not do itself.
#include "foundation/simple_helpers.h"
#include "mainwindow/main_window_core.h"
#include "mainwindow/ui/input_dispatch.h"
#include "mainwindow/ui/start_up.h"
#include "platform/paths.h"

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SetCommandLineArgs(args);
    // The conversion mode never shows a window: it needs no widgets and no window system, only
    // images and fonts for its picture.
    const bool convert = ParseCommandLine(args).convert;
    if (convert) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (convert) app = std::make_unique<QGuiApplication>(argc, argv);
    else app = std::make_unique<TInputDispatchApplication>(argc, argv);
    QCoreApplication::setApplicationName("Quorvanta");
    qv::Paths::SetExecutablePath(QCoreApplication::applicationFilePath().toStdString());
    const int code = RunQuorvanta(args);
    return convert ? EndConversionProcess(code) : code;
}
