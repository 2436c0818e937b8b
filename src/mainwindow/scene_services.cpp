#include "mainwindow/scene_services.h"

#include "scene/isosurface_figures.h"
#include "scene/molecule_display.h"
#include "scene/overlay_objects.h"
#include "scene/scene_build.h"
#include "scene/scheme_files.h"
#include "scene/shown_vectors.h"
#include "scene/sphere_maps.h"

void MwGenerateScene() { GenerateScene(); }

bool MwReadSchemes() { return ReadSchemes() > 0; }

void MwInstallSceneServices(TPicture& pic, TScene& scene) {
    InstallSphereMapCache();
    InstallMoleculeDisplay();
    InstallShownVectors();
    InstallIsoData();
    // The user's overlay objects (labels, lines, the colour legend) are drawn with every frame.
    InstallOverlayObjects(pic, scene);
}
