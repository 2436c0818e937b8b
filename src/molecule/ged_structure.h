#pragma once
// A gas-electron-diffraction structure made from a Z-matrix: its lines and parameters, the
// element and Cartesian position of every line, and the distance terms between lines
// (the Z-matrix writers use it).
#include <string>
#include <vector>

#include "foundation/simple_helpers.h"
#include "molecule/zmatrix.h"

struct TGEDTerm {
    int n1 = 0, n2 = 0;   // lines of the representative distance; n1 has the element with the larger index
    double value = 0;     // mean distance, angstrom
    int num = 0;          // multiplicity: the number of distances in the term
    int at1 = 0, at2 = 0; // elements of n1 and n2, at1 not less than at2
};

struct TGEDParam {
    TZmatParam par;       // Value: angstrom or radians
    int groupedwith = -1; // -1 for a parameter added by AddParam
};

// A gas-electron-diffraction structure: Z-matrix lines and parameters, the element and
// position of every line, and the distance terms between lines. Storage grows as needed.
class TGEDStruct {
public:
    std::vector<TZmatItem> fItems;
    int FItemsCount = 0;
    std::vector<TGEDParam> fParams;
    int FParamsCount = 0;
    std::vector<int> FAtoms;  // element of every line
    std::vector<TVect> FCoords; // position of every line
    std::vector<TGEDTerm> FTerms;
    int FTermsCount = 0;

    void AssignZmat(const TZmat& zmat);
    // Positions of all lines from the parameter values; false after an arithmetic failure
    // (the positions computed so far stay).
    bool RecountZmatCoords();
    // Rebuilds the positions only; groups nothing.
    void CountTerms();
    // Arbitrary pairs off, sorted by element pair.
    void CountTermsByCoords(double mindiff);
    // Groups the distances between all lines into terms of equal element pairs whose lengths
    // differ by less than mindiff; arbpairs lets a random draw keep either of two merged
    // candidates, sortbydist sorts by distance instead of by element pair.
    void CountTermsByCoords(double mindiff, bool arbpairs, bool sortbydist);
    // As above, reporting the fraction of pairs compared; false (no terms) when it says stop.
    bool CountTermsByCoords(double mindiff, bool arbpairs, bool sortbydist, const TPercentOutProc& progress);
    // Groups the distances that are equal by construction: equal within mindiff here and again
    // after a small random change of every free parameter. The terms keep the distances of the
    // positions the structure holds (arbitrary pairs off, sorted by element pair).
    void CountTermsByConstruction(double mindiff);
    // The parameter's value, angles in degrees.
    double GetStParamValue(int paramnum) const;
    void AddItem(const TZmatItem& newitem);
    void AddParam(const TZmatParam& newparam);
    void SetItemsCount(int newcount);
    void SetParamsCount(int newcount);
    void Clear();

private:
    // The grouping of the CountTermsByCoords family; with shape, two distances join only when
    // their lengths between the same lines at those positions agree too.
    bool GroupTerms(double mindiff, bool arbpairs, bool sortbydist, const TPercentOutProc& progress,
                    const std::vector<TVect>* shape);
};

// A gross formula of the diffraction tools: elements in their order with their counts.
struct TBruttoItem {
    int Atom = 0;
    int Count = 0;
};
struct TBrutto {
    int Count = 0;
    std::vector<TBruttoItem> Atoms; // Count used
};

// A term type: a pair of the formula's elements.
struct TGEDTermType {
    std::string Name;
    int At1 = 0, At2 = 0;         // elements, At1 not above At2
    int BrNum1 = 0, BrNum2 = 0;   // formula positions in the order of enumeration
    int AtNum1 = 0, AtNum2 = 0;   // formula positions of At1 and At2
    int Mult = 0;
    std::vector<double> GFuncs;   // one value per point of the scattering range
};

// The term types that a gross formula implies.
class TGEDTermsInfo {
public:
    TBrutto FBrutto;
    int FSCount = 0;
    double FSBeg = 0, FSStep = 0;
    int FTermsCount = 0;
    std::vector<TGEDTermType> FTerms;
    std::vector<double> FAtomic;

    // Stores the formula and appends its term types.
    void SetBrutto(const TBrutto& brutto);
    // Each element in the order of its first appearance with its count.
    void SetBruttoFromAtomsArray(const std::vector<int>& atoms);
    void SetSRange(int scount, double sbeg, double sstep);
    void Clear();
};

// The symbol of the element with the larger index, then the other; padded to 4 with fixedsize.
std::string GetTermName(int at1, int at2, bool fixedsize);
