#pragma once
// A fresh main window for GUI tests: empty molecule and results, quiet notifier, the shipped
// bond table, shown (at the given size when one is given) with its events handled.
#include "../main_window_test_helpers.h"
#include "mainwindow/ui/main_form.h"
#include "platform/notifier.h"
#include "installed_molecule.h"
#include "modal_answers.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QThread>
#include <QSize>
#include <QWidget>
#include <filesystem>
#include <memory>

namespace mwtest {

// The form's molecule is the one CurrentMolecule() gives until the form goes.
inline void InstallFormMolecule(TMainForm& form) {
    auto* install = new TMoleculeInstall(form.Core.Doc.Molecule);
    QObject::connect(&form, &QObject::destroyed, [install] { delete install; });
}

inline std::unique_ptr<TMainForm> ShowFreshMainForm(QSize size = {}) {
    InitCurrentMolecule();
    qv::GetHeadlessNotifier().quiet = true;
    qv::GetHeadlessNotifier().Clear();
    auto form = std::make_unique<TMainForm>();
    InstallFormMolecule(*form);
    form->FinishCreate(TCommandLine{});
    UseShippedBondTable();
    if (size.isValid()) form->resize(size);
    form->show();
    QApplication::processEvents();
    return form;
}

// File > Open of the file, chosen in the real file dialog.
inline void OpenThroughFileMenu(TMainForm& form, const std::filesystem::path& file) {
    qvtest::TModalAnswerer answerer({qvtest::PickFile(file)});
    form.Action("OpenFileAction")->trigger();
}

// Handles events for ms milliseconds, so that delayed layouts and paints have happened.
inline void SettleFor(int ms) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
}

// Pixels of the image other than its corner's colour (the background); 0 for no image.
inline int NonBackground(const QImage& img) {
    if (img.isNull()) return 0;
    const QRgb bg = img.pixel(0, 0);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) n += img.pixel(x, y) != bg;
    return n;
}

// Activates the window and handles events until it is the active one (or two seconds went by).
inline bool MakeActive(QWidget* w) {
    QElapsedTimer t;
    t.start();
    while (QApplication::activeWindow() != w && t.elapsed() < 2000) {
        w->activateWindow();
        SettleFor(50);
    }
    return QApplication::activeWindow() == w;
}

} // namespace mwtest
