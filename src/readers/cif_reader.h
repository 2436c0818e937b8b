#pragma once
// Crystallographic information files (CIF): one job per data block with the cell, the
// symmetry operations, the asymmetric unit (occupancies, disorder groups), the expanded
// and folded cell and the tables of bond lengths, angles and torsions.
#include <string>
#include <string_view>

#include "foundation/geometry.h"
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;
class TMolData;

// Reads the data block begline..lastline into job.
void ReadFromCIFList(TJobData& job, const TParserList& list, int begline, int lastline);

// The text before the first "(" (0.1234(5) gives 0.1234).
std::string CutBrackets(std::string_view text);
// Characters of an operation expression: blank, x y z, + - / , . and digits.
bool CharCanBeSym(char c);
// The atom of atoms that a symmetry code (2_655, 3, ".") designates for unique atom
// `atom` of n unique atoms: an existing atom at that place (when cutting) or a new one
// appended. -1 for an atom of -1 or an operation beyond those expanded. The atoms are
// fractional; fractocart converts to angstrom for the comparison.
int SymAtNum(int atom, int n, std::string_view code, TMolData& atoms, int symopscount,
             const TRotMatrix& fractocart);

// Its file kind: one job per data block.
TFileKind CIFFileKind();
