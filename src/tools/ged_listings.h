#pragma once
// Texts of the two gas-electron-diffraction listings of a molecule: its distance
// types and distances grouped into terms, and its internal coordinates (stretchings, bendings,
// torsions) from the bonds.
#include <string>
#include <vector>

class TMolecule;

// The most atoms the distance grouping takes.
constexpr int kGedTermsMaxAtoms = 2000;

// Molecules with more atoms group their distances under a progress window with "Stop".
constexpr int kGedTermsProgressAtoms = 150;

// Raises EQuorvantaError for a molecule beyond kGedTermsMaxAtoms atoms; an empty list when the
// user stopped the grouping.
std::vector<std::string> GetDistanceTermsLines(const TMolecule& mol, double mindiff, bool arbpairs, bool sortbydist);
std::vector<std::string> GetInternalCoordsLines(const TMolecule& mol);
