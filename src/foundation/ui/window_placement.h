#pragma once
// Places a window on its screen: AlignForm(form) centres it; with kx, ky in
// -1..1 it goes from the left (top) edge to the right (bottom) edge. The window, its frame
// included, stays inside the screen's available area (a larger window shrinks to it). It is
// placed with the size it will show at: at least the minimum size its layout asks for. A window
// not shown yet is given the frame the program's shown windows have.
class QObject;
class QWidget;

void AlignForm(QWidget* form);
void AlignForm(QWidget* form, double kx, double ky);
// Lets the window's layout set the window's minimum size now rather than when it is shown.
void ActivateLayout(QWidget* form);
// Keeps every window of the program inside its screen's available area as it is shown, frame
// included: a window placed or restored past an edge is moved (and shrunk) back in. Installed
// once on the application; windows already inside stay where they are. The filter, a child of
// the application, is returned: deleting it ends the keeping.
QObject* KeepWindowsInsideTheScreen(QObject* app);
