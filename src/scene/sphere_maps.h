#pragma once
// Shared sphere maps: one lit and one shadowed map per element and per special material,
// rendered under the current scheme when first asked for and kept until released.
#include "render/display_scheme.h"
#include "render/spheres.h"

#include <array>
#include <memory>

struct TPicture;
struct TScene;
class TMolecule;

struct TSphereMapPointer {
    std::unique_ptr<TSphereMap> map;
};

const TSphereMap* MapPointer(TPicture& pic, TScene& scene, int atomtype);
const TSphereMap* ShMapPointer(TPicture& pic, TScene& scene, int atomtype);
const TSphereMap* SelWhiteMapPointer(TPicture& pic, TScene& scene);
const TSphereMap* SelWhiteShMapPointer(TPicture& pic, TScene& scene);
const TSphereMap* GrayMapPointer(TPicture& pic, TScene& scene);
const TSphereMap* GrayShMapPointer(TPicture& pic, TScene& scene);
const TSphereMap* GetVectsMapPointer(TPicture& pic, TScene& scene, TVectType vecttype);
const TSphereMap* GetVectsShMapPointer(TPicture& pic, TScene& scene, TVectType vecttype);
const TSphereMap* VanMapPointer(TPicture& pic, TScene& scene);

// Frees the maps of elements no atom of the molecule has, except H, C and O.
void FreeMapPointers(TScene& scene, const TMolecule& mol);
void AtomTypeColorChanged(TScene& scene, TMolecule& mol, int charge);
void LightChanged(TScene& scene, TMolecule& mol);
// The current scheme changed or was edited.
void AllSchemeChanged(TPicture& pic, TScene& scene, TMolecule& mol);
