// The whole system, the requested treatment and the total of an n-body calculation of PSI4.
#include "readers/psi4_nbody.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "results/parser_list.h"

namespace psi4out {

namespace {

std::string Lowered(std::string_view s) {
    std::string t(s);
    std::transform(t.begin(), t.end(), t.begin(), LowerAsciiChar);
    return t;
}

// The index of the atom of `atoms` at `p` with `symbol`; -1 when there is none.
int AtomAt(const std::vector<TSystemAtom>& atoms, const std::string& symbol, const TVect& p) {
    // Positions must already be in one unit for all tables, since the tolerance of 1e-6 per axis
    // is absolute. The symbol must match exactly as well.
    for (size_t i = 0; i < atoms.size(); ++i) {
        const TVect q = atoms[i].position;
        if (atoms[i].symbol == symbol && std::abs(p.x - q.x) < 1e-6 && std::abs(p.y - q.y) < 1e-6 &&
            std::abs(p.z - q.z) < 1e-6)
            return static_cast<int>(i);
    }
    return -1;
}

// An order of the atoms 0..n-1 in which every table's atoms come in their table's order; of
// the atoms free to come next, the one met first. Without one, the order in which they were met.
std::vector<int> MoleculeOrder(int n, const std::vector<std::vector<int>>& tables) {
    // A topological sort: after[a] lists the atoms that directly follow a in some table, and
    // before[b] counts the predecessors of b not yet placed. Tables {0,1} and {0,2,1} give
    // before[1] = 2 and before[2] = 1, so 0 is placed, then 2, then 1.
    std::vector<std::vector<int>> after(static_cast<size_t>(n));
    std::vector<int> before(static_cast<size_t>(n), 0);
    for (const std::vector<int>& t : tables)
        for (size_t k = 1; k < t.size(); ++k) {
            // A pair that several tables repeat is entered here and counted below equally often,
            // so the count still falls to zero once its predecessors are placed.
            after[static_cast<size_t>(t[k - 1])].push_back(t[k]);
            ++before[static_cast<size_t>(t[k])];
        }
    std::vector<int> order;
    std::vector<bool> placed(static_cast<size_t>(n), false);
    while (static_cast<int>(order.size()) < n) {
        int next = -1;
        // The scan restarts at the lowest index each time, which makes the atom met first win
        // among the free ones.
        for (int a = 0; a < n && next < 0; ++a)
            if (!placed[static_cast<size_t>(a)] && before[static_cast<size_t>(a)] == 0) next = a;
        // Atoms remain but none is free: the tables contradict each other, as {0,1} and {1,0} do.
        if (next < 0) break;
        placed[static_cast<size_t>(next)] = true;
        order.push_back(next);
        for (int b : after[static_cast<size_t>(next)]) --before[static_cast<size_t>(b)];
    }
    if (static_cast<int>(order.size()) < n) {
        order.resize(static_cast<size_t>(n));
        for (int a = 0; a < n; ++a) order[static_cast<size_t>(a)] = a;
    }
    return order;
}

// The lines of the script the output echoes under "==> Input File <==", between two lines of dashes.
std::pair<int, int> ScriptLines(const TParserList& list) {
    const int last = list.Count() - 1;
    for (int l = 0; l <= last; ++l) {
        const std::string_view s = list.LineView(l);
        // The echo is looked for only ahead of the first structure table, which spares a scan of
        // the whole output.
        if (TableHeader(s)) break;
        if (s.find("==> Input File <==") == std::string_view::npos) continue;
        // The opening dashes must come within three lines of the heading.
        const int within = std::min(last, l + 3);
        int open = l + 1;
        while (open <= within && !RuleLine(list.LineView(open))) ++open;
        if (open > within) break;
        for (int close = open + 1; close <= last; ++close)
            if (RuleLine(list.LineView(close))) return {open + 1, close - 1};
        break;
    }
    // An empty range, so that the loop over the script's lines does not run.
    return {0, -1};
}

// "bsse_type=["nocp", "cp"]" or "bsse_type='cp'": the first treatment named; empty for a
// name the line does not spell out (a variable).
std::string FirstTreatment(std::string_view call) {
    // The caller must have found "bsse_type" in the line; 9 is its length.
    std::string_view rest = CuttenStringView(call.substr(call.find("bsse_type") + 9));
    if (rest.empty() || rest.front() != '=') return {};
    rest = CuttenStringView(rest.substr(1));
    if (!rest.empty() && rest.front() == '[') rest = CuttenStringView(rest.substr(1));
    if (rest.empty() || (rest.front() != '\'' && rest.front() != '"')) return {};
    // The closing quote must be of the same kind as the opening one. For 'cp' it is found at 3,
    // which leaves the two characters from 1.
    const size_t end = rest.find(rest.front(), 1);
    return end == std::string_view::npos ? std::string() : Lowered(rest.substr(1, end - 1));
}

// The first treatment of each call of the script that names one, in the script's order.
std::vector<std::string> ScriptTreatments(const TParserList& list) {
    const auto [first, last] = ScriptLines(list);
    std::vector<std::string> calls;
    for (int l = first; l <= last; ++l) {
        const std::string_view t = CuttenStringView(list.LineView(l));
        const size_t at = t.find("bsse_type");
        // Text after a # does not count as a call. A call whose treatment cannot be read still
        // adds an empty entry, because RequestedTreatment pairs calls with calculations by
        // position.
        if (!t.starts_with("#") && at != std::string_view::npos && t.substr(0, at).find('#') == std::string_view::npos)
            calls.push_back(FirstTreatment(t));
    }
    return calls;
}

// "(NoCP)" of "==> N-Body: Non-Counterpoise Corrected (NoCP) energies <==", lower case.
std::string TableTreatment(std::string_view line) {
    // The last pair of parentheses on the line counts. The lower case makes the result comparable
    // with FirstTreatment.
    const size_t close = line.rfind(')');
    const size_t open = close == std::string_view::npos ? close : line.rfind('(', close);
    return open == std::string_view::npos ? std::string() : Lowered(line.substr(open + 1, close - open - 1));
}

// The row "RTN" or "FULL/RTN" of the table whose header is at `table`; -1 without one.
int ReturnedRow(const TParserList& list, int table, int last) {
    // Stopping at the next table's header keeps a row of another treatment from being taken for
    // this one.
    for (int l = table + 1; l <= last && !NBodyEnd(list.LineView(l)); ++l) {
        const std::vector<std::string_view> w = SeekStringViews(list.LineView(l), 4);
        int n = 0;
        // A row has a label, an integer and a value; column titles fail the integer test.
        if (w.size() < 3 || !TryStrToInt(w[1], n)) continue;
        const std::string_view label = w[0];
        // RTN must be a whole part between slashes, not just a piece of a longer label.
        if (label == "RTN" || label.starts_with("RTN/") || label.ends_with("/RTN") ||
            label.find("/RTN/") != std::string_view::npos)
            return l;
    }
    return -1;
}

} // namespace

int NBodyStartLine(const TParserList& list, int first, int last) {
    last = std::min(last, list.Count() - 1);
    for (int l = std::max(0, first); l <= last; ++l)
        if (NBodyStart(list.LineView(l))) return l;
    return -1;
}

TWholeSystem WholeSystem(const TParserList& list, const std::vector<TScfRun>& runs, int last) {
    std::vector<TSystemAtom> met;
    std::vector<std::vector<int>> tables;
    std::vector<std::vector<int>> real;
    for (const TScfRun& run : runs) {
        // Tables may differ in unit, so positions are converted before atoms are compared across
        // runs.
        const double unit = TableToAngstrom(list, run.table);
        std::vector<int>& table = tables.emplace_back();
        std::vector<int>& realatoms = real.emplace_back();
        for (const TTableAtom& a : TableAtoms(list, run.table, last)) {
            const TVect p = a.position.GetMultVect(unit);
            // An atom seen in several runs keeps one index. Ghosts are entered too, as they help
            // to fix the order, but only real atoms go into realatoms.
            int i = AtomAt(met, a.symbol, p);
            if (i < 0) {
                i = static_cast<int>(met.size());
                met.push_back({a.symbol, p, a.line});
            }
            table.push_back(i);
            if (!a.ghost) realatoms.push_back(i);
        }
    }
    const std::vector<int> order = MoleculeOrder(static_cast<int>(met.size()), tables);
    std::vector<int> place(order.size());
    TWholeSystem whole;
    for (size_t k = 0; k < order.size(); ++k) {
        // place is the inverse of order: with order {0,2,3,1}, atom 1 moves to place 3.
        place[static_cast<size_t>(order[k])] = static_cast<int>(k);
        whole.atoms.push_back(met[static_cast<size_t>(order[k])]);
    }
    for (std::vector<int>& r : real) {
        for (int& i : r) i = place[static_cast<size_t>(i)];
        // WholeSystemChargeMult needs sorted lists for std::includes. The outer order stays that
        // of runs, so real[r] belongs to runs[r].
        std::sort(r.begin(), r.end());
    }
    whole.real = std::move(real);
    return whole;
}

std::optional<TChargeMultRec> WholeSystemChargeMult(const TParserList& list, const std::vector<TScfRun>& runs,
                                                    const TWholeSystem& whole, int last) {
    const std::vector<std::vector<int>>& real = whole.real;
    std::vector<int> covered(whole.atoms.size(), 0);
    TChargeMultRec sum{0, 1};
    for (size_t r = 0; r < real.size(); ++r) {
        // True when run o covers a part of the real atoms of run r. Of runs with equal atoms only
        // the earliest survives, so a fragment computed twice is counted once.
        const auto holds = [&](size_t o) {
            return o != r && !real[o].empty() && real[o].size() <= real[r].size() &&
                   std::includes(real[r].begin(), real[r].end(), real[o].begin(), real[o].end()) &&
                   (real[o].size() < real[r].size() || o < r);
        };
        // Only runs that contain no other run count as fragments. With real atoms {0,1,2,3}, {0,1}
        // and {2,3}, the first is dropped and the other two are summed.
        bool fragment = !real[r].empty();
        for (size_t o = 0; o < real.size() && fragment; ++o) fragment = !holds(o);
        if (!fragment) continue;
        const std::optional<TChargeMultRec> cm = RunChargeMult(list, runs[r], last);
        if (!cm) return std::nullopt;
        sum.Charge += cm->Charge;
        // Unpaired electrons add up as if all were parallel: two doublets give 1 + 1 + 1 = 3.
        sum.Multiplicity += cm->Multiplicity - 1;
        for (int i : real[r]) ++covered[static_cast<size_t>(i)];
    }
    // The sum holds only if the fragments cover each atom exactly once; overlaps or gaps give no
    // result.
    if (std::any_of(covered.begin(), covered.end(), [](int c) { return c != 1; })) return std::nullopt;
    return sum;
}

std::string RequestedTreatment(const TParserList& list, int start) {
    const std::vector<std::string> calls = ScriptTreatments(list);
    if (calls.empty()) return {};
    // With one treatment throughout, there is no need to know which call made this calculation.
    if (std::all_of(calls.begin(), calls.end(), [&](const std::string& c) { return c == calls.front(); }))
        return calls.front();
    // Otherwise the n-th calculation of the whole output is matched to the n-th call. This works
    // only when both counts agree; a call in a loop, for example, can break that, and the result
    // is then empty.
    int index = -1, count = 0;
    for (int l = 0; l < list.Count(); ++l) {
        if (!NBodyStart(list.LineView(l))) continue;
        if (l == start) index = count;
        ++count;
    }
    return count == static_cast<int>(calls.size()) && index >= 0 ? calls[static_cast<size_t>(index)] : std::string();
}

std::optional<TEnergyLine> NBodyTotal(const TParserList& list, int first, int last, const std::string& treatment) {
    last = std::min(last, list.Count() - 1);
    std::optional<TEnergyLine> firsttotal;
    for (int l = std::max(0, first); l <= last; ++l) {
        // The line that ends the n-body work is also the header of a result table, so each match
        // is a candidate.
        if (!NBodyEnd(list.LineView(l))) continue;
        const int row = ReturnedRow(list, l, last);
        if (row < 0) continue;
        double v = 0;
        const bool printed = TryStrToFloat(GetSubStringViewByNumInString(list.LineView(row), 2), v);
        const std::optional<TEnergyLine> total = printed ? std::optional(TEnergyLine{v, row}) : std::nullopt;
        // The requested table decides even when its number cannot be read: the result is then
        // empty rather than the total of another treatment.
        if (!treatment.empty() && TableTreatment(list.LineView(l)) == treatment) return total;
        // Kept for when no treatment is known or no table matches it.
        if (!firsttotal) firsttotal = total;
    }
    return firsttotal;
}

} // namespace psi4out
