// Keys on the picture: motion keys, and the shortcuts that hold only while the picture has the keyboard.
#include "mainwindow/ui/picture_input.h"
#include "foundation/ui/web_pages.h"

#include "mainwindow/file_associations.h"
#include "results/options.h"
#include "mainwindow/picture_gestures.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/picture_key_codes.h"
#include "mainwindow/ui/picture_widget.h"
#include "molecule/ui/molecule_window_hooks.h"
#include "render/camera_lighting.h"
#include "render/display_scheme.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {
// Shortcuts assigned only while the picture owns the keyboard.
struct TSwitchedShortcut {
    const char* action;
    const char* keys;
};
const TSwitchedShortcut PictureSwitchedShortcuts[] = {
    {"scaletofitaction", "Space"},        {"setrotcenteraction", "Clear"},  {"movekameratoedgeaction", "Return"},
    {"delaction", "Delete"},              {"copyfragmentaction", "Ctrl+C"}, {"insertfragmentaction", "Ctrl+V"},
    {"addatomaction", "Ctrl+A"},          {"addfragmentaction", "Ctrl+F"},  {"UndoAction", "Ctrl+Z"},
    {"Undo1", "Ctrl+Z"},                  {"RedoAction", "Ctrl+Y"},         {"Redo1", "Ctrl+Y"},
    {"bestpictureaction", "Ctrl+Q"},      {"ReOpenAction", "Ctrl+R"},
};
} // namespace
// ---- Keys

void TPictureInput::ShowButtonHeld(TMotionButton b, bool held) {
    if (b < MotionButtonsCount && FMotionButtons[b]) FMotionButtons[b]->setDown(held);
}

void TPictureInput::FormKeyDown(int key, Qt::KeyboardModifiers m) {
    TPicture& pic = Pic();
    if (FForm->Core.FViewMode != 0) return;
    const int digit = CameraSlotDigitFromQt(key, m);
    if (digit >= 0 && TCameraSlots::SlotKey(digit)) {
        if (m.testFlag(Qt::ControlModifier)) {
            SetStatus(FKameras.Store(digit, pic.Kamera));
        } else {
            const std::string s = FKameras.Restore(digit, pic.Kamera);
            if (!s.empty()) {
                SetStatus(s);
            }
        }
    }
    if (m.testFlag(Qt::ControlModifier) && !m.testFlag(Qt::KeypadModifier) && key >= Qt::Key_1 && key <= Qt::Key_3)
        SetCurDraggingType(key - Qt::Key_1);
    const TMotionKey mk = MotionKeyFromQt(key, m);
    const bool shift = m.testFlag(Qt::ShiftModifier) || key == Qt::Key_Shift;
    if (Drag.FCurDragging) {
        ApplyLoopSwitch(Loop.KeyDown(mk, shift, true, Drag.FCurDraggingType == 0));
        if (Drag.FCurDraggingType == 0) return;
    } else {
        ApplyLoopSwitch(Loop.KeyDown(mk, shift, false, false));
    }
    ShowButtonHeld(MotionButtonOfKey(mk), true);
}

void TPictureInput::ReleaseButtonsOfKey(TMotionKey key) {
    for (TMotionButton b : ButtonsReleasedByKey(key)) ShowButtonHeld(b, false);
}

void TPictureInput::ShowMenuHelp() {
    static const char* const pages[7] = {"help/qvbasicinfo.html", "help/filemenu.html", "help/editmenu.html",
                                         "help/viewmenu.html",    "help/dispmenu.html", "help/toolsmenu.html",
                                         "help/helpmenu.html"};
    const int i = FPopupMenuActivated >= -1 && FPopupMenuActivated <= 5 ? FPopupMenuActivated + 1 : 0;
    OpenWebPage(HelpPageUrl(pages[i]));
    FPopupMenuActivated = -1;
}

void TPictureInput::FormKeyUp(int key, Qt::KeyboardModifiers m) {
    if (IsKeypadFive(key, m)) {
        SetRotCenter();
        return;
    }
    if (FForm->Core.FViewMode != 0) return;
    const TMotionKey mk = MotionKeyFromQt(key, m);
    const bool shiftstill = key == Qt::Key_Shift ? false : m.testFlag(Qt::ShiftModifier);
    ApplyLoopSwitch(Loop.KeyUp(mk, shiftstill));
    ReleaseButtonsOfKey(mk);
    Loop.FShiftPressed = shiftstill;
}

void TPictureInput::EnableShortCuts() {
    if (FImageActive) return;
    FImageActive = true;
    if (QWidget* f = QApplication::focusWidget(); f && f->window() == FForm && f != FPicture) FPicture->setFocus();
    for (const TSwitchedShortcut& s : PictureSwitchedShortcuts)
        if (QAction* a = PictureAction(s.action)) a->setShortcut(QKeySequence(QString::fromLatin1(s.keys)));
}

void TPictureInput::DisableShortCuts() {
    // Also when already off: the keys a tool window took are given up.
    FImageActive = false;
    for (const TSwitchedShortcut& s : PictureSwitchedShortcuts)
        if (std::string(s.action) != "ReOpenAction")
            if (QAction* a = PictureAction(s.action)) a->setShortcut(QKeySequence());
}

void TPictureInput::KeysOfActiveToolWindow() {
    QWidget* w = QApplication::activeWindow();
    if (!w || w == FForm) return;
    for (const TSwitchedShortcut& s : PictureSwitchedShortcuts) {
        const std::string name = s.action;
        if (name.rfind("Undo", 0) != 0 && name.rfind("Redo", 0) != 0) continue;
        if (QAction* a = PictureAction(s.action); a && a->associatedObjects().contains(w))
            a->setShortcut(QKeySequence(QString::fromLatin1(s.keys)));
    }
}

void TPictureInput::WatchShortCutsEnabled() {
    if (FForm->Core.FViewMode != 0) {
        DisableShortCuts();
        return;
    }
    QWidget* f = QApplication::focusWidget();
    const bool editfocused = f && (qobject_cast<QLineEdit*>(f) || qobject_cast<QAbstractSpinBox*>(f));
    if (!editfocused && (FForm->isActiveWindow() || QApplication::activeWindow() == nullptr)) EnableShortCuts();
}

QAction* TPictureInput::PictureAction(const QString& name) const {
    auto it = FPictureActions.find(name);
    if (it != FPictureActions.end()) return it->second;
    if (QAction* a = FForm->Action(name)) return a;
    return FForm->findChild<QAction*>(name);
}
