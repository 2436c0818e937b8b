#pragma once
// The scene: what is shown besides the molecule itself and what the scene builds keep between
// frames, held in one object instead of loose variables. The overlay objects, the shown vectors,
// the isosurface meshes, the spheres of tool windows, the shared sphere maps and the figures of
// the atoms and bonds.
#include "render/spheres.h"
#include "scene/atom_bond_figures.h"
#include "scene/isosurface_figures.h"
#include "scene/overlay_objects.h"
#include "scene/shown_vectors.h"
#include "scene/sphere_maps.h"
#include "scene/tool_spheres.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

struct TScene {
    TScene() = default;
    TScene(const TScene&) = delete;
    TScene& operator=(const TScene&) = delete;
    // Frees the overlay objects, the parked ones too.
    ~TScene();

    // The user's overlay objects (owned), and those parked while a picture is shown without them.
    TPutingFigure* Objects[MaxOverlayObjects] = {};
    int ObjectsCount = 0;
    TPutingFigure* OldObjects[MaxOverlayObjects] = {};
    int OldObjectsCount = 0;

    // The vectors of what is displayed, and those that survive a change of the shown structure.
    TShownVectors ShownVectors;
    // What the last build saw: the clearings of the molecule (its ClearedStamp) and the changes of
    // the shown vectors (their Edits).
    std::uint64_t BuiltWithCleared = 0, BuiltWithVectorEdits = 0;
    TShownVectors ConstantShownVectors;

    // The isosurface; the meshes other windows show beside it (not owned); the surfaces the user
    // keeps on screen (owned).
    TIsoData IsoData{true};
    std::vector<TIsoData*> OtherIsoData;
    std::vector<std::unique_ptr<TIsoData>> KeptSurfaces;

    // Sphere sets of tool windows (not owned), and one map per set for the figures of the last build.
    std::vector<const TToolSphereSet*> ToolSphereSets;
    std::vector<std::unique_ptr<TSphereMap>> ToolSphereMaps;

    // Shared sphere maps: lit and shadowed per element with the element's atom count, and those of
    // the selection, the grey selection, the vector types and the van der Waals spheres.
    std::array<TSphereMapPointer, SchemeElementsCount> mappointers;
    std::array<TSphereMapPointer, SchemeElementsCount> shmappointers;
    std::unique_ptr<TSphereMap> pselwhitemap, pselwhiteshmap, pgraymap, pgrayshmap, pvanmap;
    std::array<std::unique_ptr<TSphereMap>, VectTypesCount> pvectsmap, pvectsshmap;

    // The figures of the current molecule's atoms and bonds.
    TMoleculeFigures Figures;

    // Found by the last scene build: the current molecule has aromatic cycles.
    bool CurrentMoleculeHasAromaticCycles = false;
    // Labels are drawn on selected atoms only.
    bool ShowLabelsOnSelectedAtomsOnly = false;

    // The stamp of what the figures were built from (SceneSourceStamp; 0: never built).
    std::uint64_t BuiltFrom = 0;
};
