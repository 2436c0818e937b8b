#pragma once
// Texts of the two gas-electron-diffraction listings of the current molecule: its distance
// types and distances grouped into terms, and its internal coordinates (stretchings, bendings,
// torsions) from the bonds.
#include <string>
#include <vector>

// The most atoms the distance grouping takes.
constexpr int kGedTermsMaxAtoms = 2000;

// Raises EQuorvantaError for a molecule beyond kGedTermsMaxAtoms atoms.
std::vector<std::string> GetDistanceTermsLines(double mindiff, bool arbpairs, bool sortbydist);
std::vector<std::string> GetInternalCoordsLines();
