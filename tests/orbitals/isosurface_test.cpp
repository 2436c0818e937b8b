// Isosurface extraction: closed surfaces of the right area with outward
// normals, the two-signed second pass, the cell and tetrahedron rules, and
// the mapped spheres and plane.
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "test_data.h"
#include "molecule/chem_data.h"
#include "molecule/current_molecule.h"
#include "scene/cube_images.h"
#include "orbitals/volume_grid.h"
#include "render/colors_materials.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/grid_surfaces.h"
#include "scene/isosurface_figures.h"
#include "installed_molecule.h"

namespace isotest {

std::unique_ptr<TSurfGeometry> Field(int n, double beg, double step, const std::function<double(const TVect&)>& f) {
    auto g = std::make_unique<TSurfGeometry>(nullptr);
    g->SetCubeCoords(beg, beg, beg, step, step, step, n, n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) g->V(i, j, k) = f({beg + i * step, beg + j * step, beg + k * step});
    return g;
}

double TriangleArea(const TIsoDataTriangle& t) {
    const TVect a = CurScene().IsoData.FPoints[size_t(t.point1)].pos, b = CurScene().IsoData.FPoints[size_t(t.point2)].pos,
                c = CurScene().IsoData.FPoints[size_t(t.point3)].pos;
    const TVect u{b.x - a.x, b.y - a.y, b.z - a.z}, v{c.x - a.x, c.y - a.y, c.z - a.z};
    const TVect w{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    return 0.5 * std::sqrt(w.x * w.x + w.y * w.y + w.z * w.z);
}

double MeshArea() {
    double a = 0;
    for (int i = 0; i < CurScene().IsoData.FTrCount; ++i) a += TriangleArea(CurScene().IsoData.FTriangles[size_t(i)]);
    return a;
}

using TKey = std::tuple<long long, long long, long long>;
TKey KeyOf(const TVect& p) {
    return {std::llround(p.x * 1e7), std::llround(p.y * 1e7), std::llround(p.z * 1e7)};
}

// Every triangle side, with coincident points taken as one, is shared by exactly two triangles.
bool IsClosed() {
    std::map<std::pair<TKey, TKey>, int> sides;
    for (int i = 0; i < CurScene().IsoData.FTrCount; ++i) {
        const auto& t = CurScene().IsoData.FTriangles[size_t(i)];
        const int p[3] = {t.point1, t.point2, t.point3};
        for (int s = 0; s < 3; ++s) {
            TKey a = KeyOf(CurScene().IsoData.FPoints[size_t(p[s])].pos), b = KeyOf(CurScene().IsoData.FPoints[size_t(p[(s + 1) % 3])].pos);
            if (b < a) std::swap(a, b);
            if (a == b) continue; // a corner value equal to the level makes a degenerate side
            ++sides[{a, b}];
        }
    }
    for (const auto& [side, count] : sides)
        if (count != 2) return false;
    return !sides.empty();
}

double Dot(const TVect& a, const TVect& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

} // namespace isotest

using namespace isotest;

TEST(Isosurface, SphereIsClosedWithItsAreaAndOutwardNormals) {
    const double R = 1, h = R / 20;
    const TVect c{0.013, -0.007, 0.021};
    auto g = Field(53, -1.3, h, [&](const TVect& p) { return R - CoordsRange(p, c); });
    GenerateSurface(CurPicture(), CurScene(), *g, 0, nullptr, false, 0, 0, true, false);
    ASSERT_GT(CurScene().IsoData.FTrCount, 1000);
    EXPECT_NEAR(MeshArea(), 4 * M_PI * R * R, 0.01 * 4 * M_PI * R * R);
    EXPECT_TRUE(IsClosed());
    for (int i = 0; i < CurScene().IsoData.FCount; ++i) {
        const auto& p = CurScene().IsoData.FPoints[size_t(i)];
        ASSERT_TRUE(p.positive);
        ASSERT_GT(Dot(p.norm, SubstrVects(p.pos, c)), 0.99 * CoordsRange(p.pos, c)) << i;
    }
    EXPECT_TRUE(CurScene().IsoData.Enabled);
    EXPECT_TRUE(CurScene().IsoData.commoncolor);
    EXPECT_TRUE(CurScene().IsoData.lightened);
    EXPECT_FALSE(CurScene().IsoData.FCavSurf);
    EXPECT_GE(CurScene().IsoData.FLCount, 3 * CurScene().IsoData.FTrCount / 2);
}

TEST(Isosurface, TwoSignedSecondPassPointsOutOfTheNegativeLobe) {
    // A positive lobe around c1 and a negative one around c2.
    const TVect c1{-0.8, 0, 0}, c2{0.8, 0, 0};
    auto g = Field(41, -2, 0.1, [&](const TVect& p) {
        return std::exp(-2 * CoordsRange2(p, c1)) - std::exp(-2 * CoordsRange2(p, c2));
    });
    GenerateSurface(CurPicture(), CurScene(), *g, 0.3, nullptr, false, 0, 0, true, true);
    int pos = 0, neg = 0;
    for (int i = 0; i < CurScene().IsoData.FCount; ++i) {
        const auto& p = CurScene().IsoData.FPoints[size_t(i)];
        const TVect& centre = p.positive ? c1 : c2;
        (p.positive ? pos : neg)++;
        ASSERT_EQ(p.positive, p.pos.x < 0) << i;
        ASSERT_GT(Dot(p.norm, SubstrVects(p.pos, centre)), 0) << i;
    }
    EXPECT_GT(pos, 100);
    EXPECT_EQ(pos, neg); // the function is odd in x
    // Without the second pass no point is negative.
    GenerateSurface(CurPicture(), CurScene(), *g, 0.3, nullptr, false, 0, 0, false, false);
    EXPECT_EQ(CurScene().IsoData.FCount, pos);
    EXPECT_FALSE(CurScene().IsoData.lightened);
}

// The grid's own mesh, without the scene: the scene's surface is its two passes, point for
// point, with the second pass's normals reversed.
TEST(Isosurface, HeadlessMeshIsWhatTheSceneShows) {
    const TVect c1{-0.8, 0, 0}, c2{0.8, 0, 0};
    auto g = Field(41, -2, 0.1, [&](const TVect& p) {
        return std::exp(-2 * CoordsRange2(p, c1)) - std::exp(-2 * CoordsRange2(p, c2));
    });
    const TSurfaceMesh pos = g->IsosurfaceMesh(0.3, false);
    const TSurfaceMesh neg = g->IsosurfaceMesh(-0.3, true);
    ASSERT_GT(pos.points.size(), 100u);
    ASSERT_EQ(pos.normals.size(), pos.points.size());
    GenerateSurface(CurPicture(), CurScene(), *g, 0.3, nullptr, false, 0, 0, true, true);
    ASSERT_EQ(CurScene().IsoData.FCount, static_cast<int>(pos.points.size() + neg.points.size()));
    ASSERT_EQ(CurScene().IsoData.FTrCount, static_cast<int>(pos.triangles.size() + neg.triangles.size()));
    ASSERT_EQ(CurScene().IsoData.FLCount, static_cast<int>(pos.lines.size() + neg.lines.size()));
    const int base = static_cast<int>(pos.points.size());
    for (int i = 0; i < CurScene().IsoData.FCount; ++i) {
        const bool first = i < base;
        const TSurfaceMesh& m = first ? pos : neg;
        const std::size_t k = static_cast<std::size_t>(first ? i : i - base);
        const TIsoDataPoint& p = CurScene().IsoData.FPoints[static_cast<std::size_t>(i)];
        ASSERT_EQ(p.positive, first) << i;
        ASSERT_EQ(CoordsRange(p.pos, m.points[k]), 0) << i;
        ASSERT_EQ(CoordsRange(p.norm, m.normals[k]), 0) << i;
    }
    const auto& t = neg.triangles.back();
    const TIsoDataTriangle& last = CurScene().IsoData.FTriangles[static_cast<std::size_t>(CurScene().IsoData.FTrCount - 1)];
    EXPECT_EQ(last.point1, t[0] + base);
    EXPECT_EQ(last.point3, t[2] + base);
    // Flipping the normals is all the reversed pass changes.
    const TSurfaceMesh flipped = g->IsosurfaceMesh(0.3, true);
    ASSERT_EQ(flipped.points.size(), pos.points.size());
    EXPECT_EQ(CoordsRange(flipped.normals[7], MinVect(pos.normals[7])), 0);
}

// Mapped values scale into [0, 1] from the range given, or from the range found within [-1, 1].
TEST(Isosurface, MappedValuesScaleFromTheRange) {
    auto g = Field(9, 0, 1, [](const TVect& p) { return 0.5 * p.x - 1; }); // -1 .. 3 along x
    const std::vector<TVect> at{{0, 0, 0}, {2, 0, 0}, {4, 0, 0}, {8, 0, 0}};
    const struct {
        bool found;
        double lo, hi;
        std::vector<double> want;
    } cases[] = {
        {false, -1, 3, {0, 0.25, 0.5, 1}},
        {false, 0, 1, {-1, 0, 1, 3}},
        {true, 5, 6, {0, 0.5, 1, 2}}, // found: -1 .. 3 clamped to -1 .. 1
    };
    for (const auto& c : cases) {
        const std::vector<double> k = g->MappedValues(at, c.found, c.lo, c.hi);
        ASSERT_EQ(k.size(), at.size());
        for (std::size_t i = 0; i < k.size(); ++i) EXPECT_NEAR(k[i], c.want[i], 1e-12) << c.found << " " << c.lo << " " << i;
    }
    EXPECT_TRUE(g->MappedValues({}, true, 0, 1).empty());
}

TEST(Isosurface, EmptyMeshes) {
    struct TCase {
        const char* what;
        int nx, ny, nz;
        std::function<double(int, int, int)> f;
        double s;
    } cases[] = {
        {"five points on x", 5, 8, 8, [](int i, int, int) { return i - 2.5; }, 0},
        {"five points on z", 8, 8, 5, [](int, int, int k) { return k - 2.5; }, 0},
        {"all above", 8, 8, 8, [](int, int, int) { return 1.0; }, 0.5},
        {"all below", 8, 8, 8, [](int, int, int) { return 0.0; }, 0.5},
        {"all equal to the level", 8, 8, 8, [](int, int, int) { return 0.5; }, 0.5},
        {"equal and below", 8, 8, 8, [](int i, int, int) { return i % 2 ? 0.5 : 0.0; }, 0.5},
        {"crossing only in the border layers", 8, 8, 8, [](int i, int, int) { return i == 0 ? 1.0 : 0.0; }, 0.5},
    };
    for (const auto& c : cases) {
        TSurfGeometry g(nullptr);
        g.SetCubeCoords(0, 0, 0, 1, 1, 1, c.nx, c.ny, c.nz);
        for (int i = 0; i < c.nx; ++i)
            for (int j = 0; j < c.ny; ++j)
                for (int k = 0; k < c.nz; ++k) g.V(i, j, k) = c.f(i, j, k);
        CurScene().IsoData.Enabled = false;
        GenerateSurface(CurPicture(), CurScene(), g, c.s, nullptr, false, 0, 0, true, true);
        EXPECT_EQ(CurScene().IsoData.FCount, 0) << c.what;
        EXPECT_EQ(CurScene().IsoData.FTrCount, 0) << c.what;
        EXPECT_EQ(CurScene().IsoData.FLCount, 0) << c.what;
        EXPECT_TRUE(CurScene().IsoData.Enabled) << c.what;
    }
}

TEST(Isosurface, OneCellCutGivesTrianglesAndAQuadrilateral) {
    // Six points on each axis leave one cell (2, 2, 2); the level cuts it across x.
    TSurfGeometry g(nullptr);
    g.SetCubeCoords(0, 0, 0, 1, 1, 1, 6, 6, 6);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k) g.V(i, j, k) = i;
    GenerateSurface(CurPicture(), CurScene(), g, 2.5, nullptr, false, 0, 0, true, false);
    // Four corner tetrahedra cut as triangles, the central one as a quadrilateral.
    EXPECT_EQ(CurScene().IsoData.FCount, 4 * 3 + 4);
    EXPECT_EQ(CurScene().IsoData.FLCount, 4 * 3 + 6);
    EXPECT_EQ(CurScene().IsoData.FTrCount, 4 + 2);
    for (int i = 0; i < CurScene().IsoData.FCount; ++i) EXPECT_DOUBLE_EQ(CurScene().IsoData.FPoints[size_t(i)].pos.x, 2.5);
    EXPECT_NEAR(MeshArea(), 1.0, 1e-12);
    // The quadrilateral's triangles (P3, P2, P1) and (P0, P2, P1) share P1-P2.
    const auto& t1 = CurScene().IsoData.FTriangles[4];
    const auto& t2 = CurScene().IsoData.FTriangles[5];
    const int p0 = t2.point1;
    EXPECT_EQ(t1.point1, p0 + 3);
    EXPECT_EQ(t1.point2, p0 + 2);
    EXPECT_EQ(t1.point3, p0 + 1);
    EXPECT_EQ(t2.point2, p0 + 2);
    EXPECT_EQ(t2.point3, p0 + 1);
    // Its six lines: four sides and both diagonals.
    std::set<std::pair<int, int>> lines;
    for (int i = CurScene().IsoData.FLCount - 6; i < CurScene().IsoData.FLCount; ++i)
        lines.insert({CurScene().IsoData.FLines[size_t(i)].point1, CurScene().IsoData.FLines[size_t(i)].point2});
    EXPECT_EQ(lines.size(), 6u);
    for (int a = 0; a < 4; ++a)
        for (int b = a + 1; b < 4; ++b) EXPECT_TRUE(lines.count({p0 + a, p0 + b}));
}

TEST(Isosurface, ZeroGradientGivesZAxisNormals) {
    // Along x the values alternate, so the central differences vanish at every grid point.
    TSurfGeometry g(nullptr);
    g.SetCubeCoords(0, 0, 0, 1, 1, 1, 6, 6, 6);
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            for (int k = 0; k < 6; ++k) g.V(i, j, k) = i % 2 ? 0.5 : -0.5;
    GenerateSurface(CurPicture(), CurScene(), g, 0.25, nullptr, false, 0, 0, true, true);
    int neg = 0;
    ASSERT_GT(CurScene().IsoData.FCount, 0);
    for (int i = 0; i < CurScene().IsoData.FCount; ++i) {
        const auto& p = CurScene().IsoData.FPoints[size_t(i)];
        EXPECT_EQ(p.norm.z, p.positive ? 1.0 : -1.0);
        EXPECT_EQ(p.norm.x, 0.0);
        neg += p.positive ? 0 : 1;
    }
    EXPECT_GT(neg, 0);
}

TEST(Isosurface, ColouredByAnotherGrid) {
    auto g = Field(21, -1, 0.1, [](const TVect& p) { return 0.8 - std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); });
    auto other = Field(21, -1, 0.1, [](const TVect& p) { return p.z; });
    GenerateSurface(CurPicture(), CurScene(), *g, 0, other.get(), false, -0.5, 1.5, true, false);
    EXPECT_FALSE(CurScene().IsoData.commoncolor);
    ASSERT_GT(CurScene().IsoData.FCount, 0);
    DefineColorsRangeBySurfaces(CurPicture(), TIsoStyle{}.mapsurfaces);
    for (int i = 0; i < CurScene().IsoData.FCount; i += 37) {
        const auto& p = CurScene().IsoData.FPoints[size_t(i)];
        const fColor want = ColorFromPreDefinedRange(CurPicture(), (other->GetValue(p.pos) + 0.5) / 2.0);
        EXPECT_FLOAT_EQ(p.col.red, want.red);
        EXPECT_FLOAT_EQ(p.col.green, want.green);
        EXPECT_FLOAT_EQ(p.col.blue, want.blue);
    }
}

TEST(Isosurface, MappedSpheresAroundTheAtoms) {
    auto g = Field(41, -2, 0.1, [](const TVect& p) { return p.x; });
    TIntArray atoms;
    atoms.Add(1);
    TVectsArray coords;
    coords.Add({0.1, 0, 0});
    g->SetAtoms(atoms, coords);
    const double R = VanRadii[1] * 0.75;
    GenerateMappedBear(CurPicture(), CurScene(), *g, 0.75, false, -1, 1);
    ASSERT_GT(CurScene().IsoData.FCount, 100);
    EXPECT_FALSE(CurScene().IsoData.commoncolor);
    for (int i = 0; i < CurScene().IsoData.FCount; ++i)
        ASSERT_NEAR(CoordsRange(CurScene().IsoData.FPoints[size_t(i)].pos, {0.1, 0, 0}), R, 0.01);
    const TSurfGeometry* aux = g->FFiguresCube.get();
    GenerateMappedBear(CurPicture(), CurScene(), *g, 0.75, false, -1, 1);
    EXPECT_EQ(g->FFiguresCube.get(), aux); // the same factor reuses the distances
    GenerateMappedBear(CurPicture(), CurScene(), *g, 1.0, false, -1, 1);
    EXPECT_DOUBLE_EQ(g->FLastRangeKoef, 1.0);
    EXPECT_NEAR(CoordsRange(CurScene().IsoData.FPoints[0].pos, {0.1, 0, 0}), VanRadii[1], 0.01);
}

TEST(Isosurface, PlaneMovedAlongItsNormalReusesItsDistances) {
    auto g = Field(21, -1, 0.1, [](const TVect& p) { return p.y; });
    // A normal that is not of unit length: the move is measured along its direction.
    const TVect n{0.6, 0.8, 1.732}, pos0{0.05, 0.02, -0.1};
    const double len = std::sqrt(Dot(n, n));
    const TVect pos1{pos0.x + 0.25 * n.x / len, pos0.y + 0.25 * n.y / len, pos0.z + 0.25 * n.z / len};
    GenerateMappedPlane(CurPicture(), CurScene(), *g, pos0, n, false, -1, 1);
    const TSurfGeometry* aux = g->FFiguresCube.get();
    GenerateMappedPlane(CurPicture(), CurScene(), *g, pos1, n, false, -1, 1);
    EXPECT_EQ(g->FFiguresCube.get(), aux);
    const std::vector<TIsoDataPoint> moved(CurScene().IsoData.FPoints.begin(), CurScene().IsoData.FPoints.begin() + CurScene().IsoData.FCount);
    for (const auto& p : moved) ASSERT_NEAR(Dot(SubstrVects(p.pos, pos1), n) / len, 0, 1e-9);
    // The same mesh as a grid built for the moved plane.
    auto fresh = Field(21, -1, 0.1, [](const TVect& p) { return p.y; });
    GenerateMappedPlane(CurPicture(), CurScene(), *fresh, pos1, n, false, -1, 1);
    ASSERT_EQ(CurScene().IsoData.FCount, int(moved.size()));
    for (size_t i = 0; i < moved.size(); ++i) ASSERT_NEAR(CoordsRange(moved[i].pos, CurScene().IsoData.FPoints[i].pos), 0, 1e-9);
    EXPECT_FALSE(CurScene().IsoData.lightened);
    // Another normal rebuilds the distances.
    GenerateMappedPlane(CurPicture(), CurScene(), *g, pos1, {0, 0, 1}, false, -1, 1);
    EXPECT_EQ(g->FLastPlaneNorm.z, 1.0);
    for (int i = 0; i < CurScene().IsoData.FCount; ++i) ASSERT_NEAR(CurScene().IsoData.FPoints[size_t(i)].pos.z, pos1.z, 1e-9);
}

TEST(Isosurface, ThreadsGiveTheSerialMesh) {
    auto g = Field(45, -1.1, 0.05, [](const TVect& p) { return std::sin(3 * p.x) * std::cos(2 * p.y) + p.z * p.z; });
    SetGridThreads(1);
    GenerateSurface(CurPicture(), CurScene(), *g, 0.2, nullptr, false, 0, 0, true, true);
    const std::vector<TIsoDataPoint> serial(CurScene().IsoData.FPoints.begin(), CurScene().IsoData.FPoints.begin() + CurScene().IsoData.FCount);
    const int tr = CurScene().IsoData.FTrCount;
    SetGridThreads(4);
    GenerateSurface(CurPicture(), CurScene(), *g, 0.2, nullptr, false, 0, 0, true, true);
    SetGridThreads(0);
    ASSERT_EQ(CurScene().IsoData.FCount, int(serial.size()));
    EXPECT_EQ(CurScene().IsoData.FTrCount, tr);
    for (size_t i = 0; i < serial.size(); ++i) {
        ASSERT_EQ(CurScene().IsoData.FPoints[i].pos.x, serial[i].pos.x);
        ASSERT_EQ(CurScene().IsoData.FPoints[i].norm.y, serial[i].norm.y);
    }
}

TEST(CubeImages, FileNames) {
    TSurfGeometry g(nullptr);
    EXPECT_EQ(CubeImageName("pic", g, 3, true, false), "pic03.bmp");
    g.FHasMONum = true;
    g.FMONum = 4;
    EXPECT_EQ(CubeImageName("pic", g, 0, true, true), "picMO05A.jpg");
    g.FMOIsBeta = true;
    g.FMONum = 122;
    EXPECT_EQ(CubeImageName("/d/pic", g, 0, true, true), "/d/picMO123B.jpg");
    EXPECT_EQ(CubeImageName("pic", g, 12, false, true), "pic12.jpg");
}

TEST(CubeImages, OnePictureForEveryGridJob) {
    TResultData data;
    for (int c = 0; c < 2; ++c) {
        TJobData& job = *data.NewJob();
        job.ftype = jtcube;
        auto g = Field(12, -1, 0.2, [c](const TVect& p) { return 0.7 - std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z) - 0.1 * c; });
        g->FParentJob = &job;
        g->existing = true;
        if (c == 1) {
            g->FHasMONum = true;
            g->FMONum = 4;
        }
        job.fMainGeometry = std::move(g);
    }
    const auto dir = qvtest::TempDir("cube-images");
    const std::string base = (dir / "pic").string();
    const auto names = SaveAllCubesToImages(CurPicture(), CurScene(), CurrentMolecule(), data, base, 0.1, true, true, 64, 48, true, false);
    ASSERT_EQ(names, (std::vector<std::string>{base + "00.jpg", base + "MO05A.jpg"}));
    for (const auto& n : names) EXPECT_GT(std::filesystem::file_size(n), 100u) << n;
    EXPECT_GT(CurScene().IsoData.FCount, 0); // the last grid's surface stays
    // Stopped before the second grid: the first file stays.
    int calls = 0;
    const auto stopped = SaveAllCubesToImages(CurPicture(), CurScene(), CurrentMolecule(), data, base + "b", 0.1, false, true, 32, 24, false, false,
                                              [&](int done, int) { ++calls; return done == 1; });
    EXPECT_EQ(stopped.size(), 1u);
    EXPECT_EQ(calls, 2);
}
