#pragma once
// Circle data of the aromatic rings of a molecule.
#include <vector>

#include "molecule/MolData_principalaxes.h"

// One entry per ring of Aromatic bonds (smallest rings of fused systems); mol is not changed.
std::vector<TArCycleData> GetArCyclesData(const TMolData& mol, const TRingSearchLimits& limits = {});
