#include "mainwindow/ui/start_up.h"

#include "foundation/simple_helpers.h"
#include "foundation/ui/progress_forms.h"
#include "foundation/ui/window_placement.h"
#include "results/hints.h"
#include "mainwindow/main_window_core.h"
#include "mainwindow/ui/splash_form.h"
#include "mainwindow/ui/input_dispatch.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/start_up_windows.h"
#include "molecule/current_molecule.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "platform/ui/qt_platform.h"

#include <QApplication>
#include <QScreen>

#include <cstdio>
#include <memory>
#include <string>

namespace startup {

// Someone may answer a message box: the platform shows windows on a screen (not offscreen, not the
// minimal platform of a headless run).
bool BoxCanBeAnswered() {
    const QString platform = QGuiApplication::platformName();
    return platform != "offscreen" && platform != "minimal";
}

// The conversion, or the main window until it closes; a QApplication exists.
int RunOnApplication(const std::vector<std::string>& args, const std::vector<TFileKind>& kinds) {
    TCommandLine cl = ParseCommandLine(args);
    qv::InstallQtPlatform(cl.convert);
    if (const std::string clash = RegisterFileKindsAtStartUp(kinds); !clash.empty()) {
        // On stderr already; headless, nobody could close the box.
        if (!cl.convert && BoxCanBeAnswered()) qv::GetNotifier().ShowMessage(clash, qv::MessageKind::Error);
        return 1;
    }
    if (cl.convert) return RunStartupConversion(cl);
    if (!BoxCanBeAnswered()) {
        // Nobody could answer the window, nor a box or question it shows: it is not made.
        std::fprintf(stderr,
                     "Quorvanta: The window cannot be shown without a screen (platform %s); a conversion "
                     "(-c input output) needs none.\n",
                     qPrintable(QGuiApplication::platformName()));
        return 1;
    }
    InstallProgressForms();
    KeepWindowsInsideTheScreen(QApplication::instance());
    HintWindowsAllowed = true; // the interactive program only
    TLogoForm* logo = nullptr;
    if (args.empty() || args[0].empty()) {
        logo = new TLogoForm();
        if (QScreen* s = QApplication::primaryScreen()) logo->move(s->availableGeometry().center() - logo->rect().center());
        logo->show();
        qv::GetEventPump().ProcessMessages();
    }
    TMainForm form;
    CreateStartUpWindows();
    form.WatchWindowsPosition();
    form.show();
    qv::GetEventPump().ProcessMessages(); // the picture gets its size before anything is drawn
    form.FinishCreate(cl);
    if (logo) logo->EndShowing(500);
    return QApplication::exec();
}

} // namespace startup

int RunQuorvanta(int argc, char** argv, const std::vector<TFileKind>& kinds) {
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
    const int code = startup::RunOnApplication(args, kinds);
    return convert ? EndConversionProcess(code) : code;
}
