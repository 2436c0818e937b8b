// The collision diameter and the molecular area on single spheres and real molecules.
#include <gtest/gtest.h>

#include <cmath>

#include "test_data.h"
#include "tools_test_helpers.h"
#include "tools/collision_diameter.h"
#include "tools/molecular_area.h"

namespace {
// Tests the enclosing box and the projected area, first on spheres whose answers can be worked out
// by hand, then on molecules from data files. The helper for spheres adds carbon atoms, lets
// UpdateRadsCount size the radius array and then writes the wanted radii over it, so that order
// matters. Runs with one thread and with several are compared for exact equality, and the
// remaining checks use geometric bounds.
TMolDataWithRads Spheres(const std::vector<std::pair<TVect, double>>& s) {
    TMolDataWithRads m;
    for (const auto& [p, r] : s) m.AddAtom(6, p);
    m.UpdateRadsCount();
    for (std::size_t i = 0; i < s.size(); ++i) m.FAtomRads[i] = s[i].second;
    return m;
}

// The comparison is exact on purpose: the thread count may not change even the last bit of the
// result. Two elements stand for the whole rotation matrix.
void ExpectSameBox(const TCollBox& x, const TCollBox& y) {
    EXPECT_EQ(x.a, y.a);
    EXPECT_EQ(x.b, y.b);
    EXPECT_EQ(x.c, y.c);
    EXPECT_EQ(x.beg.x, y.beg.x);
    EXPECT_EQ(x.beg.y, y.beg.y);
    EXPECT_EQ(x.beg.z, y.beg.z);
    EXPECT_EQ(x.rot.ax, y.rot.ax);
    EXPECT_EQ(x.rot.cz, y.rot.cz);
}
} // namespace

TEST(CollisionDiameter, SingleAtomBoxAndEdges) {
    TCollBox box;
    // A sphere of radius 1.7 needs a cube of side 3.4, and with its centre at x = 1 the box begins
    // at x = -0.7.
    ASSERT_TRUE(ComputeCollisionBox(Spheres({{TVect{1, 2, 3}, 1.7}}), box));
    EXPECT_EQ(box.a, 3.4);
    EXPECT_EQ(box.b, 3.4);
    EXPECT_NEAR(box.Diam(), 3.4, 1e-12);
    EXPECT_NEAR(box.beg.x, 1 - 1.7, 1e-12);
    const auto edges = CollBoxEdges(box);
    ASSERT_EQ(edges.size(), 12u);
    EXPECT_EQ(edges[0].caption, "A");
    EXPECT_EQ(edges[1].caption, "B");
    EXPECT_EQ(edges[2].caption, "C");
    // The twelve edges of one cube: every corner is met by three of them.
    std::vector<TVect> ends;
    for (const auto& e : edges) {
        ends.push_back(e.pos);
        ends.push_back(SumVects(e.pos, e.vect));
        EXPECT_NEAR(e.vect.VectRad(), 3.4, 1e-12);
    }
    // Twelve edges give 24 end points on 8 corners, so each point finds three matches, itself
    // included. The tolerance is needed because a corner is reached by different sums.
    for (const TVect& p : ends)
        EXPECT_EQ(std::count_if(ends.begin(), ends.end(), [&](const TVect& q) { return CoordsRange(p, q) < 1e-9; }), 3);
    TCollBox none;
    EXPECT_FALSE(ComputeCollisionBox(TMolDataWithRads(), none));
}

TEST(CollisionDiameter, ThreadsGiveTheSerialResultOnRealMolecules) {
    for (const char* file : {"generated/openbabel/benzene.xyz", "gaussian/cclib__basicGaussian16--dvb_gopt.out"}) {
        QV_REQUIRE_TESTDATA(file);
        auto mol = LoadTestMolecule(file);
        ASSERT_NE(mol, nullptr) << file;
        auto rads = WithVanRadii(*mol);
        TCollBox one, many;
        ASSERT_TRUE(ComputeCollisionBox(*rads, one, {}, 1));
        ASSERT_TRUE(ComputeCollisionBox(*rads, many, {}, 4));
        ExpectSameBox(one, many);
        // The box holds every sphere; a flat molecule gives a thin edge of about two radii.
        EXPECT_GT(one.a * one.b * one.c, 0);
        // The box may turn, so the thin edge can be any of the three and is found by its size.
        const double thin = std::min({one.a, one.b, one.c});
        EXPECT_NEAR(thin, 2 * rads->GetMaxRad(), 0.15) << file;
    }
}

TEST(CollisionDiameter, StopLeavesTheBox) {
    TCollBox box;
    // The 7 is a marker: a stopped computation must return false without writing to the caller's
    // box.
    box.a = 7;
    EXPECT_FALSE(ComputeCollisionBox(Spheres({{TVect{0, 0, 0}, 1}, {TVect{2, 0, 0}, 1}}), box, [](double) { return true; }, 2));
    EXPECT_EQ(box.a, 7);
}

TEST(MolecularArea, SingleSphereCoversAboutACircle) {
    const TMolDataWithRads one = Spheres({{TVect{0.3, -0.2, 0}, 1.5}});
    TVect beg;
    TRotMatrix rot;
    double a = 0, b = 0, h = 0;
    ASSERT_TRUE(ComputeSquare(one, beg, rot, a, b, h));
    EXPECT_NEAR(a, 3, 1e-12);
    EXPECT_NEAR(b, 3, 1e-12);
    EXPECT_NEAR(h, 3, 1e-12);
    const TAreaGrid g = ComputeCoveredGrid(one);
    // Sixty columns across a width of 3 mean a cell of 0.05, which is why the area is compared
    // with the circle's 7.07 within a tolerance and not exactly.
    EXPECT_EQ(g.XCount, 60);
    EXPECT_NEAR(g.Area(), M_PI * 1.5 * 1.5, 0.05);
    // The grid lies 0.5 below the sphere: 0 - 1.5 - 0.5 = -2.
    EXPECT_NEAR(g.Z, -2.0, 1e-12);
}

TEST(MolecularArea, BenzeneInItsPlane) {
    QV_REQUIRE_TESTDATA("generated/openbabel/benzene.xyz");
    auto mol = LoadTestMolecule("generated/openbabel/benzene.xyz");
    ASSERT_NE(mol, nullptr);
    auto rads = WithVanRadii(*mol);
    std::vector<int> carbons;
    for (int i = 0; i < mol->AtomsCount(); ++i)
        if (mol->Atom(i).AtomType == 6) carbons.push_back(i);
    ASSERT_EQ(carbons.size(), 6u);
    TMolAreaResult one, many;
    ASSERT_TRUE(ComputeMolArea(*rads, carbons, one, {}, 1));
    ASSERT_TRUE(ComputeMolArea(*rads, carbons, many, {}, 3));
    EXPECT_EQ(one.a, many.a);
    EXPECT_EQ(one.Area, many.Area);
    // Benzene with H: about 6.5 x 7.3 A in its plane; the hexagon-like cover is below A * B.
    EXPECT_GT(one.a, 6);
    EXPECT_LT(one.a, 8);
    EXPECT_GT(one.b, 6);
    EXPECT_LT(one.b, 8);
    EXPECT_LE(one.a * one.b, 8 * 8);
    EXPECT_LT(one.Area, one.a * one.b);
    EXPECT_GT(one.Area, 0.55 * one.a * one.b);
    ASSERT_EQ(one.Edges.size(), 8u);
    EXPECT_EQ(one.Edges[0].caption, "A");
    EXPECT_NEAR(one.Edges[0].vect.VectRad(), one.a, 1e-9);
    // The corners are stored in groups of four, one group for each mesh cell.
    EXPECT_EQ(one.MeshCorners.size() % 4, 0u);
    // The mesh is flat, below the ring plane along its normal.
    const TVect n = one.MeshNormal;
    const TVect c = mol->CoordCenter();
    // The step of 97 keeps the loop short, and since it leaves a remainder of 1 when divided by 4,
    // the samples pass through all four corner positions of a cell.
    for (std::size_t i = 0; i < one.MeshCorners.size(); i += 97) {
        const TVect d = SubstrVects(one.MeshCorners[i], c);
        // The dot product is the distance from the ring plane, and the absolute value accepts a
        // normal pointing to either side. The expected gap is again the largest radius plus 0.5.
        EXPECT_NEAR(std::abs(d.x * n.x + d.y * n.y + d.z * n.z), rads->GetMaxRad() + 0.5, 0.05);
    }
    // Two chosen atoms do not define a plane.
    TMolAreaResult none;
    EXPECT_FALSE(ComputeMolArea(*rads, {0, 1}, none));
}
