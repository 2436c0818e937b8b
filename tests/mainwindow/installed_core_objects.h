#pragma once
// A main window core's scene and picture installed while the guard lives, for test helpers that
// draw into the installed ones.
#include "installed_picture.h"
#include "installed_scene.h"
#include "mainwindow/main_window_core.h"

class TInstallCoreObjects {
public:
    explicit TInstallCoreObjects(TMainWindowCore& core) : scene_(core.Scene), picture_(core.Picture) {}

private:
    TSceneInstall scene_;
    TPictureInstall picture_;
};
