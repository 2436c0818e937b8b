#include "foundation/geometry.h"
#include "foundation/geometry_detail.h"

#include "foundation/positions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "foundation/text_basic.h"

TVect UnusedVect;
TRotMatrix UnusedRotMatrix;

// ---- TVect

bool TVect::IsNil() const { return std::fabs(x) <= 1e-10 && std::fabs(y) <= 1e-10 && std::fabs(z) <= 1e-10; }
double TVect::VectRad() const { return std::sqrt(x * x + y * y + z * z); }

TVect Vector(double x, double y, double z) { return {x, y, z}; }
TVect NilVect() { return {0, 0, 0}; }
TVPos NilVPos() { return {0, 0, 0}; }

void DivideVect(const TVect& vect, double& x, double& y, double& z) {
    x = vect.x;
    y = vect.y;
    z = vect.z;
}

TVect SmallRandomVect() {
    TVect v;
    v.x = (geometry_detail::Rnd() - 0.5) * 1e-10;
    v.y = (geometry_detail::Rnd() - 0.5) * 1e-10;
    v.z = (geometry_detail::Rnd() - 0.5) * 1e-10;
    return v;
}

TVect1 VectToVect1(const TVect& v) { return {v.x, v.y, v.z}; }
TVect Vect1ToVect(const TVect1& v) { return {v[0], v[1], v[2]}; }

TVect SumVects(const TVect& a, const TVect& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
TVect SubstrVects(const TVect& a, const TVect& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
TVect MinVect(const TVect& v) { return {-v.x, -v.y, -v.z}; }
TVect MultVect(const TVect& v, double value) { return {v.x * value, v.y * value, v.z * value}; }
TVect MidOfVects(const TVect& a, const TVect& b) { return {(a.x + b.x) * 0.5, (a.y + b.y) * 0.5, (a.z + b.z) * 0.5}; }
double ScalMult(const TVect& a, const TVect& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
TVect VectMult(const TVect& a, const TVect& b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double CoordsDist(const TVect& p1, const TVect& p2) { return SubstrVects(p1, p2).VectRad(); }
double CoordsRange(const TVect& p1, const TVect& p2) { return CoordsDist(p1, p2); }
double CoordsDist2(const TVect& p1, const TVect& p2) { return SubstrVects(p1, p2).VectRad2(); }
double CoordsRange2(const TVect& p1, const TVect& p2) { return CoordsDist2(p1, p2); }

TVect NormalizedVect(const TVect& vect) {
    double r = vect.VectRad();
    if (Equal(r, 0.0)) return {0, 0, 1};
    double k = 1 / r;
    return {vect.x * k, vect.y * k, vect.z * k};
}

TVect SetVectRad(const TVect& vect, double newrad) { return MultVect(vect, newrad / Safe(vect.VectRad())); }

TVect RotateVectByz(const TVect& v, double value) {
    double c = std::cos(value), s = std::sin(value);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

TVect GetThirdVect(const TVect& vect1, const TVect& vect2) {
    return SubstrVects(MultVect(vect2, vect1.VectRad2()), MultVect(vect1, ScalMult(vect1, vect2)));
}

TVect NormVect(const TVect& vect1, const TVect& vect2) {
    // A zero first vector has no normal with anything: take the z axis.
    if (vect1.VectRad() <= 1e-10) return {0, 0, 1};
    TVect copy = vect2;
    TVect n = VectMult(vect1, copy);
    // The jiggle only breaks ties for parallel vectors; a very short first vector
    // may never give a long enough product, so the search is bounded.
    for (int tries = 0; n.VectRad() <= 1e-4 && tries < 10000; ++tries) {
        copy.x += (geometry_detail::Rnd() - 0.5) * 0.001;
        copy.y += (geometry_detail::Rnd() - 0.5) * 0.001;
        copy.z += (geometry_detail::Rnd() - 0.5) * 0.001;
        n = VectMult(vect1, copy);
    }
    return NormalizedVect(n);
}

double VectsAngle(const TVect& vect1, const TVect& vect2) {
    double c = geometry_detail::ClampUnit(ScalMult(NormalizedVect(vect1), NormalizedVect(vect2)));
    return std::acos(c);
}

bool VectsParallel(const TVect& vect1, const TVect& vect2) { return VectMult(vect1, vect2).IsNil(); }

double CoordsAngle(const TVect& pos1, const TVect& centpos, const TVect& pos2) {
    return VectsAngle(SubstrVects(pos1, centpos), SubstrVects(pos2, centpos));
}

double CoordsAngle2(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& pos4) {
    TVect rad1 = SubstrVects(pos1, pos2);
    TVect rad2 = SubstrVects(pos4, pos3);
    TVect cent = SubstrVects(pos3, pos2);
    TVect norm1 = VectMult(rad1, cent);
    TVect norm2 = VectMult(rad2, cent);
    double angle = VectsAngle(norm1, norm2);
    return ScalMult(cent, VectMult(norm1, norm2)) < 0 ? -angle : angle;
}

TVect GetTriangleNormVect(const TVect& pos1, const TVect& pos2, const TVect& pos3, const TVect& posfrom) {
    TVect n = NormalizedVect(VectMult(SubstrVects(pos1, pos2), SubstrVects(pos3, pos2)));
    return ScalMult(n, SubstrVects(posfrom, pos2)) > 0 ? MinVect(n) : n;
}

TVect GetNextAngleVect(const TVect& vect1, const TVect& vect2) {
    TVect u1 = NormalizedVect(vect1);
    TVect u2 = NormalizedVect(vect2);
    TVect t = NormalizedVect(GetThirdVect(u2, u1));
    double c = ScalMult(u1, u2);
    double s = SafeSqrt(1 - c * c);
    return SubstrVects(MultVect(u2, c), MultVect(t, s));
}

TVect GetAngleVect(const TVect& vect1, const TVect& vect2, double angle) {
    TVect u1 = NormalizedVect(vect1);
    TVect t = NormalizedVect(GetThirdVect(u1, vect2));
    return SumVects(MultVect(u1, std::cos(angle)), MultVect(t, std::sin(angle)));
}

void RecountToPolar(double x, double y, double& r, double& a) {
    r = std::sqrt(x * x + y * y);
    a = std::atan2(y, x);
    if (!std::isfinite(r) || !std::isfinite(a)) {
        r = 0;
        a = 0;
    }
}

bool FracCoordsEqual(const TVect& coord1, const TVect& coord2, double mindist, bool checkz) {
    TVect c1 = coord1, c2 = coord2;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 1; ++j)
            for (int k = 0; k <= 1; ++k) {
                if (i == 1) {
                    c1.x += 0.5;
                    c2.x += 0.5;
                }
                if (j == 1) {
                    c1.y += 0.5;
                    c2.y += 0.5;
                }
                if (k == 1) {
                    c1.z += 0.5;
                    c2.z += 0.5;
                }
                c1.x = SafeFrac(c1.x);
                c1.y = SafeFrac(c1.y);
                c2.x = SafeFrac(c2.x);
                c2.y = SafeFrac(c2.y);
                if (checkz) {
                    c1.z = SafeFrac(c1.z);
                    c2.z = SafeFrac(c2.z);
                }
                if (std::fabs(c1.x - c2.x) <= mindist && std::fabs(c1.y - c2.y) <= mindist &&
                    std::fabs(c1.z - c2.z) <= mindist && CoordsDist2(c1, c2) <= mindist * mindist)
                    return true;
            }
    return false;
}

// ---- 2D helpers

TVect2d Vector2d(double x, double y) { return {x, y}; }
TVect2d Vect2dFromVPos(const TVPos& pos) { return {pos.vx, pos.vy}; }
double Vects2dDist(const TVect2d& a, const TVect2d& b) {
    double dx = a.x - b.x, dy = a.y - b.y;
    return SafeSqrt(dx * dx + dy * dy);
}
TVect2d Substr2dVects(const TVect2d& a, const TVect2d& b) { return {a.x - b.x, a.y - b.y}; }
TVect2d MulTVect2d(const TVect2d& v, double k) { return {v.x * k, v.y * k}; }
TVect2d Min2dVect(const TVect2d& v) { return {-v.x, -v.y}; }

TVect2d Normalize2dVect(const TVect2d& vect) {
    double r = SafeSqrt(vect.x * vect.x + vect.y * vect.y);
    if (r == 0) throw EQuorvantaError("Invalid floating point operation");
    return {vect.x / r, vect.y / r};
}

namespace geometry_detail {
TVect2d Normalized2dVect(const TVect2d& v) {
    double r = SafeSqrt(v.x * v.x + v.y * v.y);
    if (r == 0) return {0, 0};
    return {v.x / r, v.y / r};
}
double ScalMulTVect2ds(const TVect2d& a, const TVect2d& b) { return a.x * b.x + a.y * b.y; }
} // namespace geometry_detail

double AngleToRotate2dVects(const TVect2d& vect1, const TVect2d& vect2) {
    using namespace geometry_detail;
    double c = ClampUnit(ScalMulTVect2ds(Normalized2dVect(vect1), Normalized2dVect(vect2)));
    double angle = std::acos(c);
    if (vect1.x * vect2.y - vect2.x * vect1.y < 0) return 2 * std::numbers::pi - angle;
    return angle;
}

TPoint CentOfSquare(const TSquare& s) { return {s.begx + s.size / 2, s.begy + s.size / 2}; }
TPoint SumPoints(const TPoint& a, const TPoint& b) { return {a.x + b.x, a.y + b.y}; }
TPoint SubstrPoints(const TPoint& a, const TPoint& b) { return {a.x - b.x, a.y - b.y}; }
void SwapPoints(TPoint& a, TPoint& b) { std::swap(a, b); }

// ---- Constructions

double DistBetweenVectorAndCoord(const TVect& vectpos1, const TVect& vectpos2, const TVect& coordpos) {
    TRotMatrix r = MatrixToRotateVect(SubstrVects(vectpos2, vectpos1), TVect{1, 0, 0});
    TTranslation t{MinVect(vectpos1), r};
    TVect p = t.MoveRotateVect(coordpos);
    return std::sqrt(p.y * p.y + p.z * p.z);
}

double DistBetweenPlaneAndCoord(const TVect& planepos1, const TVect& planenorm, const TVect& coordpos) {
    TRotMatrix r = MatrixToRotateVect(planenorm, TVect{0, 0, 1});
    return std::fabs(RotateVect(SubstrVects(coordpos, planepos1), r).z);
}

namespace geometry_detail {
void PlaneSquare(const TVect& side, const TVect& c2, const TVect& c3, double r, TVect& nearC3, TVect& nearC2) {
    TVect edge = SubstrVects(c3, c2);
    TRotMatrix rm = UnderMatrixToVect(VectMult(SubstrVects(side, c2), edge));
    // The edge lies in the xy plane of this frame: turn it onto +x about z. (A turn
    // built from the two directions alone picks a random axis when the edge points to -x.)
    TVect e = RotateVect(edge, rm);
    TRotMatrix q = ZAxisRotationMatrix(-std::atan2(e.y, e.x));
    TPosition local{c2, MultMatrixes(rm, q)};
    nearC2 = UnderMoveRotateVect(TVect{0, -r, 0}, local);
    nearC3 = UnderMoveRotateVect(TVect{r, -r, 0}, local);
}
} // namespace geometry_detail

void GetAngle2Planes(const TVect& coord1, const TVect& coord2, const TVect& coord3, const TVect& coord4, TVect& pos11,
                     TVect& pos12, TVect& pos21, TVect& pos22) {
    double r = CoordsDist(coord3, coord2);
    geometry_detail::PlaneSquare(coord1, coord2, coord3, r, pos11, pos12);
    geometry_detail::PlaneSquare(coord4, coord2, coord3, r, pos21, pos22);
}
