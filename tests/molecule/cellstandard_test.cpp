/*
 * Checks the steps that turn a crystal cell into another cell or a slab: finding two in-plane
 * vectors for a Miller index, copying atoms over a block of old cells, and cutting the new cell
 * out of that block. The order matters, since the cut can only keep atoms the block already
 * contains. Silicon serves as the main sample because its atom counts, areas and cell lengths can
 * be compared with reference numbers. The last test compares the search for repeated fractional
 * positions with a plain loop over all pairs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "molecule/mol_data.h"
#include "molecule/cell_standard.h"
#include "platform/notifier.h"

namespace {

// Silicon, diamond structure, a = 5.4307 (the cell of the test CIF).
constexpr double kSiA = 5.4307;

TLatticeVects CubicVects(double a) {
    TLatticeVects v;
    v.vects = {TVect{a, 0, 0}, TVect{0, a, 0}, TVect{0, 0, a}};
    return v;
}

TMolData SiliconCell() {
    // Four face-centred positions and the same four shifted by a quarter of the cell along each
    // axis, as fractions of the edge; AddAtom gets them multiplied by the edge length.
    const double f[8][3] = {{0, 0, 0},       {0, .5, .5},     {.5, 0, .5},     {.5, .5, 0},
                            {.25, .25, .25}, {.25, .75, .75}, {.75, .25, .75}, {.75, .75, .25}};
    TMolData m;
    for (auto& p : f) m.AddAtom(14, TVect{p[0] * kSiA, p[1] * kSiA, p[2] * kSiA});
    return m;
}

struct TSlab {
    // Holds -1 when the cut gave no result, so a failed cut cannot pass for an empty slab.
    int atoms = 0;
    TCrystABCParams cell;
    double area = 0;
};

// Search, block and cut as the slab command does with the dialog's defaults (top 0, thickness 1,
// both crops, a 30 angstrom c axis).
TSlab BuildSiliconSlab(TVectorInt hkl) {
    TVectorInt a, b;
    // EXPECT is used because the ASSERT macros return without a value and do not compile in a
    // function that returns TSlab.
    EXPECT_TRUE(FindRedefLatParamsForMillIndex(hkl, {}, a, b));
    const TLatticeVects old = CubicVects(kSiA);
    // The third vector uses the Miller indices themselves as multiples of the cell vectors. In a
    // cubic cell this is the normal of the plane, so c stands upright on the slab.
    const TVect va = IntCombinationOfVects(a, old), vb = IntCombinationOfVects(b, old),
                vc = IntCombinationOfVects(hkl, old);
    // The new cell reaches beyond the old one, so the atoms are first copied over as many old
    // cells as it touches.
    TMolData block = DuplicateOverBlock(SiliconCell(), old, NeededBlockRange(old, va, vb, vc));
    TCellCutOptions o;
    o.extractabplane = true;
    // The gap is a factor on the length of c, not a length. For (1 1 1) that length is 5.4307 *
    // sqrt(3) = 9.406, so the factor is about 3.189 and c becomes 30.
    o.newgap = 30 / vc.VectRad();
    std::unique_ptr<TMolData> res;
    TSlab s;
    EXPECT_TRUE(PrepareDataForCif(block, TVect{}, va, vb, vc, false, o, res, s.cell));
    s.atoms = res ? res->FAtomsCount : -1;
    s.area = VectMult(va, vb).VectRad();
    return s;
}

TEST(MillerAxes, ShortestSmallestAreaPairsAndSignedIndices) {
    struct Case {
        TVectorInt hkl;
        bool found;
        TVectorInt a, b;
    };
    // In each found case the cross product of a and b is exactly hkl: (-1, 0, 1) x (1, -1, 0) =
    // (1, 1, 1). This gives a right-handed cell. Indices of all zero name no plane.
    const Case cases[] = {
        {{1, 1, 1}, true, {-1, 0, 1}, {1, -1, 0}},
        {{0, 0, 1}, true, {-1, -1, 0}, {1, 0, 0}},
        {{2, 1, 0}, true, {-1, 2, -1}, {1, -2, 2}},
        {{0, 0, 0}, false, {}, {}},
    };
    for (const Case& c : cases) {
        TVectorInt a, b;
        ASSERT_EQ(FindRedefLatParamsForMillIndex(c.hkl, {}, a, b), c.found) << c.hkl.x << c.hkl.y << c.hkl.z;
        // Without a pair there is nothing to compare, so a and b are left unread.
        if (!c.found) continue;
        EXPECT_EQ((std::array{a.x, a.y, a.z}), (std::array{c.a.x, c.a.y, c.a.z})) << c.hkl.x << c.hkl.y << c.hkl.z;
        EXPECT_EQ((std::array{b.x, b.y, b.z}), (std::array{c.b.x, c.b.y, c.b.z})) << c.hkl.x << c.hkl.y << c.hkl.z;
    }
}

TEST(MillerAxes, NegativeAndLargeIndicesFindRightHandedInPlanePairs) {
    // Refused or missed by a signed largest index and a +-3n box; all have in-plane pairs.
    const TVectorInt cases[] = {{-1, -1, -1}, {0, 0, -1}, {1, -5, 0}, {-2, -1, 0}, {7, 3, 2}, {10, 1, 1}, {10, -9, 7}};
    for (const TVectorInt& c : cases) {
        TVectorInt a, b;
        ASSERT_TRUE(FindRedefLatParamsForMillIndex(c, {}, a, b)) << c.x << " " << c.y << " " << c.z;
        // A zero product with the indices means the vector lies in the plane.
        const long long dota = 1LL * a.x * c.x + 1LL * a.y * c.y + 1LL * a.z * c.z;
        const long long dotb = 1LL * b.x * c.x + 1LL * b.y * c.y + 1LL * b.z * c.z;
        EXPECT_EQ(dota, 0);
        EXPECT_EQ(dotb, 0);
        const TVect cr = VectMult(a.GetAsVect(), b.GetAsVect());
        // Both vectors are integer, so the product is a whole number: above 0.5 means at least 1.
        // Zero would mean parallel vectors, a negative value a left-handed order.
        EXPECT_GT(ScalMult(cr, c.GetAsVect()), 0.5) << "right-handed";
    }
    TVectorInt a, b;
    // The callback asks for a stop at once, so the search reports failure although (1 1 1) has a
    // pair, as the test above shows.
    EXPECT_FALSE(FindRedefLatParamsForMillIndex({1, 1, 1}, [](double) { return true; }, a, b)) << "stopped";
}

TEST(CellCut, LeftHandedTripleIsRefusedAndSwappedOrderAccepted) {
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    qv::ScopedNotifier scope(notes);
    TMolData m = SiliconCell();
    std::unique_ptr<TMolData> res;
    TCrystABCParams abc;
    const TVect x{kSiA, 0, 0}, y{0, kSiA, 0}, z{0, 0, kSiA};
    // With y before x the triple product is negative, which makes the cell left-handed. The call
    // must fail with one message and no molecule.
    EXPECT_FALSE(PrepareDataForCif(m, TVect{}, y, x, z, true, TCellCutOptions{}, res, abc));
    EXPECT_FALSE(res);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, EnantiomersCellMessage);
    EXPECT_TRUE(PrepareDataForCif(m, TVect{}, x, y, z, true, TCellCutOptions{}, res, abc));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->FAtomsCount, 8);
}

TEST(CellCut, ImageOneLatticeVectorAwayCollapses) {
    TMolData m;
    m.AddAtom(6, TVect{1, 1, 1});
    // As fractions of c the carbons lie at 0.2 and 1.2, the same place in the cell. The oxygen at
    // 1.2 also falls there but is a different element, so two atoms remain.
    m.AddAtom(6, TVect{1, 1, 6});   // one c away
    m.AddAtom(8, TVect{1, 1, 6});   // other element stays
    std::unique_ptr<TMolData> res;
    TCrystABCParams abc;
    ASSERT_TRUE(PrepareDataForCif(m, TVect{}, TVect{5, 0, 0}, TVect{0, 5, 0}, TVect{0, 0, 5}, false, TCellCutOptions{},
                                  res, abc));
    EXPECT_EQ(res->FAtomsCount, 2);
    EXPECT_NEAR(res->FAtoms[0].Pos.z, 1, 1e-9);
}

TEST(CellCut, SlabWindowKeepsAtomsBetweenTopAndThicknessAndGapScalesC) {
    TMolData m;
    // The window runs from 0.25 to 0.25 + 0.5 = 0.75 of c. The atoms at 0.1 and 0.9 fall outside.
    // An excess of 5e-11 over the edge is still accepted, one of 1e-6 is not, so three atoms stay.
    for (double z : {0.1, 0.25, 0.5, 0.75 + 5e-11, 0.9, 0.75 + 1e-6}) m.AddAtom(6, TVect{1, 1, 5 * z});
    TCellCutOptions o;
    o.extractabplane = true;
    o.cropxy = true;
    o.cropz = false;
    o.newtop = 0.25;
    o.newthickness = 0.5;
    o.newgap = 2;
    std::unique_ptr<TMolData> res;
    TCrystABCParams abc;
    ASSERT_TRUE(PrepareDataForCif(m, TVect{}, TVect{5, 0, 0}, TVect{0, 5, 0}, TVect{0, 0, 5}, false, o, res, abc));
    ASSERT_EQ(res->FAtomsCount, 3);
    // The slab is moved so that the top of the window is at z = 0: 0.5 becomes (0.5 - 0.25) * 5 =
    // 1.25. The larger c does not stretch these distances.
    EXPECT_NEAR(res->FAtoms[0].Pos.z, 0, 1e-9);
    EXPECT_NEAR(res->FAtoms[1].Pos.z, 1.25, 1e-9);
    EXPECT_NEAR(res->FAtoms[2].Pos.z, 2.5, 1e-6);
    // The gap factor 2 doubles c from 5 to 10, while a keeps its length.
    EXPECT_NEAR(abc.c, 10, 1e-9);
    EXPECT_NEAR(abc.a, 5, 1e-9);
}

// Reference numbers from ASE 3.22.1: surface(bulk('Si', 'diamond', a=5.4307, cubic=True), hkl,
// layers) has 24 atoms and an in-plane area of 51.08251 A^2 for (1 1 1) with 3 layers (one c =
// a + b + c period), and 8 atoms with 29.4925 A^2 for (0 0 1) with 1 layer; make_supercell with
// diag(2, 2, 1) gives 32 atoms and a = b = 10.8614, c = 5.4307.
TEST(CellCut, SiliconSlabsMatchAse) {
    struct Case {
        TVectorInt hkl;
        int atoms;
        double area;
    };
    for (const Case& c : {Case{{1, 1, 1}, 24, 51.08251}, Case{{-1, -1, -1}, 24, 51.08251},
                          Case{{0, 0, 1}, 8, 29.4925}}) {
        const TSlab s = BuildSiliconSlab(c.hkl);
        EXPECT_EQ(s.atoms, c.atoms) << c.hkl.x << c.hkl.y << c.hkl.z;
        EXPECT_NEAR(s.area, c.area, 1e-4);
        EXPECT_NEAR(s.cell.c, 30, 1e-9);
    }
    const TSlab s111 = BuildSiliconSlab({1, 1, 1});
    // The in-plane vectors are face diagonals, 5.4307 * sqrt(2) = 7.68017. Their integer product
    // is -1 and each has squared length 2, so the cosine is -0.5 and the angle 120 degrees.
    EXPECT_NEAR(s111.cell.a, 7.68017, 1e-5);
    EXPECT_NEAR(s111.cell.b, 7.68017, 1e-5);
    EXPECT_NEAR(s111.cell.GammaInDegrees(), 120, 1e-9);
}

TEST(CellCut, SiliconRedefinedTwoByTwoByOneMatchesAse) {
    // Just the diagonal is set, so the test relies on the other entries starting at zero. The
    // determinant 4 times 8 atoms gives the 32 expected below.
    TRotMatrixInt m;
    m.ax = 2;
    m.by = 2;
    m.cz = 1;
    const TLatticeVects old = CubicVects(kSiA);
    TVect a, b, c;
    NewVectsByIntMatrix(m, old, a, b, c);
    TMolData block = DuplicateOverBlock(SiliconCell(), old, NeededBlockRange(old, a, b, c));
    std::unique_ptr<TMolData> res;
    TCrystABCParams abc;
    ASSERT_TRUE(PrepareDataForCif(block, TVect{}, a, b, c, false, TCellCutOptions{}, res, abc));
    EXPECT_EQ(res->FAtomsCount, 32);
    EXPECT_NEAR(abc.a, 10.8614, 1e-9);
    EXPECT_NEAR(abc.b, 10.8614, 1e-9);
    EXPECT_NEAR(abc.c, 5.4307, 1e-9);
    // A sheared cell of the same volume holds the same atoms.
    TRotMatrixInt shear;
    // The determinant of this matrix is 1, so the volume and the 8 atoms stay while the cell is
    // slanted. The entry -1 also checks that MaxAbsEntry goes by size without sign.
    shear.ax = 1;
    shear.ay = 1;
    shear.by = 1;
    shear.cz = 1;
    shear.cx = -1;
    NewVectsByIntMatrix(shear, old, a, b, c);
    block = DuplicateOverBlock(SiliconCell(), old, NeededBlockRange(old, a, b, c));
    ASSERT_TRUE(PrepareDataForCif(block, TVect{}, a, b, c, false, TCellCutOptions{}, res, abc));
    EXPECT_EQ(res->FAtomsCount, 8);
    EXPECT_EQ(MaxAbsEntry(shear), 1);
}

// The bucketed search of repeated fractional positions gives what comparing all pairs gives.
TEST(FracEqualAtoms, GridSearchEqualsAllPairs) {
    // The fixed seed makes every run test the same positions.
    std::mt19937 rng(7);
    // The range reaches past 0 to 1 on both sides, so the search also has to handle positions
    // outside the cell.
    std::uniform_real_distribution<double> u(-1.5, 2.5);
    for (bool checkz : {true, false})
        for (double mindist : {0.01, 0.3}) {
            TMolData m;
            for (int i = 0; i < 300; ++i) {
                TVect p{u(rng), u(rng), u(rng)};
                m.AddAtom(1 + i % 2, p);
                // Every third atom gets a partner whole cells away in x and y. With checkz it is
                // also one cell away in z; otherwise z differs by 0.001, less than both
                // tolerances. This guarantees matches even at 0.01.
                if (i % 3 == 0) m.AddAtom(1 + i % 2, TVect{p.x + 1, p.y - 2, p.z + (checkz ? 1 : 0.001)});
            }
            TMolData wrapped = m;
            auto got = wrapped.GetFracEqualAtomsNums(mindist, checkz);
            ASSERT_TRUE(got);
            // An atom with no equal one before it keeps -1. The loop below reads the positions
            // from wrapped after the call, so both searches are compared on the same coordinates.
            std::vector<int> want(static_cast<size_t>(wrapped.FAtomsCount), -1);
            for (int i = 0; i < wrapped.FAtomsCount; ++i)
                for (int j = 0; j < i; ++j)
                    if (wrapped.FAtoms[j].AtomType == wrapped.FAtoms[i].AtomType &&
                        FracCoordsEqual(wrapped.FAtoms[i].Pos, wrapped.FAtoms[j].Pos, mindist, checkz)) {
                        // The loop runs j upward and stops at the first match, so the expected
                        // answer is the lowest index of an equal atom, not just any of them.
                        want[static_cast<size_t>(i)] = j;
                        break;
                    }
            EXPECT_EQ(*got, want) << checkz << " " << mindist;
        }
}

} // namespace
