#pragma once
// Places a window on its screen: AlignForm(form) centres it; with kx, ky in
// -1..1 it goes from the left (top) edge to the right (bottom) edge. The window, its frame
// included, stays inside the screen's available area (a larger window shrinks to it). It is
// placed with the size it will show at: at least the minimum size its layout asks for. A window
// not shown yet is given the frame the program's shown windows have. A dialog not shown yet keeps
// only the size: it opens on the window that opens it (KeepWindowsInsideTheScreen).
class QObject;
class QWidget;

void AlignForm(QWidget* form);
void AlignForm(QWidget* form, double kx, double ky);
// Lets the window's layout set the window's minimum size now rather than when it is shown.
void ActivateLayout(QWidget* form);
// Places every window of the program as it is shown. A dialog opens centred on the window that
// opened it (its parent's window, else the active one; the screen without either), as Qt centres
// a dialog on its parent, unless the program moved it to a place of its own for that showing
// (a text editor over its label). Every window stays inside its screen's available area, frame
// included: a window placed or restored past an edge is moved (and shrunk) back in; windows
// already inside stay where they are. A dialog of a window that stays on top stays on top too, so
// that window does not cover it. Installed once on the application. The filter, a child of
// the application, is returned: deleting it ends the placing.
QObject* KeepWindowsInsideTheScreen(QObject* app);
