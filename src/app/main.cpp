// Entry point of the program.
#include "foundation/simple_helpers.h"
#include "mainwindow/ui/start_up.h"
#include "platform/paths.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <memory>
#include <string>
#include <vector>

namespace {
// Sanitizer builds tear everything down at the end, so that leaks and faults there are found.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kConversionSkipsTeardown = false;
#else
constexpr bool kConversionSkipsTeardown = true;
#endif

bool EndsWithPictureExt(const char* name) {
    const std::size_t n = std::strlen(name);
    return n >= 4 && strcasecmp(name + n - 4, ".jpg") == 0;
}
} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    SetCommandLineArgs(args);
    // The conversion mode never shows a window: it needs no widgets and no window system, and a
    // picture needs only images and fonts. It starts faster without them.
    const bool convert = (argc == 4 || argc == 5) && std::strcmp(argv[1], "-c") == 0;
    const bool picture = convert && EndsWithPictureExt(argv[3]);
    if (convert) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> app;
    if (!convert) app = std::make_unique<QApplication>(argc, argv);
    else if (picture) app = std::make_unique<QGuiApplication>(argc, argv);
    else app = std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName("Quorvanta");
    qv::Paths::SetExecutablePath(QCoreApplication::applicationFilePath().toStdString());
    const int code = RunQuorvanta(args);
    if (convert && kConversionSkipsTeardown) {
        // The output is complete on disk (saves are flushed and renamed before they return) and a
        // conversion keeps nothing else: freeing every table and the toolkit one by one only
        // costs time.
        std::fflush(nullptr);
        std::_Exit(code);
    }
    return code;
}
