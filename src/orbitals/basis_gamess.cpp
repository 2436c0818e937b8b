// The basis table GAMESS (US) and Firefly print for their symmetry-unique atoms.
#include <string_view>

#include "orbitals/basis_set.h"
#include "results/gamess_columns.h"
#include "results/job_data.h"
#include "results/parser_list.h"

namespace gamessbasis {

using gamtext::Ch;
using gamtext::Cols;

// Field columns (start, width) of exponent, coefficient and P coefficient by layout.
constexpr int PrimFields[3][3][2] = {{{17, 12}, {43, 10}, {69, 10}},
                                     {{21, 15}, {36, 20}, {56, 20}},
                                     {{26, 16}, {42, 18}, {60, 18}}};

// Columns count from 1. A line that ends before col has no text there and gives false.
bool HasTextFrom(std::string_view line, int col) {
    for (size_t i = size_t(col - 1); i < line.size(); ++i)
        if (line[i] != ' ') return true;
    return false;
}

// The shell number of a line, or -1 when the line is no shell line.
int ShellNumber(std::string_view line, int layout) {
    // Shell lines reach past column 29 with their numbers; shorter lines, such as an atom's name,
    // are turned away before their first columns are read as a number.
    if (!HasTextFrom(line, 29)) return -1;
    int n = -1;
    if (!gamtext::Int(line, 1, layout == 2 ? 7 : 4, n) || n < 0) return -1;
    return n;
}

double Strict(std::string_view line, int layout, int field) {
    return gamtext::StrictFloat(line, PrimFields[layout][field][0], PrimFields[layout][field][1]);
}

} // namespace gamessbasis

void TBasisData::ReadFromGamessList(const TParserList& list, int begline) {
    ReadGuarded([&] { ReadGamessTable(list, begline); });
}

// Reads shells one after another, each a run of primitive lines closed by a blank line, and stops
// at the first thing that does not fit, keeping the shells read so far. Without a table header
// within ten lines of begline nothing is changed.
void TBasisData::ReadGamessTable(const TParserList& list, int begline) {
    using namespace gamessbasis;
    int foundnum = -1;
    const int header = list.FindCopiesFromTo({{"SHELL TYPE PRIM", 2}, {"SHELL TYPE  PRIM", 3}}, begline,
                                             begline + 10, foundnum);
    if (header < 0) return;
    // Only a first guess from the header; the columns of the first shell line can still change it
    // below, and after that shell it stays fixed.
    int layout = foundnum == 0 ? 0 : 2;
    int search = header + 1;
    int prevnum = 0;
    int unatom = -1;
    int lastblank = header;
    bool firstshell = true;
    const int count = list.Count();
    while (true) {
        int shellline = -1, num = -1;
        for (int l = search; l <= search + 8 && l < count; ++l) {
            const std::string_view s = list.LineView(l);
            if (firstshell && IsDigitChar(Ch(s, 7))) layout = 2;
            num = ShellNumber(s, layout);
            if (num >= 0) {
                shellline = l;
                break;
            }
        }
        // Shell numbers must rise strictly, so a smaller or repeated number found in later output
        // ends the table instead of adding false shells.
        if (shellline < 0 || num <= prevnum) break;
        const int blank = list.FindFreeString(shellline, shellline + 30);
        if (blank < 0 || blank >= count) break;
        const std::string_view s = list.LineView(shellline);
        // The place of the decimal point in the first exponent settles the layout: column 22 keeps
        // the current one, column 34 means 2, otherwise 1.
        if (firstshell && Ch(s, 22) != '.') layout = Ch(s, 34) == '.' ? 2 : 1;
        const char letter = Ch(s, layout == 2 ? 11 : 8);
        static const char letters[] = "SPDFGH";
        int type = -1;
        for (int t = 0; t < 6; ++t)
            if (letter == letters[t]) type = t;
        const bool sp = letter == 'L';
        if (type < 0 && !sp) break;
        if (shellline > search + 1) ++unatom;
        // There is one primitive per line, so the distance to the blank line is the contraction
        // length.
        const int n = blank - shellline;
        TBasisShell& sh = AddFunc(n);
        sh.PrimType = sp ? 0 : type;
        sh.IsSpBeg = sp;
        sh.Num = num - 1;
        sh.UnAtomNum = unatom;
        for (int p = 0; p < n; ++p) {
            const std::string_view pl = list.LineView(shellline + p);
            sh.prims[size_t(p)].exponent = Strict(pl, layout, 0);
            sh.prims[size_t(p)].origcoef = Strict(pl, layout, 1);
        }
        if (sp) {
            // An L shell is stored as two shells, S then P. Only the P coefficients, from the
            // third number column, are set here.
            TBasisShell& ps = AddSpPHalf(FFuncs.back());
            for (int p = 0; p < n; ++p) ps.prims[size_t(p)].origcoef = Strict(list.LineView(shellline + p), layout, 2);
        }
        for (int l = shellline; l < blank; ++l) AddJobSourceLine(list, l);
        firstshell = false;
        prevnum = num;
        lastblank = blank;
        search = blank + 1;
    }
    const TElectronsCountRec counts =
        FParentJob ? FParentJob->FAlphaBetaElectronsCount.value_or(TElectronsCountRec{}) : TElectronsCountRec{};
    FAlphaOccupiedCount = counts.Alpha;
    FBetaOccupiedCount = counts.Beta;
    FSourceBeg = begline;
    // With no shell read this is still the header line, from which the ECP searches below then
    // start.
    FSourceLast = lastblank;
    // Effective core potentials.
    if (list.FindCopyFromTo("ECP POTENTIALS", 11, lastblank, lastblank + 100) >= 0) FHasEcp = true;
    const int removes = list.FindCopyFromTo("THE ECP RUN REMOVES ", 2, lastblank, count - 1);
    if (removes >= 0) {
        const int core = StrToInt(CuttenStringView(Cols(list.LineView(removes), 21, 5)));
        // Half of the removed core electrons are alpha and half beta: 20 removed electrons take 10
        // from each count.
        FAlphaOccupiedCount -= core / 2;
        FBetaOccupiedCount -= core / 2;
        AddJobSourceLine(list, removes);
        // The printed numbers of kept orbitals, when present, replace the counts worked out by
        // subtraction.
        const int a = list.FindCopyFromTo("NUMBER OF OCCUPIED ORBITALS (ALPHA) KEPT IS", 2, removes, count - 1);
        if (a >= 0) {
            FAlphaOccupiedCount = SafeStrToInt(CuttenStringView(Cols(list.LineView(a), 50, 5)), 0);
            AddJobSourceLine(list, a);
        }
        const int b = list.FindCopyFromTo("NUMBER OF OCCUPIED ORBITALS (BETA ) KEPT IS", 2, removes, count - 1);
        if (b >= 0) {
            FBetaOccupiedCount = SafeStrToInt(CuttenStringView(Cols(list.LineView(b), 50, 5)), 0);
            AddJobSourceLine(list, b);
        }
    }
    FOutputType = ootGamess;
    NormalizeOrigCoefs();
    CalculateCoefs();
    DublicateUnique();
    CalculateOrigShells();
    // Set last, so a read that returns at the header or throws on the way does not reach it.
    Existing = true;
}
