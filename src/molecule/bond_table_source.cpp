/*
 * Parses the bond table text line by line into a table and then checks that the kinds of each pair
 * can all be reached. A line that is not blank once its comment is cut is either an option or a
 * five-word entry, which is spread over all combinations of its two element lists. The helpers
 * report failure by their return value, and ReadBondsSourceText turns that into a message. Pairs
 * are stored only with the smaller element index first, so the table still needs Finish before
 * both orders can be looked up.
 */
#include "molecule/bond_table_source.h"

#include <charconv>
#include <cmath>
#include <sstream>
#include <vector>

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"

namespace bondssource_detail {

// The whole string must be used up, so 1.5A fails. The finite test is needed because from_chars
// accepts inf and nan.
bool ToNumber(const std::string& s, double& v) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool ToBool(const std::string& s, bool& v) {
    if (s == "true") v = true;
    else if (s == "false") v = false;
    else return false;
    return true;
}

// One unknown symbol rejects the whole list. Index 0 is skipped, so its name cannot be used in the
// source.
bool ElementList(const std::string& s, std::vector<int>& res) {
    res.clear();
    for (const std::string& sym : SplitAtAnyOf(s, ",")) {
        bool found = false;
        for (int i = 1; i < kElementsCount; ++i)
            if (atomstypenames[i] == sym || (i >= 104 && ElementSymbolMatchesNoCase(sym, i))) {
                res.push_back(i);
                found = true;
                break;
            }
        if (!found) return false;
    }
    return !res.empty();
}

// An unknown name and a bad value both give false. Angles are written in degrees and kept in
// radians, so 120 is stored as about 2.094.
bool SetOption(TPossibleBondsDataList& d, const std::string& name, const std::string& value) {
    struct BoolOpt {
        const char* name;
        bool TPossibleBondsDataList::*field;
    };
    static const BoolOpt bools[] = {
        {"CalculateBonds", &TPossibleBondsDataList::CalculateBonds},
        {"CountHBonds", &TPossibleBondsDataList::CountHBonds},
        {"UseAngleCutoffForBondsCounting", &TPossibleBondsDataList::UseAngleCutoffForBondsCounting},
        {"UseAngleCutoffForHBondsCounting", &TPossibleBondsDataList::UseAngleCutoffForHBondsCounting},
        {"AdjustBondsByValences", &TPossibleBondsDataList::AdjustBondsByValences},
        {"AdjustSettongDoubleBonds", &TPossibleBondsDataList::AdjustSettongDoubleBonds},
        {"DoNotComputeHBondsForBigMols", &TPossibleBondsDataList::DoNotComputeHBondsForBigMols},
        {"UseShortContactsMethod", &TPossibleBondsDataList::UseShortContactsMethod},
        {"DoNotIdentifyIntramHBonds", &TPossibleBondsDataList::DoNotIdentifyIntramHBonds},
        {"DoNotIdentifyHBondsForProtonsAttachedToC", &TPossibleBondsDataList::DoNotIdentifyHBondsForProtonsAttachedToC},
    };
    for (const auto& b : bools)
        if (name == b.name) return ToBool(value, d.*(b.field));
    double deg = 0;
    if (name == "AngleCutoffMin" && ToNumber(value, deg)) {
        d.AngleCutoffMin = deg * CDegToRadCoef;
        return true;
    }
    if (name == "AngleCutoffMinHBonds" && ToNumber(value, deg)) {
        d.AngleCutoffMinHBonds = deg * CDegToRadCoef;
        return true;
    }
    return false;
}

} // namespace bondssource_detail

bool ReadBondsSourceText(const std::string& text, TPossibleBondsDataList& data, std::string& errmsg) {
    using namespace bondssource_detail;
    // The reset comes before parsing, so after an error data holds the entries accepted up to
    // then, not its former content.
    data.ResetAll();
    errmsg.clear();
    std::istringstream in(text);
    std::string line;
    int lineno = 0;
    auto fail = [&](const std::string& why) {
        errmsg = "Bond table source, line " + std::to_string(lineno) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineno;
        size_t c = line.find("//");
        if (c != std::string::npos) line.erase(c);
        std::vector<std::string> w = SeekStringsSeparatedBy(line, kStreamBlanks);
        if (w.empty()) continue;
        if (w[0] == "option") {
            if (w.size() != 3 || !SetOption(data, w[1], w[2])) return fail("bad option");
            continue;
        }
        if (w.size() != 5) return fail("expected: elements elements type standard max");
        std::vector<int> e1, e2;
        if (!ElementList(w[0], e1) || !ElementList(w[1], e2)) return fail("unknown element");
        int typ = -1;
        for (int t = 0; t < 5; ++t)
            if (w[2] == bondstypenames[t]) typ = t;
        if (typ < 0) return fail("unknown bond type");
        double stand = 0, mx = 0;
        // Only the maximum must be positive; a negative standard length is let through and means
        // that there is none.
        if (!ToNumber(w[3], stand) || !ToNumber(w[4], mx) || mx <= 0) return fail("bad length");
        if (mx >= 3.2) return fail("kinds must stay below 3.2 A");
        for (int a : e1)
            for (int b : e2) {
                // N C and C N land in the same slot, so the check for a repeated type also catches
                // an entry given in the other order.
                int i = std::min(a, b), j = std::max(a, b);
                TPossibleBondData& p = data.Bonds(i, j);
                for (int k = 0; k < p.typescount; ++k)
                    if (p.types[k].typ == typ) return fail("pair listed twice with one type");
                if (p.typescount >= kMaxBondKinds) return fail("more than 5 kinds for a pair");
                p.types[p.typescount] = TPossibleBondTypeData{TBondType(typ), stand, mx * mx};
                ++p.typescount;
            }
    }
    // Each kind must be reachable: a kind tried earlier must have the smaller limit.
    for (int i = 0; i < kElementsCount; ++i)
        for (int j = i; j < kElementsCount; ++j) {
            // Sorts a copy, so the table keeps the kinds in the order of the text.
            TPossibleBondData p = data.Bonds(i, j);
            SortBondsData(p);
            for (int k = 1; k < p.typescount; ++k)
                if (p.types[k].maxvalue2 <= p.types[k - 1].maxvalue2) {
                    lineno = 0;
                    return fail("the kinds of " + AtomTypeName(i) + "-" + AtomTypeName(j) +
                                " do not grow from Triple to H-bond");
                }
        }
    return true;
}
