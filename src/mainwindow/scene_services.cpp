#include "mainwindow/scene_services.h"

#include "molecule/current_molecule.h"
#include "results/result_hooks.h"

#include "render/draw_frame.h"
#include "render/picture.h"
#include "scene/molecule_display.h"
#include "scene/molecule_view.h"
#include "scene/overlay_objects.h"
#include "scene/scene.h"
#include "scene/scene_build.h"
#include "scene/scheme_files.h"
#include "scene/shown_vectors.h"
#include "scene/sphere_maps.h"

void MwGenerateScene() { GenerateScene(); }

bool MwReadSchemes() { return ReadSchemes() > 0; }

namespace {
void InstallSceneHooks(TScene& scene) {
    MoleculeScene.atomadded = [&scene](int element) { SphereMapsAddAtomOfType(scene, element); };
    MoleculeScene.atomremoved = [&scene](int element) { SphereMapsRemovedAtomOfType(scene, element); };
    MoleculeScene.renumbered = [&scene] { scene.Figures.MarkRenumbered(); };
    scene.FiguresHearRenumbering = true;
    MoleculeScene.clearvectors = [&scene](bool constanttoo) {
        scene.ShownVectors.Clear();
        if (constanttoo) scene.ConstantShownVectors.Clear();
    };
    MoleculeScene.surfacecentre = [&scene](TVect& c) {
        if (scene.IsoData.FCount == 0) return false;
        c = scene.IsoData.MidOfPoints();
        return true;
    };
}

void InstallViewHooks(TScene& scene, TPicture& pic) {
    MoleculeView.shownanew = [&pic] { UpdateShownKoordinates(pic); };
    MoleculeView.fit = [&pic] {
        FitViewToMolecule(pic);
        pic.RotationPoint = MidOfAll();
    };
    MoleculeView.outofimage = [&pic] { return HasAtomsOutOfImage(pic); };
    MoleculeView.addposition = [&pic](int vx, int vy) { return PosForAtomAddition(pic, vx, vy); };
    MoleculeView.finishinsertion = [&pic](const std::string& name, bool wereallinside) {
        FinishInsertion(pic, name, wereallinside);
    };
    MoleculeView.rotation = [&pic] { return pic.Kamera.rotmatrix; };
    MoleculeView.save = [&pic] { return SaveView(pic); };
    MoleculeView.turn = [&pic](int dx, int dy, int height) { TurnView(pic, dx, dy, height); };
    MoleculeView.clearfigures = [&scene, &pic] {
        ClearScene(pic);
        scene.Figures.ForgetFigures();
    };
}
} // namespace

TSceneServices::TSceneServices(TScene& scene, TPicture& pic) {
    // The label rules of the scheme in force, and the results' plain-function hook of the vectors.
    InstallMoleculeDisplay();
    InstallShownVectors();
    InstallSceneHooks(scene);
    InstallViewHooks(scene, pic);
    // The user's overlay objects (labels, lines, the colour legend) are drawn with every frame.
    InstallOverlayObjects(pic, scene);
}

TSceneServices::~TSceneServices() {
    MoleculeScene = {};
    MoleculeDisplay = {};
    MoleculeView = {};
    ResultHooks.ShowStepConstructions = nullptr;
}
