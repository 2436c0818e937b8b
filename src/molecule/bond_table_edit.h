#pragma once
// Edits of the bond table as its windows make them: a pair's kinds from typed longest lengths,
// standard lengths kept from an earlier table, and the changed length ranges listed for
// confirmation.
#include "molecule/bond_table.h"

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Index of a change flag: first element, second element, bond type.
inline int BondChangeIndex(int e1, int e2, int typ) { return (e1 * kElementsCount + e2) * 5 + typ; }

// Index of the kind of bond type typ in d; -1 when d has no such kind.
int BondKindIndex(const TPossibleBondData& d, int typ);
// The standard length that goes with a longest bonded distance (squared) when none is known.
double StandardLengthForLongest(double maxvalue2);
// The shortest (the longest of the kind tried just before it, 0 for the first) and the longest
// bonded distance of bond type typ; false when d has no such kind.
bool BondTypeRange(const TPossibleBondData& d, int typ, double& shortest, double& longest);

// Every pair of the elements present in the gross formula (counts by element), each pair once,
// a pair of an element with itself included.
std::vector<std::pair<int, int>> ElementPairsOfFormula(const std::vector<int>& brutto);
// A pair's kinds from the longest bonded length typed for each bond type (none: no kind of that
// type). A kind keeps old's standard length of its type, else takes the one that goes with its
// longest length; sorted and with its maxima.
TPossibleBondData BondDataFromLongest(const TPossibleBondData& old, const std::array<std::optional<double>, 5>& longest);
// Gives every kind of data the standard length of the same kind in old when that is known
// (>= 0), else the one that goes with its longest length.
void KeepStandardBondLengths(TPossibleBondsDataList& data, const TPossibleBondsDataList& old);

// One row per changed flag (BondChangeIndex; up to kElementsCount * kElementsCount * 5 flags):
// "El1-El2 Type", the old shortest and longest, the new shortest and longest (6 decimals); the
// old ones are "-" for a kind that did not exist, the new ones empty for a kind that no longer
// exists.
std::vector<std::array<std::string, 5>> BondRangeChanges(const TPossibleBondsDataList& olddata,
                                                         const TPossibleBondsDataList& newdata,
                                                         const std::vector<bool>& changed);
