#pragma once
// The totals a PSI4 output prints beyond the SCF: those of correlated methods, of cbs()
// and the energy of the structure without displacement of finite differences.
#include <optional>
#include <string_view>

#include "readers/composite_totals.h"

class TParserList;

namespace psi4out {

// A total energy and the line that prints it. A method that prints only its correlation
// energy has its total as the sum of that line and the SCF total at `reference`.
struct TEnergyLine {
    double value = 0;
    int line = -1;
    int reference = -1;  // the line of the SCF total the correlation energy adds to, -1 for a printed total
};

// "CISDT Root 0 energy =  -25.213412108571887": the ground state of a CI. An MCSCF prints
// its roots after its final energy, which is its total already.
bool CiRootTotal(std::string_view line, double& v);

// The last total of a correlated method among the lines first..last (methods print their
// totals by rising level; module headers that repeat the reference are no level):
// "* CCSD(T) total energy = ..." (also with ":" or no sign, as fnocc prints it), the DCFT
// module's "*   ODC-12 Total Energy = ..." (earlier "*DCFT Total Energy = ..."),
// "OMP2 Total Energy (a.u.) : ...", the "Total Energy = ... [Eh]" of a DF-MP2 section,
// "@Total DLPNO-CCSD(T) Energy: ...", a CI's "CISDT Root 0 energy = ...", DETCI's
// "Total MP energy = ...". A "Total DLPNO-MP2 Correlation Energy:" printed without a total
// is added to the SCF's "Total Energy =" before it. Spin-component-scaled variants (SCS,
// SOS) are no level of their own, nor the root energies of an MCSCF (its final energy).
std::optional<TEnergyLine> CorrelatedTotal(const TParserList& list, int first, int last);
// The "total CBS" of cbs() among first..last whose table lists `own` (the energy of the
// structure it stands for) among its components; without one, the first (cbs() prints it
// after all its stages; an n-body calculation prints the tables of all its systems at its end).
std::optional<TEnergyLine> CbsTotal(const TParserList& list, int first, int last, std::optional<double> own);
// The first "Energy without displacement:" among first..last.
std::optional<TEnergyLine> UndisplacedEnergy(const TParserList& list, int first, int last);
// The total a Gaussian-n method prints after its last step among first..last: the last row
// of "==>  0 Kelvin Results  <==" ("G2:  -76.332048079714"), after "==>  G1/G2 Energy
// Components  <==", with the free energy of "==>  298 Kelvin Results  <==" ("G2 free energy:").
std::optional<TCompositeTotal> CompositeTotal(const TParserList& list, int first, int last);

} // namespace psi4out
