#pragma once
// Places a window on its screen: AlignForm(form) centres it; with kx, ky in
// -1..1 it goes from the left (top) edge to the right (bottom) edge.
class QWidget;

void AlignForm(QWidget* form);
void AlignForm(QWidget* form, double kx, double ky);
