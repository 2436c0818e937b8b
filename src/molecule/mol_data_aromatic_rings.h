#pragma once
// Circle data of the aromatic rings of a molecule.
#include <vector>

#include "molecule/mol_data_principal_axes.h"

// One entry per ring of Aromatic bonds (smallest rings of fused systems); mol is not changed.
std::vector<TArCycleData> GetArCyclesData(const TMolData& mol, const TRingSearchLimits& limits = {});
