// Frames of fixed scenes held to their pixel checksums, drawn on one thread and on four: a
// small molecule in every shipped display scheme, shadows on and off, atom labels and shown
// parameters, bonds drawn over their atom, a crystal with its cell, and an isosurface. Any change
// of a byte of these pictures fails here; a change meant to alter them rewrites the values with
// QV_UPDATE_GOLDEN=1 (the test then prints the new table) and is reviewed by eye.
#include "main_form_fixture.h"
#include "results_nodes.h"
#include "../installed_core_objects.h"

#include "explorer/ui/cube_panel.h"
#include "explorer/ui/results_tree_window.h"
#include "results/options.h"
#include "results/ui/hint_form.h"
#include "mainwindow/ui/results_dock.h"
#include "mainwindow/caption_commands.h"
#include "molecule/current_molecule.h"
#include "molecule/shown_parameters.h"
#include "render/draw_frame.h"
#include "render/row_bands.h"
#include "render/scene_bitmap.h"
#include "scene/isosurface_figures.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/scene_build.h"
#include "scene/scheme_list_state.h"
#include "scene/scheme_files.h"
#include "scene/molecule_view.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <QImage>
#include <QLineEdit>
#include <QToolButton>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace goldenframes {

std::uint64_t PixelHash() {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](std::uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            h ^= (v >> (8 * i)) & 0xFF;
            h *= 1099511628211ull;
        }
    };
    mix(static_cast<std::uint64_t>(CurPicture().SceneBitmap.width));
    mix(static_cast<std::uint64_t>(CurPicture().SceneBitmap.height));
    for (const IntColor c : CurPicture().SceneBitmap.pixels) mix(static_cast<std::uint64_t>(c));
    return h;
}

// The current scene drawn at 640 x 480 on `threads` threads.
std::uint64_t Frame(int threads) {
    const int saved = RenderThreads(CurPicture());
    SetRenderThreads(CurPicture(), threads);
    CurPicture().ImageWidth = 640;
    CurPicture().ImageHeight = 480;
    InitShowPutingArrays(CurPicture());
    UpdateShownKoordinates(CurPicture(), CurrentMolecule());
    FitViewToMolecule(CurPicture(), CurrentMolecule());
    UpdateShownKoordinates(CurPicture(), CurrentMolecule());
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
    DrawImageScene(CurPicture(), true);
    SetRenderThreads(CurPicture(), saved);
    return PixelHash();
}

bool UpdateGolden() {
    const char* v = std::getenv("QV_UPDATE_GOLDEN");
    return v && *v && std::string(v) != "0";
}

// Draws the scene on one and on four threads: both must give the golden frame.
void ExpectFrame(const std::string& name, std::uint64_t golden) {
    const std::uint64_t one = Frame(1);
    const std::uint64_t four = Frame(4);
    EXPECT_EQ(one, four) << name << ": four threads differ from one";
    if (UpdateGolden()) {
        if (const char* dir = std::getenv("QV_PICTURE_DIR"))
            QImage(reinterpret_cast<const uchar*>(CurPicture().SceneBitmap.pixels.data()), CurPicture().SceneBitmap.width, CurPicture().SceneBitmap.height,
                   CurPicture().SceneBitmap.width * 4, QImage::Format_RGB32)
                .save(QString::fromStdString(std::string(dir) + "/" + name + ".png"));
        std::printf("    {\"%s\", %lluull},\n", name.c_str(), static_cast<unsigned long long>(one));
        return;
    }
    EXPECT_EQ(one, golden) << name;
}

int SchemeNum(const std::string& name) {
    for (int i = 0; i < SchemesData.SchemesCount; ++i)
        if (SchemesData.schemes[i]->name == name) return i;
    return -1;
}

void ApplyScheme(int n) {
    SchemesData.curscheme = n;
    ApplyCurScheme(CurPicture(), CurScene(), CurrentMolecule());
}

const std::map<std::string, std::uint64_t> kGolden = {
    {"scheme Ball and stick", 15639143719149794278ull},
    {"scheme Sticks", 1178904222475936459ull},
    {"scheme Space filling", 12785992749153410097ull},
    {"scheme Wire", 11318809919271111844ull},
    {"scheme Structural formula", 5258875219545444826ull},
    {"ball and stick, shadows on", 15639143719149794278ull},
    {"ball and stick, shadows off", 18215781400408169443ull},
    {"atom labels", 1146875035800210361ull},
    {"labels and shown parameters", 7751637319523454824ull},
    {"ammonia, bonds over the nitrogen", 8548913580177605748ull},
    {"pyrite crystal", 1012499369346002336ull},
    {"isosurface", 3129663945150597708ull},
};

std::uint64_t Golden(const std::string& name) {
    const auto it = kGolden.find(name);
    return it == kGolden.end() ? 0 : it->second;
}

const char* const kCrystalFile = "cif/aiidacry17__pyrite.cif";

void ExpectMoleculeFrames(TMainForm& form);
void ExpectCrystalFrame(TMainForm& form);

} // namespace goldenframes

using goldenframes::ExpectFrame;
using goldenframes::Golden;
using goldenframes::kCrystalFile;

// Water in every scheme, with shadows on and off, atom labels and shown parameters.
void goldenframes::ExpectMoleculeFrames(TMainForm& form) {
    ASSERT_TRUE(form.Core.OpenFile(qvtest::FixtureFile("structfiles/water_modes.mol").string()));
    ASSERT_GT(SchemesData.SchemesCount, 4);
    for (int i = 0; i < SchemesData.SchemesCount; ++i) {
        goldenframes::ApplyScheme(i);
        const std::string name = "scheme " + SchemesData.schemes[i]->name;
        ExpectFrame(name, Golden(name));
    }
    const int ball = goldenframes::SchemeNum("Ball and stick");
    ASSERT_GE(ball, 0);
    goldenframes::ApplyScheme(ball);
    for (const bool shadows : {true, false}) {
        DrawScheme(CurPicture()).drawshadows = shadows;
        const std::string name = std::string("ball and stick, shadows ") + (shadows ? "on" : "off");
        ExpectFrame(name, Golden(name));
    }
    SetAtomTypesNumbersAsCaptions(CurrentMolecule());
    ExpectFrame("atom labels", Golden("atom labels"));
    TVariInfo d, a;
    d.typ = vtRange;
    d.num1 = 0;
    d.num2 = 1;
    a.typ = vtAngle;
    a.num1 = 1;
    a.num2 = 0;
    a.num3 = 2;
    CurrentMolecule().ShownVaries.AddVari(d);
    CurrentMolecule().ShownVaries.AddVari(a);
    ExpectFrame("labels and shown parameters", Golden("labels and shown parameters"));
    CurrentMolecule().ShownVaries.Clear();
    ClearAllLabels(CurrentMolecule());
}

// Pyrite with its lattice vectors and cell.
void goldenframes::ExpectCrystalFrame(TMainForm& form) {
    ASSERT_TRUE(form.Core.OpenFile(qvtest::TestDataFile(kCrystalFile).string()));
    QApplication::processEvents();
    Tresultdataform* w = mwtest::ClickLastMainGeometry();
    ASSERT_NE(w, nullptr);
    w->Tree.MenuItemClick("Showlatticevectors1", 0);
    w->Tree.MenuItemClick("Showcrystalcell1", 0);
    QApplication::processEvents();
    ExpectFrame("pyrite crystal", Golden("pyrite crystal"));
}

TEST(GoldenFrames, MoleculeInEverySchemeWithShadowsLabelsAndParameters) {
    mwtest::UserDirScope scope{"golden_frames_user"};
    auto form = mwtest::ShowFreshMainForm({1000, 760});
    const TInstallCoreObjects install{form->Core};
    goldenframes::ExpectMoleculeFrames(*form);
}

// Ammonia's bonds come towards the viewer from the nitrogen, drawn over it: their outlines
// follow the bonds' ends, with no dark wedge on the atom beside them.
TEST(GoldenFrames, BondsDrawnOverTheirAtom) {
    mwtest::UserDirScope scope{"golden_frames_ammonia"};
    auto form = mwtest::ShowFreshMainForm({1000, 760});
    const TInstallCoreObjects install{form->Core};
    ASSERT_TRUE(form->Core.OpenFile(qvtest::FixtureFile("structfiles/ammonia_bonds_in_front.xyz").string()));
    const int ball = goldenframes::SchemeNum("Ball and stick");
    ASSERT_GE(ball, 0);
    goldenframes::ApplyScheme(ball);
    ExpectFrame("ammonia, bonds over the nitrogen", Golden("ammonia, bonds over the nitrogen"));
}

TEST(GoldenFrames, CrystalWithItsCell) {
    QV_REQUIRE_TESTDATA(kCrystalFile);
    mwtest::UserDirScope scope{"golden_frames_crystal"};
    auto form = mwtest::ShowFreshMainForm({1000, 760});
    const TInstallCoreObjects install{form->Core};
    goldenframes::ExpectCrystalFrame(*form);
}

// Each of the window's hook installers sets only its own slots: installed again in reverse order,
// the window draws the same frames, and File > Open still fills the results window and shows
// the file's read notes (the warning of an ORCA Molden file with orbitals).
TEST(GoldenFrames, HooksInstalledInReverseOrderGiveTheSameFramesAndOpening) {
    const char* orcamolden = "molden/iodata__nh3_orca.molden";
    QV_REQUIRE_TESTDATA(kCrystalFile);
    QV_REQUIRE_TESTDATA(orcamolden);
    mwtest::UserDirScope scope{"golden_frames_hook_order"};
    // Each scene on a window of its own, as the tests above draw them.
    const auto reversedform = [] {
        auto form = mwtest::ShowFreshMainForm({1000, 760});
        const std::vector<TMainForm::THookInstaller>& installers = TMainForm::HookInstallers();
        form->InstallHooks({installers.rbegin(), installers.rend()});
        return form;
    };
    for (void (*scene)(TMainForm&) : {goldenframes::ExpectMoleculeFrames, goldenframes::ExpectCrystalFrame}) {
        auto form = reversedform();
        const TInstallCoreObjects install{form->Core};
        scene(*form);
    }

    auto form = reversedform();
    const TInstallCoreObjects install{form->Core};
    Options.ShowSpecialWarnings.fill(true);
    TShowWarningForm* warning = ShowWarningForm();
    warning->State.FOptionsNotShowNumber = -1;
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(orcamolden).string()));
    QApplication::processEvents();
    EXPECT_EQ(warning->State.FOptionsNotShowNumber, 2);
    Tresultdataform* w = resultdataform();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(mwtest::LastMainGeometryNode(*w), nullptr);
    EXPECT_EQ(form->ResultsDock()->ResultsWindow(), w);
}

TEST(GoldenFrames, Isosurface) {
    const std::string file = "cube/avo1__benzene-homo.cube";
    QV_REQUIRE_TESTDATA(file);
    mwtest::UserDirScope scope{"golden_frames_cube"};
    auto form = mwtest::ShowFreshMainForm({1000, 760});
    const TInstallCoreObjects install{form->Core};
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile(file).string()));
    QApplication::processEvents();
    Tresultdataform* w = resultdataform();
    ASSERT_NE(w, nullptr);
    TTreeNode* cube = nullptr;
    for (TTreeNode* n : w->Tree.Nodes())
        if (n->Data->Kind() == TNodeKind::Surf) cube = n;
    ASSERT_NE(cube, nullptr);
    w->ClickNode(cube);
    QApplication::processEvents();
    w->Tree.SurfCtl.surfvaledit.Text = "0.02";
    w->CubePanel()->surfvaledit->setText("0.02");
    w->CubePanel()->ShowSurfaceButton->click();
    ASSERT_GT(CurScene().IsoData.FCount, 0);
    ExpectFrame("isosurface", Golden("isosurface"));
    CurScene().IsoData.FullClear();
}
