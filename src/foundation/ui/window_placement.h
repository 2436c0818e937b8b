#pragma once
// Places a window on its screen: AlignForm(form) centres it; with kx, ky in
// -1..1 it goes from the left (top) edge to the right (bottom) edge. The window, its frame
// included, stays inside the screen's available area (a larger window shrinks to it).
class QWidget;

void AlignForm(QWidget* form);
void AlignForm(QWidget* form, double kx, double ky);
