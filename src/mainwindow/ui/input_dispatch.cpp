#include "mainwindow/ui/input_dispatch.h"

#include "foundation/ui/queued_menu.h"
#include "mainwindow/ui/main_form.h"

#include <QAbstractButton>
#include <QWindow>

TInputDispatchApplication::TInputDispatchApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TInputDispatchApplication::notify(QObject* receiver, QEvent* event) {
    TMainForm* form = receiver && event && IsUserInput(*receiver, *event) ? MainForm() : nullptr;
    if (!form) return QApplication::notify(receiver, event);
    const TMainWindowCore::TUserInput input(form->Core, InputWindow(*receiver));
    return QApplication::notify(receiver, event);
}

const void* InputWindow(const QObject& receiver) {
    for (const QObject* o = &receiver; o; o = o->parent())
        if (const auto* w = qobject_cast<const QWidget*>(o)) return w->window();
    return nullptr;
}

bool IsUserInput(const QObject& receiver, const QEvent& event) {
    if (receiver.isWindowType()) return false;
    switch (event.type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ContextMenu: return true;
    // A button clicks after a key (its click shown for a moment) and repeats while held.
    case QEvent::Timer: return qobject_cast<const QAbstractButton*>(&receiver) != nullptr;
    default: return IsQueuedMenuCommand(event);
    }
}
