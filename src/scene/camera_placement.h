#pragma once
// The camera placed by two vectors: it looks along A and B points up on the screen; its
// position comes from fitting the molecule into the view or is typed.
#include "foundation/geometry.h"
#include "render/picture.h"

class TMolecule;

// The camera matrix of A and B (only B's part across A counts); vycoef -1 turns the screen's y.
// A zero A, or a B parallel to A, raises "The vector A must not be zero." / "The vector B must
// not be parallel to A.".
TRotMatrix CameraMatrixFromVectors(const TVect& a, const TVect& b, double vycoef);
// The camera position that fits the molecule into the view with that matrix ((0, 0, 0) without
// atoms); the camera itself is left as it was.
TVect AutoCameraPosition(TPicture& pic, const TMolecule& mol, const TRotMatrix& matrix);
// Sets the camera's matrix and position.
void PlaceCamera(TPicture& pic, const TRotMatrix& matrix, const TVect& pos);
