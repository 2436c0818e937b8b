#include "mainwindow/sceneseam.h"

#include "scene/isodata_u.h"
#include "scene/overlayobjects.h"
#include "scene/scenebuild_u.h"
#include "scene/schemelist_u.h"
#include "scene/shownvectors_u.h"
#include "scene/withspheremaps.h"

void MwGenerateScene() { GenerateScene(); }

bool MwReadSchemes() { return ReadSchemes() > 0; }

void MwInstallSceneServices() {
    InstallSphereMapCache();
    InstallShownVectors();
    InstallIsoData();
    // The user's overlay objects (labels, lines, the colour legend) are drawn with every frame.
    InstallOverlayObjects();
}
