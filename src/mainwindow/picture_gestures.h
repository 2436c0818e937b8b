#pragma once
// What the mouse does to the camera and the selection: right-button rotation, pan, camera turn
// and dolly, the wheel, and the selection of atoms inside a rectangle. Positions are in window
// pixels (y downward) unless said.
#include "molecule/current_molecule.h"

#include <vector>

struct TPicture;

// One step of a right-button drag by (dx, dy) pixels, dy upward: rotate about the rotation
// centre; with Shift pan; with Ctrl turn the camera in place; with both dolly (perspective only).
void RotationMouseMoveBy(TPicture& pic, int dx, int dy, bool shift, bool ctrl);
// The wheel outside a drag: dolly, 20 times faster with Ctrl; nothing in isometry.
void WheelKameraBy(TPicture& pic, int wheeldelta, bool ctrl);
// Atoms (hidden ones included) projected strictly inside the rectangle of two window corners.
std::vector<int> AtomsWithinFrame(const TMolecule& mol, const TPicture& pic, int x1, int y1, int x2, int y2);
void MultiSelectAtomsByFrame(TMolecule& mol, const TPicture& pic, int x1, int y1, int x2, int y2, TRectSelMode mode);

extern const char* const RectSelModeCaptions[5];
