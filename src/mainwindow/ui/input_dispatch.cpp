#include "mainwindow/ui/input_dispatch.h"

#include "foundation/ui/queued_menu.h"
#include "mainwindow/ui/main_form.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QWindow>

TInputDispatchApplication::TInputDispatchApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TInputDispatchApplication::notify(QObject* receiver, QEvent* event) {
    TMainForm* form = receiver && event && IsUserInput(*receiver, *event) ? MainForm() : nullptr;
    if (form) {
        // What was delivered before the input is shown first when it may have changed anything.
        const TMainWindowCore::TUserInput input(form->Core, InputWindow(*receiver), TakeDeliveredSinceTurn());
        return QApplication::notify(receiver, event);
    }
    // An event within an action is shown at the action's end: only those outside one count.
    const TMainForm* main = MainForm();
    const bool outside = !main || !main->Core.InUserAction();
    const bool delivered = QApplication::notify(receiver, event);
    if (outside && receiver && event && !IsQuietEvent(*receiver, *event)) FDelivered = true;
    return delivered;
}

bool TakeDeliveredSinceTurn() {
    auto* app = dynamic_cast<TInputDispatchApplication*>(QCoreApplication::instance());
    return !app || app->TakeDeliveredSinceTurn();
}

bool IsQuietEvent(const QObject& receiver, const QEvent& event) {
    switch (event.type()) {
    case QEvent::Paint:
    case QEvent::UpdateRequest:
    case QEvent::UpdateLater:
    case QEvent::Expose:
    case QEvent::LayoutRequest:
    case QEvent::Polish:
    case QEvent::PolishRequest:
    case QEvent::ToolTip:
    case QEvent::StatusTip:
    case QEvent::WhatsThis:
    case QEvent::Enter:
    case QEvent::Leave:
    case QEvent::HoverEnter:
    case QEvent::HoverLeave:
    case QEvent::HoverMove: return true;
    case QEvent::MouseMove: return QGuiApplication::mouseButtons() == Qt::NoButton;
    // The program's timers are QTimer objects; a widget's own timer is the toolkit's.
    case QEvent::Timer: return receiver.isWidgetType();
    default: return false;
    }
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
    // A button clicks after a key (its click shown for a moment) and repeats while held; a spin box
    // and a slider (a scroll bar) repeat their step while an arrow or the track is held.
    case QEvent::Timer:
        return qobject_cast<const QAbstractButton*>(&receiver) || qobject_cast<const QAbstractSpinBox*>(&receiver) ||
               qobject_cast<const QAbstractSlider*>(&receiver);
    default: return IsQueuedMenuCommand(event);
    }
}
