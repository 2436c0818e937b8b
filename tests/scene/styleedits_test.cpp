// Style edits of schemes, atoms, bonds, surfaces and labels; colouring, hiding, the camera and
// mixed schemes, on the current molecule with the shipped schemes.
#include "scene_test_helpers.h"

#include "foundation/simple_helpers.h"
#include "platform/notifier.h"
#include "render/camera_lighting.h"
#include "scene/camera_placement.h"
#include "scene/color_atoms.h"
#include "scene/show_certain_atoms.h"
#include "scene/isosurface_figures.h"
#include "scene/mixed_schemes.h"
#include "scene/style_edits.h"
#include "scene/molecule_display.h"

#include <cstring>
#include <gtest/gtest.h>
#include "test_data.h"
#include "installed_picture.h"
#include "installed_scene.h"
#include "installed_molecule.h"

namespace styleedits_test {

class StyleEdits : public ::testing::Test {
protected:
    void SetUp() override {
        scenetest::UseShippedSchemes("styleedits");
        scenetest::LoadCurrent(scenetest::kDivinylbenzene);
        ASSERT_EQ(CurrentMolecule().AtomsCount, 20);
    }
    // The lit maps of hydrogen and carbon as they are now.
    static std::pair<TSphereMap, TSphereMap> Maps() { return {*MapPointer(CurPicture(), CurScene(), 1), *MapPointer(CurPicture(), CurScene(), 6)}; }
    static bool Same(const TSphereMap& a, const TSphereMap& b) { return std::memcmp(&a, &b, sizeof(TSphereMap)) == 0; }
};

TEST(StyleConversions, ControlPositionsRoundAsTheEditorShowsThem) {
    struct Case {
        double value;
        int track;
        double back;
    };
    for (const Case& c : {Case{0.34, 3, 0.3}, Case{0.35, 4, 0.4}, Case{1.95, 20, 2.0}, Case{0.0, 0, 0.0}}) {
        EXPECT_EQ(IntensityTrackPosition(c.value), c.track) << c.value;
        EXPECT_DOUBLE_EQ(IntensityFromTrack(c.track), c.back);
    }
    EXPECT_DOUBLE_EQ(MainAmbientFromTrack(0), 0.001) << "main ambient never 0";
    EXPECT_DOUBLE_EQ(IntensityFromTrack(0), 0.0) << "second light ambient may be 0";
    // Depth cueing: unchecked with the track at 4 stores -5; shown again at 4, unchecked.
    EXPECT_EQ(FogFromControls(false, 4), -5);
    EXPECT_FALSE(FogChecked(-5));
    EXPECT_EQ(FogTrackPosition(-5), 4);
    EXPECT_EQ(FogFromControls(true, 4), 5);
    EXPECT_EQ(BorderTrackPosition(0.2), 2);
    EXPECT_DOUBLE_EQ(BorderFromTrack(2), 2.0 / 12);
    EXPECT_EQ(SoftingTrackPosition(0.3, 40), 12);
    EXPECT_EQ(SoftingTrackPosition(0.3, 100), 30);
    // The light z is shown negated: a stored (1, 1, -1) shows 1, 1, 1.
    const TVect shown = LightShown({1, 1, -1});
    EXPECT_EQ(shown.z, 1);
    EXPECT_EQ(LightStored(shown).z, -1);
    // "+" / "-" stay within their range; a typed value stays as typed; no integer: unchanged.
    EXPECT_EQ(StepCountText("10", 1, 1, 10), "10");
    EXPECT_EQ(StepCountText("1", -1, 1, 10), "1");
    EXPECT_EQ(StepCountText("x", 1, 1, 10), "x");
    EXPECT_EQ(BondCylindersFromControls(true, "15"), 15);
    EXPECT_EQ(BondCylindersFromControls(false, "0"), 1) << "a bond of Number 0 applies as 1";
    EXPECT_EQ(LineListIndex(0), 0);
    EXPECT_EQ(LineListIndex(1), 0);
    EXPECT_EQ(LineListIndex(4), 3);
    EXPECT_DOUBLE_EQ(SizeFromControls("0.75", 3), 0.75);
    EXPECT_DOUBLE_EQ(SizeFromControls("abc", 5), 0.5) << "a label size that is no number falls back to the track";
}

TEST_F(StyleEdits, AnEditedElementRenewsOnlyItsOwnMaps) {
    const auto before = Maps();
    const TSphereMap* hydrogen = MapPointer(CurPicture(), CurScene(), 1);
    TScheme working;
    working.Assign(DrawScheme(CurPicture()));
    working.atomsinfo[6].Surf = SurfaceFromColor(0x00FF00, true);
    TSchemeEditMarks marks;
    marks.atomsurfchanged[6] = true;
    ApplySchemeEdit(CurPicture(), CurScene(), CurrentMolecule(), DrawScheme(CurPicture()), working, marks);
    const auto after = Maps();
    EXPECT_EQ(MapPointer(CurPicture(), CurScene(), 1), hydrogen) << "hydrogen's map was kept, not rendered again";
    EXPECT_TRUE(Same(before.first, after.first));
    EXPECT_FALSE(Same(before.second, after.second)) << "carbon's map shows its new material";
    EXPECT_FALSE(marks.atomsurfchanged[6]) << "marks cleared after applying to the current scheme";
    working.mainlight.diffint += 0.3;
    marks.lightcolchanged = true;
    ApplySchemeEdit(CurPicture(), CurScene(), CurrentMolecule(), DrawScheme(CurPicture()), working, marks);
    EXPECT_FALSE(Same(after.first, *MapPointer(CurPicture(), CurScene(), 1))) << "a light change renews every map";
    EXPECT_FALSE(Same(after.second, *MapPointer(CurPicture(), CurScene(), 6)));
}

TEST_F(StyleEdits, ClickedAtomAloneOrItsWholeElement) {
    TAtomTypeInfo style;
    style.Surf = SurfaceFromColor(0x0000FF, true);
    style.Radius = 0.9;
    ApplyAtomStyle(CurPicture(), CurScene(), CurrentMolecule(), 0, style, false);
    ASSERT_TRUE(CurrentMolecule().atoms[0]->FIndividStyle);
    EXPECT_EQ(GetSourceStyle(CurPicture(), *CurrentMolecule().atoms[0]).Radius, 0.9);
    EXPECT_NE(GetSourceStyle(CurPicture(), *CurrentMolecule().atoms[1]).Radius, 0.9) << "the other carbons keep the scheme's style";
    style.Radius = 0.55;
    ApplyAtomStyle(CurPicture(), CurScene(), CurrentMolecule(), 0, style, true);
    EXPECT_FALSE(CurrentMolecule().atoms[0]->FIndividStyle);
    EXPECT_EQ(DrawScheme(CurPicture()).atomsinfo[6].Radius, 0.55);
    EXPECT_EQ(GetSourceStyle(CurPicture(), *CurrentMolecule().atoms[1]).Radius, 0.55);
    EXPECT_TRUE(SchemesData.SchemesChanged);
    TBondTypeInfo b = GetBondStyle(CurPicture(), CurrentMolecule(), *CurrentMolecule().bonds[0]);
    b.Radius = 0.3;
    ApplyBondStyle(CurPicture(), CurrentMolecule(), 0, b, false);
    EXPECT_EQ(GetBondStyle(CurPicture(), CurrentMolecule(), *CurrentMolecule().bonds[0]).Radius, 0.3);
    RestoreBondStyle(CurrentMolecule(), 0);
    EXPECT_FALSE(CurrentMolecule().bonds[0]->StyleInfo);
}

TEST(SurfaceStyles, ShineAndColoursBecomeLitMaterials) {
    const TIsoStyle s = IsoStyleFromColors(istriangles, {0x0000FF, 0x00FF00}, {0xFF0000, 0x00FFFF},
                                           {0, 0, 0, 0, 0xFFFFFF}, 20, 20, true);
    EXPECT_DOUBLE_EQ(s.Surf1.specular.red, 1.5);
    EXPECT_DOUBLE_EQ(s.surf2.specular.green, 1.5);
    EXPECT_EQ(s.Color1, TColorToInt(0x0000FF));
    EXPECT_EQ(ColorFromSurface(s.Surf1), ColorFromSurface(SurfaceFromColor(TColorToInt(0xFF0000), true)));
    EXPECT_TRUE(s.Transp);
    const TCavityStyle c = CavityStyleFromColors(ispoints, 0x123456, 0x00FF00, 0, 100, true);
    EXPECT_EQ(c.Col, TColorToInt(0x123456));
    EXPECT_TRUE(c.Transp);
}

TEST_F(StyleEdits, CavityStyleLeavesTheIsosurfaceStyleAlone) {
    const bool transp = DrawScheme(CurPicture()).isostyle.Transp;
    ApplyCavityStyle(CurPicture(), CurScene(), CurrentMolecule(), CavityStyleFromColors(istriangles, 0, 0x00FF00, 10, 100, !transp));
    EXPECT_EQ(DrawScheme(CurPicture()).CavityStyle.Transp, !transp);
    EXPECT_EQ(DrawScheme(CurPicture()).isostyle.Transp, transp);
}

TEST(AtomColouring, TwoAndFiveColourMaps) {
    TAtomColoring c;
    c.usefive = false;
    c.twocolors = {0x0000FF, 0xFF0000}; // red low, blue high
    c.minval = -0.5;
    c.maxval = 0.5;
    EXPECT_EQ(FColorToT(AtomValueColor(CurPicture(), -0.5, c)), 0x0000FF);
    EXPECT_EQ(FColorToT(AtomValueColor(CurPicture(), 0.5, c)), 0xFF0000);
    const fColor mid = AtomValueColor(CurPicture(), 0, c);
    EXPECT_NEAR(mid.red, 0.5, 1e-12);
    EXPECT_NEAR(mid.blue, 0.5, 1e-12);
    // A range of one value gives the middle colour (no division by zero).
    c.minval = c.maxval = 0.2;
    EXPECT_NEAR(AtomValueColor(CurPicture(), 7, c).red, 0.5, 1e-12);
    c.usefive = true;
    c.fivecolors = {0x0000FF, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF0000};
    EXPECT_EQ(FColorToT(AtomValueColor(CurPicture(), 1000, c)), 0x00FF00) << "the middle of the five";
}

TEST_F(StyleEdits, ColouringPutsBackEarlierStylesAndLighting) {
    TAtomTypeInfo own;
    own.Radius = 0.77;
    CurrentMolecule().atoms[2]->SetNewStyle(own);
    const bool lit = DrawScheme(CurPicture()).enablelighting;
    TColorAtomsSession s(CurPicture(), CurScene(), CurrentMolecule());
    s.Begin(201);
    EXPECT_FALSE(DrawScheme(CurPicture()).enablelighting) << "above 200 atoms lighting is off while colouring";
    TAtomColoring c;
    s.Apply(std::vector<double>(20, 0.05), c);
    ASSERT_TRUE(CurrentMolecule().atoms[0]->FIndividStyle);
    s.End(false);
    EXPECT_EQ(DrawScheme(CurPicture()).enablelighting, lit);
    EXPECT_FALSE(CurrentMolecule().atoms[0]->FIndividStyle);
    ASSERT_TRUE(CurrentMolecule().atoms[2]->FIndividStyle) << "a style set before the window opened comes back";
    EXPECT_EQ(CurrentMolecule().atoms[2]->FIndividStyle->Radius, 0.77);
    // "Apply and close" keeps the colours but gives the lighting back too.
    s.Begin(201);
    s.Apply(std::vector<double>(20, 0.05), c);
    s.End(true);
    EXPECT_EQ(DrawScheme(CurPicture()).enablelighting, lit);
    EXPECT_TRUE(CurrentMolecule().atoms[0]->FIndividStyle);
    TColorAtomsSession small(CurPicture(), CurScene(), CurrentMolecule());
    small.Begin(200);
    EXPECT_EQ(DrawScheme(CurPicture()).enablelighting, lit) << "200 atoms leave lighting as it is";
    small.End(false);
}

TEST(AtomIntervals, LinesShowTheirAtoms) {
    struct Case {
        const char* line;
        std::vector<int> shown; // 1-based
    };
    for (const Case& c : {Case{"3-7", {3, 4, 5, 6, 7}}, Case{"3-7-9", {}}, Case{"5", {5}}, Case{"", {}},
                          Case{"7-3", {}}, Case{" 2 - 3 ", {2, 3}}}) {
        std::vector<int> outside;
        const std::vector<bool> v = AtomsShownByIntervals({c.line}, 10, outside);
        std::vector<int> got;
        for (int i = 0; i < 10; ++i)
            if (v[static_cast<std::size_t>(i)]) got.push_back(i + 1);
        EXPECT_EQ(got, c.shown) << c.line;
        EXPECT_TRUE(outside.empty()) << c.line;
    }
    std::vector<int> outside;
    const std::vector<bool> v = AtomsShownByIntervals({"8-12", "0"}, 10, outside);
    EXPECT_TRUE(v[7] && v[9]);
    EXPECT_EQ(outside, (std::vector<int>{12, 0})) << "numbers outside the molecule are reported, not used";
    EXPECT_THROW(AtomsShownByIntervals({"1-3", "a-4"}, 10, outside), EQuorvantaError);
    EXPECT_EQ(AtomRunsLines({1, 2, 3, 6}), (std::vector<std::string>{"2-4", "7"}));
}

TEST_F(StyleEdits, HidingShowsChosenAtomsAndGivesBackEarlierHiding) {
    CurrentMolecule().atoms[19]->FHide = true; // hidden by the user before
    THideAtomsSession s(CurPicture(), CurScene(), CurrentMolecule());
    s.Begin();
    std::array<bool, HideAtomTypesCount> types{};
    types.fill(true);
    s.Update({"3-7"}, types);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CurrentMolecule().atoms[i]->FHide, !(i >= 2 && i <= 6)) << i;
    types[6] = false;
    s.Update({"1-20"}, types);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(CurrentMolecule().atoms[i]->FHide, CurrentMolecule().atoms[i]->typ == 6) << i;
    EXPECT_THROW(s.Update({"1-5", "x"}, types), EQuorvantaError);
    EXPECT_FALSE(CurrentMolecule().atoms[6]->FHide && CurrentMolecule().atoms[6]->typ != 6) << "a bad line changes nothing";
    s.End();
    for (int i = 0; i < 19; ++i) EXPECT_FALSE(CurrentMolecule().atoms[i]->FHide);
    EXPECT_TRUE(CurrentMolecule().atoms[19]->FHide);
}

TEST_F(StyleEdits, CameraFromTwoVectors) {
    const TRotMatrix m = CameraMatrixFromVectors({0, 0, 1}, {0, 1, 0}, 1);
    const TRotMatrix id = BlankMatrix();
    for (auto [a, b] : {std::pair{m.ax, id.ax}, {m.by, id.by}, {m.cz, id.cz}, {m.bx, 0.0}, {m.cy, 0.0}})
        EXPECT_NEAR(a, b, 1e-6);
    // The camera looks along A and B points up.
    const TRotMatrix r = CameraMatrixFromVectors({1, 0, 0}, {0, 0, 1}, 1);
    const TVect a = RotateVect({1, 0, 0}, r), b = RotateVect({0, 0, 1}, r);
    EXPECT_NEAR(a.z, 1, 1e-6);
    EXPECT_NEAR(b.y, 1, 1e-6);
    EXPECT_THROW(CameraMatrixFromVectors({0, 0, 0}, {0, 1, 0}, 1), EQuorvantaError);
    EXPECT_THROW(CameraMatrixFromVectors({0, 0, 2}, {0, 0, -3}, 1), EQuorvantaError);
    const TPosition before = CurPicture().Kamera;
    const TVect p = AutoCameraPosition(CurPicture(), CurrentMolecule(), m);
    EXPECT_NEAR(CurPicture().Kamera.pos.x, before.pos.x, 1e-12) << "the camera is left as it was";
    EXPECT_GT(std::fabs(p.z), 0);
    InitCurrentMolecule();
    const TVect none = AutoCameraPosition(CurPicture(), CurrentMolecule(), m);
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.z, 0);
}

TEST_F(StyleEdits, LabelWindowsChangeElementsLabelsAndBonds) {
    TCaptionData cap = DrawScheme(CurPicture()).captionstyle;
    cap.ftext = "X1";
    ApplyAtomProps(CurrentMolecule(), {0, 1, 2}, "N", cap);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(CurrentMolecule().atoms[i]->typ, 7);
        EXPECT_EQ(CurrentMolecule().atoms[i]->caption.ftext, "X1");
    }
    ASSERT_GE(CurrentMolecule().CurMolState.MolLog.FCoordsCount, 1) << "an element change is an undo step";
    EXPECT_EQ(CurrentMolecule().CurMolState.MolLog.ModificationName(CurrentMolecule().CurMolState.MolLog.FCoordsCount - 1), "Atom changed");
    ApplyAtomProps(CurrentMolecule(), {3}, "  c ", cap);
    EXPECT_EQ(CurrentMolecule().atoms[3]->typ, 6);
    try {
        ApplyAtomProps(CurrentMolecule(), {4}, "Qq", cap);
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Incorrect atom name");
    }
    try {
        ApplyBondProps(CurrentMolecule(), 0, "Sextuple", cap);
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Incorrect Bond name");
    }
    ApplyBondProps(CurrentMolecule(), 0, "Double", cap);
    EXPECT_EQ(CurrentMolecule().bonds[0]->Typ, btDouble);
    CurrentMolecule().atoms[5]->caption.ftext = "12";
    TCaptionData style = DrawScheme(CurPicture()).captionstyle;
    style.fSizeKoef = 1.1;
    ApplyAllLabelsStyle(CurPicture(), CurrentMolecule(), style);
    EXPECT_EQ(CurrentMolecule().atoms[5]->caption.ftext, "12");
    EXPECT_DOUBLE_EQ(CurrentMolecule().atoms[5]->caption.fSizeKoef, 1.1);
    EXPECT_DOUBLE_EQ(DrawScheme(CurPicture()).captionstyle.fSizeKoef, 1.1);
    const int nbonds = CurrentMolecule().BondsCount;
    DeleteBondFromWindow(CurPicture(), CurScene(), CurrentMolecule(), 0);
    EXPECT_EQ(CurrentMolecule().BondsCount, nbonds - 1);
}

TEST_F(StyleEdits, ParameterStyleNeedsIntegerDigits) {
    TVariesStyle v = DrawScheme(CurPicture()).StructParamsStyle;
    EXPECT_THROW(ApplyVariesStyle(CurPicture(), CurScene(), CurrentMolecule(), v.Font, v.Pen, v.ArcPen, "2.5", "2"), EQuorvantaError);
    EXPECT_EQ(DrawScheme(CurPicture()).StructParamsStyle.DigNumLen, v.DigNumLen) << "nothing changed";
    v.Pen.width = 4;
    ApplyVariesStyle(CurPicture(), CurScene(), CurrentMolecule(), v.Font, v.Pen, v.ArcPen, "4", "1");
    EXPECT_EQ(DrawScheme(CurPicture()).StructParamsStyle.DigNumLen, 4);
    EXPECT_EQ(DrawScheme(CurPicture()).StructParamsStyle.Pen.width, 4);
}

TEST_F(StyleEdits, LayersOfAtomNumbersAndOniomLayers) {
    std::vector<int> outside;
    EXPECT_EQ(LayerAtomsFromLines({"3", "", "4", "25", "-1"}, 20, outside), (std::vector<int>{2, 3}));
    EXPECT_EQ(outside, (std::vector<int>{25, -1}));
    EXPECT_FALSE(OutsideAtomsMessage(outside, 20).empty());
    EXPECT_THROW(LayerAtomsFromLines({"3", "4a"}, 20, outside), EQuorvantaError);
    EXPECT_EQ(LayerLines({4, 2, 3}), (std::vector<std::string>{"3", "4", "5"}));
    if (SchemesData.SchemesCount < 3) QV_SKIP_UNLESS_CI("needs three display schemes of the shipped data");
    // A hand-made structure with layers L and H only: the base scheme becomes layer H's.
    std::vector<double> layer(20, 1.0);
    for (int i = 0; i < 6; ++i) layer[static_cast<std::size_t>(i)] = 3.0;
    const TOniomLayers l = OniomLayersFromValues(layer);
    EXPECT_EQ(l.Count(), 2);
    ApplyOniomLayerSchemes(CurPicture(), CurScene(), CurrentMolecule(), l, 1, 0, 2);
    EXPECT_TRUE(SchemesData.MixedSchemesMode);
    EXPECT_EQ(SchemesData.curscheme, 2);
    EXPECT_EQ(CurrentMolecule().atoms[0]->FSchemeApplied, 2);
    EXPECT_EQ(CurrentMolecule().atoms[10]->FSchemeApplied, 1);
    SchemesData.MixedSchemesMode = false;
}

} // namespace styleedits_test
