#pragma once
// A main window core's scene and picture installed while the guard lives, for test helpers that
// draw into the installed ones. The molecule's scene hooks come back as they were: a scene that
// builds its figures listens to renumbering through them.
#include "installed_picture.h"
#include "installed_scene.h"
#include "mainwindow/main_window_core.h"
#include "molecule/current_molecule.h"

class TInstallCoreObjects {
public:
    explicit TInstallCoreObjects(TMainWindowCore& core) : scene_(core.Scene), picture_(core.Picture) {}
    ~TInstallCoreObjects() { CurrentMolecule().MoleculeScene = sceneHooks_; }

private:
    TMoleculeSceneHooks sceneHooks_ = CurrentMolecule().MoleculeScene;
    TSceneInstall scene_;
    TPictureInstall picture_;
};
