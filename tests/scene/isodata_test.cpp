// Isosurface meshes: merging of points, flat boxes and points outside the box.
#include "scene_test_helpers.h"

#include "scene/isosurface_figures.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <gtest/gtest.h>

TEST(IsoData, PointsMergeWithinACellOnly) {
    TIsoData d;
    d.FUse3dBuff = true;
    d.PrepareBuff(0, 10, 0, 10, 0, 10);
    const int a = d.AddPoint({1, 1, 1}, {0, 0, 1}, true);
    EXPECT_EQ(d.AddPoint({1 + 5e-11, 1 + 5e-11, 1 + 5e-11}, {0, 0, 1}, true), a);
    EXPECT_NE(d.AddPoint({2, 1, 1}, {0, 0, 1}, true), a);
    const int cells = d.FBuffXCount;
    d.PrepareBuff(0, 10, 0, 10, 0, 10);
    EXPECT_EQ(d.FBuffXCount, cells);
    EXPECT_EQ(d.AddPoint({1, 1, 1}, {0, 0, 1}, true), a) << "same box keeps the grid and its contents";
    d.FUse3dBuff = false;
    EXPECT_NE(d.AddPoint({1, 1, 1}, {0, 0, 1}, true), a);
    EXPECT_EQ(TIsoData().MidOfPoints().VectRad(), 0);
}

TEST(IsoData, FlatBoxAndOutsidePointsAreHandled) {
    TIsoData d;
    d.FUse3dBuff = true;
    d.PrepareBuff(0, 5, 0, 5, 2, 2);
    EXPECT_TRUE(std::isfinite(d.FStep));
    EXPECT_GT(d.FStep, 0);
    const int a = d.AddPoint({100, -100, 7}, {0, 0, 1}, false);
    EXPECT_EQ(d.AddPoint({100, -100, 7}, {0, 0, 1}, false), a);
    EXPECT_EQ(d.FCount, 1);
}

TEST(IsoData, OnlyAnEnabledStoreAddsItsSurface) {
    scenetest::UseShippedSchemes("isodata_user");
    InitCurrentMolecule();
    CurScene().IsoData.FullClear();
    const int p0 = CurScene().IsoData.AddPoint({0, 0, 0}, {0, 0, -1}, true), p1 = CurScene().IsoData.AddPoint({1, 0, 0}, {0, 0, -1}, true),
              p2 = CurScene().IsoData.AddPoint({0, 1, 0}, {0, 0, -1}, true);
    CurScene().IsoData.AddTriangle(p0, p1, p2);
    scenetest::RenderCurrent(120, 90);
    EXPECT_FALSE(CurPicture().fullzbuffering);
    CurScene().IsoData.Enabled = true;
    CurScene().IsoData.commoncolor = true;
    scenetest::RenderCurrent(120, 90);
    EXPECT_TRUE(CurPicture().fullzbuffering);
    int surfaces = 0;
    for (int i = 0; i < CurPicture().numberoffigures; ++i)
        if (CurPicture().scene[i]->IsIsoSurface()) ++surfaces;
    EXPECT_EQ(surfaces, 1);
    CurScene().IsoData.FullClear();
}
