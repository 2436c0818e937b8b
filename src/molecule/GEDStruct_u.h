#pragma once
// A gas-electron-diffraction structure made from a Z-matrix: its lines and parameters, the
// element and Cartesian position of every line, and the distance terms between lines
// (the Z-matrix writers use it).
#include <string>
#include <vector>

#include "molecule/moldecl_zmat.h"

struct TGEDTerm {
    int line1 = 0, line2 = 0; // the first has the element with the larger index
    double value = 0;         // mean distance, angstrom
    int mult = 0;             // number of equal distances
    int at1 = 0, at2 = 0;     // elements of line1 and line2
};

class TGEDStruct {
public:
    std::vector<TZmatItem> fItems;
    int FItemsCount = 0;
    std::vector<TZmatParam> fParams; // values in internal units
    int FParamsCount = 0;
    std::vector<int> fAtomTypes;     // element of every line
    std::vector<TVect> fCoords;      // position of every line
    std::vector<TGEDTerm> FTerms;
    int FTermsCount = 0;

    void AssignZmat(const TZmat& zmat);
    // Positions of all lines from the parameter values; false when a line cannot be placed.
    bool RecountZmatCoords();
    void CountTermsByCoords(double mindiff);
};

// The symbol of the element with the larger index, then the other; padded to 4 with fixedsize.
std::string GetTermName(int at1, int at2, bool fixedsize);
