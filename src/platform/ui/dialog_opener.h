#pragma once
// The window the program's dialogs and messages open over. A command that reads files names the
// window it runs for while it works (TDialogOpenerScope): the windows that open on their own
// meanwhile (the readers' warnings and hints) open over it, and so do its messages. Without one,
// a message opens over the window the user works in.
#include <QPointer>
#include <QWidget>

namespace qv {

// Sets the window the command runs for while the scope lives; the former one comes back at its end.
class TDialogOpenerScope {
public:
    explicit TDialogOpenerScope(QWidget* opener);
    ~TDialogOpenerScope();
    TDialogOpenerScope(const TDialogOpenerScope&) = delete;
    TDialogOpenerScope& operator=(const TDialogOpenerScope&) = delete;

private:
    QPointer<QWidget> FFormer;
};

// The window of the innermost scope, shown or not; without one, the active window.
QWidget* DialogOpener();
// The window the user works in: the modal dialog in front, else the active window. Null while no
// window of the program is active (the window system activates another only after a dialog has
// closed).
QWidget* WorkWindow();
// The shown window a message opens over (its box a window of it): the scope's window, or the
// nearest of the windows that own it that is shown; without a scope, the window the user works in.
QWidget* MessageOpener();

} // namespace qv
