// The isolated-fragment runs inside a Q-Chem job.
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "readers/qchem_fragment_runs.h"
#include "results/parser_list.h"

namespace qchemfrag {

// The first line of from..to whose text after its leading blanks begins with one of
// `starts`, -1 when none; `which` := the index of that start.
int FirstStartingWith(const TParserList& list, std::initializer_list<std::string_view> starts, int from, int to,
                      int& which) {
    int best = -1, k = 0;
    which = -1;
    for (const std::string_view s : starts) {
        const int l = list.FindCuttenFirst(s, from, best >= 0 ? best : to);
        if (l >= 0 && (best < 0 || l < best)) {
            best = l;
            which = k;
        }
        ++k;
    }
    return best;
}

} // namespace qchemfrag

int TQChemFragmentRuns::RunEndAt(int line) const {
    for (const auto& [first, last] : spans)
        if (line >= first && line <= last) return last;
    return -1;
}

TQChemFragmentRuns FindQChemFragmentRuns(const TParserList& list, int from, int to) {
    using qchemfrag::FirstStartingWith;
    TQChemFragmentRuns runs;
    for (int l = from; l <= to;) {
        int kind = -1, endkind = -1;
        const int b = FirstStartingWith(list, {"SCF on fragment ", "SCF CP correction for fragment ", "RS CP correction for fragment "},
                                        l, to, kind);
        if (b < 0) break;
        // A run ends at its closing line or before the next fragment's run, whichever comes first.
        const bool cp = kind > 0;
        const int e = cp ? FirstStartingWith(list, {"Done with counterpoise correction on fragments",
                                                    "SCF CP correction for fragment ", "RS CP correction for fragment "},
                                             b + 1, to, endkind)
                         : FirstStartingWith(list, {"Copy Fragment Subsystem from", "Done with SCF on isolated fragments",
                                                    "SCF on fragment "},
                                             b + 1, to, endkind);
        const bool next = cp ? endkind > 0 : endkind == 2;
        runs.spans.emplace_back(b, e < 0 ? to : next ? e - 1 : e);
        if (e < 0) break;
        l = next ? e : e + 1;
    }
    return runs;
}

std::optional<int> FragmentOfRun(std::string_view opening) {
    const size_t at = opening.find("fragment ");
    int k = 0;
    if (at == std::string_view::npos || !TryStrToInt(GetSubStringViewByNumInString(opening.substr(at + 9), 0), k))
        return std::nullopt;
    return k;
}

std::vector<TQChemPrintedRun> QChemPrintedRuns(const TParserList& list, const TQChemFragmentRuns& runs, int from,
                                               int to) {
    std::vector<TQChemPrintedRun> printed;
    for (const auto& [first, last] : runs.spans) {
        if (first < from || first > to) continue;
        int num = -1;
        const int start = list.FindCopiesFromTo({{"Q-Chem begins on", 2}, {"Q-chem begins on", 2}}, first + 1, last, num);
        if (start >= 0) printed.push_back({first, start, last});
    }
    return printed;
}

int FindOutsideFragmentRuns(const TParserList& list, const TQChemFragmentRuns& runs, std::string_view marker, int col,
                            int from, int to) {
    for (int l = from; l <= to;) {
        const int f = list.FindCopyFromTo(marker, col, l, to);
        if (f < 0) return -1;
        const int end = runs.RunEndAt(f);
        if (end < 0) return f;
        l = end + 1;
    }
    return -1;
}

int FindQChemAtomHeader(const TParserList& list, const TQChemFragmentRuns& runs, int from, int to) {
    const int a = FindOutsideFragmentRuns(list, runs, "Atom         X            Y            Z", 11, from, to);
    const int b = FindOutsideFragmentRuns(list, runs, "Atom           X                Y                Z", 11, from,
                                          a >= 0 ? a : to);
    return b >= 0 ? b : a;
}

std::vector<int> AllQChemAtomHeaders(const TParserList& list, const TQChemFragmentRuns& runs, int from, int to) {
    std::vector<int> heads;
    for (const std::string_view marker :
         {"Atom         X            Y            Z", "Atom           X                Y                Z"})
        for (const int h : list.FindAllCopiesFromTo(marker, 11, from, to))
            if (!runs.Holds(h)) heads.push_back(h);
    std::sort(heads.begin(), heads.end());
    return heads;
}
