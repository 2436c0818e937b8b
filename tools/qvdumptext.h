#pragma once
// The stable text summary of a result container: per job its name, type,
// method, charge and multiplicity, atoms, orientations, steps with names and
// energies, scan sections, modes, thermochemistry, per-atom property names,
// spectra and band counts, and the read-error flags.
#include <string>

#include "results/result_data.h"

std::string QvDumpText(const TResultData& data, const std::string& filename);
