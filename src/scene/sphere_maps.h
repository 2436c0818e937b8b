#pragma once
// Shared sphere maps: one lit and one shadowed map per element and per special material,
// rendered under the current scheme when first asked for and kept until released.
#include "render/display_scheme.h"
#include "render/spheres.h"

#include <array>
#include <memory>

struct TPicture;
struct TScene;

struct TSphereMapPointer {
    int count = 0; // atoms of the element in the current molecule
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
// True when the map has been rendered and is held (for tests and diagnostics).
bool HasMapOfType(const TScene& scene, int atomtype);

// Element counts, kept by the current molecule through its hooks.
void SphereMapsAddAtomOfType(TScene& scene, int charge);
void SphereMapsRemovedAtomOfType(TScene& scene, int charge);
// Frees the maps of elements no atom uses, except H, C and O.
void FreeMapPointers(TScene& scene);
void AtomTypeColorChanged(TScene& scene, int charge);
void LightChanged(TScene& scene);
// The current scheme changed or was edited.
void AllSchemeChanged(TPicture& pic, TScene& scene);
// Connects the element counts of the scene to the current molecule.
void InstallSphereMapCache(TScene& scene);
