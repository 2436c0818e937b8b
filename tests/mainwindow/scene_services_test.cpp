#include "mainwindow/main_window_core.h"

#include "main_window_test_helpers.h"
#include "molecule/current_molecule.h"
#include "molecule/mol_data.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "results/result_data.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/scheme_list_state.h"
#include "installed_molecule.h"

#include <memory>
#include <optional>

namespace {

// Whether the results' constructions hook is set.
std::vector<bool> HooksSet(const TDocument& doc) { return {bool(doc.Results.Hooks.ShowStepConstructions)}; }

TEST(SceneServices, TheHooksActOnTheCoresSceneAndPictureAndGoWithTheCore) {
    mwtest::UserDirScope scope{"sceneservices_user"};
    auto core = std::make_unique<TMainWindowCore>();
    std::optional<TMoleculeInstall> installed{core->Doc.Molecule};
    EXPECT_EQ(HooksSet(core->Doc), std::vector<bool>(1, false)) << "none before the start-up";
    core->LoadStartupData();
    EXPECT_EQ(HooksSet(core->Doc), std::vector<bool>(1, true));
    mwtest::LoadCurrent(mwtest::kWater);

    {
        // Another picture and scene installed meanwhile are not touched, even after a scheme switch.
        TOwnPicture other;
        TOwnScene otherscene;
        SchemesData.SetCurScheme(CurPicture(), SchemesData.curscheme);
        const double otherax = other.Picture.Kamera.rotmatrix.ax, coreax = core->Picture.Kamera.rotmatrix.ax;
        // A turn the molecule asks for is the core's picture's.
        CurrentMolecule().NoteChange({.View = {.turndx = 40, .turnheight = 300}});
        core->TakeChanges();
        EXPECT_NE(core->Picture.Kamera.rotmatrix.ax, coreax);
        EXPECT_EQ(other.Picture.Kamera.rotmatrix.ax, otherax);
        core->Scene.ShownVectors.AddVector(core->Picture, TVect{0, 0, 0}, TVect{1, 0, 0}, vtcustom);
        otherscene.Scene.ShownVectors.AddVector(other.Picture, TVect{0, 0, 0}, TVect{1, 0, 0}, vtcustom);
        // The vectors shown over a cleared molecule go when the core's scene is built next.
        core->TakeChanges();
        const std::unique_ptr<TMolData> water = CurrentMolecule().GetCurMolData();
        CurrentMolecule().ClearMolecule();
        CurrentMolecule().ApplyMolData(*water);
        core->TakeChanges();
        EXPECT_EQ(core->Scene.ShownVectors.FVectorsCount, 0);
        EXPECT_EQ(otherscene.Scene.ShownVectors.FVectorsCount, 1);
        // An applied step's constructions replace what the core's scene shows.
        core->Scene.ShownVectors.AddVector(core->Picture, TVect{0, 0, 0}, TVect{1, 0, 0}, vtcustom);
        core->Doc.Results.Hooks.ShowStepConstructions(nullptr);
        EXPECT_EQ(core->Scene.ShownVectors.FVectorsCount, 0);
        EXPECT_EQ(otherscene.Scene.ShownVectors.FVectorsCount, 1);
        // The rule on shadows of big molecules goes to the picture a scene is built for, and off again.
        const bool hide = SchemesData.FHideShadowsIfNumberOfAtomsBigger200;
        SchemesData.FHideShadowsIfNumberOfAtomsBigger200 = true;
        while (CurrentMolecule().AtomsCount < 201) CurrentMolecule().AddAtom(TVect{CurrentMolecule().AtomsCount * 2.0, 5, 0}, 1);
        core->TakeChanges();
        EXPECT_TRUE(core->Picture.ShadowsOffForSize);
        EXPECT_FALSE(other.Picture.ShadowsOffForSize);
        CurrentMolecule().RemoveAtom(CurrentMolecule().AtomsCount - 1);
        core->TakeChanges();
        EXPECT_FALSE(core->Picture.ShadowsOffForSize) << "200 atoms";
        SchemesData.FHideShadowsIfNumberOfAtomsBigger200 = hide;
    }

    // The molecule's hooks go with the core's molecule.
    installed.reset();
    core.reset();
    // Changes of another molecule after the core went reach nothing of it (the sanitizer build checks).
    CurrentMolecule().AddAtom(TVect{2, 0, 0}, 6);
    CurrentMolecule().AtomsChanged(true, "Add atom");
    CurrentMolecule().RemoveAtom(0);
    CurrentMolecule().ClearMolecule();
    CurrentMolecule().AtomsChanged(true, "Clear molecule");
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
}

} // namespace
