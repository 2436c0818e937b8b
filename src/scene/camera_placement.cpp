/*
 * Turns two vectors into a camera orientation, finds the position from which the molecule fits the
 * view with it, and stores both in the picture's camera.
 */
#include "scene/camera_placement.h"
#include "scene/molecule_view.h"

#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "render/camera_lighting.h"

#include <cmath>

TRotMatrix CameraMatrixFromVectors(const TVect& a, const TVect& b, double vycoef) {
    const double la = a.VectRad();
    if (!(la > 1e-12)) throw EQuorvantaError("The vector A must not be zero.");
    const TRotMatrix r = MatrixToRotateVect(a, TVect{0, 0, 1});
    TVect bb = RotateVect(b, r);
    bb.z = 0;
    // The tolerance grows with B: at length 100 its part across A must exceed 1e-7. The negated
    // test refuses NaN too.
    if (!(bb.VectRad() > 1e-9 * std::max(1.0, b.VectRad())))
        throw EQuorvantaError("The vector B must not be parallel to A.");
    const TVect2d target = Vector2d(0, vycoef < 0 ? -1 : 1);
    const double phi = AngleToRotate2dVects(Vector2d(bb.x, bb.y), target);
    return MultMatrixes(r, AxisRotationMatrix(TVect{0, 0, 1}, phi));
}

TVect AutoCameraPosition(TPicture& pic, const TMolecule& mol, const TRotMatrix& matrix) {
    if (mol.AtomsCount == 0) return {};
    const TPosition saved = pic.Kamera;
    // The fit works on the picture's own camera, starting from the molecule's middle, hence the
    // saved copy.
    pic.Kamera.pos = mol.MidOfAll();
    pic.Kamera.rotmatrix = matrix;
    TVect shift;
    MoveToScale(pic, mol, shift);
    MoveKamera(pic, shift);
    const TVect pos = pic.Kamera.pos;
    pic.Kamera = saved;
    return pos;
}

void PlaceCamera(TPicture& pic, const TRotMatrix& matrix, const TVect& pos) {
    pic.Kamera.rotmatrix = matrix;
    pic.Kamera.pos = pos;
}
