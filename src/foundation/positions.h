#pragma once
// Vectors moved and turned by positions and translations (a camera or a frame), and
// positions combined.
#include "foundation/geometry.h"

// Inline: the picture moves every figure's points by it each frame.
inline TVect MoveRotateVect(const TVect& vect, const TPosition& position) {
    const double dx = vect.x - position.pos.x, dy = vect.y - position.pos.y, dz = vect.z - position.pos.z;
    const TRotMatrix& m = position.rotmatrix;
    return {m.ax * dx + m.bx * dy + m.cx * dz, m.ay * dx + m.by * dy + m.cy * dz, m.az * dx + m.bz * dy + m.cz * dz};
}
TVect MoveRotateVect(const TVect& vect, const TTranslation& translation);
TVect UnderMoveRotateVect(const TVect& vect, const TPosition& position);
TVect RotateVectToPos(const TVect& vect, const TPosition& position);
TTranslation RotateVectAroundPosTranslation(const TTranslation& translation);
TPosition MovePositionView(const TPosition& position, const TVect& vect);
TPosition UnderPosition(const TPosition& position);
TTranslation UnderTranslation(const TTranslation& translation);
TPosition MiddlePosition(const TPosition& position1, const TPosition& position2, const TVect& rotcent, double coef2);
double AngleBetweenPositions(const TPosition& position1, const TPosition& position2);
