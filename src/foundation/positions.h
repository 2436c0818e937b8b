#pragma once
// Vectors moved and turned by positions and translations (a camera or a frame), and
// positions combined.
#include "foundation/geometry.h"

TVect MoveRotateVect(const TVect& vect, const TPosition& position);
TVect MoveRotateVect(const TVect& vect, const TTranslation& translation);
TVect UnderMoveRotateVect(const TVect& vect, const TPosition& position);
TVect RotateVectToPos(const TVect& vect, const TPosition& position);
TTranslation RotateVectAroundPosTranslation(const TTranslation& translation);
TPosition MovePositionView(const TPosition& position, const TVect& vect);
TPosition UnderPosition(const TPosition& position);
TTranslation UnderTranslation(const TTranslation& translation);
TPosition MiddlePosition(const TPosition& position1, const TPosition& position2, const TVect& rotcent, double coef2);
double AngleBetweenPositions(const TPosition& position1, const TPosition& position2);
