#pragma once
// Stable one-line summaries of basis sets and MO sets, for the dump tool
// and the golden tests.
#include <string>
#include <vector>

class TBasisData;
class TOrbitalsMatrixList;

// Shells, AOs, the highest type, spherical types, ECP and read flags.
std::string BasisSummaryLine(const TBasisData& basis);
// The list's name and state, then one line per set: name, flags, MO and AO
// counts, occupied count and the frontier energies (hartree).
std::vector<std::string> OrbitalsSummaryLines(const TOrbitalsMatrixList& list);
