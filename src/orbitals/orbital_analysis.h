#pragma once
// Orbital interpretation texts: the main atomic orbitals of chosen MOs, and
// the MOs ranked by their weight on selected atoms.
#include <string>
#include <vector>

class TOrbitalsMatrixList;

// One section per set with chosen MOs (codes: set * 65536 + MO index).
std::vector<std::string> AnalyzeOrbitals(const TOrbitalsMatrixList& list, const std::vector<int>& codes);

enum class TOccFilter { Occupied = 0, Unoccupied = 1, All = 2 };
enum class TSpinFilter { Alpha = 0, Beta = 1, All = 2 };

struct TCheckMOsOptions {
    TOccFilter occupancy = TOccFilter::Occupied;
    TSpinFilter spin = TSpinFilter::All;
    bool fulllist = false;  // every MO in storage order, unsorted
};

// Whether the spin filter applies: every set canonical and more than one set.
bool SpinFilterOffered(const TOrbitalsMatrixList& list);
// The MOs by decreasing weight on the atoms (0-based, in selection order): the
// root of the sum of their AOs' squared coefficients, over the sum of the
// occupied MOs' weights. A zero sum is said, not divided by.
std::vector<std::string> CheckMOsForAtoms(const TOrbitalsMatrixList& list, const std::vector<int>& selatoms,
                                          const TCheckMOsOptions& options);
