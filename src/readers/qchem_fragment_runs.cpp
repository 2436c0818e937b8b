// The isolated-fragment runs inside a Q-Chem job.
#include <string_view>

#include "readers/qchem_fragment_runs.h"
#include "results/parser_list.h"

int TQChemFragmentRuns::RunEndAt(int line) const {
    for (const auto& [first, last] : spans)
        if (line >= first && line <= last) return last;
    return -1;
}

TQChemFragmentRuns FindQChemFragmentRuns(const TParserList& list, int from, int to) {
    TQChemFragmentRuns runs;
    int num = -1;
    for (int l = from; l <= to;) {
        const int b =
            list.FindCopiesFromTo({{"SCF on fragment ", 2}, {"SCF CP correction for fragment ", 2}}, l, to, num);
        if (b < 0) break;
        const int e = list.FindCopiesFromTo(
            {{"Done with SCF on isolated fragments", 2}, {"Done with counterpoise correction on fragments", 2}}, b + 1,
            to, num);
        runs.spans.emplace_back(b, e >= 0 ? e : to);
        if (e < 0) break;
        l = e + 1;
    }
    return runs;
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
