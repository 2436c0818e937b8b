#pragma once
// A main window core's scene, picture and molecule installed while the guard lives, for test helpers
// that draw into, or work on, the installed ones.
#include "installed_molecule.h"
#include "installed_picture.h"
#include "installed_scene.h"
#include "mainwindow/main_window_core.h"

class TInstallCoreObjects {
public:
    explicit TInstallCoreObjects(TMainWindowCore& core)
        : scene_(core.Scene), picture_(core.Picture), molecule_(core.Doc.Molecule) {}

private:
    TSceneInstall scene_;
    TPictureInstall picture_;
    TMoleculeInstall molecule_;
};
