#pragma once
#include <utility>
// The shipped schemes and small molecules in the current molecule, for the scene tests.
#include "../molecule/mol_test_helpers.h"
#include "test_data.h"
#include "molecule/current_molecule.h"
#include "platform/paths.h"
#include "render/draw_frame.h"
#include "render/camera_lighting.h"
#include "scene/molecule_display.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/scheme_files.h"
#include "scene/scene_build.h"
#include "scene/sphere_maps.h"
#include "scene/molecule_view.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <string>

namespace scenetest {

// p-Divinylbenzene (trans), planar, built from standard bond lengths and 120 degree angles.
constexpr const char* kDivinylbenzene = R"(
C 1.3900 0.0000 0.0000
C 0.6950 1.2038 0.0000
C -0.6950 1.2038 0.0000
C -1.3900 0.0000 0.0000
C -0.6950 -1.2038 0.0000
C 0.6950 -1.2038 0.0000
H 1.2350 2.1391 0.0000
H -1.2350 2.1391 0.0000
H -1.2350 -2.1391 0.0000
H 1.2350 -2.1391 0.0000
C 2.8600 0.0000 0.0000
C 3.5300 1.1605 0.0000
H 3.4000 -0.9353 0.0000
H 4.6100 1.1605 0.0000
H 2.9900 2.0958 0.0000
C -2.8600 0.0000 0.0000
C -3.5300 -1.1605 0.0000
H -3.4000 0.9353 0.0000
H -4.6100 -1.1605 0.0000
H -2.9900 -2.0958 0.0000
)";

// The shipped schemes of the build, read as at start-up, with a fresh user folder.
inline void UseShippedSchemes(const std::string& userdir) {
    qv::Paths::SetDataDir(qvtest::BuiltDataDir());
    qv::Paths::SetUserDataDir(qvtest::TempDir(userdir));
    TakeSchemeLabels(CurPicture(), CurrentMolecule());
    ReadSchemes(CurPicture(), CurScene(), CurrentMolecule());
}

// Puts the molecule (with perceived bonds) into a freshly reset current molecule.
inline void LoadCurrent(const std::string& text) {
    InitCurrentMolecule();
    TakeSchemeLabels(CurPicture(), CurrentMolecule());
    moltest::UseShippedBondTable();
    TMolData m = moltest::MolFromText(text);
    m.CountBonds(true, false, false);
    CurrentMolecule().ApplyMolData(m);
    // The view does what the new molecule asked of it, as the window's core does.
    ApplyViewRequest(CurPicture(), CurrentMolecule(), std::exchange(CurrentMolecule().Changes.View, {}));
}

inline int SchemeNumByName(const std::string& name) {
    for (int i = 0; i < SchemesData.SchemesCount; ++i)
        if (SchemesData.schemes[i]->name == name) return i;
    return -1;
}

// Applies the named scheme of the list.
inline bool ApplySchemeByName(const std::string& name) {
    const int n = SchemeNumByName(name);
    if (n < 0) return false;
    SchemesData.curscheme = n;
    ApplyCurScheme(CurPicture(), CurScene(), CurrentMolecule());
    return true;
}

// A picture of the current molecule in the current scheme, fitted to width x height.
inline void RenderCurrent(int width, int height) {
    CurPicture().ImageWidth = width;
    CurPicture().ImageHeight = height;
    InitShowPutingArrays(CurPicture());
    UpdateShownKoordinates(CurPicture(), CurrentMolecule());
    qvtest::BuildScene(CurPicture(), CurScene(), CurrentMolecule());
    DrawImageScene(CurPicture(), true);
}

} // namespace scenetest
