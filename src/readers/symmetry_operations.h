#pragma once
// Symmetry operations of crystal files written as "x, 1/2+y, -z+0.5": the CIF and SHELX
// readers share the component grammar.
#include <string>
#include <string_view>

#include "foundation/geometry.h"
#include "molecule/cell_parameters.h"
#include "results/result_records.h"

class TJobData;

// One component: the coefficient of x, y and z (+1, or -1 when "-" stands just before the
// letter's first occurrence; a number before a letter is no factor) and the shift, the sum
// of the constant terms (fractions such as 1/2, decimals such as 0.5, integers). Blanks
// are ignored and letters may be upper case.
void GetSymVal(std::string_view text, TVect& coefs, double& shift);

// The three comma-separated components of an operation into op; false (op left zero)
// when the text does not give exactly three non-empty components.
bool ReadSymOpComponents(std::string_view text, TSymOpRec& op);

// The identity operation.
TSymOpRec IdentitySymOp();

// True when the `sites` distinct atoms that the operations put in the cell pack it denser than
// any solid: the job is marked and its container notes for the user that the expansion is refused.
bool RefuseDenseExpansion(TJobData& job, size_t sites, const TCrystABCParams& cell);
