// OFF and STL meshes as jobs, and MolDraw files with modes and charges.
#include <gtest/gtest.h>

#include <cmath>

#include "scene/scene.h"
#include "installed_scene.h"
#include "struct_files_test_helpers.h"
#include "foundation/geometry.h"
#include "foundation/stl_triangles.h"
#include "results/mesh_data.h"
#include "results/reader_settings.h"
#include "results/step_geometry.h"
#include "scene/isosurface_figures.h"
#include "installed_picture.h"

namespace {

using namespace structtest;

// Integer vertex coordinates are vertices, not faces; quadrilaterals get centre vertices and no normals.
TEST(OffReaderTest, CubeOfQuadrilateralsWithIntegerCoordinates) {
    const auto data = ReadPath(Fixture("cube_int.off"));
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.fname, "OFF file");
    ASSERT_TRUE(j.fMainGeometry->FOffData);
    const TOffData& o = *j.fMainGeometry->FOffData;
    EXPECT_EQ(o.FacesCount(), 6);
    EXPECT_EQ(o.FVertices.fcount, 14);
    EXPECT_FALSE(o.FHasPlanes);
    EXPECT_EQ(o.FFaces[1].vertnums[2], 7);
    EXPECT_EQ(o.FFaces[0].centvert, 8);
    const TVect c = o.FVertices.GetVect(8);
    EXPECT_DOUBLE_EQ(c.x, 0);
    EXPECT_DOUBLE_EQ(c.y, 0.5);
}

// The quadrilaterals become fans around their centres, edged by their sides; shown, the mesh
// fills the isosurface data in the cavity style.
TEST(OffReaderTest, CubeShownAsACavitySurface) {
    const auto data = ReadPath(Fixture("cube_int.off"));
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    const TStepGeometry& g = *data->Job(0)->fMainGeometry;
    EXPECT_FALSE(g.StlMesh());
    const auto mesh = g.CavityMesh();
    ASSERT_TRUE(mesh);
    EXPECT_EQ(mesh->points.size(), 14u);
    EXPECT_EQ(mesh->normals.size(), 14u);
    EXPECT_EQ(mesh->triangles.size(), 24u);
    EXPECT_EQ(mesh->lines.size(), 24u);
    EXPECT_EQ(mesh->triangles[0][0], 8); // the fan starts at the first face's centre
    ShowSurfaceMesh(CurPicture(), CurScene(), *mesh);
    EXPECT_EQ(CurScene().IsoData.FCount, 14);
    EXPECT_EQ(CurScene().IsoData.FTrCount, 24);
    EXPECT_EQ(CurScene().IsoData.FLCount, 24);
    EXPECT_TRUE(CurScene().IsoData.Enabled && CurScene().IsoData.FCavSurf);
    EXPECT_EQ(CurScene().IsoData.FTriangles[0].point1, 8);
    CurScene().IsoData.FullClear();
}

// Triangles without the keyword line get outward normals; their centre vertices take the face normal.
TEST(OffReaderTest, TetrahedronOfTrianglesGetsOutwardNormals) {
    const auto data = ReadPath(Fixture("tetra.off"));
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    const TOffData& o = *data->Job(0)->fMainGeometry->FOffData;
    ASSERT_TRUE(o.FHasPlanes);
    ASSERT_EQ(o.FNormals.fcount, 8);
    const TVect n0 = o.FNormals.GetVect(0);
    EXPECT_LT(n0.x + n0.y + n0.z, 0); // the corner at the origin looks away from the centre
    const TVect top = o.FNormals.GetVect(7); // centre vertex of the face 1 2 3
    EXPECT_NEAR(top.x, 1 / std::sqrt(3.0), 1e-12);
}

TEST(OffReaderTest, BadMeshesFailTheRead) {
    const std::vector<std::vector<std::string>> cases = {
        {"OFF", "3 1 0", "0 0 0", "1 0 0", "0 1 0", "9 0 1 2 0 1 2 0 1 2"}, // nine corners
        {"OFF", "3 1 0", "0 0 0", "1 0 0", "0 1 0", "3 0 1 5"},             // corner beyond the vertices
        {"OFF", "0 0 0"},                                                  // no vertices
        {"OFF", "5 1 0", "0 0 0", "1 0 0"},                                // fewer vertex lines than counted
        {"OFF", "# only a comment"}};
    for (size_t i = 0; i < cases.size(); ++i) {
        const auto data = ReadLines(cases[i], jftOFF);
        EXPECT_EQ(data->fjobscount, 0) << i;
        EXPECT_FALSE(data->FLoadMessage.empty()) << i;
    }
}

// Our own STL file comes back at the size it was written from, whatever the scale.
TEST(StlReaderTest, OwnFileReadsBackAtItsSize) {
    TStlSurface s;
    s.AddTriangle(TVect{0, 0, 0}, TVect{2, 0, 0}, TVect{0, 3, 0});
    s.AddTriangle(TVect{0, 0, 0}, TVect{0, 3, 0}, TVect{0, 0, 4});
    const TReaderSettings saved = ReaderSettings;
    ReaderSettings.StlAngsTommCoef = 10;
    s.MultAllVects(ReaderSettings.StlAngsTommCoef);
    const auto path = (qvtest::TempDir("stl-back") / "two.stl").string();
    ASSERT_TRUE(s.WriteToFile(path));
    const auto data = ReadPath(path);
    ReaderSettings = saved;
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    const TStlSurface& r = *data->Job(0)->fMainGeometry->FstlSurface;
    ASSERT_EQ(r.FCount(), 2);
    EXPECT_NEAR(r.FItems[0].pos2.x, 2, 1e-9);
    EXPECT_NEAR(r.FItems[1].pos3.z, 4, 1e-9);
}

TEST(StlReaderTest, CornersNeedDecimalPoints) {
    const auto data = ReadLines({"solid x", "facet normal 0 0 1", "outer loop", "vertex 0 0 0", "vertex 1.0 0.0 0.0",
                                 "vertex 0.0 1.0 0.0", "vertex 0.0 0.0 1.0", "endloop", "endfacet", "endsolid"},
                                jftSTLSurf);
    ASSERT_EQ(data->fjobscount, 1);
    EXPECT_EQ(data->Job(0)->fMainGeometry->FstlSurface->FCount(), 1);
    const auto binary = ReadLines({"\x50\x4b\x03\x04 not text"}, jftSTLSurf);
    EXPECT_FALSE(binary->FLoadMessage.empty());
}

TEST(MoldrawReaderTest, ModesAndCharges) {
    const auto data = ReadPath(Fixture("water_modes.mol"));
    ASSERT_EQ(data->fjobscount, 1) << data->FLoadMessage;
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtfreq);
    EXPECT_EQ(j.fname, "Frequencies");
    ASSERT_EQ(j.fatoms.fcount, 3);
    EXPECT_EQ(j.fatoms[0], 8);
    ASSERT_EQ(j.FrequenciesCount(), 3);
    EXPECT_DOUBLE_EQ(j.Mode(1)->Freq(), 3657.1);
    ASSERT_EQ(j.Mode(2)->fcount, 3);
    EXPECT_DOUBLE_EQ(j.Mode(2)->GetVect(1).z, 0.43);
    ASSERT_EQ(j.fMainGeometry->PropsCount(), 1);
    EXPECT_EQ(j.fMainGeometry->FProps[0].name, "Atomic charges");
    EXPECT_DOUBLE_EQ(j.fMainGeometry->FProps[0].values[0], -0.8);

    const auto plain = ReadPath(Fixture("water_plain.mol"));
    ASSERT_EQ(plain->fjobscount, 1) << plain->FLoadMessage;
    EXPECT_EQ(plain->Job(0)->fname, "Single point");
    EXPECT_EQ(plain->Job(0)->FrequenciesCount(), 0);
}

} // namespace
