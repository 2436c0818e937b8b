// The totals of the correlated methods of a Q-Chem run.
#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "readers/qchem_energies.h"
#include "results/parser_list.h"

namespace qchemenergies {

struct TLevelName {
    std::string_view name;
    int rank;
};

// "<name>  total energy = v"
constexpr TLevelName TotalNames[] = {{"MP2", 1},  {"RIMP2", 1},    {"MP3", 2},   {"MP4(SDQ)", 3},
                                     {"MP4", 4},  {"CCD", 4},      {"CCSD", 5},  {"QCISD", 5},
                                     {"CCSD(T)", 6}, {"QCISD(T)", 6}};
// "<name>  = v" of the many-body module.
constexpr TLevelName EqualsNames[] = {{"EMP2", 1}, {"EMP3", 2}, {"EMP4SDQ", 3}, {"EMP4", 4}};
// "<name> energy  = v" of the coupled-cluster and MP3 summaries.
constexpr TLevelName SummaryNames[] = {{"MP2", 1}, {"MP3", 2}};

std::string_view SkipBlanks(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t");
    return b == std::string_view::npos ? std::string_view() : s.substr(b);
}

// The number after "=" that opens `rest` (blanks first), false without either.
bool ValueAfterEquals(std::string_view rest, double& v) {
    rest = SkipBlanks(rest);
    if (rest.empty() || rest.front() != '=') return false;
    const std::string_view word = GetSubStringViewByNumInString(rest.substr(1), 0);
    return !word.empty() && TryStrToFloat(word, v);
}

int RankOf(std::string_view word, const auto& names) {
    for (const TLevelName& n : names)
        if (n.name == word) return n.rank;
    return 0;
}

} // namespace qchemenergies

TQChemLevelTotal QChemLevelTotalOfLine(std::string_view line) {
    using namespace qchemenergies;
    const std::string_view s = SkipBlanks(line);
    if (s.empty() || (s[0] != 'M' && s[0] != 'R' && s[0] != 'C' && s[0] != 'Q' && s[0] != 'E')) return {};
    const size_t sp = s.find_first_of(" \t");
    if (sp == std::string_view::npos) return {};
    const std::string_view word = s.substr(0, sp);
    const std::string_view rest = SkipBlanks(s.substr(sp));
    double v = 0;
    int rank = 0;
    if (rest.starts_with("total energy"))
        rank = RankOf(word, TotalNames) > 0 && ValueAfterEquals(rest.substr(12), v) ? RankOf(word, TotalNames) : 0;
    else if (rest.starts_with("energy"))
        rank = RankOf(word, SummaryNames) > 0 && ValueAfterEquals(rest.substr(6), v) ? RankOf(word, SummaryNames) : 0;
    else
        rank = RankOf(word, EqualsNames) > 0 && ValueAfterEquals(rest, v) ? RankOf(word, EqualsNames) : 0;
    return rank > 0 ? TQChemLevelTotal{rank, v} : TQChemLevelTotal{};
}

int FindQChemLevelTotal(const TParserList& list, const TQChemFragmentRuns& runs, int from, int to,
                        TQChemLevelTotal& total) {
    int found = -1;
    total = {};
    to = std::min(to, list.Count() - 1);
    for (int l = std::max(from, 0); l <= to; ++l) {
        const int runend = runs.RunEndAt(l);
        if (runend >= 0) {
            l = runend;
            continue;
        }
        const TQChemLevelTotal t = QChemLevelTotalOfLine(list.LineView(l));
        if (t.rank > 0 && t.rank >= total.rank) {
            total = t;
            found = l;
        }
    }
    return found;
}
