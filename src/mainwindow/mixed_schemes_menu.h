#pragma once
// Mixed display schemes of the Display menu (the application itself is the scene's).
#include "scene/mixed_schemes.h"

#include <vector>

class TMolecule;

// The two groups of the Display menu's "Mixed": the atoms not selected and the selected ones.
void MixedSchemeGroups(const TMolecule& mol, std::vector<int>& nonselected, std::vector<int>& selectedatoms);
