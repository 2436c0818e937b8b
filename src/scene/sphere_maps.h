#pragma once
// Shared sphere maps: one lit and one shadowed map per element and per special material,
// rendered under the current scheme when first asked for and kept until released.
#include "render/display_scheme.h"
#include "render/spheres.h"

#include <array>
#include <memory>

struct TSphereMapPointer {
    int count = 0; // atoms of the element in the current molecule
    std::unique_ptr<TSphereMap> map;
};

const TSphereMap* MapPointer(int atomtype);
const TSphereMap* ShMapPointer(int atomtype);
const TSphereMap* SelWhiteMapPointer();
const TSphereMap* SelWhiteShMapPointer();
const TSphereMap* GrayMapPointer();
const TSphereMap* GrayShMapPointer();
const TSphereMap* GetVectsMapPointer(TVectType vecttype);
const TSphereMap* GetVectsShMapPointer(TVectType vecttype);
const TSphereMap* VanMapPointer();
// True when the map has been rendered and is held (for tests and diagnostics).
bool HasMapOfType(int atomtype);

// Element counts, kept by the current molecule through its hooks.
void SphereMapsAddAtomOfType(int charge);
void SphereMapsRemovedAtomOfType(int charge);
// Frees the maps of elements no atom uses, except H, C and O.
void FreeMapPointers();
void AtomTypeColorChanged(int charge);
void LightChanged();
// The current scheme changed or was edited.
void AllSchemeChanged();
// Connects the element counts to the current molecule (once at start).
void InstallSphereMapCache();
