#pragma once
// The totals of the correlated methods a Q-Chem run prints after its SCF: the
// coupled-cluster summary ("CCSD(T) total energy       = -75.01776030"), the
// many-body lines ("EMP4                   =   -75.016143404"), the MP2 and MP3 lines
// ("MP2         total energy =    -76.123 au", "MP3 energy                 = -75.01287923"). Excited-state totals are no level.
#include <string_view>

#include "readers/qchem_fragment_runs.h"

class TParserList;

// One total: its level (higher is more complete: MP2 1, MP3 2, MP4(SDQ) 3, MP4 and CCD 4,
// CCSD and QCISD 5, CCSD(T) and QCISD(T) 6) and value; rank 0 when the line is none.
struct TQChemLevelTotal {
    int rank = 0;
    double energy = 0;
};

TQChemLevelTotal QChemLevelTotalOfLine(std::string_view line);

// The line of the highest level's total within from..to outside the fragment runs (the
// last one of equal levels), -1 when none; `total` := that total.
int FindQChemLevelTotal(const TParserList& list, const TQChemFragmentRuns& runs, int from, int to,
                        TQChemLevelTotal& total);
