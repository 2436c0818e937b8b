// What a scene is built from and what a frame is drawn from are kept as stamps: every input the
// scene build reads changes the scene's stamp, every input of the frame the frame's, and every
// kind of overlay object stamps the fields it is drawn from.
#include "scene_test_helpers.h"

#include "molecule/geometric_parameters.h"
#include "molecule/van_der_waals_radii.h"
#include "render/frame_stamp.h"
#include "scene/color_scale_legend.h"
#include "scene/isosurface_figures.h"
#include "scene/overlay_labels.h"
#include "scene/overlay_lines.h"
#include "scene/overlay_objects.h"
#include "scene/scene_stamp.h"
#include "scene/scheme_source.h"
#include "scene/scheme_list_state.h"
#include "scene/shown_vectors.h"
#include "scene/tool_spheres.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <typeinfo>
#include <utility>

namespace {

// Two tables of van der Waals radii, the first current, in place of the program's while it lives.
class TTwoRadiiTables {
public:
    TTwoRadiiTables() {
        TVanRadiiAllData mine;
        for (double grow : {0.0, 0.5}) {
            auto t = std::make_unique<TVanRadiiTable>();
            t->SetBuiltIn();
            for (TVanRadiiAtom& a : t->Atoms) a.Rad += grow;
            mine.Tables.push_back(std::move(t));
        }
        mine.TablesCount = 2;
        mine.CurTable = mine.Tables[0].get();
        FKept = std::exchange(VanRadiiTables, std::move(mine));
    }
    ~TTwoRadiiTables() { VanRadiiTables = std::move(FKept); }
    TTwoRadiiTables(const TTwoRadiiTables&) = delete;
    TTwoRadiiTables& operator=(const TTwoRadiiTables&) = delete;

private:
    TVanRadiiAllData FKept;
};

// A document of its own, shown in a picture and scene of its own: divinylbenzene with the van der
// Waals sphere of an atom, a label beside an atom, a shown distance and angle, a cell edge and an
// object of the user, built and drawn in the shipped scheme.
struct TShownDocument {
    TPicture Picture;
    TPictureInstall PictureInstalled{Picture};
    TOwnScene Scene;
    TMolecule& Mol = CurrentMolecule();

    TShownDocument() {
        RemoveAllSchemes(Picture);
        SchemesData = TSchemesData{};
        scenetest::UseShippedSchemes("scenestamps_user");
        scenetest::LoadCurrent(scenetest::kDivinylbenzene);
        Mol.atoms[0]->ShowVanSphere = true;
        TCaptionData label = Mol.atoms[11]->caption;
        label.ftext = "vinyl";
        label.fOnAtom = false;
        Mol.atoms[11]->SetCaption(label);
        Mol.ShownVaries.AddVari(RangeVari(0, 3));
        Mol.ShownVaries.AddVari(AngleVari(0, 1, 2));
        Scene.Scene.ShownVectors.AddVector(Picture, {-3, -3, 0}, {6, 0, 0}, vtCrystCell);
        AddObject(Scene.Scene, new TStaticLabel(Picture, "note", TFont{}, {20, 30}));
        scenetest::RenderCurrent(200, 150);
    }
    ~TShownDocument() { Mol.ShownVaries.Clear(); }

    bool SceneCurrent() const { return SceneIsCurrent(Picture, Scene.Scene, Mol); }
    bool FrameCurrent() const { return FrameIsCurrent(Picture); }
};

enum class TKeptBy { Scene, Frame };

struct TInputCase {
    const char* what;
    TKeptBy keptby;
    std::function<void(TShownDocument&)> change;
};

TToolSphereSet ToolSpheres() {
    TToolSphereSet set;
    set.Items.push_back({{1, 1, 1}, 0.7});
    set.surf = RedSurface();
    return set;
}

const std::vector<TInputCase>& InputCases() {
    static const std::vector<TInputCase> cases = {
        // The atoms.
        {"an atom moved", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.atoms[3]->pos.x += 0.1; }},
        {"an atom's element", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.atoms[3]->typ = 7; }},
        {"an atom's name", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.atoms[3]->Name = "C3'"; }},
        {"an atom hidden", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.atoms[3]->FHide = true; }},
        {"an atom's label", TKeptBy::Scene,
         [](TShownDocument& d) {
             TCaptionData c = d.Mol.atoms[3]->caption;
             c.ftext = "X";
             d.Mol.atoms[3]->SetCaption(c);
         }},
        {"an atom's own style", TKeptBy::Scene,
         [](TShownDocument& d) {
             TAtomTypeInfo red = DrawScheme(d.Picture).atomsinfo[6];
             red.Surf = RedSurface();
             d.Mol.atoms[3]->SetNewStyle(red);
         }},
        {"an atom's van der Waals sphere shown", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.atoms[3]->ShowVanSphere = true; }},
        {"the table of van der Waals radii", TKeptBy::Scene,
         [](TShownDocument&) {
             VanRadiiTables.CurTableNum = 1;
             VanRadiiTables.CurTable = VanRadiiTables.Tables[1].get();
         }},
        {"an atom drawn in another scheme", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.atoms[3]->FSchemeApplied = 1; }},
        // The bonds.
        {"a bond removed", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.RemoveBond(0); }},
        {"a bond's type", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.bonds[0]->Typ = btTriple; }},
        {"a bond hidden", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.bonds[0]->FHide = true; }},
        {"a bond's own style", TKeptBy::Scene,
         [](TShownDocument& d) {
             TBondTypeInfo thick = DrawScheme(d.Picture).bondsinfo[btSingle];
             thick.Radius *= 2;
             d.Mol.bonds[0]->SetNewStyle(thick);
         }},
        {"a bond's label", TKeptBy::Scene,
         [](TShownDocument& d) {
             TCaptionData c = d.Mol.bonds[0]->Caption();
             c.ftext = "1.40";
             d.Mol.bonds[0]->SetCaption(c);
         }},
        // The selection and the display switches.
        {"an atom selected", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.SetSelectedFromArray({3}); }},
        {"hydrogens hidden", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.SceneParams.ShowHydrogens = false; }},
        {"small atoms", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.SceneParams.SmallAtoms = !d.Mol.SceneParams.SmallAtoms; }},
        {"an extraction", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.ExtractModeData.ExtractionMode = true; }},
        {"labels on selected atoms only", TKeptBy::Scene, [](TShownDocument& d) { d.Scene.Scene.ShowLabelsOnSelectedAtomsOnly = true; }},
        // What is shown beside the molecule.
        {"a parameter shown", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.ShownVaries.AddVari(RangeVari(0, 4)); }},
        {"a parameter shown for an instant", TKeptBy::Scene, [](TShownDocument& d) { d.Mol.InstantVaries.AddVari(RangeVari(1, 4)); }},
        {"the cell", TKeptBy::Scene, [](TShownDocument& d) { d.Scene.Scene.ShownVectors.Vector(0).vect.x += 1; }},
        {"a vector that stays", TKeptBy::Scene,
         [](TShownDocument& d) { d.Scene.Scene.ConstantShownVectors.AddVector(d.Picture, {0, 0, 0}, {0, 0, 2}, vtDipole); }},
        {"the job's surface", TKeptBy::Scene,
         [](TShownDocument& d) {
             TIsoData& iso = d.Scene.Scene.IsoData;
             iso.PrepareBuff(-1, 1, -1, 1, -1, 1);
             iso.AddTriangle(iso.AddPoint({0, 0, 0}, {0, 0, 1}, true), iso.AddPoint({1, 0, 0}, {0, 0, 1}, true),
                             iso.AddPoint({0, 1, 0}, {0, 0, 1}, true));
             iso.Enabled = true;
         }},
        {"a surface kept", TKeptBy::Scene,
         [](TShownDocument& d) {
             TIsoData mesh;
             mesh.AddPoint({0, 0, 0}, {0, 0, 1}, true);
             mesh.Enabled = true;
             KeepIsoData(d.Scene.Scene, mesh, DrawScheme(d.Picture).isostyle);
         }},
        {"a tool window's spheres", TKeptBy::Scene,
         [](TShownDocument& d) {
             static const TToolSphereSet set = ToolSpheres();
             AddToolSphereSet(d.Scene.Scene, &set);
         }},
        {"an object of the user", TKeptBy::Scene,
         [](TShownDocument& d) { AddObject(d.Scene.Scene, new TPutingStaticLine({5, 5}, {50, 50}, TPen{})); }},
        // The schemes and the options.
        {"another scheme", TKeptBy::Scene,
         [](TShownDocument& d) {
             SchemesData.curscheme = (SchemesData.curscheme + 1) % SchemesData.SchemesCount;
             ApplyCurScheme(d.Picture, d.Scene.Scene, d.Mol);
         }},
        {"an element's colour in the scheme", TKeptBy::Scene,
         [](TShownDocument& d) { DrawScheme(d.Picture).atomsinfo[6].Surf = RedSurface(); }},
        {"the light", TKeptBy::Scene, [](TShownDocument& d) { DrawScheme(d.Picture).mainlight.diffint *= 0.5; }},
        {"the light's direction", TKeptBy::Scene, [](TShownDocument& d) { DrawScheme(d.Picture).lightvect.x += 0.3; }},
        {"the label rules of the scheme", TKeptBy::Scene,
         [](TShownDocument& d) { DrawScheme(d.Picture).AutoLabelsOnAtoms = !DrawScheme(d.Picture).AutoLabelsOnAtoms; }},
        {"schemes mixed", TKeptBy::Scene, [](TShownDocument&) { SchemesData.MixedSchemesMode = true; }},
        {"shadows of big molecules", TKeptBy::Scene,
         [](TShownDocument&) { SchemesData.FHideShadowsIfNumberOfAtomsBigger200 = !SchemesData.FHideShadowsIfNumberOfAtomsBigger200; }},
        {"planes of dihedrals", TKeptBy::Scene, [](TShownDocument& d) { d.Picture.OptionsDrawPlanesForDihedrals = true; }},
        {"the whole depth buffer", TKeptBy::Scene, [](TShownDocument& d) { d.Picture.NeedTotalZBuffer = true; }},
        // The frame.
        {"the camera turned", TKeptBy::Frame, [](TShownDocument& d) { d.Picture.Kamera.rotmatrix = RotateMatrixByx(d.Picture.Kamera.rotmatrix, 0.2); }},
        {"the camera moved", TKeptBy::Frame, [](TShownDocument& d) { d.Picture.Kamera.pos.z -= 1; }},
        {"the zoom", TKeptBy::Frame, [](TShownDocument& d) { d.Picture.kamzx *= 1.2; }},
        {"the point the view turns about", TKeptBy::Frame, [](TShownDocument& d) { d.Picture.RotationPoint.x += 1; }},
        {"parallel projection", TKeptBy::Frame, [](TShownDocument& d) { d.Picture.Isometry = true; }},
        {"the picture's width", TKeptBy::Frame, [](TShownDocument& d) { d.Picture.ImageWidth = 250; }},
        {"the picture's height", TKeptBy::Frame, [](TShownDocument& d) { d.Picture.ImageHeight = 190; }},
        {"an object picked", TKeptBy::Frame, [](TShownDocument& d) { d.Picture.SelectedObject = d.Scene.Scene.Objects[0]; }},
    };
    return cases;
}

} // namespace

TEST(SceneStamps, EveryInputOfTheBuildChangesTheScenesStampAndEveryInputOfTheFrameTheFramesStamp) {
    const TTwoRadiiTables tables;
    for (const TInputCase& c : InputCases()) {
        SCOPED_TRACE(c.what);
        TShownDocument d;
        ASSERT_TRUE(d.SceneCurrent() && d.FrameCurrent());
        c.change(d);
        if (c.keptby == TKeptBy::Scene) EXPECT_FALSE(d.SceneCurrent()) << "the scene is taken as built from it";
        else EXPECT_FALSE(d.FrameCurrent()) << "the frame is taken as drawn from it";
    }
}

namespace {

struct TOverlayCase {
    const char* kind;
    // The object of that kind (exactly) among the frame's overlay objects.
    const std::type_info& type;
    // A field of its own moved.
    std::function<void(TPutingFigure&)> move;
};

template <class T>
std::function<void(TPutingFigure&)> Moving(void (*move)(T&)) {
    return [move](TPutingFigure& f) { move(dynamic_cast<T&>(f)); };
}

const std::vector<TOverlayCase>& OverlayCases() {
    static const std::vector<TOverlayCase> cases = {
        {"a label of the user", typeid(TStaticLabel), Moving<TPutingLabel>([](TPutingLabel& l) { l.fText += "s"; })},
        {"a distance's label", typeid(TOverlappingLabel), Moving<TOverlappingLabel>([](TOverlappingLabel& l) { l.VectPos.x += 1; })},
        {"an angle's label", typeid(TArcLabel), Moving<TArcLabel>([](TArcLabel& l) { l.AddPos.x += 4; })},
        {"an atom's label beside it", typeid(TFigureLabel), Moving<TFigureLabel>([](TFigureLabel& l) { l.flineto.x += 4; })},
        {"a selected atom's border", typeid(TFigureBorder), Moving<TFigureBorder>([](TFigureBorder& b) { b.pos2.x += 4; })},
        {"a line of the user", typeid(TPutingStaticLine), Moving<TPutingLine>([](TPutingLine& l) { l.fpos2.x += 4; })},
        {"a pointer of the user", typeid(TPutingStaticPointer),
         Moving<TPutingStaticPointer>([](TPutingStaticPointer& p) { p.PointerLength += 4; })},
        {"a distance's line", typeid(TPutingMovingLine), Moving<TPutingMovingLine>([](TPutingMovingLine& l) { l.fVectPos2.x += 1; })},
        {"an angle's arc", typeid(tputingarc), Moving<tputingarc>([](tputingarc& a) { a.fpos3.x += 1; })},
        {"a colour scale", typeid(TPutingColorMap), Moving<TPutingColorMap>([](TPutingColorMap& m) { m.Fpos2.x += 4; })},
    };
    return cases;
}

TPutingFigure* OverlayOfType(const TPicture& pic, const std::type_info& type) {
    for (int i = 0; i < pic.numberofallputing; ++i)
        if (typeid(*pic.AllPuting[static_cast<std::size_t>(i)]) == type) return pic.AllPuting[static_cast<std::size_t>(i)];
    return nullptr;
}

} // namespace

// Each kind of overlay object adds its own fields to the frame's stamp: a moved line or arc is
// drawn again.
TEST(SceneStamps, EachKindOfOverlayObjectStampsItsOwnFields) {
    for (const TOverlayCase& c : OverlayCases()) {
        SCOPED_TRACE(c.kind);
        TShownDocument d;
        // Every kind in the frame: the selected atom framed, the objects of the user.
        DrawScheme(d.Picture).SelectAtomsWithBorder = true;
        d.Mol.SetSelectedFromArray({2});
        d.Mol.ShownVaries.AddVariToDemonstrate(RangeVari(10, 11));
        AddObject(d.Scene.Scene, new TPutingStaticPointer({5, 5}, {40, 40}, TPen{}));
        AddObject(d.Scene.Scene, new TPutingStaticLine({5, 60}, {40, 90}, TPen{}));
        AddObject(d.Scene.Scene, new TPutingColorMap({150, 20}, {170, 120}));
        scenetest::RenderCurrent(200, 150);
        TPutingFigure* object = OverlayOfType(d.Picture, c.type);
        ASSERT_NE(object, nullptr) << "the frame draws one";
        ASSERT_TRUE(d.FrameCurrent());
        c.move(*object);
        EXPECT_FALSE(d.FrameCurrent()) << "the frame is taken as drawn from it";
    }
}

// The draw places an object of the user that follows two atoms (a construction line) on the screen:
// the scene stays as built, and a turned camera draws a frame without building the scene again.
TEST(SceneStamps, AnObjectPlacedByTheDrawLeavesTheSceneAsBuilt) {
    TShownDocument d;
    AddBlackLineToObjects(d.Scene.Scene, d.Mol.atoms[0]->pos, d.Mol.atoms[3]->pos, 0.3, 0.3, false);
    scenetest::RenderCurrent(200, 150);
    EXPECT_TRUE(d.SceneCurrent()) << "as drawn";
    d.Picture.Kamera.rotmatrix = RotateMatrixByx(d.Picture.Kamera.rotmatrix, 0.2);
    DrawImageScene(d.Picture, true);
    EXPECT_TRUE(d.SceneCurrent()) << "drawn with the camera turned";
    EXPECT_TRUE(d.FrameCurrent());
}

namespace {

// The stamps a scheme is drawn under: its own, as the scene's and the frame's stamps take it, and
// the light of the atoms' own sphere maps.
struct TSchemeStamps {
    std::uint64_t scheme = 0;
    std::uint64_t light = 0;

    TSchemeStamps(TPicture& pic, TScheme& s) {
        TStamp stamp;
        AddToStamp(stamp, s);
        scheme = stamp.Value();
        SetDrawScheme(pic, &s);
        light = SphereMapLightStamp(pic);
        SetDrawScheme(pic, nullptr);
    }
};

// The shipped ball-and-stick scheme with its lists filled and the second light on, as its file
// reads.
TScheme FullScheme() {
    TScheme s;
    GetBuiltinScheme(s);
    s.drawsecondlight = true;
    s.AddAtomToLabelsTypes = {1, 9};
    s.CertainCaptionsOnAtomsToHide = {"C", "N"};
    s.CertainFrasgmentsToHide = {"CH3"};
    TScheme read;
    read.LoadFromBytes(s.SaveToBytes(SchemeBuildNum));
    return read;
}

// Offsets as runs ("14723-14730, 14790"), the first twelve runs.
std::string Runs(const std::vector<std::size_t>& offsets) {
    std::ostringstream out;
    int runs = 0;
    for (std::size_t i = 0; i < offsets.size(); ++i) {
        if (++runs > 12) {
            out << " and " << offsets.size() - i << " bytes more";
            break;
        }
        std::size_t j = i;
        while (j + 1 < offsets.size() && offsets[j + 1] == offsets[j] + 1) ++j;
        out << (i ? ", " : "") << offsets[i];
        if (j > i) out << "-" << offsets[j];
        i = j;
    }
    return out.str();
}

} // namespace

// The scheme's stamp and the sphere maps' light are made of the whole scheme: every byte of its
// file, changed in turn, that reads as another scheme (one that writes other bytes) changes both.
// The walk goes over the file as written, so a field the file gains is walked too.
TEST(SceneStamps, EveryFieldOfTheSchemesFileChangesItsStampAndTheSphereMapsLight) {
    TScheme base = FullScheme();
    const std::string bytes = base.SaveToBytes(SchemeBuildNum);
    TPicture pic;
    const TSchemeStamps before(pic, base);
    std::vector<std::size_t> unstamped, unlit;
    std::size_t changed = 0;
    for (std::size_t at = 0; at < bytes.size(); ++at) {
        std::string flipped = bytes;
        flipped[at] = static_cast<char>(flipped[at] ^ 1);
        TScheme other = base;
        try {
            other.LoadFromBytes(flipped);
        } catch (const EQuorvantaError&) {
            continue; // a count or length that no longer fits
        }
        if (other.SaveToBytes(SchemeBuildNum) == bytes) continue; // a bit the reading drops
        ++changed;
        const TSchemeStamps after(pic, other);
        if (after.scheme == before.scheme) unstamped.push_back(at);
        if (after.light == before.light) unlit.push_back(at);
    }
    EXPECT_GT(changed, bytes.size() / 2) << "most bytes of the file are fields";
    EXPECT_TRUE(unstamped.empty()) << "bytes of the file that change the scheme but not its stamp: " << Runs(unstamped);
    EXPECT_TRUE(unlit.empty()) << "bytes of the file that change the scheme but not the sphere maps' light: " << Runs(unlit);
}

// What the file leaves out is drawn all the same: each such field changed changes the scheme's
// stamp and the sphere maps' light.
TEST(SceneStamps, FieldsTheSchemesFileLeavesOutChangeItsStampAndTheSphereMapsLight) {
    const std::vector<std::pair<const char*, std::function<void(TScheme&)>>> cases = {
        {"the name", [](TScheme& s) { s.name += "2"; }},
        {"the file name", [](TScheme& s) { s.sourcefilename += "2"; }},
        {"the build number read", [](TScheme& s) { s.OldCCBuildNum += 1; }},
        {"an element's ellipse switch", [](TScheme& s) { s.atomsinfo[8].FWithEllipse = !s.atomsinfo[8].FWithEllipse; }},
        {"the label style's text", [](TScheme& s) { s.captionstyle.ftext += "x"; }},
        {"the cavity's kind", [](TScheme& s) { s.CavityStyle.Style = s.CavityStyle.Style == ispoints ? istriangles : ispoints; }},
        {"the cavity's material", [](TScheme& s) { s.CavityStyle.Surf.specular.red += 0.1; }},
        {"the cavity's colour", [](TScheme& s) { s.CavityStyle.Col ^= 0x10; }},
        {"the cavity's transparency", [](TScheme& s) { s.CavityStyle.Transp = !s.CavityStyle.Transp; }},
        {"the PCM spheres' material", [](TScheme& s) { s.PCMSpheresStyle.surf.transparent = !s.PCMSpheresStyle.surf.transparent; }},
        {"the internal parameters' font", [](TScheme& s) { s.IntParamsStyle.Font.italic = !s.IntParamsStyle.Font.italic; }},
        {"the internal parameters' pen", [](TScheme& s) { s.IntParamsStyle.Pen.width += 1; }},
        {"the internal parameters' arc pen", [](TScheme& s) { s.IntParamsStyle.ArcPen.color ^= 0x10; }},
        {"the internal parameters' digits", [](TScheme& s) { s.IntParamsStyle.DigNumAng += 1; }},
        {"the crystal vectors' thickness", [](TScheme& s) { s.FAddThicknessToCrystVect = !s.FAddThicknessToCrystVect; }},
    };
    TScheme base = FullScheme();
    TPicture pic;
    const TSchemeStamps before(pic, base);
    for (const auto& [what, change] : cases) {
        SCOPED_TRACE(what);
        TScheme other = base;
        change(other);
        ASSERT_EQ(other.SaveToBytes(SchemeBuildNum), base.SaveToBytes(SchemeBuildNum)) << "the file leaves it out";
        const TSchemeStamps after(pic, other);
        EXPECT_NE(after.scheme, before.scheme);
        EXPECT_NE(after.light, before.light);
    }
}
