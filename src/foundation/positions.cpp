/*
 * Applies a position to vectors and builds new positions from old ones. A position maps v to M(v -
 * pos), with M its matrix; the Under functions go the other way, on the footing that
 * UnderRotateVect undoes RotateVect.
 */
#include "foundation/positions.h"

#include <cmath>

TVect MoveRotateVect(const TVect& vect, const TTranslation& translation) { return translation.MoveRotateVect(vect); }

TVect UnderMoveRotateVect(const TVect& vect, const TPosition& position) {
    return SumVects(UnderRotateVect(vect, position.rotmatrix), position.pos);
}

// Turns about pos, which stays in place: for vect equal to pos the difference is zero and pos
// comes back.
TVect RotateVectToPos(const TVect& vect, const TPosition& position) {
    return SumVects(MoveRotateVect(vect, position), position.pos);
}

TTranslation RotateVectAroundPosTranslation(const TTranslation& translation) {
    TTranslation t;
    t.pos = SubstrVects(UnderRotateVect(translation.pos, translation.rotmatrix), translation.pos);
    t.rotmatrix = translation.rotmatrix;
    return t;
}

TPosition MovePositionView(const TPosition& position, const TVect& vect) {
    TPosition p;
    // The step is given along the turned axes, so it is turned back before it is added; moved
    // points then shift by -vect.
    p.pos = SumVects(position.pos, UnderRotateVect(vect, position.rotmatrix));
    p.rotmatrix = position.rotmatrix;
    return p;
}

TPosition UnderPosition(const TPosition& position) {
    TPosition p;
    p.pos = MinVect(RotateVect(position.pos, position.rotmatrix));
    p.rotmatrix = UnderMatrix(position.rotmatrix);
    return p;
}

TTranslation UnderTranslation(const TTranslation& translation) {
    TTranslation t;
    t.pos = MinVect(RotateVect(translation.pos, translation.rotmatrix));
    t.rotmatrix = UnderMatrix(translation.rotmatrix);
    return t;
}

TPosition MiddlePosition(const TPosition& position1, const TPosition& position2, const TVect& rotcent, double coef2) {
    if (Equal(coef2, 0.0)) return position1;
    if (Equal(coef2, 1.0)) return position2;
    TPosition r;
    r.rotmatrix = MiddleRotMatrix(position1.rotmatrix, position2.rotmatrix, coef2);
    TVect c1 = MoveRotateVect(rotcent, position1);
    TVect c2 = MoveRotateVect(rotcent, position2);
    TVect mid = SumVects(MultVect(c1, 1 - coef2), MultVect(c2, coef2));
    // Solves M(rotcent - pos) = mid for pos, so the image of rotcent runs straight from c1 to c2;
    // coef2 = 0.25 puts it at 0.75 c1 + 0.25 c2.
    r.pos = SubstrVects(rotcent, UnderRotateVect(mid, r.rotmatrix));
    return r;
}

double AngleBetweenPositions(const TPosition& position1, const TPosition& position2) {
    const TVect z{0, 0, 1};
    // Only the z axes are compared, so a turn about z or a different pos adds nothing.
    return VectsAngle(UnderRotateVect(z, position1.rotmatrix), UnderRotateVect(z, position2.rotmatrix));
}
