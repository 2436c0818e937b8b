// The basis-set part of an NBO basis file (FILE31): shell lines with their
// function labels, then the exponents and the s, p, d, f and g coefficients.
#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/text_numbers.h"
#include "orbitals/basis_set.h"
#include "platform/notifier.h"
#include "results/gamess_columns.h"
#include "results/parser_list.h"

namespace nbobasis {

using gamtext::Ch;
using gamtext::Cols;

// A block of values four to a line in 18-character fields from column 3.
struct TValueBlock {
    bool read = false;
    std::vector<double> values;
};

// Returns an unread, empty block when the lines do not all lie in the list. Value k is on line
// first + k / 4: k = 5 is on the second line, in the field that starts at column 21.
TValueBlock ReadBlock(const TParserList& list, int first, int lines, int count) {
    TValueBlock b;
    if (first < 0 || first + lines - 1 >= list.Count()) return b;
    b.values.reserve(size_t(count));
    for (int k = 0; k < count; ++k) {
        const std::string_view line = list.LineView(first + k / 4);
        b.values.push_back(StrToFloatD(CuttenStringView(Cols(line, 3 + 18 * (k % 4), 18))));
    }
    b.read = true;
    return b;
}

// Shell type and spherical flag by function count; false beyond the table.
bool ShellTypeByCount(int n, int& type, bool& internal) {
    internal = false;
    switch (n) {
    case 1: type = 0; return true;
    case 3: type = 1; return true;
    case 5: type = 2; internal = true; return true;
    case 6: type = 2; return true;
    case 7: type = 3; internal = true; return true;
    case 9: type = 4; internal = true; return true;
    case 10: type = 3; return true;
    case 11: type = 5; internal = true; return true;
    case 15: type = 4; return true;
    default:
        // A count of 4 also lands here and passes as known; ReadNBOTable splits that shell into
        // its S and P halves without using this type. A count of 21 fails, so the caller tests for
        // it by number.
        type = 0;
        return n >= 1 && n <= 15;
    }
}

void Refuse(const std::string& text) { qv::GetNotifier().ShowMessage(text, qv::MessageKind::Information); }

} // namespace nbobasis

bool NBOGaussianNumToFuncType(int label, TOrbitalType& t) {
    // The tables are indexed by the last two digits of the label, counted from 1, or from 51 for
    // spherical functions: label 204 gives cartd[3] = 1 and label 251 gives sphd[0] = 4.
    static constexpr int cartd[6] = {0, 3, 4, 1, 5, 2};
    static constexpr int sphd[5] = {4, 1, 2, 3, 0};
    static constexpr int cartf[10] = {0, 3, 4, 5, 9, 7, 1, 6, 8, 2};
    t = TOrbitalType{};
    // Labels below 100 are s functions and keep the default type just assigned. Negative labels do
    // not pass and fall through to the default case, which rejects them.
    if (label >= 0 && label < 100) return true;
    const int type = label / 100, k = label % 100;
    // Fills t and returns true so that a case can decode and report in one expression. When a
    // label is rejected, t keeps its default value.
    auto set = [&](int sub, bool sph) {
        t.typenum = static_cast<TOrbitalTypeNum>(type);
        t.subnum = sub;
        t.Internal = sph;
        return true;
    };
    switch (type) {
    case 1:
        return k >= 1 && k <= 3 ? set(k - 1, false) : false;
    case 2:
        if (k >= 1 && k <= 6) return set(cartd[k - 1], false);
        return k >= 51 && k <= 55 ? set(sphd[k - 51], true) : false;
    case 3:
        if (k >= 1 && k <= 10) return set(cartf[k - 1], false);
        return k >= 51 && k <= 57 ? set(k - 51, true) : false;
    case 4:
        // The order table is read backwards: label 401 takes entry 14 and label 415 takes entry 0.
        // The H labels below do the same with 21 entries.
        if (k >= 1 && k <= 15) return set(GOrbsGaussOrder[15 - k], false);
        return k >= 51 && k <= 59 ? set(k - 51, true) : false;
    case 5:
        if (k >= 1 && k <= 21) return set(HOrbsGaussOrder[21 - k], false);
        return k >= 51 && k <= 61 ? set(k - 51, true) : false;
    default:
        return false;
    }
}

void TBasisData::ReadFromNBOList(const TParserList& list, int firstline) {
    ReadGuarded([&] { ReadNBOTable(list, firstline); });
}

void TBasisData::ReadNBOTable(const TParserList& list, int firstline) {
    using namespace nbobasis;
    int n0 = 0;
    // The early returns up to the value blocks leave the basis empty, as ReadGuarded cleared it,
    // and do not mark the job as read with errors.
    if (!gamtext::Int(list.LineView(firstline), 1, 7, n0)) return;
    const int sep = list.FindCopyFromTo("----------------------", 2, firstline, list.Count() - 1);
    if (sep < 0) return;
    const int expbeg = sep + 1;
    if (Ch(list.LineView(expbeg), 7) != '.') return;
    // The exponents run up to the line before the next free one, or to the end of the list if
    // there is none.
    int expend = list.FindFreeString(expbeg, list.Count() - 1);
    expend = expend < 0 ? list.Count() - 1 : expend - 1;
    if (expend >= list.Count()) expend = list.Count() - 1;
    const int lines = expend - expbeg + 1;
    // Lines before the last hold four values each, and the last is counted by its decimal points:
    // three lines with two points on the last give 2 + 4 * 2 = 10 values.
    const int valuecount = CharsCountInString(list.LineView(expend), '.') + 4 * (lines - 1);
    const TValueBlock exps = ReadBlock(list, expbeg, lines, valuecount);
    TValueBlock blocks[5];
    // The coefficient blocks are as long as the exponent block, with one line between blocks. With
    // expbeg = 50 and three lines, the s block starts at 54 and the p block at 58. The index of a
    // block equals the PrimType it serves.
    for (int k = 0; k < 5; ++k) blocks[k] = ReadBlock(list, expbeg + (k + 1) * (lines + 1), lines, valuecount);
    int shellnum = 0;
    int line = firstline;
    while (line < sep) {
        // A shell starts with four integers: atom, function count, first primitive and number of
        // primitives. Any other count means the position in the table is lost, so nothing read so
        // far is kept.
        const std::unique_ptr<TIntArray> head = SeekIntDigits(list.LineView(line), 4);
        if (head->fcount != 4) {
            Clear();
            return;
        }
        const int atom = (*head)[0], n = (*head)[1], firstprim = (*head)[2], nprims = (*head)[3];
        std::unique_ptr<TIntArray> labels = SeekIntDigits(list.LineView(line + 1), 16);
        int used = 2;
        // More than ten labels run on to a second line, which makes the shell three lines long
        // instead of two.
        if (n > 10) {
            labels->AddArray(*SeekIntDigits(list.LineView(line + 2), 16));
            used = 3;
        }
        int type = 0;
        bool internal = false;
        const bool known = ShellTypeByCount(n, type, internal);
        // Tested before known, because 21 functions are not in the count table and would otherwise
        // get the general message.
        if (type == 5 || n == 21) {
            Refuse("H functions in NBO files are not supported yet.");
            Clear();
            return;
        }
        if (!known) {
            Refuse("The NBO basis file holds a shell of " + std::to_string(n) +
                   " functions, which is not supported.");
            Clear();
            return;
        }
        // Surplus integers on the label lines are dropped so that the order entry never exceeds
        // the shell's functions.
        if (labels->fcount > n) labels->SetCount(n);
        std::vector<TOrbitalType> types(size_t(labels->fcount));
        for (int k = 0; k < labels->fcount; ++k)
            if (!NBOGaussianNumToFuncType((*labels)[k], types[size_t(k)])) {
                Refuse("The NBO basis file holds the function label " + std::to_string((*labels)[k]) +
                       ", which is not supported.");
                Clear();
                return;
            }
        // This check makes the unchecked indexing in addshell valid. With ten values, firstprim =
        // 9 and nprims = 2 just fit, using indices 8 and 9. The sum is formed in long long so that
        // large numbers in the file cannot overflow it.
        if (nprims <= 0 || firstprim < 1 || static_cast<long long>(firstprim) - 1 + nprims > valuecount) {
            Clear();
            return;
        }
        auto addshell = [&](int primtype, bool sph, bool spbeg, int labelbeg, int labelcount) {
            int blk = primtype;
            // G shells take their coefficients from the f block when the list ends before a fifth
            // block.
            if (blk == 4 && !blocks[4].read) blk = 3;
            TBasisShell& s = AddFunc(nprims, labelcount);
            s.PrimType = primtype;
            s.SetInternal(sph);
            s.IsSpBeg = spbeg;
            s.AtomNum = atom - 1;
            s.OrigShellNum = shellnum;
            for (int p = 0; p < nprims; ++p) {
                const size_t v = size_t(firstprim - 1 + p);
                s.prims[size_t(p)].exponent = exps.values[v];
                // An unread block gives zero coefficients, while the exponents are shared by
                // shells of every type.
                s.prims[size_t(p)].coef = blocks[blk].read ? blocks[blk].values[v] : 0.0;
            }
            // The two-argument AddFunc has just made this entry for the new shell, so back()
            // belongs to s.
            TGaussiansOrderRec& o = FGaussiansOrderData.back();
            for (int k = 0; k < labelcount; ++k) o.Gaussians[size_t(k)] = types[size_t(labelbeg + k)];
        };
        // The first label goes to the S half and the rest to the P half; both use the same
        // primitives and shell number. The min and max keep the label ranges valid when fewer than
        // four labels were read.
        if (n == 4) {
            addshell(0, false, true, 0, std::min(1, labels->fcount));
            addshell(1, false, false, std::min(1, labels->fcount), std::max(0, labels->fcount - 1));
        } else {
            addshell(type, internal, false, 0, labels->fcount);
        }
        ++shellnum;
        line += used;
    }
    Existing = !FFuncs.empty();
    FHasGaussiansOrderData = true;
    FGaussiansOrderData.resize(FFuncs.size());
    // The file's values went into coef, which includes the primitive norm, so origcoef is derived
    // from it here, the reverse of the Molden and ORCA readers.
    UnderCalculateCoefs();
}
