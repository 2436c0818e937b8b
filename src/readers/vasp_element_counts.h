#pragma once
// The element list of VASP trajectory files: a line of symbols and a line of counts.
#include "foundation/geometry.h"

#include <string_view>
#include <vector>

#include <string>

enum class TVaspAtomsList { Built, CountsMismatch, BeyondFile };

// The elements, each repeated by its count. CountsMismatch when the count line holds fewer
// numbers than the symbol line (or a count that is no integer), BeyondFile when the counts
// add up to more than `room`, the atoms the rest of the file can hold: no atoms are built
// then. Raises "Invalid atom name (...)." for an unknown symbol.
TVaspAtomsList VaspAtomsList(std::string_view symbols, std::string_view counts, long long room, std::vector<int>& atoms);

// What a reader says when the counts of line `countsline` (0-based) add up to more atoms
// than the lines after it hold.
std::string VaspCountsBeyondFileMessage(int countsline, long long room);

// The element of a pseudopotential's name ("Fe_pv", "Xe", "O_h"); -1 when it names none.
int VaspPotcarElement(std::string_view name);

// What a reader says when the counts do not match the symbols.
extern const char* const VaspCountsMismatchMessage;

// A fractional coordinate triple from characters 2-13, 14-25 and 26-37; raises when one
// does not convert.
TVect VaspFracTriple(std::string_view line);
// Three numbers of a line (words 1 to 3): a cell row or a lattice vector; raises when one
// is missing or does not convert.
TVect VaspVectorOfWords(std::string_view line);
