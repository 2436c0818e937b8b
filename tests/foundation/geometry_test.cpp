/*
 * Pins down the conventions and edge cases of the vector, matrix and position helpers. Expected
 * values are small enough to work out by hand, and general matrices are checked through identities
 * such as a product with the inverse. Rotations are right-handed, angles are in radians, and a
 * matrix holds the images of the axes in its columns. Much of the rest fixes what happens on zero,
 * parallel, opposite or singular input, where a formula alone would divide by zero. A tolerance of
 * 0 asks for exact results.
 */
#include "foundation/geometry.h"
#include "foundation/matrices.h"
#include "foundation/positions.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

namespace geometry_test {
constexpr double kPi = std::numbers::pi;

void ExpectVect(const TVect& a, const TVect& b, double tol = 1e-9) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

// Goes through the array form so that a failure names the row and column that differ.
void ExpectMatrix(const TRotMatrix& a, const TRotMatrix& b, double tol = 1e-9) {
    auto x = MatToMatAsArr(a), y = MatToMatAsArr(b);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(x[i][j], y[i][j], tol) << "element " << i << "," << j;
}

// Rx and Rz are built by two different library functions, so tests that combine them also check
// that both turn in the same sense.
TRotMatrix Rx(double t) { return RotateMatrixByx(BlankMatrix(), t); }
TRotMatrix Rz(double t) { return ZAxisRotationMatrix(t); }
} // namespace geometry_test
using geometry_test::kPi;
using geometry_test::ExpectVect;
using geometry_test::ExpectMatrix;
using geometry_test::Rx;
using geometry_test::Rz;

// ---- Vectors

TEST(Geometry, NormalizedVectZeroIsZAxis) {
    // Lengths near zero count as zero: 1e-11 gives the z axis, while 2e-10 is still scaled to a
    // unit vector.
    ExpectVect(NormalizedVect({0, 0, 0}), {0, 0, 1}, 0);
    ExpectVect(NormalizedVect({1e-11, 0, 0}), {0, 0, 1}, 0);
    ExpectVect(NormalizedVect({2e-10, 0, 0}), {1, 0, 0}, 1e-15);
    // Unlike NormalizedVect, SetVectRad leaves a zero vector at zero instead of choosing a
    // direction.
    ExpectVect(SetVectRad({0, 0, 0}, 5), {0, 0, 0}, 0);
    ExpectVect(SetVectRad({3, 4, 0}, 10), {6, 8, 0}, 1e-12);
}

TEST(Geometry, ArithmeticAndCrossProductIsRightHanded) {
    ExpectVect(VectMult({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, 0);
    ExpectVect(VectMult({0, 1, 0}, {0, 0, 1}), {1, 0, 0}, 0);
    // The result is (a x b) x a, the part of b perpendicular to a, times the squared length of a:
    // (0,0,2) x (2,0,0) = (0,4,0).
    ExpectVect(GetThirdVect({2, 0, 0}, {1, 1, 0}), {0, 4, 0}, 0);
    EXPECT_DOUBLE_EQ(CoordsDist({1, 2, 3}, {4, 6, 3}), 5);
    EXPECT_DOUBLE_EQ(CoordsRange2({1, 2, 3}, {4, 6, 3}), 25);
    ExpectVect(RotateVectByz({1, 0, 2}, kPi / 2), {0, 1, 2});
    ExpectVect(TVect{1, 2, 3}.GetMultVect(2), {2, 4, 6}, 0);
    // The limit for nil is near 1e-10: two components of that size still pass, one of 2e-10 does
    // not.
    EXPECT_TRUE((TVect{1e-10, -1e-10, 0}.IsNil()));
    EXPECT_FALSE((TVect{2e-10, 0, 0}.IsNil()));
}

TEST(Geometry, VectsAngleAndParallel) {
    // A zero vector has no direction; a right angle is the agreed answer.
    EXPECT_DOUBLE_EQ(VectsAngle({1, 0, 0}, {0, 0, 0}), kPi / 2);
    // Rounding of the dot product never gives NaN.
    for (TVect v : {TVect{0.1, 0.7, 0.3}, TVect{1, 1, 1}, TVect{1e-3, 7, -2}, TVect{3, 3, 3}}) {
        // The arccosine is steep near 1: an error of 1e-16 in the cosine already moves the angle
        // by about 1e-8, hence the loose limit.
        EXPECT_LT(VectsAngle(v, v), 1e-7);
        EXPECT_LT(std::fabs(VectsAngle(v, MinVect(v)) - kPi), 1e-7);
    }
    EXPECT_DOUBLE_EQ(VectsAngle({1, 0, 0}, {-3, 0, 0}), kPi);
    EXPECT_TRUE(VectsParallel({1, 0, 0}, {2, 0, 0}));
    // A zero vector counts as parallel to anything, although VectsAngle puts it at a right angle.
    EXPECT_TRUE(VectsParallel({1, 5, 7}, {0, 0, 0}));
    EXPECT_FALSE(VectsParallel({1, 0, 0}, {1, 1, 0}));
    // The second argument is the corner at which the angle is measured.
    EXPECT_NEAR(CoordsAngle({1, 0, 0}, {0, 0, 0}, {0, 2, 0}), kPi / 2, 1e-15);
}

TEST(Geometry, DihedralSigns) {
    struct Case { TVect p4; double expected; };
    const double t = 0.7;
    // The first three points are fixed with the middle bond along z, so the dihedral is the polar
    // angle of p4 about z, starting from x. Counterclockwise is positive, and the trans case must
    // come out as +pi, not -pi.
    const Case cases[] = {
        {{0, 1, 1}, kPi / 2},
        {{0, -1, 1}, -kPi / 2},
        {{-1, 0, 1}, kPi},      // trans
        {{1, 0, 1}, 0},         // cis
        {{std::cos(t), std::sin(t), 1}, t},
        {{std::cos(-t), std::sin(-t), 1}, -t},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(CoordsAngle2({1, 0, 0}, {0, 0, 0}, {0, 0, 1}, c.p4), c.expected, 1e-12)
            << c.p4.x << " " << c.p4.y << " " << c.p4.z;
    // A straight chain has zero normals on both sides.
    EXPECT_EQ(CoordsAngle2({0, 0, -1}, {0, 0, 0}, {0, 0, 1}, {0, 0, 2}), 0);
}

TEST(Geometry, NormVectTerminatesAndIsUnit) {
    ExpectVect(NormVect({1, 0, 0}, {0, 1, 0}), {0, 0, 1}, 1e-15);
    // Parallel input is broken by jiggling: the result is a unit vector perpendicular to vect1.
    TVect n = NormVect({1, 0, 0}, {1, 0, 0});
    // Only the length and the right angle to vect1 are checked, since any direction in the yz
    // plane would do.
    EXPECT_NEAR(n.VectRad(), 1, 1e-12);
    EXPECT_NEAR(n.x, 0, 1e-9);
    // A zero or vanishing first vector gives the z axis instead of looping.
    ExpectVect(NormVect({0, 0, 0}, {1, 2, 3}), {0, 0, 1}, 0);
    // Here both inputs give no usable plane; the test asks for a unit vector and leaves its
    // direction open.
    TVect tiny = NormVect({1e-9, 0, 0}, {0, 0, 0});
    EXPECT_NEAR(tiny.VectRad(), 1, 1e-12);
}

TEST(Geometry, TriangleNormalAndAngleVects) {
    // The normal points away from the fourth point: that point lies at z = 5, so the normal is -z,
    // and the next line mirrors the case.
    ExpectVect(GetTriangleNormVect({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, 5}), {0, 0, -1});
    ExpectVect(GetTriangleNormVect({1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {0, 0, -5}), {0, 0, 1});
    // The result is a unit vector at a right angle to the first vector, in the plane of both and
    // on the side of the second.
    ExpectVect(GetNextAngleVect({1, 0, 0}, {1, 1, 0}), {0, 1, 0});
    ExpectVect(GetAngleVect({1, 0, 0}, {1, 1, 0}, kPi / 2), {0, 1, 0});
    ExpectVect(GetAngleVect({1, 0, 0}, {2, 0, 0}, kPi / 2), {0, 0, 1}); // parallel: z direction
    double r, a;
    // The polar angle is signed: straight down is -pi/2, where AngleToRotate2dVects would count on
    // to 3 * pi/2.
    RecountToPolar(0, -2, r, a);
    EXPECT_DOUBLE_EQ(r, 2);
    EXPECT_DOUBLE_EQ(a, -kPi / 2);
}

TEST(Geometry, FracCoordsEqualAcrossCellFaces) {
    // The last argument lets coordinates match through a cell face: 0.999 and 0.001 are then 0.002
    // apart instead of 0.998.
    EXPECT_TRUE(FracCoordsEqual({0.999, 0.5, 0.5}, {0.001, 0.5, 0.5}, 0.01, true));
    EXPECT_FALSE(FracCoordsEqual({0.5, 0.5, 0.999}, {0.5, 0.5, 0.001}, 0.01, false));
    EXPECT_TRUE(FracCoordsEqual({0.5, 0.5, 0.999}, {0.5, 0.5, 0.001}, 0.01, true));
    // Whole cells drop out: 1.2 and 0.2, as well as -0.7 and 0.3, differ by exactly one cell.
    EXPECT_TRUE(FracCoordsEqual({1.2, -0.7, 0.1}, {0.2, 0.3, 0.1}, 0.01, true));
    EXPECT_FALSE(FracCoordsEqual({0.2, 0.3, 0.1}, {0.25, 0.3, 0.1}, 0.01, true));
}

TEST(Geometry, TwoDHelpers) {
    EXPECT_DOUBLE_EQ(AngleToRotate2dVects({1, 0}, {0, 1}), kPi / 2);
    // The turn is counted counterclockwise from the first vector to the second, so going from y
    // back to x takes three quarters of a circle.
    EXPECT_DOUBLE_EQ(AngleToRotate2dVects({0, 1}, {1, 0}), 3 * kPi / 2);
    EXPECT_DOUBLE_EQ(AngleToRotate2dVects({0, 0}, {0, 0}), kPi / 2);
    // The plane version throws on a zero vector, where NormalizedVect falls back to the z axis.
    EXPECT_THROW(Normalize2dVect({0, 0}), EQuorvantaError);
    auto u = Normalize2dVect({3, 4});
    EXPECT_DOUBLE_EQ(u.x, 0.6);
    EXPECT_DOUBLE_EQ(Vects2dDist({0, 0}, {3, 4}), 5);
    // The arguments are a corner and the side length; half of 5 is cut to 2, giving 12 and 22.
    TPoint c = CentOfSquare({10, 20, 5});
    EXPECT_EQ(c.x, 12);
    EXPECT_EQ(c.y, 22);
    // Integer division cuts toward zero for a negative side too: -5 / 2 is -2, so x is -12 and not
    // -13.
    TPoint d = CentOfSquare({-10, 0, -5});
    EXPECT_EQ(d.x, -12);
}

// ---- Matrices

TEST(Geometry, MatrixConventions) {
    // Right-handed elementary rotations about the fixed axes.
    ExpectVect(RotateVect({0, 1, 0}, Rx(kPi / 2)), {0, 0, 1});
    ExpectVect(RotateVect({0, 0, 1}, RotateMatrixByy(BlankMatrix(), kPi / 2)), {1, 0, 0});
    ExpectVect(RotateVect({1, 0, 0}, Rz(kPi / 2)), {0, 1, 0});
    // MultMatrixes(m1, m2) applies m1 first.
    ExpectVect(RotateVect({1, 0, 0}, MultMatrixes(Rz(kPi / 2), Rx(kPi / 2))), {0, 0, 1});
    // Two general rotations do not commute, so a product taken in the wrong order fails the
    // comparison below.
    TRotMatrix m1 = EulerMatrix(0.3, 1.1, -0.4), m2 = EulerMatrix(-1.2, 0.5, 2.0);
    TVect v{0.3, -1.2, 2.5};
    ExpectVect(RotateVect(v, MultMatrixes(m1, m2)), RotateVect(RotateVect(v, m1), m2));
    // RotateMatrixByz turns the columns about the global axis: R(angle) M.
    ExpectMatrix(RotateMatrixByz(m1, 0.8), MultMatrixes(m1, Rz(0.8)));
    // Columns are the axis vectors.
    TRotMatrix m = BlankMatrix();
    // The first letter of a field names the column, the second the component: with bx = 5 the y
    // axis is sent to (5,1,0).
    m.bx = 5;
    ExpectVect(RotateVect({0, 1, 0}, m), {5, 1, 0}, 0);
    ExpectVect(UnderRotateVect(RotateVect(v, m1), m1), v);
    // The orientation is the z axis taken back through the matrix, not the z axis turned by it.
    ExpectVect(MatrixOrientation(m1), UnderRotateVect({0, 0, 1}, m1));
}

TEST(Geometry, EulerMatrix) {
    const double a = 0.7;
    ExpectVect(RotateVect({1, 0, 0}, EulerMatrix(a, 0, 0)), {std::cos(a), std::sin(a), 0});
    // The three angles turn about fixed z, then y, then z; MultMatrixes applies its left factor
    // first, so they stand here in reading order.
    ExpectMatrix(EulerMatrix(0.2, 0.9, 1.3),
                 MultMatrixes(MultMatrixes(Rz(0.2), RotateMatrixByy(BlankMatrix(), 0.9)), Rz(1.3)));
    EXPECT_NEAR(GetMatrixDet(EulerMatrix(0.2, 0.9, 1.3)), 1, 1e-12);
}

TEST(Geometry, AxisRotationAndReflections) {
    ExpectVect(RotateVect({1, 0, 0}, AxisRotationMatrix({0, 0, 1}, kPi / 2)), {0, 1, 0});
    // A third of a turn about the cube diagonal cycles the axes: x goes to y.
    ExpectVect(RotateVect({1, 0, 0}, AxisRotationMatrix({1, 1, 1}, 2 * kPi / 3)), {0, 1, 0});
    // The axis need not have unit length.
    ExpectVect(RotateVect({0, 1, 0}, AxisRotationMatrix({3, 0, 0}, kPi / 2)), {0, 0, 1});
    // A zero axis is taken as the z axis, the same fallback as in NormalizedVect.
    ExpectMatrix(AxisRotationMatrix({0, 0, 0}, 0.4), Rz(0.4));
    // An improper rotation turns and then mirrors in the plane across the axis: (1,0,1) goes to
    // (0,1,1) and then to (0,1,-1).
    ExpectVect(RotateVect({1, 0, 1}, SAxisRotationMatrix({0, 0, 1}, kPi / 2)), {0, 1, -1});
    ExpectVect(RotateVect({1, 2, 3}, PlaneReflectionMatrix({1, 0, 0})), {-1, 2, 3});
    // A reflection reverses handedness, so its determinant is -1; the normal given here is not a
    // unit vector.
    EXPECT_NEAR(GetMatrixDet(PlaneReflectionMatrix({1, 2, 3})), -1, 1e-12);
}

TEST(Geometry, TurningDirections) {
    // A vector already along z, or one of zero length, needs no turn and must give the exact unit
    // matrix.
    ExpectMatrix(UnderMatrixToVect({0, 0, 5}), BlankMatrix(), 0);
    ExpectMatrix(UnderMatrixToVect({0, 0, 0}), BlankMatrix(), 0);
    // Turning keeps the length, which is the root of 1 + 4 + 9 = 14.
    ExpectVect(RotateVect({1, 2, 3}, UnderMatrixToVect({1, 2, 3})), {0, 0, std::sqrt(14.0)});
    // A vector pointing down z is parallel to the target axis but opposite, so it needs a real
    // half turn rather than the unit matrix.
    ExpectVect(RotateVect({0, 0, -2}, UnderMatrixToVect({0, 0, -2})), {0, 0, 2});
    ExpectVect(RotateVect({1, 2, 3}, UnderMatrixToVectForX({1, 2, 3})), {std::sqrt(14.0), 0, 0});
    // MatrixToVect works the other way round: it carries the z axis onto the direction given.
    ExpectVect(RotateVect({0, 0, 1}, MatrixToVect({1, 2, 3})), NormalizedVect({1, 2, 3}));

    TRotMatrix xy;
    // The first vector goes to +x and the second into the xy plane with positive y. The third
    // argument is their normal and has to follow the right-hand order.
    EXPECT_TRUE(UnderMatrixToVectsForXY({1, 1, 0}, {0, 1, 1}, VectMult({1, 1, 0}, {0, 1, 1}), xy));
    TVect a = RotateVect({1, 1, 0}, xy), b = RotateVect({0, 1, 1}, xy);
    EXPECT_NEAR(a.y, 0, 1e-12);
    EXPECT_NEAR(a.z, 0, 1e-12);
    EXPECT_GT(a.x, 0);
    EXPECT_NEAR(b.z, 0, 1e-12);
    EXPECT_GT(b.y, 0);
    // Swapping the factors of the cross product turns the normal round, and the function reports
    // failure.
    EXPECT_FALSE(UnderMatrixToVectsForXY({1, 1, 0}, {0, 1, 1}, VectMult({0, 1, 1}, {1, 1, 0}), xy));

    TVect v{0.3, -0.4, 1.2};
    ExpectMatrix(MatrixToRotateVect(v, MultVect(v, 2)), BlankMatrix(), 1e-7);
    ExpectVect(RotateVect(NormalizedVect(v), MatrixToRotateVect(v, {1, 0, 0})), {1, 0, 0}, 1e-7);
    // Opposite vectors have a zero cross product, which gives no axis, yet the half turn must
    // still come out.
    ExpectVect(RotateVect(NormalizedVect(v), MatrixToRotateVect(v, MinVect(v))), MinVect(NormalizedVect(v)), 1e-7);
}

TEST(Geometry, InversesAndOrders) {
    TRotMatrixAsArr d{{{2, 0, 0}, {0, 4, 0}, {0, 0, 5}}};
    auto di = UnderAnyMatrix(d);
    EXPECT_EQ(di[0][0], 0.5);
    EXPECT_EQ(di[1][1], 0.25);
    EXPECT_EQ(di[2][2], 0.2);
    // Zeros stand on the diagonal although the matrix can be inverted, so dividing by the diagonal
    // elements as they stand would fail. A swap is its own inverse.
    TRotMatrixAsArr perm{{{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}};
    ExpectMatrix(UnderAnyMatrix(MatAsArrToMat(perm)), MatAsArrToMat(perm), 0);
    // The determinant is 1 * 1 - 2 * (0 - 12) = 25, so this matrix is neither a rotation nor
    // singular, and its transpose would not do as the inverse.
    TRotMatrix g = MatAsArrToMat({{{1, 2, 0}, {0, 1, 3}, {4, 0, 1}}});
    ExpectMatrix(MultMatrixes(g, UnderAnyMatrix(g)), BlankMatrix(), 1e-12);
    // Singular matrices raise instead of returning inf or NaN.
    EXPECT_THROW(UnderAnyMatrix(MatAsArrToMat({{{1, 2, 3}, {2, 4, 6}, {0, 0, 1}}})), EQuorvantaError);
    EXPECT_THROW(UnderAnyMatrix(MatAsArrToMat({{{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}})), EQuorvantaError);
    EXPECT_THROW(UnderAnyMatrix(NilMatrix()), EQuorvantaError);

    // The order is the number of repeats that lead back to the start: five turns of 72 degrees.
    EXPECT_EQ(GetMatrixOrder(Rz(2 * kPi / 5)), 5);
    EXPECT_EQ(GetMatrixOrder(BlankMatrix()), 1);
    // No whole number of turns by 1 radian closes a circle; 0 means that no order was found.
    EXPECT_EQ(GetMatrixOrder(Rz(1.0)), 0);
    EXPECT_TRUE(MatrixIsBlank(BlankMatrix()));
    // The comparison is strict: a turn of 1e-9 leaves an off-diagonal element of that size and is
    // no longer blank.
    EXPECT_FALSE(MatrixIsBlank(Rz(1e-9)));
    auto r = GetRandomMatrix();
    // The values are random, so only what holds for a proper rotation is checked: determinant +1
    // and an inverse given by UnderMatrix.
    EXPECT_NEAR(GetMatrixDet(r), 1, 1e-12);
    ExpectMatrix(MultMatrixes(r, UnderMatrix(r)), BlankMatrix(), 1e-12);
}

TEST(Geometry, RotMatrixPowers) {
    // A power scales the turning angle about the same axis: half of 1.2 is 0.6.
    ExpectMatrix(RotMatrixInPower(Rz(1.2), 0.5), Rz(0.6));
    TRotMatrix m = EulerMatrix(0.4, 0.8, -0.3);
    // Powers 1 and 0 must be exact, with no rounding from a detour through axis and angle.
    ExpectMatrix(RotMatrixInPower(m, 1), m, 0);
    ExpectMatrix(RotMatrixInPower(m, 0), BlankMatrix(), 0);
    // The last argument is the way from the first matrix to the second: 0 gives the first, 1 the
    // second.
    ExpectMatrix(MiddleRotMatrix(m, Rz(0.5), 0), m, 1e-12);
    ExpectMatrix(MiddleRotMatrix(m, Rz(0.5), 1), Rz(0.5), 1e-12);
    TRotMatrix half = RotMatrixInPower(m, 0.5);
    EXPECT_NEAR(GetMatrixDet(half), 1, 1e-12);
}

TEST(Geometry, AxesChangeTable) {
    struct Case { std::array<int, 3> p; TVect expected; };
    // Entry i of p names the source component for place i. An odd swap alone would have
    // determinant -1, so the component that stays in place changes its sign: {0,2,1} turns (1,2,3)
    // into (-1,3,2).
    const Case cases[] = {
        {{0, 1, 2}, {1, 2, 3}},  {{0, 2, 1}, {-1, 3, 2}}, {{1, 0, 2}, {2, 1, -3}},
        {{1, 2, 0}, {2, 3, 1}},  {{2, 0, 1}, {3, 1, 2}},  {{2, 1, 0}, {3, -2, 1}},
    };
    for (int i = 0; i < 6; ++i) {
        ExpectVect(RotateVect({1, 2, 3}, AxesChangeMatrix(cases[i].p)), cases[i].expected, 0);
        // The global table must keep the order of the cases above, since it is compared by index.
        ExpectMatrix(axeschangevariants[i], AxesChangeMatrix(cases[i].p), 0);
        EXPECT_EQ(GetMatrixDet(axeschangevariants[i]), 1);
    }
}

TEST(Geometry, RotMatIntFromStrings) {
    TRotMatrixInt r;
    // Tabs and blanks at either end of a row are accepted as separators.
    ASSERT_TRUE(GetRotMatIntFromStrings({"1 0 0", " 0\t-1 0", "0 0 1 "}, r));
    EXPECT_EQ(r.ax, 1);
    EXPECT_EQ(r.by, -1);
    EXPECT_EQ(r.cz, 1);
    ExpectVect(RotateVect({1, 2, 3}, r.GetAsRotMat()), {1, -2, 3}, 0);
    // Each failing call breaks one rule: three numbers in a row, whole numbers, three rows.
    EXPECT_FALSE(GetRotMatIntFromStrings({"1 0", "0 1 0", "0 0 1"}, r));
    EXPECT_FALSE(GetRotMatIntFromStrings({"1.5 0 0", "0 1 0", "0 0 1"}, r));
    EXPECT_FALSE(GetRotMatIntFromStrings({"1 0 0", "0 1 0"}, r));
}

TEST(Geometry, LatticeVects) {
    TLatticeVects lv;
    // The lattice vectors become the columns of the matrix, so the fractional point (1,1,1) is
    // their sum, (3,4,4).
    lv.vects = {TVect{2, 0, 0}, TVect{1, 3, 0}, TVect{0, 1, 4}};
    TRotMatrix f2c = GetFracToCartRotMatrixFromLatVects(lv);
    ExpectVect(RotateVect({0, 1, 0}, f2c), {1, 3, 0}, 0);
    ExpectVect(RotateVect({1, 1, 1}, f2c), {3, 4, 4}, 0);
    ExpectVect(RotateVect({3, 4, 4}, GetCartToFracRotMatrixFromLatVects(lv)), {1, 1, 1}, 1e-12);
    ExpectVect(f2c.GetAsLatticeVects().vects[2], {0, 1, 4}, 0);
}

TEST(Geometry, PositionsAndTranslations) {
    TPosition p{{1, 2, 3}, EulerMatrix(0.3, 0.6, 0.9)};
    TVect v{-0.5, 4, 2};
    // A position subtracts its origin first and rotates afterwards.
    ExpectVect(MoveRotateVect(v, p), RotateVect(SubstrVects(v, p.pos), p.rotmatrix), 0);
    ExpectVect(UnderMoveRotateVect(MoveRotateVect(v, p), p), v);
    ExpectVect(MoveRotateVect(MoveRotateVect(v, p), UnderPosition(p)), v);
    ExpectVect(RotateVectToPos(p.pos, p), p.pos);

    TTranslation t{{1, 2, 3}, p.rotmatrix};
    // A translation adds its vector before rotating, so the sign is the opposite of that in
    // TPosition.
    ExpectVect(MoveRotateVect(v, t), RotateVect(SumVects(v, t.pos), t.rotmatrix), 0);
    ExpectVect(MoveRotateVect(MoveRotateVect(v, t), UnderTranslation(t)), v);
    // The translation about a point keeps that point fixed and matches RotateVectToPos.
    TTranslation around = RotateVectAroundPosTranslation(t);
    ExpectVect(around.MoveRotateVect(t.pos), t.pos);
    ExpectVect(around.MoveRotateVect(v), RotateVectToPos(v, TPosition{t.pos, t.rotmatrix}));

    // The shift is given in the turned frame: it is subtracted from the coordinates after the
    // rotation, not from the origin.
    TPosition moved = MovePositionView(p, {0, 0, 1});
    ExpectVect(MoveRotateVect(v, moved), SubstrVects(MoveRotateVect(v, p), {0, 0, 1}));

    TPosition q1{{0, 0, 0}, p.rotmatrix}, q2{{2, 4, 6}, p.rotmatrix};
    // Equal rotations leave just the origins to interpolate, halfway between 0 and (2,4,6).
    TPosition mid = MiddlePosition(q1, q2, {0, 0, 0}, 0.5);
    ExpectVect(mid.pos, {1, 2, 3});
    ExpectMatrix(mid.rotmatrix, p.rotmatrix, 1e-12);
    TPosition r1{{0, 0, 0}, BlankMatrix()}, r2{{0, 0, 0}, Rx(kPi / 2)};
    EXPECT_NEAR(AngleBetweenPositions(r1, r2), kPi / 2, 1e-12);
    // Half of a quarter turn leaves 45 degrees to the start; the pivot (1,1,1) has no effect on
    // the angle.
    EXPECT_NEAR(AngleBetweenPositions(r1, MiddlePosition(r1, r2, {1, 1, 1}, 0.5)), kPi / 4, 1e-12);
}

TEST(Geometry, DistancesAndDihedralPlanes) {
    // The line runs on past its two points: x = 5 lies beyond the end at 2, yet the distance is
    // the root of 9 + 16.
    EXPECT_NEAR(DistBetweenVectorAndCoord({0, 0, 0}, {2, 0, 0}, {5, 3, 4}), 5, 1e-8);
    EXPECT_NEAR(DistBetweenVectorAndCoord({1, 1, 1}, {1, 1, 5}, {1, 4, 0}), 3, 1e-8);
    // The distance carries no sign: the plane is at z = 1, the point below it at -2.
    EXPECT_NEAR(DistBetweenPlaneAndCoord({0, 0, 1}, {0, 0, 2}, {3, 4, -2}), 3, 1e-8);
    EXPECT_NEAR(DistBetweenPlaneAndCoord({0, 0, 0}, {1, 1, 0}, {1, 1, 7}), std::sqrt(2.0), 1e-8);

    TVect p11, p12, p21, p22;
    // Each half-plane gets a square on the edge between the second and third points. The outer
    // points lie 1 away from the edge, but the corners move out to the edge length 2.
    GetAngle2Planes({1, 0, 0}, {0, 0, 0}, {0, 0, 2}, {0, 1, 2}, p11, p12, p21, p22);
    ExpectVect(p12, {2, 0, 0}, 1e-8);
    ExpectVect(p11, {2, 0, 2}, 1e-8);
    ExpectVect(p22, {0, 2, 0}, 1e-8);
    ExpectVect(p21, {0, 2, 2}, 1e-8);
    // Other orientations of the edge give the same squares relative to it.
    GetAngle2Planes({0, 1, 0}, {0, 0, 0}, {3, 0, 0}, {3, 0, -1}, p11, p12, p21, p22);
    ExpectVect(p12, {0, 3, 0}, 1e-8);
    ExpectVect(p11, {3, 3, 0}, 1e-8);
    ExpectVect(p22, {0, 0, -3}, 1e-8);
    ExpectVect(p21, {3, 0, -3}, 1e-8);
}

// ---- 3x3 Jacobi

TEST(Geometry, JacobiDiagonalInputSortedByAbsoluteValue) {
    TRotMatrix m = MatAsArrToMat({{{1, 0, 0}, {0, -3, 0}, {0, 0, 2}}});
    TVect e;
    TRotMatrix v = JacDiagonalizeMatrix(m, e, true);
    // Sorting goes by absolute value and keeps the sign, so -3 comes last; the flag false reverses
    // the order.
    ExpectVect(e, {1, 2, -3}, 0);
    // The eigenvectors are reordered along with their values: those of 2 and -3 change places.
    ExpectMatrix(v, MatAsArrToMat({{{1, 0, 0}, {0, 0, 1}, {0, 1, 0}}}), 0);
    JacDiagonalizeMatrix(m, e, false);
    ExpectVect(e, {-3, 2, 1}, 0);
}

TEST(Geometry, JacobiReconstructsMatrix) {
    TRotMatrix m = MatAsArrToMat({{{4, 1, -2}, {1, 3, 0.5}, {-2, 0.5, 1}}});
    TVect e;
    TRotMatrix v = JacDiagonalizeMatrix(m, e, true);
    // The eigenvalues may have either sign, so their absolute values are compared.
    EXPECT_LE(std::fabs(e.x), std::fabs(e.y));
    EXPECT_LE(std::fabs(e.y), std::fabs(e.z));
    TRotMatrix d = NilMatrix();
    d.ax = e.x;
    d.by = e.y;
    d.cz = e.z;
    // m = V D V^T
    ExpectMatrix(MultMatrixes(MultMatrixes(UnderMatrix(v), d), v), m, 1e-9);
    ExpectMatrix(MultMatrixes(v, UnderMatrix(v)), BlankMatrix(), 1e-12);
}

TEST(Geometry, GamJacDiaFromPackedTriangle) {
    TRotMatrix v;
    TVect e;
    // The packed triangle runs xx, xy, yy, xz, yz, zz, so the diagonal here is 2, 3, 1.
    EXPECT_TRUE(GAMJACDIA({2, 0, 3, 0, 0, 1}, v, e, true));
    ExpectVect(e, {1, 2, 3}, 0);
    // The block of 2 and 1 in x and y has the eigenvalues 2 - 1 = 1 and 2 + 1 = 3; z stays apart
    // with 5.
    EXPECT_TRUE(GAMJACDIA({2, 1, 2, 0, 0, 5}, v, e, true));
    ExpectVect(e, {1, 3, 5}, 1e-12);
    // The first column belongs to the smallest eigenvalue. An eigenvector is fixed only up to its
    // sign, so the expected one takes the sign found.
    ExpectVect({v.ax, v.ay, v.az}, MultVect(NormalizedVect({1, -1, 0}), v.ax > 0 ? 1 : -1), 1e-12);
}

TEST(Geometry, JacRotMatrixLayout) {
    // The first index names the row with the positive sine, and the axis left out keeps its 1.
    auto a = MatToMatAsArr(JacRotMatrix(0, 2, 0.3));
    EXPECT_DOUBLE_EQ(a[0][0], std::cos(0.3));
    EXPECT_DOUBLE_EQ(a[0][2], std::sin(0.3));
    EXPECT_DOUBLE_EQ(a[2][0], -std::sin(0.3));
    EXPECT_EQ(a[1][1], 1);
}
