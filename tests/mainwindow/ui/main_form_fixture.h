#pragma once
// A fresh main window for GUI tests: empty molecule and results, quiet notifier, the shipped
// bond table, shown (at the given size when one is given) with its events handled.
#include "../main_window_test_helpers.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_input.h"
#include "platform/notifier.h"
#include "render/picture.h"
#include "installed_molecule.h"
#include "modal_answers.h"
#include "real_input.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QPushButton>
#include <QtCore/qtestsupport_core.h>
#include <QSize>
#include <QToolButton>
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

// The menu of the menu bar's button named for it ("Tools" for the button "&Tools"), null for none.
inline QMenu* MainMenu(const TMainForm& form, const QString& name) {
    const auto* b = form.findChild<QToolButton*>(name + "ToolButton");
    return b ? b->menu() : nullptr;
}

// The frames the main picture has drawn (the actions' and the loops' passes; previews aside).
inline long long FramesDrawn(const TMainForm& form) {
    const TWorkCounts& work = form.Core.Picture.Work;
    return work.Actions.Frames + work.Loops.Frames;
}

// File > Open of the file, chosen in the real file dialog.
inline void OpenThroughFileMenu(TMainForm& form, const std::filesystem::path& file) {
    qvtest::TModalAnswerer answerer({qvtest::PickFile(file)});
    qvtest::Choose(form.Action("OpenFileAction"));
}

// Counts the events delivered while it lives, timer ticks aside.
class TDeliveredEvents : public QObject {
public:
    TDeliveredEvents() { QCoreApplication::instance()->installEventFilter(this); }
    ~TDeliveredEvents() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::Timer) ++Count;
        return false;
    }
    int Count = 0;
};

// Handles events until a round trip to the window system (the X server under Xvfb) delivers none:
// what the windows asked of it, and the layouts, resizes, exposures and paints that follow, have
// happened. Timers are not waited for; a loop that never rests ends the wait after 200 rounds.
inline void Settle() {
    TDeliveredEvents delivered;
    for (int round = 0; round < 200; ++round) {
        delivered.Count = 0;
        QGuiApplication::sync();
        if (delivered.Count == 0) return;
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

// Activates the window and handles events until it is the active one; false when it never became
// active (a guard of a minute, however busy the machine).
inline bool MakeActive(QWidget* w) {
    return QTest::qWaitFor(
        [w] {
            if (QApplication::activeWindow() == w) return true;
            w->activateWindow();
            return false;
        },
        60000);
}

// The push button of that caption among the children of w, or nullptr.
inline QPushButton* ButtonCaptioned(const QWidget& w, const QString& caption) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == caption) return b;
    return nullptr;
}

// The results window's animation runs its frames in the passes of the picture's motion loop.
inline bool AnimationRuns(const TMainForm& form) {
    return form.PictureInput()->Loop.SpecProcAssigned && form.Core.MotionLoopRunning;
}

} // namespace mwtest
