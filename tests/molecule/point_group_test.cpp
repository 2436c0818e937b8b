/*
 * Checks how a point group name becomes generator matrices and how those behave. The point group
 * tests build a group with GetPointGroupFromName and then compare its generators with hand-written
 * matrices, or check their orders, the highest axis order, or the effect of rotating and copying
 * the group. The last test stands apart: it covers sizing, copying, comparing and the fingerprint
 * of TNumsGroup.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "molecule/point_group.h"

namespace {

void ExpectMatrixNear(const TRotMatrix& m, const TRotMatrix& e) {
    const TRotMatrixAsArr a = MatToMatAsArr(m), b = MatToMatAsArr(e);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], 1e-12) << i << "," << j;
}

TRotMatrix Diag(double x, double y, double z) {
    TRotMatrix m = NilMatrix();
    m.ax = x;
    m.by = y;
    m.cz = z;
    return m;
}

TEST(PointGroup, C2vFromAnySpellingKeepsTheNameAsGiven) {
    TPointGroup g = GetPointGroupFromName("  c2V ");
    EXPECT_EQ(g.FName, "  c2V ");
    ASSERT_EQ(g.FGeneratorsCount, 2);
    ExpectMatrixNear(g.GetGenerator(0), Diag(-1, -1, 1)); // C2 about z
    ExpectMatrixNear(g.GetGenerator(1), Diag(1, -1, 1));  // mirror perpendicular to y
    EXPECT_EQ(g.FMainOperationsCount, 3);
    ExpectMatrixNear(g.FSpecMatrix, BlankMatrix());
}

TEST(PointGroup, SpecialNames) {
    TPointGroup s2 = GetPointGroupFromName("s2");
    ASSERT_EQ(s2.FGeneratorsCount, 1);
    EXPECT_EQ(s2.GetGeneratorOperation(0).FType, potSAxis);
    // A half turn about z gives (-x, -y, z), and reflecting z then gives (-x, -y, -z). S2
    // therefore has the same matrix as the inversion of Ci, and only the operation type tells them
    // apart.
    ExpectMatrixNear(s2.GetGenerator(0), Diag(-1, -1, -1));
    TPointGroup ci = GetPointGroupFromName("Ci");
    EXPECT_EQ(ci.GetGeneratorOperation(0).FType, potInverse);
    ExpectMatrixNear(ci.GetGenerator(0), Diag(-1, -1, -1));
    ExpectMatrixNear(GetPointGroupFromName("C1").GetGenerator(0), BlankMatrix());
    for (const char* bad : {"x2", "cinfv", "", "q", "c2x3"}) EXPECT_THROW(GetPointGroupFromName(bad), EQuorvantaError) << bad;
    try {
        GetPointGroupFromName("x2");
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Incorrect point group name!");
    }
}

TEST(PointGroup, GeneratorsHaveTheirOrders) {
    struct Case {
        const char* name;
        std::vector<int> orders;
    };
    for (const Case& c : {Case{"D3d", {6, 2}}, Case{"Td", {2, 3, 2}}, Case{"T", {2, 3}}, Case{"Oh", {4, 2, 2, 4}},
                          Case{"O", {4, 3, 2}}, Case{"Ih", {5, 2, 2}}, Case{"I", {5, 2, 3}}, Case{"C16h", {16, 2}},
                          Case{"S4", {4}}, Case{"D2h", {2, 2, 2}}}) {
        TPointGroup g = GetPointGroupFromName(c.name);
        ASSERT_EQ(g.FGeneratorsCount, int(c.orders.size())) << c.name;
        // The order is the lowest power that gives the identity: 2 for a mirror or a half turn, 6
        // for the six-fold rotation-reflection of D3d.
        for (int i = 0; i < g.FGeneratorsCount; ++i) EXPECT_EQ(GetMatrixOrder(g.GetGenerator(i)), c.orders[i]) << c.name << i;
    }
    TPointGroup t = GetPointGroupFromName("t");
    TVect v = RotateVect(TVect{1, 2, 3}, t.GetGenerator(1));
    // Exact comparison works because this three-fold generator only permutes the coordinates: (1,
    // 2, 3) becomes (2, 3, 1).
    EXPECT_EQ(v.x, 2);
    EXPECT_EQ(v.y, 3);
    EXPECT_EQ(v.z, 1);
}

TEST(PointGroup, MaxAxisOrder) {
    EXPECT_EQ(GetPointGroupFromName("D3d").MaxAxisOrder(), 6);
    // The mirror of Cs has matrix order 2 but is no axis, so the answer is 1.
    EXPECT_EQ(GetPointGroupFromName("Cs").MaxAxisOrder(), 1);
    EXPECT_EQ(GetPointGroupFromName("C4v").MaxAxisOrder(), 4);
}

TEST(PointGroup, RotatedGeneratorAndAssign) {
    TPointGroup g = GetPointGroupFromName("C2");
    // The sense of the turn does not matter here, since a two-fold axis along +y or -y has the
    // same matrix.
    TRotMatrix s = AxisRotationMatrix(TVect{1, 0, 0}, M_PI / 2); // carries z onto -y or +y
    g.Rotate(s);
    ExpectMatrixNear(g.FSpecMatrix, s);
    // The two-fold axis now lies along y in the molecule's frame.
    TRotMatrix r = g.GetRotatedGenerator(0);
    ExpectMatrixNear(r, Diag(-1, 1, -1));
    TPointGroup h;
    h.Assign(g);
    EXPECT_EQ(h.FName, "C2");
    ExpectMatrixNear(h.GetRotatedGenerator(0), r);
}

TEST(NumsGroup, CountsEqualityAndFingerprint) {
    TNumsGroup n;
    n.SetCount(1, 3);
    ASSERT_EQ(n.farr.size(), 1u);
    EXPECT_EQ(n.farr[0], (std::vector<int>{0, 0, 0}));
    n.farr[0] = {1, 0, 2};
    EXPECT_EQ(n.GetNumsDescr(), 7);
    TNumsGroup m;
    m.Assign(n);
    EXPECT_TRUE(m.Equal(n));
    // Changing the copy must leave n as it was; with shared storage the two would still compare
    // equal.
    m.farr[0][2] = 1;
    EXPECT_FALSE(m.Equal(n));
}

} // namespace
