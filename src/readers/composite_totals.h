#pragma once
// The total of a composite method (G2, G3, G4, CBS-QB3 ...) that its program prints after
// the method's last step: the result of the whole run, which the last job carries.
#include <string>

#include "results/job_data.h"

class TParserList;

struct TCompositeTotal {
    std::string Method;    // as the program names it: "CBS-QB3", "G4", "G2"
    double Total = 0;      // at 0 K, hartree
    int Line = -1;         // the line that prints the total
    int First = -1;        // the block of its components and totals, First..Last
    int Last = -1;
    TThermochemRec Thermo; // what the block gives at its temperature (and the ZPE it used)
};

// The job's final structure takes the total as its energy. Its description and the job's
// show a line naming the method and the structure's own energy, then the block; the job's
// thermochemistry takes what the block gives.
void TakeCompositeTotal(TJobData& job, const TParserList& list, const TCompositeTotal& total);
