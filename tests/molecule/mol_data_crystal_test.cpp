/*
 * Checks the crystal side of the molecule data: cell parameters against matrices and lattice
 * vectors, conversion of atoms between fractional and Cartesian coordinates, and the wrapping of
 * atoms or whole molecules into one cell. The conversions are tested as round trips, so an error
 * in either direction shows up. The wrapping tests treat positions as equal when they differ by
 * whole cells, and then look at which atoms, bonds and messages remain. Tests that expect a
 * message put their own notifier in place for their scope.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "mol_test_helpers.h"
#include "molecule/mol_data.h"
#include "molecule/cell_parameters.h"
#include "platform/notifier.h"

namespace {

constexpr double kDegToRad = M_PI / 180;

// Takes the angles in degrees, while TCrystABCParams holds radians. Passing degrees straight to
// the struct would give a different cell.
TCrystABCParams Cell(double a, double b, double c, double al, double be, double ga) {
    return TCrystABCParams{a, b, c, al * kDegToRad, be * kDegToRad, ga * kDegToRad};
}

// Compares element by element with an absolute tolerance, and prints the row and column of a
// mismatch.
void ExpectMatrixNear(const TRotMatrix& m, const TRotMatrix& e, double tol) {
    const TRotMatrixAsArr a = MatToMatAsArr(m), b = MatToMatAsArr(e);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(a[i][j], b[i][j], tol) << i << "," << j;
}

TEST(CellParams, CubicCellMatricesAreDiagonal) {
    TCrystABCParams p = Cell(5, 5, 5, 90, 90, 90);
    TRotMatrix d5 = NilMatrix(), d02 = NilMatrix();
    d5.ax = d5.by = d5.cz = 5;
    // The inverse of an edge of 5 is 1/5 = 0.2.
    d02.ax = d02.by = d02.cz = 0.2;
    ExpectMatrixNear(p.ComputeFracToCartMatrix(), d5, 1e-12);
    ExpectMatrixNear(p.ComputeCartToFracMatrix(), d02, 1e-12);
    TCrystABCParams q;
    EXPECT_TRUE(ComputeABCFromLatticeVectors(TVect{5, 0, 0}, TVect{0, 5, 0}, TVect{0, 0, 5}, q));
    EXPECT_NEAR(q.a, 5, 1e-12);
    EXPECT_NEAR(q.GammaInDegrees(), 90, 1e-12);
    EXPECT_NEAR(q.AlphaInDegrees(), 90, 1e-12);
    // Two equal vectors span no volume, so the call fails. It also clears q, which still held a =
    // 5 from the call above.
    EXPECT_FALSE(ComputeABCFromLatticeVectors(TVect{0, 5, 0}, TVect{0, 5, 0}, TVect{0, 0, 5}, q));
    EXPECT_EQ(q.a, 0);
}

TEST(CellParams, TriclinicMatricesAreInverseAndGiveTheParametersBack) {
    TCrystABCParams p = Cell(5.1, 6.3, 7.7, 81, 97, 112);
    TRotMatrix f = p.ComputeFracToCartMatrix(), c = p.ComputeCartToFracMatrix();
    // The product must be the unit matrix. With three different oblique angles, a swapped angle or
    // a transposed element would show here, which a cubic cell would hide.
    ExpectMatrixNear(MultMatrixes(f, c), BlankMatrix(), 1e-12);
    TVect v1, v2, v3;
    p.ComputeLatticeVectors(v1, v2, v3);
    EXPECT_NEAR(CoordsDist(v2, TVect{}), 6.3, 1e-12);
    // Alpha is the angle between the second and third vectors, so 81 degrees must come back from
    // v2 and v3.
    EXPECT_NEAR(VectsAngle(v2, v3), 81 * kDegToRad, 1e-12);
    TCrystABCParams q;
    ASSERT_TRUE(ComputeABCFromLatticeVectors(v1, v2, v3, q));
    EXPECT_NEAR(q.a, p.a, 1e-12);
    EXPECT_NEAR(q.c, p.c, 1e-12);
    EXPECT_NEAR(q.alpha, p.alpha, 1e-12);
    EXPECT_NEAR(q.beta, p.beta, 1e-12);
    EXPECT_NEAR(q.gamma, p.gamma, 1e-12);
}

TEST(CellParams, ZeroTestAndDegenerateCells) {
    EXPECT_TRUE(TCrystABCParams{}.IsZero());
    TCrystABCParams onlyc;
    // One length that is not zero is enough for the cell to count as set.
    onlyc.c = 3;
    EXPECT_FALSE(onlyc.IsZero());
    // With gamma at 180 degrees, a and b lie on one line and the cell has no volume, so there is
    // no inverse matrix.
    EXPECT_THROW(Cell(5, 5, 5, 90, 90, 180).ComputeCartToFracMatrix(), EQuorvantaError);
    // Gamma may not exceed alpha + beta, and 120 is more than 10 + 90. The squared volume factor,
    // 1 - cos²10 - cos²90 - cos²120 + 0, is about -0.22, which has no real root.
    EXPECT_THROW(Cell(5, 5, 5, 10, 90, 120).ComputeCartToFracMatrix(), EQuorvantaError); // angles close no cell
}

TEST(CellParams, NewVectorsInTermsOfOld) {
    TVect a{4, 0, 0}, b{0, 5, 0}, c{0, 0, 6}, na, nb, nc;
    // Each row holds one new vector in terms of the old ones, and the elements not set here count
    // as zero. The first row (1, 1, 0) gives a + b = (4, 5, 0).
    TRotMatrixInt n; // new a = a + b, new b = b, new c = -c
    n.ax = 1;
    n.ay = 1;
    n.by = 1;
    n.cz = -1;
    ComputeNewABCVectorsInTermsOfOld(a, b, c, n, na, nb, nc);
    EXPECT_NEAR(na.x, 4, 1e-12);
    EXPECT_NEAR(na.y, 5, 1e-12);
    EXPECT_NEAR(nb.y, 5, 1e-12);
    EXPECT_NEAR(nc.z, -6, 1e-12);
}

class CellRoundTrip : public ::testing::TestWithParam<TCrystABCParams> {};

TEST_P(CellRoundTrip, FractionalAndCartesianRoundTrip) {
    TMolData m = moltest::MolFromText("C 0.1 0.2 0.3\nO 0.9 0.5 0.05\nH 0.5 0.5 0.5\n");
    m.AddBond(btSingle, 0, 1);
    // Copied while the positions are still fractional, as the reference for both ways back.
    TMolData frac = m;
    m.RecountFractionalToCartesian(GetParam());
    // Converting to Cartesian drops the bonds.
    EXPECT_EQ(m.FBondsCount, 0);
    TVect v1, v2, v3;
    GetParam().ComputeLatticeVectors(v1, v2, v3);
    // The expected place is the sum of the lattice vectors weighted by the fractions of atom 1. In
    // the cubic cell of edge 5 this is (4.5, 2.5, 0.25).
    TVect expect = SumVects(SumVects(MultVect(v1, 0.9), MultVect(v2, 0.5)), MultVect(v3, 0.05));
    EXPECT_NEAR(CoordsDist(m.FAtoms[1].Pos, expect), 0, 1e-12);
    m.RecountCartesianToFractional(GetParam());
    // The value is a squared deviation, so 1e-24 stands for a distance of 1e-12.
    EXPECT_LT(m.GetRMSD2ToMolData(frac), 1e-24);
    // The same through lattice vectors.
    TLatticeVects lv;
    // The atoms are fractional again at this point, so the second route starts from the same input
    // as the first.
    lv.vects = {v1, v2, v3};
    m.RecountFractionalToCartesianByLatVects(lv);
    EXPECT_NEAR(CoordsDist(m.FAtoms[1].Pos, expect), 0, 1e-12);
    m.RecountCartesianToFractionalByLatVects(lv);
    EXPECT_LT(m.GetRMSD2ToMolData(frac), 1e-24);
}

INSTANTIATE_TEST_SUITE_P(Cells, CellRoundTrip,
                         ::testing::Values(Cell(5, 5, 5, 90, 90, 90), Cell(5.1, 6.3, 7.7, 81, 97, 112),
                                           Cell(3.2, 3.2, 9.9, 90, 90, 120)));

// Wrapping into the cell gives fractional coordinates in [0, 1): -1/2 goes to 1/2, and a
// coordinate within rounding of a whole number (1 - 1e-14, -1e-16) to 0, by whole cells only;
// the directions that are not periodic stay.
TEST(FracWrapping, PositionsGoIntoTheCellByWholeCells) {
    const TCrystABCParams cell = Cell(4, 5, 6, 80, 95, 110);
    TLatticeVects lat;
    cell.ComputeLatticeVectors(lat.vects[0], lat.vects[1], lat.vects[2]);
    // The cell starts at this origin and not at zero, so fractions are measured from it both when
    // placing an atom and when reading it back.
    const TVect origin{0.3, -0.2, 0.1};
    struct TCase {
        TVect frac, wrapped;
        int periodic;
    };
    // The periodic directions are counted from the first: with 2 the third fraction keeps its
    // -3.2, and with 1 the second keeps its 1.5 too. The value 0.999999 must stay, since it is too
    // far from 1 to be rounding.
    const TCase cases[] = {{{-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}, 3},
                           {{1 - 1e-14, -1e-16, 1.0}, {0, 0, 0}, 3},
                           {{0.999999, 0.25, 2.75}, {0.999999, 0.25, 0.75}, 3},
                           {{-0.25, 1.5, -3.2}, {0.75, 0.5, -3.2}, 2},
                           {{-0.25, 1.5, -3.2}, {0.75, 1.5, -3.2}, 1}};
    const TRotMatrix tocart = cell.ComputeFracToCartMatrix(), tofrac = cell.ComputeCartToFracMatrix();
    for (const TCase& t : cases) {
        std::vector<TVect> pos{SumVects(origin, RotateVect(t.frac, tocart))};
        EXPECT_EQ(WrapIntoCell(pos, lat, t.periodic, origin), true);
        const TVect f = RotateVect(SubstrVects(pos[0], origin), tofrac);
        EXPECT_NEAR(f.x, t.wrapped.x, 1e-9) << t.frac.x << " with " << t.periodic << " periodic";
        EXPECT_NEAR(f.y, t.wrapped.y, 1e-9) << t.frac.y << " with " << t.periodic << " periodic";
        EXPECT_NEAR(f.z, t.wrapped.z, 1e-9) << t.frac.z << " with " << t.periodic << " periodic";
    }
    std::vector<TVect> inside{SumVects(origin, RotateVect(TVect{0.1, 0.2, 0.3}, tocart))};
    const TVect before = inside[0];
    // The result tells whether anything moved. An atom already inside must not pass through the
    // matrices and back, as that would change its last digits.
    EXPECT_FALSE(WrapIntoCell(inside, lat, 3, origin));
    EXPECT_EQ(inside[0].x, before.x) << "an atom inside stays exactly where it was";
}

TEST(FracWrapping, EqualAtomsModuloWholeCells) {
    TMolData m = moltest::MolFromText("C 0 0.5 0.5\nC 1 0.5 0.5\n");
    auto eq = m.GetFracEqualAtomsNums(0.01, true);
    ASSERT_TRUE(eq);
    // Each entry is the number of an earlier equal atom, or -1 if there is none. Atom 1 at x = 1
    // is atom 0 one cell further on.
    EXPECT_EQ(*eq, (std::vector<int>{-1, 0}));
    TMolData n = moltest::MolFromText("C 0 0.5 0.5\nN 1 0.5 0.5\n");
    // The same places with different elements are not equal.
    EXPECT_EQ(*n.GetFracEqualAtomsNums(0.01, true), (std::vector<int>{-1, -1}));
    m.WrapFracCoordsWithSmartCut(0.01);
    EXPECT_EQ(m.FAtomsCount, 1);
}

TEST(FracWrapping, StopReturnsNothing) {
    TMolData m;
    for (int i = 0; i < 5001; ++i) m.AddAtom(6, TVect{i * 1e-3, 0.5, 0.5});
    // A callback that returns true asks for a stop, and the caller then gets an empty result and
    // not a partly filled list.
    EXPECT_FALSE(m.GetFracEqualAtomsNums(1e-5, true, [](double) { return true; }));
}

TEST(FracWrapping, CropMovesIntoTheCellAndDropsExactDuplicates) {
    TMolData m = moltest::MolFromText("C 1.25 -0.5 0\nC 0.25 0.5 0\nO 0.25 0.5 0\n");
    // The first carbon moves from (1.25, -0.5, 0) to (0.25, 0.5, 0), exactly onto the second, and
    // one of them goes. The oxygen at the same place stays, because it is another element.
    m.CropFracCoords();
    ASSERT_EQ(m.FAtomsCount, 2);
    EXPECT_NEAR(m.FAtoms[0].Pos.x, 0.25, 1e-12);
    EXPECT_NEAR(m.FAtoms[0].Pos.y, 0.5, 1e-12);
    EXPECT_EQ(m.FAtoms[1].AtomType, 8);
}

TEST(FracWrapping, MoleculeRepeatedOneCellOverIsRemoved) {
    // Declared before the scope object, so that it outlives the guard that refers to it.
    qv::HeadlessNotifier rec;
    rec.quiet = true;
    qv::ScopedNotifier scope(rec);
    TMolData m = moltest::MolFromText("C 0.1 0.1 0.1\nO 0.3 0.1 0.1\nC 1.1 0.1 0.1\nO 1.3 0.1 0.1\n");
    m.AddBond(btSingle, 0, 1);
    m.AddBond(btSingle, 2, 3);
    // Whole bonded molecules are compared here, not single atoms. The second C-O pair is the first
    // one shifted by 1 in x, so it goes together with its bond.
    m.WrapFracCoordMolsWithSmartCut(0.01);
    ASSERT_EQ(m.FAtomsCount, 2);
    EXPECT_EQ(m.FBondsCount, 1);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].text,
              "Operation finished, 1 duplicated residues (molecules) have been deleted, 0 non-consistent residues "
              "have been found.");
}

TEST(FracWrapping, ResidueSpanningCellsStopsTheOperation) {
    qv::HeadlessNotifier rec;
    rec.quiet = true;
    qv::ScopedNotifier scope(rec);
    // One chain whose two ends repeat each other one cell apart.
    TMolData m = moltest::MolFromText("C 0.1 0.1 0.1\nC 0.6 0.1 0.1\nC 1.1 0.1 0.1\n");
    // The bonds make one molecule of all three atoms. Its ends at 0.1 and 1.1 are equal modulo a
    // cell, so removing one would cut the chain. The operation stops with a message and keeps
    // every atom.
    m.AddBond(btSingle, 0, 1);
    m.AddBond(btSingle, 1, 2);
    TMolData before = m;
    m.WrapFracCoordMolsWithSmartCut(0.01);
    EXPECT_EQ(m.FAtomsCount, 3);
    ASSERT_EQ(rec.messages.size(), 1u);
    EXPECT_EQ(rec.messages[0].text,
              "Operation not finished, because large residues have been found, which occupy more than 2 cells.");
}

} // namespace
