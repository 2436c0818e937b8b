// The natural bond orbital analysis: natural populations as per-atom
// properties, the two-centre bonds of the NBO summary, and the Wiberg, NAO
// and MO bond-order matrices as bond properties with their atom totals.
#include <algorithm>
#include <utility>
#include <vector>

#include "foundation/text_basic.h"
#include "results/nbo_analysis.h"
#include "results/gaussian_columns.h"
#include "results/job_data.h"

namespace nboreader {

using gausstext::At;
using gausstext::Ch;
using gausstext::Cols;

struct TNBOBondLayout {
    int occbeg, occlen, enbeg, enlen, a1beg, a1len, a2beg, a2len, starcol, sourceend, parencol, dashcol;
};

const TNBOBondLayout NBOBegChars[4] = {
    {25, 12, 37, 12, 16, 2, 21, 2, 9, 49, 13, 18},
    {35, 12, 47, 12, 18, 4, 26, 4, 9, 59, 15, 23},
    {28, 12, 40, 12, 16, 3, 22, 3, 9, 51, 13, 19},
    {28, 12, 40, 12, 17, 3, 23, 3, 10, 51, 14, 20},
};

struct TNBOReader {
    TStepGeometry& step;
    const TParserList& list;
    int n;
    bool src;

    void ReadPropFromColumn(const std::string& name, int linebeg, int begchar, int lastchar, bool addsource) {
        if (!step.AddProp(name)) return;
        auto& vals = step.FProps.back().values;
        vals.assign(static_cast<size_t>(n), 0.0);
        for (int i = 0; i < n; ++i) {
            double v = 0;
            if (!gausstext::ColsFloat(list.GetLine(linebeg + i), begchar, lastchar, v)) break;
            vals[static_cast<size_t>(i)] = v;
            if (addsource) step.AddSourceLine(linebeg + i, begchar, lastchar);
        }
    }

    int SummaryEnd(int from, int last) {
        int foundnum = -1;
        int e = list.FindCopiesFromTo({{"------", 8}, {"----------", 11}}, from + 1, last, foundnum);
        if (e < 0) return last + 1;
        while (true) {
            const int mu = list.FindCopyFromTo("Molecular unit ", 2, e + 1, e + 20);
            if (mu < 0) break;
            const int ne = list.FindCopyFromTo("------", 8, mu + 1, last);
            if (ne < 0) break;
            e = ne;
        }
        return e;
    }

    void ReadBonds(int from, int last);
    int ReadBondOrders(int from, int last, const char* beg, const char* end, const std::string& bondprop,
                       const std::string& atomprop);
};

void TNBOReader::ReadBonds(int from, int last) {
    int foundnum = -1;
    const std::string_view heads[2] = {"Natural Bond Orbitals (Summary):", "NATURAL BOND ORBITALS (Summary):"};
    const int firstcol[2] = {2, 2};
    TIntArray sums = list.FindSameCopiesFromTo(heads, firstcol, 2, from, last, foundnum);
    if (sums.fcount == 0) return;
    int toread = 1;
    if (sums.fcount >= 2) {
        const int b = list.FindCopyFromTo("ANALYSIS, beta spin orbitals:", 23, sums[0], sums[1]);
        if (b >= 0 && list.FindCopyFromTo("Please check you input data.", 2, b, b + 5) < 0) toread = 2;
    }
    std::vector<int> rows;
    rows.reserve(500);
    for (int k = 0; k < toread; ++k) {
        const int end = SummaryEnd(sums[k], last);
        for (int l = sums[k] + 1; l < end; ++l)
            if (At(list, l, "BD", 7) || At(list, l, "BD", 8)) rows.push_back(l);
    }
    if (rows.empty()) return;
    const std::string_view f = list.GetLine(rows[0]);
    int lay = 0;
    if (Ch(f, 15) == ')') lay = 1;
    if (Ch(f, 19) == '-') lay = 2;
    if (Ch(f, 20) == '-') lay = 3;
    const TNBOBondLayout& L = NBOBegChars[lay];
    if (Ch(f, L.parencol) != ')') return;
    double tmp = 0;
    const bool hasenergy = gausstext::ColsFloat(f, L.enbeg, L.enbeg + L.enlen - 1, tmp);
    const int cnt = static_cast<int>(rows.size());
    std::vector<TBondRec> bonds(static_cast<size_t>(cnt));
    std::vector<double> occ(static_cast<size_t>(cnt)), en(static_cast<size_t>(cnt));
    for (int s = 0; s < cnt; ++s) {
        const std::string_view r = list.GetLine(rows[static_cast<size_t>(s)]);
        int a1 = 0, a2 = 0;
        double o = 0, e = 0;
        bool ok = gausstext::ColsInt(r, L.a1beg, L.a1beg + L.a1len - 1, a1) &&
                  gausstext::ColsInt(r, L.a2beg, L.a2beg + L.a2len - 1, a2) &&
                  gausstext::ColsFloat(r, L.occbeg, L.occbeg + L.occlen - 1, o);
        if (ok && hasenergy) ok = gausstext::ColsFloat(r, L.enbeg, L.enbeg + L.enlen - 1, e);
        // Atom numbers must name atoms of the structure before they become bonds.
        if (!ok || a1 < 1 || a1 > n || a2 < 1 || a2 > n) return;
        if (Ch(r, L.starcol) == '*') o = -o;
        bonds[static_cast<size_t>(s)] = {a1 - 1, a2 - 1, 0, false};
        occ[static_cast<size_t>(s)] = o;
        en[static_cast<size_t>(s)] = e;
    }
    step.SetBondsCount(cnt);
    for (int s = 0; s < cnt; ++s) step.FBonds[static_cast<size_t>(s)] = bonds[static_cast<size_t>(s)];
    std::vector<std::string> names = {"Occupancy"};
    if (hasenergy) names.push_back("Energy");
    step.SetBondPropsCount(static_cast<int>(names.size()), names);
    step.FBondProps[0].values = occ;
    if (hasenergy) step.FBondProps[1].values = en;
    if (src)
        for (int s = 0; s < cnt; ++s) step.AddSourceLine(rows[static_cast<size_t>(s)], 1, L.sourceend);
    step.RecountGaussBriefBonds();
}

int TNBOReader::ReadBondOrders(int from, int last, const char* beg, const char* endmark, const std::string& bondprop,
                               const std::string& atomprop) {
    const int b = list.FindCopyFromTo(beg, 2, from, last);
    if (b < 0) return -1;
    const int e = list.FindCopyFromTo(endmark, 2, b + 1, last);
    if (e < 0) return -1;
    if (step.BondsCount() == 0) {
        step.CountBonds();
        for (int i = 0; i < step.BondsCount(); ++i) step.FBonds[static_cast<size_t>(i)].bondtype = 0;
    }
    if (!step.AddBondProp(bondprop)) return e;
    const int pi = step.BondPropsCount() - 1;
    // Per atom its bonded atoms with the bond's number, ascending; of two bonds of one pair the
    // later counts. (A full n x n table would grow with the square of the atom count of the file.)
    std::vector<std::vector<std::pair<int, int>>> partners(static_cast<size_t>(n));
    for (int i = 0; i < step.BondsCount(); ++i) {
        const TBondRec& bd = step.FBonds[static_cast<size_t>(i)];
        if (bd.atom1 < 0 || bd.atom1 >= n || bd.atom2 < 0 || bd.atom2 >= n) continue;
        partners[static_cast<size_t>(bd.atom1)].push_back({bd.atom2, i});
        partners[static_cast<size_t>(bd.atom2)].push_back({bd.atom1, i});
    }
    for (auto& p : partners) {
        std::sort(p.begin(), p.end());
        std::vector<std::pair<int, int>> last;
        for (size_t q = 0; q < p.size(); ++q)
            if (q + 1 == p.size() || p[q + 1].first != p[q].first) last.push_back(p[q]);
        p.swap(last);
    }
    TIntArray blocks = list.FindAllCopiesFromTo("Atom", 6, b, e);
    for (int k = 0; k < blocks.fcount; ++k) {
        const int h = blocks[k];
        const std::string_view hl = list.GetLine(h);
        const int cols = StringsCountInString(hl) - 1;
        if (StringFilled(list.GetLine(h + n + 2))) break;
        for (int c = 0; c < cols; ++c) {
            const int ca = StrToInt(CuttenStringView(Cols(hl, 11 + 8 * c, 14 + 8 * c)));
            if (ca < 1 || ca > n) continue;
            for (const auto& [bb, bi] : partners[static_cast<size_t>(ca - 1)]) {
                if (bb < ca) continue;
                const int rl = h + 2 + bb;
                step.FBondProps[static_cast<size_t>(pi)].values[static_cast<size_t>(bi)] =
                    StrToFloat(CuttenStringView(Cols(list.GetLine(rl), 9 + 8 * c, 16 + 8 * c)));
                if (src) step.AddSourceLine(rl, 9 + 8 * c, 16 + 8 * c);
            }
        }
    }
    step.RecountGaussBriefBonds();
    const int ta = list.FindCopyFromTo("Atom", 6, e + 1, e + 5);
    if (ta >= 0)
        for (int l = ta + 1; l <= ta + 5; ++l)
            if (Ch(list.GetLine(l), 12) == '.') {
                ReadPropFromColumn(atomprop, l, 9, 16, true);
                break;
            }
    return e;
}

} // namespace nboreader

bool FindReadNBO(TStepGeometry& step, const TParserList& list, int& begline, int& lastline, bool remembersourcelines) {
    using namespace nboreader;
    TJobData* job = step.FParentJob;
    if (!job || !job->SourceAtoms(0).existing) return false;
    TNBOReader r{step, list, job->SourceAtoms(0).atoms.fcount, remembersourcelines};
    const int np = list.FindCopyFromTo("Summary of Natural Population Analysis", 2, begline, lastline);
    if (np < 0) return false;
    begline = np;
    int first = -1, dotcol = 0;
    for (int l = np + 1; l <= np + 20 && first < 0; ++l)
        for (int c : {16, 18, 14})
            if (Ch(list.GetLine(l), c) == '.') {
                first = l;
                dotcol = c;
                break;
            }
    int pos = np;
    if (first >= 0) {
        static const int lay[3][10] = {{11, 22, 23, 34, 35, 46, 47, 57, 58, 69},
                                       {13, 23, 24, 36, 37, 48, 49, 59, 60, 71},
                                       {9, 19, 20, 32, 33, 44, 45, 55, 56, 67}};
        const int* c = lay[dotcol == 16 ? 0 : dotcol == 18 ? 1 : 2];
        static const char* const names[5] = {"Natural charge", "Natural core population", "Natural valence population",
                                             "Natural rydberg population", "Natural total population"};
        for (int k = 0; k < 5; ++k) r.ReadPropFromColumn(names[k], first, c[2 * k], c[2 * k + 1], false);
        if (remembersourcelines) step.AddSourceLineStrip(list, first, first + r.n - 1);
        pos = first + 1;
    }
    r.ReadBonds(pos, lastline);
    int wend = r.ReadBondOrders(np, lastline, "Wiberg bond index matrix in the", "Wiberg bond index, Totals by atom",
                                "Wiberg bond indices", "Wiberg bond index");
    int end = wend >= 0 ? wend : np;
    const int nend = r.ReadBondOrders(wend >= 0 ? wend : np, lastline, "Atom-atom overlap-weighted NAO bond order",
                                      "Atom-atom overlap-weighted NAO bond order, Totals by atom",
                                      "Atom-atom NAO bond indices", "Atom-atom NAO bond order");
    if (nend >= 0) end = nend;
    const int mend = r.ReadBondOrders(np, lastline, "MO bond order", "MO atomic valencies", "MO bond orders",
                                      "MO atomic valencies");
    if (mend >= 0) end = mend;
    lastline = end;
    return true;
}

bool FindReadNBO(TStepGeometry& step, const TParserList& list, int& begline, int& lastline) {
    return FindReadNBO(step, list, begline, lastline, true);
}
