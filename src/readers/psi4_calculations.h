#pragma once
// A PSI4 input is a Python script: one output holds every calculation the script asked for
// (energy(), optimize(), frequency(), ... in loops or one after another), each a job of its own.
#include <vector>

#include "results/file_kind_registry.h"

class TParserList;
class TResultData;

namespace psi4out {

// The first line of each calculation of begline..lastline, in file order (begline first).
// A calculation starts with an SCF run, except a run that continues the one before: the
// next structure of an optimisation, a displaced structure of finite differences, a stage of
// cbs() or a part of an n-body calculation. A vibrational analysis that follows another
// without a run between them (of other masses) is a calculation of its own.
std::vector<int> CalculationStarts(const TParserList& list, int begline, int lastline);

// One job for each calculation; vibrational analyses of one structure with other masses
// are named with the molecular weight of each.
void SplitAtCalculations(TResultData& data, const TParserList& list, int begline, int lastline,
                         TJobListReader reader);

} // namespace psi4out
