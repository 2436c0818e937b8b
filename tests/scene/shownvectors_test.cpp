// User vectors, planes and labels: drawn geometry, figures, copies and the text form.
#include "scene_test_helpers.h"

#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/shown_vectors.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

void Fresh() {
    scenetest::UseShippedSchemes("shownvectors_user");
    InitCurrentMolecule();
    CurScene().ShownVectors.Clear();
    CurScene().ConstantShownVectors.Clear();
}

int Count(bool (T3dfigure::*kind)() const) {
    int n = 0;
    for (int i = 0; i < CurPicture().numberoffigures; ++i)
        if ((CurPicture().scene[i]->*kind)()) ++n;
    return n;
}

} // namespace

TEST(ShownVectors, DrawnEndsFollowTheSchemeStyles) {
    Fresh();
    TShownVectors v;
    v.FCurMolSize = 4;
    v.AddVector(CurPicture(), {1, 0, 0}, {0, 0, 2}, vtDipole);
    TVect s, e;
    v.GetVectorCoords(CurPicture(), 0, s, e);
    const double len = 2 * DrawScheme(CurPicture()).VectsStyle[vtDipole].Length * 4;
    EXPECT_NEAR(CoordsDist(s, e), len, 1e-12);
    EXPECT_NEAR(MidOfVects(s, e).x, 1, 1e-12) << "centred on its point";
    v.AddStandCustomVectorWithLabel(CurPicture(), {0, 0, 0}, {3, 0, 0}, "a b");
    double cwid, pwid, plen;
    v.GetVectorCoordsAndWidths(CurPicture(), 1, s, e, cwid, pwid, plen);
    EXPECT_DOUBLE_EQ(cwid, 0.036);
    EXPECT_DOUBLE_EQ(plen, 0.12);
    EXPECT_NEAR(pwid, 0.096, 1e-12);
    EXPECT_NEAR(e.x, 3 * DrawScheme(CurPicture()).VectsStyle[vtcustom].Length, 1e-12);
    EXPECT_TRUE(v.Vector(1).FixedCaptionRad);
    EXPECT_EQ(v.GetLastAddedPlanesCount(), 1);
}

TEST(ShownVectors, FiguresOfVectorsPlanesAndLabels) {
    Fresh();
    CurScene().ShownVectors.AddCustomVector(CurPicture(), {0, 0, 0}, {2, 0, 0}, vetOneArrow, 0.05, 0.3, 0.15, VectsBlueSurface());
    CurScene().ShownVectors.AddCustomVector(CurPicture(), {0, 1, 0}, {2, 1, 0}, vetBothArrows, 0.05, 0.3, 0.15, VectsBlueSurface());
    CurScene().ShownVectors.AddCustomVector(CurPicture(), {0, 2, 0}, {2, 2, 0}, vetBothArrows, 0.05, 0.3, 0.05, VectsBlueSurface());
    CurScene().ShownVectors.AddPlane({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0, false);
    scenetest::RenderCurrent(160, 120);
    EXPECT_TRUE(CurPicture().fullzbuffering);
    // One arrow: 20 head triangles, a shaft and a start cap; two arrows: 40 and a shaft; a
    // vector whose head is not wider than its shaft: no heads, two caps.
    EXPECT_EQ(Count(&T3dfigure::IsCylinder), 3);
    EXPECT_EQ(Count(&T3dfigure::IsSphere), 3);
    int triangles = 0;
    for (int i = 0; i < CurPicture().numberoffigures; ++i)
        if (dynamic_cast<TTriangle*>(CurPicture().scene[i])) ++triangles;
    EXPECT_EQ(triangles, 20 + 40 + 8);
    // Only labels: no full depth buffering.
    CurScene().ShownVectors.Clear();
    CurScene().ShownVectors.AddLabel({0, 0, 0}, 0.5, "L");
    scenetest::RenderCurrent(160, 120);
    EXPECT_FALSE(CurPicture().fullzbuffering);
    CurScene().ShownVectors.Clear();
}

TEST(ShownVectors, AssignDropsLabelsAppendKeepsThem) {
    TShownVectors a, b, c;
    a.AddVector(CurPicture(), {0, 0, 0}, {1, 0, 0}, vtForce);
    a.AddCustomNonStPlane({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, RedSurface());
    a.AddLabel({0, 0, 0}, 0.3, "x");
    b.Assign(a);
    EXPECT_EQ(b.FVectorsCount, 1);
    EXPECT_EQ(b.FPlanesCount, 1);
    EXPECT_EQ(b.FLabelsCount, 0);
    EXPECT_FALSE(b.Plane(0).StandardStyle);
    c.Append(a);
    EXPECT_EQ(c.FLabelsCount, 1);
    EXPECT_TRUE(c.Plane(0).StandardStyle);
    a.AddPlane({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0, true);
    a.AddPlane({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, 0, false);
    a.ClearVaryPlanes();
    EXPECT_EQ(a.FPlanesCount, 2);
    for (int i = 0; i < 200; ++i) a.AddLabel({0, 0, 0}, 0.1, "n");
    EXPECT_EQ(a.FLabelsCount, 201);
}

TEST(ShownVectorsText, RoundTripKeepsDrawnEndsCaptionsAndSizes) {
    Fresh();
    DrawScheme(CurPicture()).VectsStyle[vtcustom].Length = 2;
    CurScene().ShownVectors.AddCustomVector(CurPicture(), {0, 0, 0}, {1, 0, 0}, vetBothArrows, 0.05, 0.3, 0.15, RedSurface());
    CurScene().ShownVectors.Vector(0).caption = "two words";
    CurScene().ShownVectors.AddCustomNonStPlane({0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, BlueSurface());
    CurScene().ShownVectors.AddPlane({0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, 0, false);
    CurScene().ShownVectors.AddLabel({1, 2, 3}, 0.4, "Label text");
    CurScene().ConstantShownVectors.AddLabel({0, 0, 0}, 0.3, "const");
    const std::vector<std::string> text = ShownVectorsText(CurPicture(), CurScene());
    ASSERT_EQ(text.size(), 5u);
    EXPECT_EQ(text[0].rfind("Label", 0), 0u) << "the constant collection comes first";
    TVect s0, e0;
    CurScene().ShownVectors.GetVectorCoords(CurPicture(), 0, s0, e0);
    std::vector<std::string> mine(text.begin() + 1, text.end());
    mine.push_back("// a comment line");
    mine[0] += "   // trailing comment";
    CurScene().ShownVectors.UpdateFromText(CurPicture(), mine);
    ASSERT_EQ(CurScene().ShownVectors.FVectorsCount, 1);
    TVect s1, e1;
    CurScene().ShownVectors.GetVectorCoords(CurPicture(), 0, s1, e1);
    EXPECT_NEAR(CoordsDist(e0, e1), 0, 1e-9) << "custom length kept";
    EXPECT_EQ(CurScene().ShownVectors.Vector(0).caption, "two words");
    EXPECT_EQ(CurScene().ShownVectors.Vector(0).endtype, vetBothArrows);
    EXPECT_DOUBLE_EQ(CurScene().ShownVectors.Vector(0).styledata.arrowlength, 0.3);
    EXPECT_NEAR(CurScene().ShownVectors.Vector(0).styledata.surf.ambient.red, RedSurface().ambient.red, 1e-3);
    ASSERT_EQ(CurScene().ShownVectors.FPlanesCount, 2);
    EXPECT_NEAR(CurScene().ShownVectors.Plane(0).surf.ambient.blue, BlueSurface().ambient.blue, 1e-3);
    EXPECT_EQ(CurScene().ShownVectors.Plane(1).surf.transparent, DrawScheme(CurPicture()).SymPlaneTransp) << "standard plane: the scheme's";
    ASSERT_EQ(CurScene().ShownVectors.FLabelsCount, 1);
    EXPECT_EQ(CurScene().ShownVectors.Label(0).text, "Label text");
    // A second round trip gives the same text.
    EXPECT_EQ(ShownVectorsText(CurPicture(), CurScene()), ([&] {
                  std::vector<std::string> t = {text[0]};
                  std::vector<std::string> again;
                  CurScene().ShownVectors.AddFromVectors(CurPicture(), again);
                  t.insert(t.end(), again.begin(), again.end());
                  return t;
              })());
    CurScene().ConstantShownVectors.Clear();
    CurScene().ShownVectors.Clear();
    ReadSchemes(CurPicture(), CurScene(), CurrentMolecule());
}

TEST(ShownVectorsText, TheExampleReadsAsFiveArrowsAPlaneAndALabel) {
    Fresh();
    std::vector<std::string> lines;
    std::istringstream in(ShownObjectsExampleText());
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    CurScene().ShownVectors.UpdateFromText(CurPicture(), lines);
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 5);
    EXPECT_EQ(CurScene().ShownVectors.FPlanesCount, 1);
    EXPECT_EQ(CurScene().ShownVectors.FLabelsCount, 1);
    CurScene().ShownVectors.Clear();
}

TEST(ShownVectorsText, ShortLinesAndBadKeywords) {
    Fresh();
    CurScene().ShownVectors.UpdateFromText(CurPicture(), {"Vector 0 0 0 1 0 0 noarrow x", "v 1 1 1"});
    ASSERT_EQ(CurScene().ShownVectors.FVectorsCount, 1);
    EXPECT_EQ(CurScene().ShownVectors.Vector(0).endtype, vetOneArrow) << "short form keeps one head";
    std::vector<std::string> t;
    CurScene().ShownVectors.AddFromVectors(CurPicture(), t);
    std::string bad = t[0];
    bad.replace(bad.find("Width"), 5, "Wodth");
    EXPECT_THROW(CurScene().ShownVectors.UpdateFromText(CurPicture(), {"Label 0 0 0 0.3 \"kept\"", bad}), EQuorvantaError);
    EXPECT_EQ(CurScene().ShownVectors.FLabelsCount, 1) << "objects before the bad line stay";
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 0);
    CurScene().ShownVectors.Clear();
}
