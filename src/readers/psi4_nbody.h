#pragma once
// The n-body driver of PSI4 (energies of a cluster with counterpoise and other corrections):
// the whole system its computations are parts of, the treatment the script asked first and
// the total its tables give for it.
#include <optional>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "readers/psi4_energies.h"
#include "readers/psi4_runs.h"

class TParserList;

namespace psi4out {

// The line of first..last where an n-body calculation starts; -1 without one.
int NBodyStartLine(const TParserList& list, int first, int last);

// An atom of the whole system: its symbol, its position (Å) and a table row that prints it.
struct TSystemAtom {
    std::string symbol;
    TVect position{};
    int line = -1;
};

// Every atom the runs hold, real or ghost, in the order of the molecule (each table lists
// its atoms in that order), and for each run the indices of its real atoms among them.
struct TWholeSystem {
    std::vector<TSystemAtom> atoms;
    std::vector<std::vector<int>> real;
};
TWholeSystem WholeSystem(const TParserList& list, const std::vector<TScfRun>& runs, int last);

// The charge and multiplicity of the whole system from those of its fragments (the runs whose
// real atoms hold no other run's): the sum of the charges, the unpaired electrons of all
// fragments (high spin). Nothing unless the fragments part the whole system and print both.
std::optional<TChargeMultRec> WholeSystemChargeMult(const TParserList& list, const std::vector<TScfRun>& runs,
                                                    const TWholeSystem& whole, int last);

// The treatment ("nocp", "cp", "vmfc") that the call of the n-body calculation starting at
// `start` asks first (bsse_type=["nocp", "cp"] asks nocp first), read from the script the
// output echoes: the one every call asks, else that of the call as many n-body calculations
// in; empty when the script does not tell.
std::string RequestedTreatment(const TParserList& list, int start);

// The total energy of the row "RTN" (the level the calculation returns, "FULL/RTN" when it is
// the whole system) of the table of `treatment` among first..last ("==> N-Body: ... (NoCP)
// energies <=="): nothing when that table prints "N/A" there. Without a table of that
// treatment, the first total of that row printed; nothing in layouts without the row.
std::optional<TEnergyLine> NBodyTotal(const TParserList& list, int first, int last, const std::string& treatment);

} // namespace psi4out
