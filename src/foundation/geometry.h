#pragma once
// 3D vectors, rotation matrices, positions and small 2D helpers (moving vectors by positions
// is in positions.h, the 3x3 symmetric eigenproblem in matrices.h).
// Lengths are in the caller's unit, angles in radians.
// Conventions: RotateVect(v, M) = M v; MultMatrixes(m1, m2) = m2 m1 (m1 applied
// first); elementary rotations are right-handed about the fixed global axes.
#include <array>
#include <string>
#include <vector>

#include "foundation/simple_helpers.h"

struct TVect {
    double x = 0;
    double y = 0;
    double z = 0;

    bool IsNil() const;
    TVect MinVect() const { return {-x, -y, -z}; }
    TVect GetMultVect(double multcoef) const { return {x * multcoef, y * multcoef, z * multcoef}; }
    double VectRad() const;
    double VectRad2() const { return x * x + y * y + z * z; }
};

using TVect1 = std::array<double, 3>;

struct TVectorInt {
    int x = 0;
    int y = 0;
    int z = 0;
    TVect GetAsVect() const { return {double(x), double(y), double(z)}; }
};

// Projected screen position (pixels) and depth.
struct TVPos {
    double vx = 0;
    double vy = 0;
    double z = 0;
};

struct TVect2d {
    double x = 0;
    double y = 0;
};

// A square on the screen.
struct TSquare {
    int begx = 0;
    int begy = 0;
    int size = 0;
};

// A screen point.
struct TPoint {
    int x = 0;
    int y = 0;
};

extern TVect UnusedVect;

// ---- Construction
TVect Vector(double x, double y, double z);
TVect NilVect();
TVPos NilVPos();
void DivideVect(const TVect& vect, double& x, double& y, double& z);
TVect SmallRandomVect();
TVect1 VectToVect1(const TVect& v);
TVect Vect1ToVect(const TVect1& v);

// ---- Arithmetic
TVect SumVects(const TVect& vect1, const TVect& vect2);
TVect SubstrVects(const TVect& vect1, const TVect& vect2);
TVect MinVect(const TVect& vect);
TVect MultVect(const TVect& vect, double value);
TVect MidOfVects(const TVect& vect1, const TVect& vect2);
double ScalMult(const TVect& vect1, const TVect& vect2);
TVect VectMult(const TVect& vect1, const TVect& vect2);
double CoordsDist(const TVect& pos1, const TVect& pos2);
double CoordsRange(const TVect& pos1, const TVect& pos2);
double CoordsDist2(const TVect& pos1, const TVect& pos2);
double CoordsRange2(const TVect& pos1, const TVect& pos2);
TVect NormalizedVect(const TVect& vect); // a zero vector gives (0, 0, 1)
TVect SetVectRad(const TVect& vect, double newrad);
TVect RotateVectByz(const TVect& vect, double value);

// ---- Directions, angles and normals
TVect GetThirdVect(const TVect& vect1, const TVect& vect2);
TVect NormVect(const TVect& vect1, const TVect& vect2); // a zero vect1 gives (0, 0, 1)
double VectsAngle(const TVect& vect1, const TVect& vect2);
bool VectsParallel(const TVect& vect1, const TVect& vect2);
double CoordsAngle(const TVect& pos1, const TVect& centpos, const TVect& pos2);
// Dihedral pos1-pos2-pos3-pos4 in -pi..pi, positive when, looking along pos2->pos3,
// the front bond turns clockwise onto the rear bond.
double CoordsAngle2(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& pos4);
TVect GetTriangleNormVect(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& posfrom);
TVect GetNextAngleVect(const TVect& vect1, const TVect& vect2);
TVect GetAngleVect(const TVect& vect1, const TVect& vect2, double angle);
void RecountToPolar(double x, double y, double& r, double& a);
bool FracCoordsEqual(const TVect& coord1, const TVect& coord2, double mindist, bool checkz);

// ---- 2D helpers
TVect2d Vector2d(double x, double y);
TVect2d Vect2dFromVPos(const TVPos& pos);
double Vects2dDist(const TVect2d& a, const TVect2d& b);
TVect2d Substr2dVects(const TVect2d& a, const TVect2d& b);
TVect2d MulTVect2d(const TVect2d& vect, double k);
TVect2d Min2dVect(const TVect2d& vect);
TVect2d Normalize2dVect(const TVect2d& vect); // raises EQuorvantaError for a zero vector
double AngleToRotate2dVects(const TVect2d& vect1, const TVect2d& vect2);
TPoint CentOfSquare(const TSquare& square);
TPoint SumPoints(const TPoint& a, const TPoint& b);
TPoint SubstrPoints(const TPoint& a, const TPoint& b);
void SwapPoints(TPoint& a, TPoint& b);

// ---- Rotation matrices

struct TLatticeVects {
    std::array<TVect, 3> vects{};
};

// Rows (ax, bx, cx), (ay, by, cy), (az, bz, cz); columns are the axis vectors a, b, c.
struct TRotMatrix {
    double ax = 0, bx = 0, cx = 0;
    double ay = 0, by = 0, cy = 0;
    double az = 0, bz = 0, cz = 0;

    TLatticeVects GetAsLatticeVects() const;
    void SetLatticeVects(const TLatticeVects& lv);
};

// [i][j] is row i, column j.
using TRotMatrixAsArr = std::array<std::array<double, 3>, 3>;

// Integer symmetry operation of a cell, stored axis vector by axis vector.
struct TRotMatrixInt {
    int ax = 0, ay = 0, az = 0;
    int bx = 0, by = 0, bz = 0;
    int cx = 0, cy = 0, cz = 0;
    TRotMatrix GetAsRotMat() const;
};

// Applied as M (v - pos).
struct TPosition {
    TVect pos;
    TRotMatrix rotmatrix;
};

// Applied as M (v + pos).
struct TTranslation {
    TVect pos;
    TRotMatrix rotmatrix;
    TVect MoveRotateVect(const TVect& vect) const;
};

extern TRotMatrix UnusedRotMatrix;
// Axis permutations with determinant +1 for (0,1,2), (0,2,1), (1,0,2), (1,2,0), (2,0,1), (2,1,0).
extern const std::array<TRotMatrix, 6> axeschangevariants;

TRotMatrixAsArr MatToMatAsArr(const TRotMatrix& m);
TRotMatrix MatAsArrToMat(const TRotMatrixAsArr& a);

TRotMatrix BlankMatrix();
TRotMatrix NilMatrix();
bool MatrixIsBlank(const TRotMatrix& matrix);
TRotMatrix GetRandomMatrix();
TRotMatrix RotateMatrixByx(const TRotMatrix& matrix, double angle);
TRotMatrix RotateMatrixByy(const TRotMatrix& matrix, double angle);
TRotMatrix RotateMatrixByz(const TRotMatrix& matrix, double angle);
TRotMatrix ZAxisRotationMatrix(double angle);
TRotMatrix UnderMatrix(const TRotMatrix& matrix);
TRotMatrixAsArr TransponatedMatrix(const TRotMatrixAsArr& matrix);
// General inverse; raises EQuorvantaError for a singular matrix.
TRotMatrix UnderAnyMatrix(const TRotMatrix& matrix);
TRotMatrixAsArr UnderAnyMatrix(const TRotMatrixAsArr& matrix);
TRotMatrix MultMatrixes(const TRotMatrix& matrix1, const TRotMatrix& matrix2);
TRotMatrixAsArr MultMatrixes(const TRotMatrixAsArr& matrix1, const TRotMatrixAsArr& matrix2);
double GetMatrixDet(const TRotMatrix& matrix);
int GetMatrixOrder(const TRotMatrix& matrix);
TVect RotateVect(const TVect& vect, const TRotMatrix& matrix);
TVect UnderRotateVect(const TVect& vect, const TRotMatrix& matrix);
TRotMatrix AxisRotationMatrix(const TVect& axisvect, double angle);
TRotMatrix SAxisRotationMatrix(const TVect& axisvect, double angle);
TRotMatrix PlaneReflectionMatrix(const TVect& planeparams);
TRotMatrix UnderMatrixToVect(const TVect& vect);
TRotMatrix UnderMatrixToVectForX(const TVect& vect);
bool UnderMatrixToVectsForXY(const TVect& vect1, const TVect& vect2, const TVect& vect3, TRotMatrix& matrix);
TRotMatrix MatrixToVect(const TVect& vect);
TRotMatrix MatrixToRotateVect(const TVect& firstvect, const TVect& finishedvect);
TRotMatrix MatrixToRotation(const TVect& firstvect, const TVect& finishedvect, double newvalue);
TRotMatrix EulerMatrix(double alpha, double beta, double gamma);
TVect MatrixOrientation(const TRotMatrix& matrix);
TRotMatrix RotMatrixInPower(const TRotMatrix& matrix, double power);
TRotMatrix MiddleRotMatrix(const TRotMatrix& matrix1, const TRotMatrix& matrix2, double coef2);
TRotMatrix AxesChangeMatrix(const std::array<int, 3>& newxyz);
bool GetRotMatIntFromStrings(const std::vector<std::string>& strings, TRotMatrixInt& res);
TRotMatrix GetFracToCartRotMatrixFromLatVects(const TLatticeVects& latvects);
TRotMatrix GetCartToFracRotMatrixFromLatVects(const TLatticeVects& latvects);

// ---- Constructions
double DistBetweenVectorAndCoord(const TVect& vectpos1, const TVect& vectpos2, const TVect& coordpos);
double DistBetweenPlaneAndCoord(const TVect& planepos1, const TVect& planenorm, const TVect& coordpos);
void GetAngle2Planes(const TVect& coord1, const TVect& coord2, const TVect& coord3, const TVect& coord4, TVect& pos11,
                     TVect& pos12, TVect& pos21, TVect& pos22);
