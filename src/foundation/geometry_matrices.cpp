// Rotation matrices: products, inverses, rotations about axes and lattice conversions.
#include "foundation/geometry.h"
#include "foundation/geometry_detail.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "foundation/text_basic.h"

namespace geometry_detail {

// RotMatrixInPower uses this to catch a NaN or infinity in the result and return the identity
// instead.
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

// Starting from the identity leaves the x row and column alone. A positive t turns y towards z:
// (0, 1, 0) becomes (0, c, s).
TRotMatrix Rx(double t) {
    double c = std::cos(t), s = std::sin(t);
    TRotMatrix m = BlankMatrix();
    m.by = c;
    m.cy = -s;
    m.bz = s;
    m.cz = c;
    return m;
}

// The sine signs are the reverse of those in Rx and Rz because a right-handed turn about y takes z
// towards x: (0, 0, 1) becomes (s, 0, c).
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

} // namespace geometry_detail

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

// Copied by name because the two structs order their fields differently: this one goes vector by
// vector, TRotMatrix row by row. A copy by position would transpose the matrix.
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

// The shift comes before the rotation. With pos (1, 0, 0) and a quarter turn about z, the origin
// ends at (0, 1, 0), not at (1, 0, 0).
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

// The negated comparison makes a NaN entry count as a mismatch, so a matrix holding one is not
// taken for the identity.
bool MatrixIsBlank(const TRotMatrix& matrix) {
    auto a = MatToMatAsArr(matrix);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (!(std::fabs(a[i][j] - (i == j ? 1.0 : 0.0)) < 1e-10)) return false;
    return true;
}

// Multiplies fifteen elementary rotations, so the result is orthogonal up to rounding. Each call
// takes fifteen numbers from the shared generator, and the separate statements fix the order in
// which they are drawn.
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

// The new rotation is multiplied on the left, so it acts after the given matrix and about the
// fixed global axis, not the already turned one. The y and z versions work the same way.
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

// This is a plain transpose, which is the inverse only while the matrix is orthogonal. Lattice
// matrices generally are not and need UnderAnyMatrix.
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

// Gauss-Jordan elimination: each row operation that turns cur into the identity is repeated on ed,
// which starts as the identity and ends as the inverse.
TRotMatrixAsArr UnderAnyMatrix(const TRotMatrixAsArr& m) {
    const char* zeroDivide = "Floating point division by zero";
    TRotMatrixAsArr r{};
    // A diagonal matrix is inverted entry by entry. Off-diagonal entries that Equal accepts as
    // zero are dropped, so the result is exactly diagonal.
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
    // Columns are cleared from the last to the first. The pivot for column p is looked for only in
    // rows p and above, since the rows below already hold the pivots of finished columns. For rows
    // (0,1,0), (1,0,0), (0,0,1), step p = 1 finds zero at [1][1] and swaps rows 1 and 0.
    for (int p = 2; p >= 0; --p) {
        for (int q = p; q >= 0; --q)
            if (!Equal(cur[q][p], 0.0)) {
                if (q != p) {
                    std::swap(cur[p], cur[q]);
                    std::swap(ed[p], ed[q]);
                }
                break;
            }
        // The search above may end without a swap, leaving a zero pivot here. This test is exact,
        // while a tiny pivot goes on and is judged by the finiteness check at the end.
        if (cur[p][p] == 0) throw EQuorvantaError(zeroDivide);
        double k = 1 / cur[p][p];
        for (int j = 0; j < 3; ++j) {
            cur[p][j] *= k;
            ed[p][j] *= k;
        }
        // Clears column p in the other rows, finished ones included. Row p is already zero in the
        // columns to its right, so those stay cleared.
        for (int q = 0; q < 3; ++q) {
            if (q == p) continue;
            double f = -cur[q][p] / cur[p][p];
            for (int j = 0; j < 3; ++j) {
                cur[q][j] += f * cur[p][j];
                ed[q][j] += f * ed[p][j];
            }
        }
    }
    // A nearly singular matrix can overflow during elimination, and that is reported with the same
    // error as a zero pivot.
    for (const auto& row : ed)
        for (double v : row)
            if (!std::isfinite(v)) throw EQuorvantaError(zeroDivide);
    return ed;
}

TRotMatrix UnderAnyMatrix(const TRotMatrix& matrix) { return MatAsArrToMat(UnderAnyMatrix(MatToMatAsArr(matrix))); }

// Mul applies its second argument first, hence the swapped order.
TRotMatrix MultMatrixes(const TRotMatrix& matrix1, const TRotMatrix& matrix2) {
    return geometry_detail::Mul(matrix2, matrix1);
}

TRotMatrixAsArr MultMatrixes(const TRotMatrixAsArr& matrix1, const TRotMatrixAsArr& matrix2) {
    return MatToMatAsArr(MultMatrixes(MatAsArrToMat(matrix1), MatAsArrToMat(matrix2)));
}

// Expansion along the first row. A rotation gives +1, and a matrix from PlaneReflectionMatrix
// gives -1.
double GetMatrixDet(const TRotMatrix& m) {
    return m.ax * (m.by * m.cz - m.cy * m.bz) - m.bx * (m.ay * m.cz - m.cy * m.az) + m.cx * (m.ay * m.bz - m.by * m.az);
}

// On pass n, p holds the n-th power of the matrix. A quarter turn gives 4 and the identity gives
// 1; 0 means that no power up to 20 is the identity within the tolerance of MatrixIsBlank.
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

// Multiplies by the transpose without building it, so it undoes RotateVect only for an orthogonal
// matrix.
TVect UnderRotateVect(const TVect& v, const TRotMatrix& m) {
    return {m.ax * v.x + m.ay * v.y + m.az * v.z, m.bx * v.x + m.by * v.y + m.bz * v.z,
            m.cx * v.x + m.cy * v.y + m.cz * v.z};
}

// Builds the rotation that takes vect onto +z: the turn about y brings x to zero, then the turn
// about x brings y to zero. For (1, 0, 0) yrot is -pi/2 and xrot is 0. A zero vector has no
// direction and gives the identity.
TRotMatrix UnderMatrixToVect(const TVect& vect) {
    TVect w = MinVect(vect);
    double r = w.VectRad();
    if (Equal(r, 0.0)) return BlankMatrix();
    double yrot = std::atan2(w.x, -w.z);
    // Rounding can push the ratio just past 1, where asin would return NaN.
    double xrot = -std::asin(geometry_detail::ClampUnit(w.y / r));
    return RotateMatrixByx(RotateMatrixByy(BlankMatrix(), yrot), xrot);
}

// The same method with +x as the target: the turn about y clears z, then the turn about z clears
// y. For (0, 1, 0) yrot is 0 and zrot is -pi/2.
TRotMatrix UnderMatrixToVectForX(const TVect& vect) {
    double r = vect.VectRad();
    if (Equal(r, 0.0)) return BlankMatrix();
    double yrot = std::atan2(vect.z, vect.x);
    double zrot = -std::asin(geometry_detail::ClampUnit(vect.y / r));
    return RotateMatrixByz(RotateMatrixByy(BlankMatrix(), yrot), zrot);
}

// Takes vect1 onto +x, then turns about x until vect2 lies in the xy plane with y not negative;
// that second turn leaves vect1 in place. The result tells whether vect3 then has z of at least
// -1e-10, so x, y, -z as input gives false. The matrix is written in both cases.
bool UnderMatrixToVectsForXY(const TVect& vect1, const TVect& vect2, const TVect& vect3, TRotMatrix& matrix) {
    TRotMatrix m = UnderMatrixToVectForX(vect1);
    TVect a = RotateVect(vect2, m);
    m = RotateMatrixByx(m, -std::atan2(a.z, a.y));
    matrix = m;
    return !(RotateVect(vect3, m).z < -1e-10);
}

// Takes the axis onto z, turns about z and goes back with the transpose. A zero axis leaves r as
// the identity, so the turn is then about z.
TRotMatrix AxisRotationMatrix(const TVect& axisvect, double angle) {
    TRotMatrix r = UnderMatrixToVect(axisvect);
    return MultMatrixes(RotateMatrixByz(r, angle), UnderMatrix(r));
}

// As AxisRotationMatrix, but negating the third row of dr adds a mirror through the plane
// perpendicular to the axis. An angle of pi therefore gives the inversion, minus the identity. The
// way back must use the unmirrored r.
TRotMatrix SAxisRotationMatrix(const TVect& axisvect, double angle) {
    TRotMatrix r = UnderMatrixToVect(axisvect);
    TRotMatrix dr = r;
    dr.az = -dr.az;
    dr.bz = -dr.bz;
    dr.cz = -dr.cz;
    return MultMatrixes(RotateMatrixByz(dr, angle), UnderMatrix(r));
}

// The argument is the normal of a plane through the origin, and its length does not matter. (0, 0,
// 1) gives the diagonal matrix 1, 1, -1.
TRotMatrix PlaneReflectionMatrix(const TVect& planeparams) {
    TRotMatrix r = UnderMatrixToVect(planeparams);
    TRotMatrix dr = r;
    dr.az = -dr.az;
    dr.bz = -dr.bz;
    dr.cz = -dr.cz;
    return MultMatrixes(dr, UnderMatrix(r));
}

TRotMatrix MatrixToVect(const TVect& vect) { return UnderMatrix(UnderMatrixToVect(vect)); }

// The random nudges keep parallel or opposite vectors from leaving the axis undefined. Normalizing
// first gives the nudge the same relative weight for vectors of any length. Repeated calls can
// therefore differ slightly.
TRotMatrix MatrixToRotation(const TVect& firstvect, const TVect& finishedvect, double newvalue) {
    TVect v1 = NormalizedVect(firstvect);
    TVect v2 = NormalizedVect(finishedvect);
    v1 = SumVects(v1, SmallRandomVect());
    v2 = SumVects(v2, SmallRandomVect());
    return AxisRotationMatrix(NormVect(v1, v2), newvalue);
}

// The angle is measured between the original vectors, so the random nudge affects only the axis.
TRotMatrix MatrixToRotateVect(const TVect& firstvect, const TVect& finishedvect) {
    return MatrixToRotation(firstvect, finishedvect, VectsAngle(firstvect, finishedvect));
}

TRotMatrix EulerMatrix(double alpha, double beta, double gamma) {
    return RotateMatrixByz(RotateMatrixByy(RotateMatrixByz(BlankMatrix(), alpha), beta), gamma);
}

// The third row is the direction that a rotation matrix carries onto +z.
TVect MatrixOrientation(const TRotMatrix& m) { return {m.az, m.bz, m.cz}; }

// Splits the matrix into a turn t about z followed by a tilt s that takes z to its image v, scales
// both angles by power and joins them in the same order. For a quarter turn about z and power 0.5,
// ang1 is 0 and ang2 is pi/2, giving a turn of pi/4.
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
    // u is the image of the x axis in the xy plane; a negative y means that the turn about z goes
    // the other way.
    if (u.y < 0) ang2 = -ang2;
    TRotMatrix res = MultMatrixes(ZAxisRotationMatrix(power * ang2), AxisRotationMatrix(axis1, power * ang1));
    if (!geometry_detail::AllFinite(res)) return BlankMatrix();
    return res;
}

// rel is the turn that leads from matrix1 to matrix2, and the fraction coef2 of it is applied
// after matrix1. For turns about z of 0.2 and 0.6 with coef2 0.25, rel is 0.4 and the result is
// 0.3. matrix1 must be orthogonal, as its transpose serves as its inverse.
TRotMatrix MiddleRotMatrix(const TRotMatrix& matrix1, const TRotMatrix& matrix2, double coef2) {
    TRotMatrix rel = MultMatrixes(UnderMatrix(matrix1), matrix2); // M2 M1^T
    return MultMatrixes(matrix1, RotMatrixInPower(rel, coef2));
}

// Row i picks old coordinate newxyz[i], which must be a permutation of 0, 1, 2 because it is used
// as an unchecked index. Swapping two axes alone would give determinant -1, so the axis left in
// place is negated: (1, 0, 2) takes (x, y, z) to (y, x, -z).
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
// Entries are listed row by row and must match what AxesChangeMatrix returns for the same
// permutations.
constexpr std::array<TRotMatrix, 6> axeschangevariants = {
    TRotMatrix{1, 0, 0, 0, 1, 0, 0, 0, 1},  TRotMatrix{-1, 0, 0, 0, 0, 1, 0, 1, 0},
    TRotMatrix{0, 1, 0, 1, 0, 0, 0, 0, -1}, TRotMatrix{0, 1, 0, 0, 0, 1, 1, 0, 0},
    TRotMatrix{0, 0, 1, 1, 0, 0, 0, 1, 0},  TRotMatrix{0, 0, 1, 0, -1, 0, 1, 0, 0}};

namespace geometry_detail {
// from_chars does not accept a leading plus, so one is skipped first. The whole word must be
// consumed, so "1.5" fails, as does a number too large for int.
bool ParseInt(const std::string& w, int& v) {
    const char* b = w.data();
    const char* e = b + w.size();
    if (b != e && *b == '+') ++b;
    if (b == e || *b == '+') return false;
    auto res = std::from_chars(b, e, v);
    return res.ec == std::errc() && res.ptr == e;
}
} // namespace geometry_detail

// Each string holds one axis vector, which is a column of the matrix, not a row. Numbers are
// stored as they are read, so res may be partly overwritten when the result is false.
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

// With the lattice vectors as columns, fractional (0.5, 0, 0) maps to half of the first vector.
TRotMatrix GetFracToCartRotMatrixFromLatVects(const TLatticeVects& latvects) {
    TRotMatrix m;
    m.SetLatticeVects(latvects);
    return m;
}

// Lattice vectors need not be perpendicular or of unit length, so the general inverse is used;
// vectors lying in one plane make it raise.
TRotMatrix GetCartToFracRotMatrixFromLatVects(const TLatticeVects& latvects) {
    return UnderAnyMatrix(GetFracToCartRotMatrixFromLatVects(latvects));
}
