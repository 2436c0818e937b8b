#include "mainwindow/scene_services.h"

#include "molecule/current_molecule.h"
#include "results/result_data.h"

#include "render/draw_frame.h"
#include "render/picture.h"
#include "scene/atom_bond_figures.h"
#include "scene/isosurface_figures.h"
#include "scene/molecule_display.h"
#include "scene/molecule_view.h"
#include "scene/overlay_objects.h"
#include "scene/scene.h"
#include "scene/scene_build.h"
#include "scene/scheme_files.h"
#include "scene/scheme_list_state.h"
#include "scene/shown_vectors.h"
#include "scene/sphere_maps.h"

bool MwReadSchemes(TPicture& pic, TScene& scene, TMolecule& mol) { return ReadSchemes(pic, scene, mol) > 0; }

TSceneServices::TSceneServices(TMolecule& mol, TResultData& results, TScene& scene, TPicture& pic)
    : FResults(results) {
    // The molecule labels its atoms as the scheme of this picture does.
    TakeSchemeLabels(pic, mol);
    InstallStepConstructions(pic, scene, results);
}

TSceneServices::~TSceneServices() {
    FResults.Hooks.ShowStepConstructions = {};
}
