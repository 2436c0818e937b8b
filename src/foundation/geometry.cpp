#include "foundation/geometry.h"

#include "foundation/positions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "foundation/text_basic.h"
#include "platform/random.h"

TVect UnusedVect;
TRotMatrix UnusedRotMatrix;

namespace geometry_detail {

double Rnd() { return qv::GetRandom().Next(); }

bool AllFinite(const TRotMatrix& m) {
    return std::isfinite(m.ax) && std::isfinite(m.bx) && std::isfinite(m.cx) && std::isfinite(m.ay) &&
           std::isfinite(m.by) && std::isfinite(m.cy) && std::isfinite(m.az) && std::isfinite(m.bz) &&
           std::isfinite(m.cz);
}

// Ordinary product a b (b applied first).
TRotMatrix Mul(const TRotMatrix& a, const TRotMatrix& b) {
    TRotMatrix r;
    r.ax = a.ax * b.ax + a.bx * b.ay + a.cx * b.az;
    r.bx = a.ax * b.bx + a.bx * b.by + a.cx * b.bz;
    r.cx = a.ax * b.cx + a.bx * b.cy + a.cx * b.cz;
    r.ay = a.ay * b.ax + a.by * b.ay + a.cy * b.az;
    r.by = a.ay * b.bx + a.by * b.by + a.cy * b.bz;
    r.cy = a.ay * b.cx + a.by * b.cy + a.cy * b.cz;
    r.az = a.az * b.ax + a.bz * b.ay + a.cz * b.az;
    r.bz = a.az * b.bx + a.bz * b.by + a.cz * b.bz;
    r.cz = a.az * b.cx + a.bz * b.cy + a.cz * b.cz;
    return r;
}

TRotMatrix Rx(double t) {
    double c = std::cos(t), s = std::sin(t);
    TRotMatrix m = BlankMatrix();
    m.by = c;
    m.cy = -s;
    m.bz = s;
    m.cz = c;
    return m;
}

TRotMatrix Ry(double t) {
    double c = std::cos(t), s = std::sin(t);
    TRotMatrix m = BlankMatrix();
    m.ax = c;
    m.cx = s;
    m.az = -s;
    m.cz = c;
    return m;
}

TRotMatrix Rz(double t) {
    double c = std::cos(t), s = std::sin(t);
    TRotMatrix m = BlankMatrix();
    m.ax = c;
    m.bx = -s;
    m.ay = s;
    m.by = c;
    return m;
}

double ClampUnit(double c) { return c > 1 ? 1.0 : (c < -1 ? -1.0 : c); }

} // namespace geometry_detail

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

// ---- Matrices

TLatticeVects TRotMatrix::GetAsLatticeVects() const {
    TLatticeVects lv;
    lv.vects[0] = {ax, ay, az};
    lv.vects[1] = {bx, by, bz};
    lv.vects[2] = {cx, cy, cz};
    return lv;
}

void TRotMatrix::SetLatticeVects(const TLatticeVects& lv) {
    ax = lv.vects[0].x;
    ay = lv.vects[0].y;
    az = lv.vects[0].z;
    bx = lv.vects[1].x;
    by = lv.vects[1].y;
    bz = lv.vects[1].z;
    cx = lv.vects[2].x;
    cy = lv.vects[2].y;
    cz = lv.vects[2].z;
}

TRotMatrix TRotMatrixInt::GetAsRotMat() const {
    TRotMatrix m;
    m.ax = ax;
    m.ay = ay;
    m.az = az;
    m.bx = bx;
    m.by = by;
    m.bz = bz;
    m.cx = cx;
    m.cy = cy;
    m.cz = cz;
    return m;
}

TVect TTranslation::MoveRotateVect(const TVect& vect) const { return RotateVect(SumVects(vect, pos), rotmatrix); }

TRotMatrixAsArr MatToMatAsArr(const TRotMatrix& m) {
    return {{{m.ax, m.bx, m.cx}, {m.ay, m.by, m.cy}, {m.az, m.bz, m.cz}}};
}

TRotMatrix MatAsArrToMat(const TRotMatrixAsArr& a) {
    TRotMatrix m;
    m.ax = a[0][0];
    m.bx = a[0][1];
    m.cx = a[0][2];
    m.ay = a[1][0];
    m.by = a[1][1];
    m.cy = a[1][2];
    m.az = a[2][0];
    m.bz = a[2][1];
    m.cz = a[2][2];
    return m;
}

TRotMatrix BlankMatrix() {
    TRotMatrix m;
    m.ax = m.by = m.cz = 1;
    return m;
}

TRotMatrix NilMatrix() { return TRotMatrix{}; }

bool MatrixIsBlank(const TRotMatrix& matrix) {
    auto a = MatToMatAsArr(matrix);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(a[i][j] - (i == j ? 1.0 : 0.0)) < 1e-10)) return false;
    return true;
}

TRotMatrix GetRandomMatrix() {
    constexpr double pi2 = 2 * std::numbers::pi;
    TRotMatrix m = BlankMatrix();
    for (int i = 0; i < 5; ++i) {
        m = RotateMatrixByx(m, pi2 * geometry_detail::Rnd());
        m = RotateMatrixByy(m, pi2 * geometry_detail::Rnd());
        m = RotateMatrixByz(m, pi2 * geometry_detail::Rnd());
    }
    return m;
}

TRotMatrix RotateMatrixByx(const TRotMatrix& matrix, double angle) {
    return geometry_detail::Mul(geometry_detail::Rx(angle), matrix);
}
TRotMatrix RotateMatrixByy(const TRotMatrix& matrix, double angle) {
    return geometry_detail::Mul(geometry_detail::Ry(angle), matrix);
}
TRotMatrix RotateMatrixByz(const TRotMatrix& matrix, double angle) {
    return geometry_detail::Mul(geometry_detail::Rz(angle), matrix);
}
TRotMatrix ZAxisRotationMatrix(double angle) { return geometry_detail::Rz(angle); }

TRotMatrix UnderMatrix(const TRotMatrix& m) {
    TRotMatrix r;
    r.ax = m.ax;
    r.bx = m.ay;
    r.cx = m.az;
    r.ay = m.bx;
    r.by = m.by;
    r.cy = m.bz;
    r.az = m.cx;
    r.bz = m.cy;
    r.cz = m.cz;
    return r;
}

TRotMatrixAsArr TransponatedMatrix(const TRotMatrixAsArr& m) {
    TRotMatrixAsArr r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r[i][j] = m[j][i];
    return r;
}

TRotMatrixAsArr UnderAnyMatrix(const TRotMatrixAsArr& m) {
    const char* zeroDivide = "Floating point division by zero";
    TRotMatrixAsArr r{};
    if (Equal(m[0][1], 0.0) && Equal(m[0][2], 0.0) && Equal(m[1][0], 0.0) && Equal(m[1][2], 0.0) &&
        Equal(m[2][0], 0.0) && Equal(m[2][1], 0.0)) {
        for (int i = 0; i < 3; ++i) {
            if (m[i][i] == 0) throw EQuorvantaError(zeroDivide);
            r[i][i] = 1 / m[i][i];
        }
        return r;
    }
    TRotMatrixAsArr cur = m;
    TRotMatrixAsArr ed = MatToMatAsArr(BlankMatrix());
    for (int p = 2; p >= 0; --p) {
        for (int q = p; q >= 0; --q)
            if (!Equal(cur[q][p], 0.0)) {
                if (q != p) {
                    std::swap(cur[p], cur[q]);
                    std::swap(ed[p], ed[q]);
                }
                break;
            }
        if (cur[p][p] == 0) throw EQuorvantaError(zeroDivide);
        double k = 1 / cur[p][p];
        for (int j = 0; j < 3; ++j) {
            cur[p][j] *= k;
            ed[p][j] *= k;
        }
        for (int q = 0; q < 3; ++q) {
            if (q == p) continue;
            double f = -cur[q][p] / cur[p][p];
            for (int j = 0; j < 3; ++j) {
                cur[q][j] += f * cur[p][j];
                ed[q][j] += f * ed[p][j];
            }
        }
    }
    for (const auto& row : ed)
        for (double v : row)
            if (!std::isfinite(v)) throw EQuorvantaError(zeroDivide);
    return ed;
}

TRotMatrix UnderAnyMatrix(const TRotMatrix& matrix) { return MatAsArrToMat(UnderAnyMatrix(MatToMatAsArr(matrix))); }

TRotMatrix MultMatrixes(const TRotMatrix& matrix1, const TRotMatrix& matrix2) {
    return geometry_detail::Mul(matrix2, matrix1);
}

TRotMatrixAsArr MultMatrixes(const TRotMatrixAsArr& matrix1, const TRotMatrixAsArr& matrix2) {
    return MatToMatAsArr(MultMatrixes(MatAsArrToMat(matrix1), MatAsArrToMat(matrix2)));
}

double GetMatrixDet(const TRotMatrix& m) {
    return m.ax * (m.by * m.cz - m.cy * m.bz) - m.bx * (m.ay * m.cz - m.cy * m.az) + m.cx * (m.ay * m.bz - m.by * m.az);
}

int GetMatrixOrder(const TRotMatrix& matrix) {
    TRotMatrix p = matrix;
    for (int n = 1; n <= 20; ++n) {
        if (MatrixIsBlank(p)) return n;
        p = MultMatrixes(p, matrix);
    }
    return 0;
}

TVect RotateVect(const TVect& v, const TRotMatrix& m) {
    return {m.ax * v.x + m.bx * v.y + m.cx * v.z, m.ay * v.x + m.by * v.y + m.cy * v.z,
            m.az * v.x + m.bz * v.y + m.cz * v.z};
}

TVect UnderRotateVect(const TVect& v, const TRotMatrix& m) {
    return {m.ax * v.x + m.ay * v.y + m.az * v.z, m.bx * v.x + m.by * v.y + m.bz * v.z,
            m.cx * v.x + m.cy * v.y + m.cz * v.z};
}

TRotMatrix UnderMatrixToVect(const TVect& vect) {
    TVect w = MinVect(vect);
    double r = w.VectRad();
    if (Equal(r, 0.0)) return BlankMatrix();
    double yrot = std::atan2(w.x, -w.z);
    double xrot = -std::asin(geometry_detail::ClampUnit(w.y / r));
    return RotateMatrixByx(RotateMatrixByy(BlankMatrix(), yrot), xrot);
}

TRotMatrix UnderMatrixToVectForX(const TVect& vect) {
    double r = vect.VectRad();
    if (Equal(r, 0.0)) return BlankMatrix();
    double yrot = std::atan2(vect.z, vect.x);
    double zrot = -std::asin(geometry_detail::ClampUnit(vect.y / r));
    return RotateMatrixByz(RotateMatrixByy(BlankMatrix(), yrot), zrot);
}

bool UnderMatrixToVectsForXY(const TVect& vect1, const TVect& vect2, const TVect& vect3, TRotMatrix& matrix) {
    TRotMatrix m = UnderMatrixToVectForX(vect1);
    TVect a = RotateVect(vect2, m);
    m = RotateMatrixByx(m, -std::atan2(a.z, a.y));
    matrix = m;
    return !(RotateVect(vect3, m).z < -1e-10);
}

TRotMatrix AxisRotationMatrix(const TVect& axisvect, double angle) {
    TRotMatrix r = UnderMatrixToVect(axisvect);
    return MultMatrixes(RotateMatrixByz(r, angle), UnderMatrix(r));
}

TRotMatrix SAxisRotationMatrix(const TVect& axisvect, double angle) {
    TRotMatrix r = UnderMatrixToVect(axisvect);
    TRotMatrix dr = r;
    dr.az = -dr.az;
    dr.bz = -dr.bz;
    dr.cz = -dr.cz;
    return MultMatrixes(RotateMatrixByz(dr, angle), UnderMatrix(r));
}

TRotMatrix PlaneReflectionMatrix(const TVect& planeparams) {
    TRotMatrix r = UnderMatrixToVect(planeparams);
    TRotMatrix dr = r;
    dr.az = -dr.az;
    dr.bz = -dr.bz;
    dr.cz = -dr.cz;
    return MultMatrixes(dr, UnderMatrix(r));
}

TRotMatrix MatrixToVect(const TVect& vect) { return UnderMatrix(UnderMatrixToVect(vect)); }

TRotMatrix MatrixToRotation(const TVect& firstvect, const TVect& finishedvect, double newvalue) {
    TVect v1 = NormalizedVect(firstvect);
    TVect v2 = NormalizedVect(finishedvect);
    v1 = SumVects(v1, SmallRandomVect());
    v2 = SumVects(v2, SmallRandomVect());
    return AxisRotationMatrix(NormVect(v1, v2), newvalue);
}

TRotMatrix MatrixToRotateVect(const TVect& firstvect, const TVect& finishedvect) {
    return MatrixToRotation(firstvect, finishedvect, VectsAngle(firstvect, finishedvect));
}

TRotMatrix EulerMatrix(double alpha, double beta, double gamma) {
    return RotateMatrixByz(RotateMatrixByy(RotateMatrixByz(BlankMatrix(), alpha), beta), gamma);
}

TVect MatrixOrientation(const TRotMatrix& m) { return {m.az, m.bz, m.cz}; }

TRotMatrix RotMatrixInPower(const TRotMatrix& matrix, double power) {
    if (Equal(power, 0.0)) return BlankMatrix();
    if (Equal(power, 1.0)) return matrix;
    if (MatrixIsBlank(matrix)) return BlankMatrix();
    const TVect zaxis{0, 0, 1};
    TVect v = RotateVect(zaxis, matrix);
    TVect axis1 = NormVect(zaxis, v);
    double ang1 = VectsAngle(zaxis, v);
    TRotMatrix s = AxisRotationMatrix(axis1, ang1);
    TRotMatrix t = MultMatrixes(matrix, UnderMatrix(s));
    TVect u = RotateVect(TVect{1, 0, 0}, t);
    double ang2 = VectsAngle(u, TVect{1, 0, 0});
    if (u.y < 0) ang2 = -ang2;
    TRotMatrix res = MultMatrixes(ZAxisRotationMatrix(power * ang2), AxisRotationMatrix(axis1, power * ang1));
    if (!geometry_detail::AllFinite(res)) return BlankMatrix();
    return res;
}

TRotMatrix MiddleRotMatrix(const TRotMatrix& matrix1, const TRotMatrix& matrix2, double coef2) {
    TRotMatrix rel = MultMatrixes(UnderMatrix(matrix1), matrix2); // M2 M1^T
    return MultMatrixes(matrix1, RotMatrixInPower(rel, coef2));
}

TRotMatrix AxesChangeMatrix(const std::array<int, 3>& newxyz) {
    TRotMatrixAsArr a{};
    for (int i = 0; i < 3; ++i) a[i][newxyz[i]] = 1;
    if (newxyz[0] == 0 && newxyz[1] != 1) a[0][0] = -1;
    if (newxyz[1] == 1 && newxyz[0] != 0) a[1][1] = -1;
    if (newxyz[2] == 2 && newxyz[0] != 0) a[2][2] = -1;
    return MatAsArrToMat(a);
}

// Filled at compile time, so it is ready before any other global reads it.
extern const std::array<TRotMatrix, 6> axeschangevariants;
constexpr std::array<TRotMatrix, 6> axeschangevariants = {
    TRotMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1},  TRotMatrix{-1, 0, 0, 0, 0, 1, 0, 1, 0},
    TRotMatrix{0, 1, 0, 1, 0, 0, 0, 0, -1}, TRotMatrix{0, 1, 0, 0, 0, 1, 1, 0, 0},
    TRotMatrix{0, 0, 1, 1, 0, 0, 0, 1, 0},  TRotMatrix{0, 0, 1, 0, -1, 0, 1, 0, 0}};

namespace geometry_detail {
bool ParseInt(const std::string& w, int& v) {
    const char* b = w.data();
    const char* e = b + w.size();
    if (b != e && *b == '+') ++b;
    if (b == e || *b == '+') return false;
    auto res = std::from_chars(b, e, v);
    return res.ec == std::errc() && res.ptr == e;
}
} // namespace geometry_detail

bool GetRotMatIntFromStrings(const std::vector<std::string>& strings, TRotMatrixInt& res) {
    if (strings.size() != 3) return false;
    int* targets[3][3] = {{&res.ax, &res.ay, &res.az}, {&res.bx, &res.by, &res.bz}, {&res.cx, &res.cy, &res.cz}};
    for (int i = 0; i < 3; ++i) {
        auto words = SeekStrings(strings[i]);
        if (words.size() != 3) return false;
        for (int j = 0; j < 3; ++j)
            if (!geometry_detail::ParseInt(words[j], *targets[i][j])) return false;
    }
    return true;
}

TRotMatrix GetFracToCartRotMatrixFromLatVects(const TLatticeVects& latvects) {
    TRotMatrix m;
    m.SetLatticeVects(latvects);
    return m;
}

TRotMatrix GetCartToFracRotMatrixFromLatVects(const TLatticeVects& latvects) {
    return UnderAnyMatrix(GetFracToCartRotMatrixFromLatVects(latvects));
}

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
