#pragma once
// The totals a PSI4 output prints beyond the SCF: those of correlated methods, of cbs()
// and the energy of the structure without displacement of finite differences.
#include <optional>

class TParserList;

namespace psi4out {

// A total energy and the line that prints it.
struct TEnergyLine {
    double value = 0;
    int line = -1;
};

// The last total of a correlated method among the lines first..last (methods print their
// totals by rising level): "* CCSD(T) total energy = ...", "OMP2 Total Energy (a.u.) : ...",
// the "Total Energy = ... [Eh]" of a DF-MP2 section, "@Total DLPNO-CCSD(T) Energy: ...".
// Spin-component-scaled variants (SCS, SOS) are no level of their own.
std::optional<TEnergyLine> CorrelatedTotal(const TParserList& list, int first, int last);
// The first "total CBS" of the tables of cbs() among first..last (cbs() prints it after
// all its stages).
std::optional<TEnergyLine> CbsTotal(const TParserList& list, int first, int last);
// The first "Energy without displacement:" among first..last.
std::optional<TEnergyLine> UndisplacedEnergy(const TParserList& list, int first, int last);

} // namespace psi4out
