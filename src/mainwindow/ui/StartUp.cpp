/*
 * Runs the program either as a conversion without windows, which returns its own exit code, or as
 * the interactive application, which stays in the event loop until it quits. The platform layer is
 * installed first, since both ways depend on it.
 */
#include "mainwindow/ui/StartUp.h"

#include "foundation/simplefuncs.h"
#include "foundation/ui/OutProcForms.h"
#include "mainwindow/hints.h"
#include "mainwindow/mainwindowcore.h"
#include "mainwindow/ui/LogoForm.h"
#include "mainwindow/ui/MainForm.h"
#include "mainwindow/ui/StartUpWindows_u.h"
#include "molecule/Molecules.h"
#include "platform/ui/QtPlatform.h"

#include <QApplication>
#include <QScreen>

int RunQuorvanta(const std::vector<std::string>& args) {
    TCommandLine cl = ParseCommandLine(args);
    qv::InstallQtPlatform(cl.convert);
    if (cl.convert) {
        TMainWindowCore core;
        for (const auto& w : core.LoadStartupData()) std::fprintf(stderr, "Quorvanta: %s\n", w.c_str());
        return RunConversion(core, cl);
    }
    InstallProgressForms();
    HintWindowsAllowed = true; // the interactive program only
    TLogoForm* logo = nullptr;
    // The logo appears only when no file is named. The event loop is not running yet, so
    // processEvents is needed to paint it before the main form is built.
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
