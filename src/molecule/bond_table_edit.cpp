/*
 * Turns typed longest lengths into a pair's bond kinds and reads the resulting length ranges back
 * for display. Kinds are looked up by bond type, while a range also depends on BondTypesOrder,
 * because each kind begins where the kind before it ends. BondDataFromLongest builds one pair,
 * KeepStandardBondLengths works over a whole table, and BondRangeChanges compares two tables
 * through flags laid out by BondChangeIndex. Lengths are in angstrom, and the limits are stored
 * squared.
 */
#include "molecule/bond_table_edit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

int BondKindIndex(const TPossibleBondData& d, int typ) {
    for (int k = 0; k < d.typescount; ++k)
        if (d.types[k].typ == typ) return k;
    return -1;
}

// Takes 0.15 off the squared limit: a longest length of 1.5 gives sqrt(2.25 - 0.15), about 1.449.
// The floor of 0.01 keeps the root real for short limits, so the result is at least 0.1.
double StandardLengthForLongest(double maxvalue2) { return std::sqrt(std::max(maxvalue2 - 0.15, 0.01)); }

bool BondTypeRange(const TPossibleBondData& d, int typ, double& shortest, double& longest) {
    double prev = 0;
    for (int t : BondTypesOrder) {
        int k = -1;
        for (int i = 0; i < d.typescount; ++i)
            if (d.types[i].typ == t) k = i;
        if (k < 0) continue;
        const double m = std::sqrt(d.types[k].maxvalue2);
        if (t == typ) {
            shortest = prev;
            longest = m;
            return true;
        }
        // Only kinds the pair has move the lower end, so a missing type leaves no gap in the
        // ranges.
        prev = m;
    }
    return false;
}

std::vector<std::pair<int, int>> ElementPairsOfFormula(const std::vector<int>& brutto) {
    std::vector<int> elements;
    for (int e = 0; e < int(brutto.size()); ++e)
        if (brutto[e] > 0) elements.push_back(e);
    std::vector<std::pair<int, int>> pairs;
    for (size_t i = 0; i < elements.size(); ++i)
        for (size_t j = i; j < elements.size(); ++j) pairs.push_back({elements[i], elements[j]});
    return pairs;
}

TPossibleBondData BondDataFromLongest(const TPossibleBondData& old, const std::array<std::optional<double>, 5>& longest) {
    TPossibleBondData d;
    for (int t = 0; t < 5; ++t) {
        if (!longest[t]) continue;
        const double mx = *longest[t];
        TPossibleBondTypeData& kind = d.types[d.typescount++];
        kind.typ = TBondType(t);
        kind.maxvalue2 = mx * mx;
        const int k = BondKindIndex(old, t);
        // An old standard length is kept even when negative, which means none is known;
        // KeepStandardBondLengths replaces such a value.
        kind.standardvalue = k >= 0 ? old.types[k].standardvalue : StandardLengthForLongest(mx * mx);
    }
    FinalizeBondsData(d);
    return d;
}

void KeepStandardBondLengths(TPossibleBondsDataList& data, const TPossibleBondsDataList& old) {
    for (int i = 0; i < kElementsCount; ++i)
        for (int j = 0; j < kElementsCount; ++j) {
            // The non-const Bonds makes the storage of an empty table here.
            TPossibleBondData& d = data.Bonds(i, j);
            const TPossibleBondData& o = old.Bonds(i, j);
            for (int k = 0; k < d.typescount; ++k) {
                const int ok = BondKindIndex(o, d.types[k].typ);
                d.types[k].standardvalue = ok >= 0 && o.types[ok].standardvalue >= 0
                                               ? o.types[ok].standardvalue
                                               : StandardLengthForLongest(d.types[k].maxvalue2);
            }
        }
}

static std::string bondtableSixDecimals(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.6f", v);
    return buf;
}

std::vector<std::array<std::string, 5>> BondRangeChanges(const TPossibleBondsDataList& olddata,
                                                         const TPossibleBondsDataList& newdata,
                                                         const std::vector<bool>& changed) {
    std::vector<std::array<std::string, 5>> rows;
    const int n = std::min<int>(int(changed.size()), kElementsCount * kElementsCount * 5);
    for (int idx = 0; idx < n; ++idx) {
        if (!changed[idx]) continue;
        // Undoes BondChangeIndex: with 106 elements, flag 3220 is type 0, and 3220 / 5 = 644
        // splits into second element 8 and first element 6.
        const int typ = idx % 5, e2 = (idx / 5) % kElementsCount, e1 = idx / 5 / kElementsCount;
        std::array<std::string, 5> row{AtomTypeName(e1) + "-" + AtomTypeName(e2) + " " + BondTypeName(typ), "", "", "", ""};
        double mn = 0, mx = 0;
        if (BondTypeRange(olddata.Bonds(e1, e2), typ, mn, mx)) {
            row[1] = bondtableSixDecimals(mn);
            row[2] = bondtableSixDecimals(mx);
        } else {
            row[1] = row[2] = "-";
        }
        if (BondTypeRange(newdata.Bonds(e1, e2), typ, mn, mx)) {
            row[3] = bondtableSixDecimals(mn);
            row[4] = bondtableSixDecimals(mx);
        }
        rows.push_back(row);
    }
    return rows;
}
