#pragma once
// The one dispatch of the user's input. Every press, release and double click of a mouse button,
// key, wheel turn, shortcut and context menu a person gives, every menu command queued to run
// once its menu has closed, every click a button gives later (after a key, or repeated while
// held) and every step a spin box or a slider (a scroll bar) repeats while held is delivered
// within a user action of the main window's core of its own (TMainWindowCore::TUserInput),
// whatever it reaches: a menu, a tool button, the picture, the results tree, a tool window. A
// move is no action: a drag shows its frames as a loop's passes.
// The windowed program and the main window's GUI tests run on this application.
#include <QApplication>

#include <utility>

class TInputDispatchApplication : public QApplication {
public:
    TInputDispatchApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
    // Whether an event that may change the document (anything but paints, hovers and the like:
    // IsQuietEvent) was delivered since the last call outside any action (an action shows what
    // changed within it at its end).
    bool TakeDeliveredSinceTurn() { return std::exchange(FDelivered, false); }

private:
    bool FDelivered = true;
};

// TInputDispatchApplication::TakeDeliveredSinceTurn of the program's application; true under another.
bool TakeDeliveredSinceTurn();
// An event that changes nothing the picture shows: a paint, an exposure, a layout's request, a
// hover or a move of the mouse with no button held, a tip, and the timers of the toolkit's own
// widgets (a caret's blink).
bool IsQuietEvent(const QObject& receiver, const QEvent& event);

// The window an input delivered to the receiver reaches (a menu's item: the menu's window).
const void* InputWindow(const QObject& receiver);
// Whether the event, delivered to the receiver, is an input of the user. An input the window
// system gives a window is delivered again to the widget it reaches, which is where it counts.
bool IsUserInput(const QObject& receiver, const QEvent& event);
