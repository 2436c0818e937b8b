// ORCA's basis listing: the groups of distinct atoms, the group of every atom
// and the basis of each element in input format.
#include <string>
#include <string_view>

#include "foundation/text_numbers.h"
#include "orbitals/basis_set.h"
#include "results/gamess_columns.h"
#include "results/job_data.h"
#include "results/parser_list.h"

namespace orcabasis {

using gamtext::Ch;
using gamtext::Cols;

// The name field may reach into the following comma, so the text is cut there before trimming.
std::string GroupElement(std::string_view line) {
    std::string_view e = Cols(line, 16, 3);
    const size_t comma = e.find(',');
    if (comma != std::string_view::npos) e = e.substr(0, comma);
    return std::string(CuttenStringView(e));
}

bool StartsWithDashes(std::string_view line, size_t count) {
    if (line.size() < count) return false;
    for (size_t i = 0; i < count; ++i)
        if (line[i] != '-') return false;
    return true;
}

} // namespace orcabasis

void TBasisData::ReadFromOrcaList(const TParserList& list, int firstline, int lastline) {
    ReadGuarded([&] { ReadOrcaTable(list, firstline, lastline); });
}

void TBasisData::ReadOrcaTable(const TParserList& list, int firstline, int lastline) {
    using namespace orcabasis;
    // Both headings must be present, in this order. A plain return in this method leaves the basis
    // empty without marking the job; only an exception caught by ReadGuarded marks it.
    const int info = list.FindCopyFromTo("BASIS SET INFORMATION", 1, firstline, lastline);
    if (info < 0) return;
    const int input = list.FindCopyFromTo("BASIS SET IN INPUT FORMAT", 1, info + 1, lastline);
    if (input < 0) return;
    // Groups and the group of every atom.
    std::vector<std::string> groups;
    // The position of a name in groups is the 0-based group number that the rest of the method
    // uses.
    int l = list.FindCopyFromTo("Group", 2, info, input);
    if (l >= 0)
        for (; l < input && Ch(list.LineView(l), 2) == 'G'; ++l) groups.push_back(GroupElement(list.LineView(l)));
    // Entry a is the group of atom a, reduced by one because the listing counts groups from 1.
    std::vector<int> atomgroups;
    l = list.FindCopyFromTo("Atom", 1, info, input);
    if (l >= 0)
        for (; l < input && Ch(list.LineView(l), 1) == 'A'; ++l)
            atomgroups.push_back(StrToInt(CuttenStringView(Cols(list.LineView(l), 32, 4))) - 1);
    const int atoms = FParentJob ? FParentJob->fatoms.fcount : 0;
    // The job's atoms must already be read. Equal counts are what allow atomgroups to be indexed
    // by atom number further down.
    if (static_cast<int>(atomgroups.size()) != atoms || groups.empty()) return;
    // The input-format section.
    const int secbeg = input + 2;
    const int e = list.FindCopyFromTo("---------------", 1, secbeg, lastline);
    if (e < 0) return;
    int secend = e;
    // Two blank lines in a row close the section early, before the dashed line found above.
    for (int k = secbeg; k < e; ++k) {
        const std::string_view s = list.LineView(k);
        if (StartsWithDashes(s, 31) || (!StringFilled(s) && !StringFilled(list.LineView(k + 1)))) {
            secend = k;
            break;
        }
    }
    std::vector<int> headers, headergroups;
    for (int k = secbeg; k < secend; ++k) {
        const std::string_view s = list.LineView(k);
        // The header stands at column 4 or 5, and the element name shifts with it.
        const bool col4 = LineHoldsAt(s, "Basis set for element", 4);
        if (!col4 && !LineHoldsAt(s, "Basis set for element", 5)) continue;
        const std::string elem(CuttenStringView(Cols(s, col4 ? 27 : 28, 3)));
        int group = -1;
        for (size_t g = 0; g < groups.size() && group < 0; ++g)
            if (groups[g] == elem) group = int(g);
        // Several groups can share an element name, and the search above finds only the first. In
        // the column 5 form a Members line within the next three lines settles it: its last word
        // is a 0-based atom, whose group replaces the one found by name.
        if (!col4)
            for (int m = k + 1; m <= k + 3; ++m)
                if (LineHoldsAt(list.LineView(m), "Members:", 5)) {
                    const int a = StrToInt(LastString(list.LineView(m)));
                    group = a >= 0 && a < atoms ? atomgroups[size_t(a)] : -1;
                    break;
                }
        if (group < 0) return;
        headers.push_back(k);
        headergroups.push_back(group);
    }
    // A group without its own header would leave its atoms without shells, so the counts must
    // agree.
    if (headers.size() != groups.size()) return;
    // The shells of every group.
    std::vector<std::vector<TBasisShell>> groupshells(groups.size());
    for (size_t h = 0; h < headers.size(); ++h) {
        const int until = h + 1 < headers.size() ? headers[h + 1] - 1 : secend;
        std::vector<TBasisShell>& shells = groupshells[size_t(headergroups[h])];
        for (int k = headers[h] + 2; k <= until; ++k) {
            const std::string_view s = list.LineView(k);
            if (CuttenStringView(s) == "end;") break;
            if (Ch(s, 2) == ' ' || Ch(s, 2) == '\0') continue;
            static const char letters[] = "SPDFGH";
            int type = -1;
            for (int t = 0; t < 6; ++t)
                if (Ch(s, 2) == letters[t]) type = t;
            if (Ch(s, 2) == 'I') {
                Clear();
                // Has to come after Clear, which resets the flag.
                FHasIFuncs = true;
                return;
            }
            if (type < 0) return;
            // Column 2 holds a shell letter here, so the line has at least two characters and
            // substr(2) cannot throw.
            const int n = StrToInt(CuttenStringView(s.substr(2)));
            if (n < 0 || k + n > until) return;
            TBasisShell sh;
            sh.PrimType = type;
            // D shells and higher are taken as spherical.
            sh.finternal = type >= 2;
            sh.primscount = n;
            sh.prims.assign(size_t(n), TBasisPrim{});
            for (int p = 0; p < n; ++p) {
                const std::vector<std::string_view> w = SeekStringViews(list.LineView(k + 1 + p));
                if (w.size() < 3) throw EQuorvantaError("Incomplete ORCA basis primitive");
                sh.prims[size_t(p)].exponent = StrToFloat(w[1]);
                sh.prims[size_t(p)].origcoef = StrToFloat(w[2]);
            }
            shells.push_back(std::move(sh));
            // Steps over the primitives; the loop's own increment then reaches the next shell
            // line.
            k += n;
        }
    }
    for (int a = 0; a < atoms; ++a) {
        const int g = atomgroups[size_t(a)];
        // A bad group number may turn up after earlier atoms have received their shells, so these
        // are removed again.
        if (g < 0 || g >= static_cast<int>(groups.size())) {
            Clear();
            return;
        }
        for (const TBasisShell& src : groupshells[size_t(g)]) {
            // Each atom gets its own copy of its group's shells, renumbered through the whole
            // molecule: if two atoms share a group of three shells, the second atom's are 3 to 5.
            TBasisShell& s = FFuncs.emplace_back(src);
            s.AtomNum = a;
            s.Num = FuncsCount() - 1;
            s.OrigShellNum = s.Num;
        }
    }
    FSourceBeg = info;
    FSourceLast = secend;
    CalculateCoefs();
    Existing = true;
    FOutputType = ootElse;
    FAssignedGaussInternal = false;
}
