// The scene build from the current molecule: figures of atoms and bonds, picking, bond
// cylinder counts, and the sphere-map cache.
#include "scene_test_helpers.h"

#include "render/id_buffer.h"
#include "scene/atom_bond_figures.h"
#include "scene/style_edits.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace {

int CountFigures(bool (T3dfigure::*kind)() const) {
    int n = 0;
    for (int i = 0; i < CurPicture().numberoffigures; ++i)
        if ((CurPicture().scene[i]->*kind)()) ++n;
    return n;
}

void Prepare(const char* scheme) {
    scenetest::UseShippedSchemes("scenebuild_user");
    ASSERT_TRUE(scenetest::ApplySchemeByName(scheme));
}

} // namespace

TEST(SceneBuild, BallAndStickMakesOneSphereAndCylindersPerBond) {
    Prepare("Ball and stick");
    scenetest::LoadCurrent(scenetest::kDivinylbenzene);
    scenetest::RenderCurrent(320, 240);
    EXPECT_EQ(CountFigures(&T3dfigure::IsSphere), 20);
    // 20 bonds: two double bonds of two cylinders each.
    EXPECT_EQ(CountFigures(&T3dfigure::IsCylinder), 22);
    EXPECT_FALSE(CurScene().CurrentMoleculeHasAromaticCycles) << "only 2D styles look for rings";
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) ASSERT_NE(MoleculeFigures(CurScene()).AtomSphere(CurrentMolecule(), i), nullptr);
    EXPECT_TRUE(AllAtomsWithinScreen(CurPicture(), CurScene(), CurrentMolecule()));
    // A double bond is two overlapping cylinders and no single cylinder.
    const int dbl = CurrentMolecule().FindBond(10, 11);
    ASSERT_GE(dbl, 0);
    const std::vector<T3dfigure*>& figures = MoleculeFigures(CurScene()).Bond(dbl).figures;
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(MoleculeFigures(CurScene()).BondCylinder(CurrentMolecule(), dbl), nullptr);
    EXPECT_TRUE(figures[0]->Overlapping);
    EXPECT_NEAR(CoordsDist(static_cast<TCylinder*>(figures[0])->scpos1, static_cast<TCylinder*>(figures[1])->scpos1),
                1.6 * DrawScheme(CurPicture()).bondsinfo[btDouble].Radius, 1e-9);
}

TEST(SceneBuild, PickingReturnsTheAtomUnderItsCentre) {
    Prepare("Ball and stick");
    scenetest::LoadCurrent(scenetest::kDivinylbenzene);
    scenetest::RenderCurrent(320, 240);
    for (int a : {0, 6, 13}) {
        const TVPos p = MoleculeFigures(CurScene()).AtomSphere(CurrentMolecule(), a)->MidVPos();
        int num = -1;
        bool isbond = true;
        ASSERT_TRUE(FindAFigure(CurScene(), CurrentMolecule(), static_cast<int>(std::lround(p.vx)), static_cast<int>(std::lround(p.vy)), num, isbond));
        EXPECT_EQ(num, a);
        EXPECT_FALSE(isbond);
    }
    // Far outside the molecule nothing is found and the out values stay.
    int num = 77;
    bool isbond = true;
    EXPECT_FALSE(FindAFigure(CurScene(), CurrentMolecule(), 2, 2, num, isbond));
    EXPECT_EQ(num, 77);
}

// Figures are kept by atom number. A removal leaves them stale until the next build: picking
// then finds nothing (not the figure of a removed or renumbered atom), and the build after it
// picks by the new numbers.
TEST(SceneBuild, RemovalLeavesNoStaleFigureToPick) {
    Prepare("Ball and stick");
    scenetest::LoadCurrent(scenetest::kDivinylbenzene);
    scenetest::RenderCurrent(320, 240);
    const TVPos p = MoleculeFigures(CurScene()).AtomSphere(CurrentMolecule(), 13)->MidVPos();
    const int x = static_cast<int>(std::lround(p.vx)), y = static_cast<int>(std::lround(p.vy));
    CurrentMolecule().RemoveAtom(0);
    int num = -1;
    bool isbond = true;
    EXPECT_FALSE(FindAFigure(CurScene(), CurrentMolecule(), x, y, num, isbond));
    EXPECT_EQ(MoleculeFigures(CurScene()).AtomSphere(CurrentMolecule(), 12), nullptr);
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
    DrawImageScene(CurPicture(), true);
    ASSERT_TRUE(FindAFigure(CurScene(), CurrentMolecule(), x, y, num, isbond));
    EXPECT_EQ(num, 12) << "atom 13 moved to 12";
    EXPECT_FALSE(isbond);
    // Removing a bond makes the bond figures stale as well.
    ASSERT_GT(CurrentMolecule().BondsCount, 0);
    CurrentMolecule().RemoveBond(0);
    EXPECT_EQ(MoleculeFigures(CurScene()).BondCylinder(CurrentMolecule(), 0), nullptr);
    // Any scene built from the molecule sees its removals, not only the one the window installed.
    TScene other;
    qvtest::BuildScene(CurPicture(), other, CurrentMolecule());
    ASSERT_NE(MoleculeFigures(other).AtomSphere(CurrentMolecule(), 0), nullptr);
    CurrentMolecule().RemoveAtom(0);
    EXPECT_EQ(MoleculeFigures(other).AtomSphere(CurrentMolecule(), 0), nullptr);
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
}

namespace {

// Two carbons in ball and stick, drawn: the first painted with a label "X" on the atom, the second
// styled red on its own; each has sphere maps of its own.
void LoadPaintedAndRedCarbons() {
    Prepare("Ball and stick");
    scenetest::LoadCurrent("C 0 0 0\nC 3 0 0\n");
    TCaptionData painted = CurrentMolecule().atoms[0]->caption;
    painted.ftext = "X";
    painted.fOnAtom = true;
    painted.fstyle3d = true;
    CurrentMolecule().atoms[0]->SetCaption(painted);
    TAtomTypeInfo red = DrawScheme(CurPicture()).atomsinfo[6];
    red.Surf = RedSurface();
    CurrentMolecule().atoms[1]->SetNewStyle(red);
    CurrentMolecule().atoms[1]->StyleChanged();
    scenetest::RenderCurrent(160, 120);
}

} // namespace

// An atom's own sphere map belongs to the atom's style, not to its number: a style change
// renders it anew, and the atom that takes the number of a removed one is drawn with its own.
TEST(SceneBuild, OwnSphereMapsFollowTheAtomNotItsNumber) {
    LoadPaintedAndRedCarbons();
    ASSERT_NE(AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 0), nullptr);
    ASSERT_NE(AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 0), MapPointer(CurPicture(), CurScene(), 6));
    const TSphereMap labelx = *AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 0);
    const TSphereMap redmap = *AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 1);
    EXPECT_NE(labelx, redmap);

    TAtomTypeInfo green = DrawScheme(CurPicture()).atomsinfo[6];
    green.Surf = GreenSurface();
    CurrentMolecule().atoms[0]->SetNewStyle(green);
    CurrentMolecule().atoms[0]->StyleChanged();
    scenetest::RenderCurrent(160, 120);
    EXPECT_NE(*AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 0), labelx) << "the style changed, so the map is rendered again";

    CurrentMolecule().RemoveAtom(0);
    scenetest::RenderCurrent(160, 120);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 1);
    EXPECT_EQ(*AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 0), redmap) << "the red atom, now number 0, keeps its own look";
}

namespace {

// The current scheme edited as the scheme editor does (a change of the light marked as such), and
// the picture built and drawn.
void EditScheme(const std::function<void(TScheme&)>& how, bool light) {
    TScheme working;
    working.Assign(DrawScheme(CurPicture()));
    how(working);
    TSchemeEditMarks marks;
    marks.lightcolchanged = light;
    ApplySchemeEdit(CurPicture(), CurScene(), CurrentMolecule(), DrawScheme(CurPicture()), working, marks);
    scenetest::RenderCurrent(160, 120);
}

// The atom is drawn with the maps a scene with no maps yet would render.
bool MapsAsFresh(int atom) {
    TScene fresh;
    return *AtomMap(CurPicture(), CurScene(), CurrentMolecule(), atom) == *AtomMap(CurPicture(), fresh, CurrentMolecule(), atom);
}

} // namespace

// An atom's own sphere maps are rendered under the light of the scheme: a change of either light
// through the scheme editor draws the atom as a scene with no maps yet would, whether the atom is
// painted with a label or styled on its own.
TEST(SceneBuild, OwnSphereMapsFollowTheLight) {
    const std::vector<std::pair<const char*, std::function<void(TScheme&)>>> changes = {
        {"the main light and its direction",
         [](TScheme& s) {
             s.mainlight.diffint *= 0.5;
             s.lightvect = {-s.lightvect.x, s.lightvect.y, s.lightvect.z};
         }},
        {"the second light's colour", [](TScheme& s) { s.secondlight.color = {1.0, 0.2, 0.2}; }},
        {"the second light's strength", [](TScheme& s) { s.secondlight.diffint = s.secondlight.diffint * 0.3 + 0.5; }},
        {"the second light's direction", [](TScheme& s) { s.secondlightvect = {-s.secondlightvect.y, s.secondlightvect.x + 0.5, s.secondlightvect.z}; }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        LoadPaintedAndRedCarbons();
        EditScheme([](TScheme& s) { s.drawsecondlight = true; }, true);
        const TSphereMap before = *AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 1);
        EditScheme(change, true);
        for (int atom : {0, 1}) EXPECT_TRUE(MapsAsFresh(atom)) << "atom " << atom << " is drawn with the maps of the light before";
        EXPECT_FALSE(*AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 1) == before) << "the change shows on the atom";
    }
}

// A selected atom with a style of its own is drawn in the selection's material, or in its own one
// with a border: the scheme's choice between them, changed in the editor, draws it anew.
TEST(SceneBuild, OwnSphereMapsFollowTheSchemesWayOfShowingTheSelection) {
    LoadPaintedAndRedCarbons();
    CurrentMolecule().SetSelectedFromArray({1});
    EditScheme([](TScheme& s) { s.SelectAtomsWithBorder = false; }, false);
    const TSphereMap selected = *AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 1);
    EditScheme([](TScheme& s) { s.SelectAtomsWithBorder = true; }, false);
    EXPECT_TRUE(MapsAsFresh(1)) << "the selected atom keeps the map of the selection's material";
    EXPECT_FALSE(*AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 1) == selected);
}

// While schemes are mixed, an atom drawn in another scheme than the current one has maps of its
// own: an edit of that scheme draws it as a scene with no maps yet would.
TEST(SceneBuild, OwnSphereMapsFollowTheMixedSchemeOfTheAtom) {
    Prepare("Ball and stick");
    scenetest::LoadCurrent("C 0 0 0\nC 3 0 0\n");
    ASSERT_GE(SchemesData.SchemesCount, 2);
    const int other = (SchemesData.curscheme + 1) % SchemesData.SchemesCount;
    SchemesData.MixedSchemesMode = true;
    CurrentMolecule().atoms[1]->FSchemeApplied = other;
    CurrentMolecule().atoms[1]->StyleChanged();
    scenetest::RenderCurrent(160, 120);
    const TSphereMap before = *AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 1);
    TScheme& edited = *SchemesData.schemes[static_cast<std::size_t>(other)];
    TScheme working;
    working.Assign(edited);
    working.atomsinfo[6].Surf = RedSurface();
    TSchemeEditMarks marks;
    marks.atomsurfchanged[6] = true;
    ApplySchemeEdit(CurPicture(), CurScene(), CurrentMolecule(), edited, working, marks);
    scenetest::RenderCurrent(160, 120);
    EXPECT_TRUE(MapsAsFresh(1)) << "the atom is drawn in its scheme's carbon before the edit";
    EXPECT_FALSE(*AtomMap(CurPicture(), CurScene(), CurrentMolecule(), 1) == before);
    SchemesData.MixedSchemesMode = false;
}

TEST(SceneBuild, BondCylinderCountsOutsideTheTableAreClamped) {
    std::vector<TVect> offs;
    SetCylsToRound(0.1, 0, offs);
    EXPECT_EQ(offs.size(), 1u);
    SetCylsToRound(0.1, 1000, offs);
    EXPECT_EQ(offs.size(), 101u);
    SetCylsToRound(0.1, 2, offs);
    ASSERT_EQ(offs.size(), 2u);
    EXPECT_NEAR(CoordsDist(offs[0], offs[1]), 0.16, 1e-12);
    Prepare("Ball and stick");
    scenetest::LoadCurrent(scenetest::kDivinylbenzene);
    for (int n : {0, -5, 1000}) {
        DrawScheme(CurPicture()).bondsinfo[btSingle].Number = n;
        scenetest::RenderCurrent(160, 120);
        EXPECT_GT(CountFigures(&T3dfigure::IsCylinder), 0) << n;
    }
    ReadSchemes(CurPicture(), CurScene(), CurrentMolecule());
}

// Atom types outside the element table (from a reader that forgot to map them) reach the scene
// as dummies without bonds; an atom whose type is changed behind the molecule's back still
// draws with the dummy style and never indexes the scheme's tables.
TEST(SceneBuild, AtomsOfNoTableElementDrawAsDummies) {
    Prepare("Ball and stick");
    InitCurrentMolecule();
    moltest::UseShippedBondTable();
    TMolData m = moltest::MolFromText("O 0 0 0\nH 0.96 0 0\nH -0.24 0.93 0\n");
    m.AddAtom(-1, TVect{0, -0.9, 0});
    m.AddAtom(200, TVect{0, 0, 0.9});
    m.CountBonds(true, true, false);
    EXPECT_EQ(m.FBondsCount, 2) << "only the O-H bonds";
    CurrentMolecule().ApplyMolData(m);
    ASSERT_EQ(CurrentMolecule().AtomsCount, 5);
    EXPECT_EQ(CurrentMolecule().atoms[3]->typ, atDummy);
    EXPECT_EQ(CurrentMolecule().atoms[4]->typ, atDummy);
    scenetest::RenderCurrent(160, 120);
    EXPECT_EQ(CountFigures(&T3dfigure::IsSphere), 5);
    CurrentMolecule().atoms[4]->typ = 200;
    CurrentMolecule().atoms[4]->StyleChanged();
    scenetest::RenderCurrent(160, 120);
    EXPECT_EQ(CountFigures(&T3dfigure::IsSphere), 5);
    EXPECT_DOUBLE_EQ(StyleInForce(CurPicture(), *CurrentMolecule().atoms[4]).Radius, DrawScheme(CurPicture()).atomsinfo[atDummy].Radius);
    EXPECT_EQ(CurrentMolecule().atoms[4]->GetVanRad(), 0.0);
    CurrentMolecule().atoms[4]->typ = atDummy;
}

// A new atom takes the label style the scheme in force gave the molecule; its style in force is worked
// out from the scheme, an individual style and the selection whenever it is asked for.
TEST(SceneBuild, NewAtomTakesTheSchemesLabelStyleAndStyleInForce) {
    Prepare("Ball and stick");
    TScheme& scheme = DrawScheme(CurPicture());
    scheme.captionstyle.fSizeKoef = 1.7;
    TakeSchemeLabels(CurPicture(), CurrentMolecule()); // as an edit of the scheme does
    CurrentMolecule().AddAtom(TVect{}, 7);
    EXPECT_DOUBLE_EQ(CurrentMolecule().atoms[0]->caption.fSizeKoef, 1.7);
    EXPECT_DOUBLE_EQ(StyleInForce(CurPicture(), *CurrentMolecule().atoms[0]).Radius, scheme.atomsinfo[7].Radius);
    TAtomTypeInfo own;
    own.Radius = 0.9;
    CurrentMolecule().atoms[0]->SetNewStyle(own);
    EXPECT_DOUBLE_EQ(StyleInForce(CurPicture(), *CurrentMolecule().atoms[0]).Radius, 0.9);
    scheme.SelectAtomsWithBorder = false;
    CurrentMolecule().atoms[0]->Selected = true;
    CurrentMolecule().atoms[0]->GraySelection = true;
    EXPECT_EQ(SurfaceInForce(CurPicture(), *CurrentMolecule().atoms[0]).diffuse.red, GraySurface().diffuse.red);
    ReadSchemes(CurPicture(), CurScene(), CurrentMolecule());
}

TEST(SceneBuild, LineAroundSpheresAndBondTypes) {
    TVect p1, p2;
    ASSERT_TRUE(CountLineCoordsToAvoidSphereIntersection({0, 0, 0}, {2, 0, 0}, p1, 0.5, 0.3, 0.1, p2));
    EXPECT_NEAR(p1.x, 0.6, 1e-12);
    EXPECT_NEAR(p2.x, 1.6, 1e-12);
    EXPECT_FALSE(CountLineCoordsToAvoidSphereIntersection({0, 0, 0}, {0.01, 0, 0}, p1, 0.5, 0.3, 0.1, p2));
    EXPECT_EQ(BondOrderToType(0.55), btHBond);
    EXPECT_EQ(BondOrderToType(1.2), btAromatic);
    EXPECT_EQ(BondOrderToType(1.65), btDouble);
    EXPECT_EQ(BondOrderToType(2.5), btTriple);
}

TEST(SceneBuild, StructuralFormulaDrawsRingCirclesAndLines) {
    Prepare("Structural formula");
    scenetest::LoadCurrent(scenetest::kDivinylbenzene);
    scenetest::RenderCurrent(320, 240);
    EXPECT_TRUE(CurScene().CurrentMoleculeHasAromaticCycles);
    int circles = 0, lines = 0;
    for (int i = 0; i < CurPicture().numberoffigures; ++i) {
        if (auto* c = dynamic_cast<TArCyrcle*>(CurPicture().scene[i])) {
            ++circles;
            EXPECT_GT(c->FVRad, 5) << "a ring seen face-on has a full circle";
        }
        if (dynamic_cast<TComplexLine*>(CurPicture().scene[i])) ++lines;
    }
    EXPECT_EQ(circles, 1);
    // Hydrogens are counted into the labels and hidden, so only the carbon skeleton has lines.
    EXPECT_EQ(lines, 10);
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i)
        EXPECT_EQ(MoleculeFigures(CurScene()).AtomSphere(CurrentMolecule(), i) != nullptr, CurrentMolecule().atoms[i]->typ == 6) << i;
    // Without aromatic rings no circle and no flag.
    scenetest::LoadCurrent("C 0 0 0\nC 1.53 0 0\nH -0.4 1 0\nH 1.9 1 0\n");
    scenetest::RenderCurrent(160, 120);
    EXPECT_FALSE(CurScene().CurrentMoleculeHasAromaticCycles);
}

TEST(SphereMapCache, SharedMapsAndRelease) {
    scenetest::UseShippedSchemes("spheremaps_user");
    scenetest::LoadCurrent("C 0 0 0\nO 1.2 0 0\nN 2.4 0 0\n");
    scenetest::RenderCurrent(160, 120);
    EXPECT_TRUE(CurScene().mappointers[6].map);
    EXPECT_TRUE(CurScene().mappointers[7].map);
    EXPECT_EQ(MapPointer(CurPicture(), CurScene(), 6), MapPointer(CurPicture(), CurScene(), 6));
    FreeMapPointers(CurScene(), CurrentMolecule());
    EXPECT_TRUE(CurScene().mappointers[7].map) << "the molecule still has nitrogen";
    CurrentMolecule().RemoveAtom(2);
    FreeMapPointers(CurScene(), CurrentMolecule());
    EXPECT_TRUE(CurScene().mappointers[6].map) << "C, H and O maps are kept";
    EXPECT_FALSE(CurScene().mappointers[7].map);
    // With no ambient light the selection material gets the guarded factor.
    DrawScheme(CurPicture()).mainlight.ambint = 0;
    AllSchemeChanged(CurPicture(), CurScene(), CurrentMolecule());
    EXPECT_NEAR(CurPicture().SelectSurface.ambient.red, 7000, 1e-6);
    ReadSchemes(CurPicture(), CurScene(), CurrentMolecule());
}

