#pragma once
// Isotope patterns of gross formulas and the small combination enumerators they use.
#include <cstdint>
#include <functional>
#include <vector>

#include "molecule/gross_formula.h"

struct TEnumeratorItem {
    int MaxValue = 0;
    int tmpcurvalue = 0;
};

// An odometer over positions with bounded values, and an enumerator of sets of up to k numbers.
class TCustomEnumerator {
public:
    std::vector<TEnumeratorItem> Items;

    void AddItemWithEnumCount(int newenumcount);
    void StartEnumerating(bool startfromzeros, std::int64_t& allvariantscount);
    // The next state; false when the first position has passed its maximum.
    bool NextVar(std::vector<int>& res);
    std::vector<int> GetCurVar() const;
    void InitByNSetAndStartEnumerating(int NumberOfAllBonds, int NumberOfBondsToRemove, bool withblanks,
                                       std::int64_t& allvariantscount);
    bool NextVarWithNSetWithBlanks(std::vector<int>& res);
};

struct TMassSpecAtomVar {
    double Mass = 0;
    double Probability = 0;
};

struct TMassSpecCalculatorItem {
    int AtomVarsCount = 0;
    std::vector<TMassSpecAtomVar> AtomVars;
};

class TCustomMassSpectrumCalculator {
public:
    using TStopQuery = std::function<bool()>;
    std::vector<TMassSpecCalculatorItem> Items;

    void AddAtom(int varscount);
    void AddXYArrayAsAtom(const TMassPoints& xyarray);
    // The distribution of summed masses; false when outproc asked to stop. Raises
    // "Mass spectrum enumerator error - 0 atoms." without positions.
    bool DoEnumerateGetProd(const TStopQuery& outproc, TMassPoints& res) const;
    bool OldDoEnumerateGetProd(const TStopQuery& outproc, TMassPoints& res) const;
};

// Adds probability p at mass m (merged with a point of equal mass within 1e-10).
void MergeMassPoint(TMassPoints& pts, double m, double p);
void SortMassPointsByX(TMassPoints& pts);
