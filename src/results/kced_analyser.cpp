// The reader of KCED listings: formula, term types, term tables and coordinates of the
// initial and final parameters. The checks of a listing are in kced_checks.cpp.
#include "results/kced_analyser.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "platform/notifier.h"
#include "results/reader_numbers.h"

namespace kced {

using resnum::Columns;

// Numeric fields of the listing; a blank field reads as 0, a malformed one raises.
int IntField(std::string_view line, int beg, int last) {
    const std::string_view s = CuttenStringView(Columns(line, beg, last));
    return s.empty() ? 0 : StrToInt(s);
}
double FloatField(std::string_view line, int beg, int last) {
    const std::string_view s = CuttenStringView(Columns(line, beg, last));
    return s.empty() ? 0 : StrToFloat(s);
}

bool Blank(std::string_view s) { return CuttenStringView(s).empty(); }

struct TLayout {
    int name[2], i[2], j[2], mult[2], alpha[2], r[2], u[2], b[2], ppv[2], codes[4][2];
};
constexpr TLayout OldLayout{{7, 10}, {12, 13}, {16, 17}, {19, 20}, {21, 27}, {28, 36}, {37, 45}, {46, 55}, {56, 64},
                            {{69, 71}, {72, 74}, {75, 77}, {78, 80}}};
constexpr TLayout NewLayout{{9, 12}, {14, 16}, {19, 21}, {24, 25}, {26, 32}, {33, 41}, {42, 50}, {51, 60}, {61, 69},
                            {{74, 76}, {77, 79}, {80, 82}, {83, 85}}};

constexpr const char* CoordHeader = "ATOM     X         Y         Z";

} // namespace kced

int TKCEDAnalizer::GetTermTypeNum(const std::string& name) const {
    for (int i = 0; i < FTermTypesCount; ++i)
        if (FTermTypes[static_cast<size_t>(i)].Name == name) return i;
    return -1;
}

bool TKCEDAnalizer::ReadFromList(const TParserList& list) {
    using namespace kced;
    const int last = list.Count() - 1;
    const int head = list.FindCopyFromTo("BASIC DATA", 12, 0, last);
    if (head < 0 || last - head + 1 < 20) return false;
    FTermsCount = IntField(list.LineView(head + 2), 33, 37);
    FIndParamsCount = IntField(list.LineView(head + 3), 45, 49);
    FTermTypesCount = IntField(list.LineView(head + 4), 35, 39);
    FScalesCount = IntField(list.LineView(head + 5), 30, 34);
    // Counts beyond the listing's own lines are refused.
    if (FTermsCount < 0 || FTermsCount > list.Count() || FTermTypesCount < 0 || FTermTypesCount > list.Count()) {
        FReadProblem = "The counts of the listing's basic data do not fit the listing.";
        return false;
    }
    const int g = list.FindCopyFromTo("G - FUNCTIONS", 12, 0, last);
    if (g < 0) return false;
    TBrutto brutto;
    int l = g + 4;
    for (; l <= last && !Blank(list.LineView(l)); ++l) {
        const std::string_view s = list.LineView(l);
        brutto.Atoms.push_back(TBruttoItem{AtomTypeNum(CuttenString(Columns(s, 21, 22))),
                                           static_cast<int>(std::lround(FloatField(s, 27, 29)))});
    }
    brutto.Count = static_cast<int>(brutto.Atoms.size());
    FBruttos.assign(1, brutto);
    FBruttosCount = 1;
    const int formulaend = l;
    const int codes = list.FindCopyFromTo("G-FUNCTION CODE ELEM1   ELEM2", 12, formulaend, last);
    if (codes < 0) return false;
    if (codes + FTermTypesCount > last) {
        FReadProblem = "The listing ends inside its table of G-function codes.";
        return false;
    }
    FTermTypes.clear();
    for (int t = 0; t < FTermTypesCount; ++t) {
        const std::string_view s = list.LineView(codes + 1 + t);
        TKCEDTermType tt;
        tt.Name = std::string(Columns(s, 18, 21));
        tt.num1 = IntField(s, 29, 30) - 1;
        tt.num2 = IntField(s, 38, 39) - 1;
        FTermTypes.push_back(tt);
    }
    const int init = list.FindCopyFromTo("INITIAL PARAMETERS", 12, formulaend, last);
    if (init < 0) return true;
    const int header = list.FindCopyFromTo(CoordHeader, 14, init + 5, last);
    if (header < 0) return true;
    const int blockend = list.FindCopyFromTo("_____", 3, header + 1, last);
    if (blockend < 0) return true;
    FCoordsCount = 0;
    while (header + 1 + FCoordsCount < blockend && !Blank(list.LineView(header + 1 + FCoordsCount))) ++FCoordsCount;
    FAtomTypes.assign(static_cast<size_t>(FCoordsCount), 0);
    const bool newlayout = Columns(list.LineView(init + 5), 29, 29) == ".";
    ReadParamSet(list, init, newlayout);
    if (!FReadProblem.empty()) return true;
    const int endinit = FParams[0].SourceLast + 1;
    const int fin = list.FindCopyFromToUD("FINAL PARAMETERS", 12, last, endinit);
    if (fin > endinit) ReadParamSet(list, fin, newlayout);
    return true;
}

void TKCEDAnalizer::ReadParamSet(const TParserList& list, int head, bool newlayout) {
    using namespace kced;
    const int last = list.Count() - 1;
    const int first = head + 5;
    const int blockend = list.FindCopyFromTo("_____", 3, first, last);
    if (blockend < 0 || first + FTermsCount > blockend) {
        FReadProblem = "A table of parameters of the listing is shorter than its count of terms.";
        return;
    }
    const int set = FParamsCount;
    TKCEDParameters& p = FParams[set];
    ++FParamsCount;
    FMaxParams = set;
    const TLayout& L = newlayout ? NewLayout : OldLayout;
    p.Terms.assign(static_cast<size_t>(FTermsCount), TKCEDParamTerm{});
    for (int k = 0; k < FTermsCount; ++k) {
        const std::string_view s = list.LineView(first + k);
        TKCEDParamTerm& t = p.Terms[static_cast<size_t>(k)];
        t.Name = std::string(Columns(s, L.name[0], L.name[1]));
        t.IAtom = IntField(s, L.i[0], L.i[1]) - 1;
        t.JAtom = IntField(s, L.j[0], L.j[1]) - 1;
        t.Mult = IntField(s, L.mult[0], L.mult[1]);
        t.Alpha = FloatField(s, L.alpha[0], L.alpha[1]);
        t.IsReal = std::fabs(t.Alpha) > 1e-6;
        t.RValue = FloatField(s, L.r[0], L.r[1]);
        t.UValue = FloatField(s, L.u[0], L.u[1]);
        t.BValue = FloatField(s, L.b[0], L.b[1]);
        t.PPVValue = FloatField(s, L.ppv[0], L.ppv[1]);
        for (int c = 0; c < 4; ++c) t.Codes[c] = IntField(s, L.codes[c][0], L.codes[c][1]);
    }
    p.SourceBeg = first;
    p.SourceLast = blockend - 1;
    const int header = list.FindCopyFromTo(CoordHeader, 14, first + FTermsCount, blockend);
    p.Coords.assign(static_cast<size_t>(FCoordsCount), TVect{0, 0, 0});
    if (header < 0) return;
    for (int a = 0; a < FCoordsCount && header + 1 + a < blockend; ++a) {
        const std::string_view s = list.LineView(header + 1 + a);
        p.Coords[static_cast<size_t>(a)] = TVect{FloatField(s, 16, 25), FloatField(s, 26, 35), FloatField(s, 36, 45)};
    }
    p.CoordsSourceBeg = header + 1;
    p.CoordsSourceLast = header + FCoordsCount;
}
