#pragma once
// Window helpers: resizing to a share of the screen, a modeless window that
// is waited for, enabling a control with everything inside it, shared fonts.
#include <QPointer>
#include <QWidget>

class QFont;

// Resizes the window to the fraction ksize of the screen, keeping its height
// to width ratio and at least minwidth wide, then centres it.
void AlignResizeForm(QWidget* form, double ksize, int minwidth);
// Shows the window without making it modal and lets the event loop run until
// the window is hidden or disabled or the application ends.
void ShowFormModalWithProcessMess(QWidget* curform);
// Sets the enabled state of the control and of every control inside it.
void EnableWinControl(QWidget* control, bool enable);
// Shared fonts owned by this unit: the default font and a bold "Courier New".
QFont& StandardFont();
QFont& StandardBoldFont();

// While it lives, a shared dialog is a child window of the window it was opened from, so the
// window manager keeps it over that window (also over one that stays on top); its own window
// flags stay. The dialog's former parent comes back at the end.
class TOpenedFrom {
public:
    TOpenedFrom(QWidget* dialog, QWidget* opener);
    ~TOpenedFrom();
    TOpenedFrom(const TOpenedFrom&) = delete;
    TOpenedFrom& operator=(const TOpenedFrom&) = delete;

private:
    QPointer<QWidget> FDialog;
    QPointer<QWidget> FFormer;
    bool FChanged = false;
};

// Makes the dialog a child window of the opener's window (its own flags kept), so the window
// manager keeps it over that window rather than behind it; nothing without an opener.
void ParentToOpener(QWidget* dialog, QWidget* opener);
// Raises the shown windows that the window owns (its child windows) over it, as after the
// window itself was raised: a warning that opened while the window was hidden stays in front.
void RaiseOwnedWindows(QWidget* window);
