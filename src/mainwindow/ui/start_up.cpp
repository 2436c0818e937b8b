#include "mainwindow/ui/start_up.h"

#include "foundation/simple_helpers.h"
#include "foundation/ui/progress_forms.h"
#include "foundation/ui/window_placement.h"
#include "results/hints.h"
#include "mainwindow/main_window_core.h"
#include "mainwindow/ui/splash_form.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/start_up_windows.h"
#include "molecule/current_molecule.h"
#include "platform/ui/qt_platform.h"

#include <QApplication>
#include <QScreen>

int RunQuorvanta(const std::vector<std::string>& args) {
    TCommandLine cl = ParseCommandLine(args);
    qv::InstallQtPlatform(cl.convert);
    if (!RegisterFileKindsAtStartUp()) return 1;
    if (cl.convert) return RunStartupConversion(cl);
    InstallProgressForms();
    KeepWindowsInsideTheScreen(QApplication::instance());
    HintWindowsAllowed = true; // the interactive program only
    TLogoForm* logo = nullptr;
    if (args.empty() || args[0].empty()) {
        logo = new TLogoForm();
        if (QScreen* s = QApplication::primaryScreen()) logo->move(s->availableGeometry().center() - logo->rect().center());
        logo->show();
        QApplication::processEvents();
    }
    TMainForm form;
    CreateStartUpWindows();
    form.WatchWindowsPosition();
    form.show();
    QApplication::processEvents(); // the picture gets its size before anything is drawn
    form.FinishCreate(cl);
    if (logo) logo->EndShowing(500);
    return QApplication::exec();
}
