#pragma once
// Spheres that tool windows show over the current molecule (van der Waals spheres of the
// collision-diameter and area windows). They are scene figures, not atoms: saves, copies and the
// undo history never see them. Every set is drawn at each scene build until its owner removes it.
#include "foundation/geometry.h"
#include "render/colors_materials.h"

#include <vector>

struct TPicture;
struct TScene;

struct TToolSphere {
    TVect pos;
    double rad = 0;
};

struct TToolSphereSet {
    std::vector<TToolSphere> Items;
    tSurface surf;
};

// A window adds its set to those shown and removes it when it closes.
void AddToolSphereSet(TScene& scene, const TToolSphereSet* set);
void RemoveToolSphereSet(TScene& scene, const TToolSphereSet* set);
// Adds the spheres of every set to the scene (one sphere map per set); called by GenerateScene.
void GenerateToolSpheres(TPicture& pic, TScene& scene);
