// Basis sets of Gaussian: the shell sections of a formatted checkpoint and the
// general basis input printed in an output.
#include <cmath>
#include <string_view>

#include "orbitals/basis_set.h"
#include "results/fchk_sections.h"
#include "results/gamess_columns.h"
#include "results/parser_list.h"

namespace gaussbasis {

using gamtext::Ch;
using gamtext::Cols;

// The integer or real values of a section, or nullptr when the section is
// missing or holds fewer than `count` values of that kind.
const std::vector<int32_t>* IntSection(TFCHReader& r, std::string_view name, size_t count) {
    const int k = r.FindSection(name);
    if (k < 0) return nullptr;
    const TFCHSectionRec& s = r.FSections[size_t(k)];
    // The pointer leads into the reader's own section and copies nothing, so it lasts only as long
    // as that section. A section longer than count is accepted.
    return s.IValues.size() >= count ? &s.IValues : nullptr;
}

const std::vector<double>* RealSection(TFCHReader& r, std::string_view name, size_t count) {
    const int k = r.FindSection(name);
    if (k < 0) return nullptr;
    const TFCHSectionRec& s = r.FSections[size_t(k)];
    return s.RValues.size() >= count ? &s.RValues : nullptr;
}

// Shell letters of a printed general basis at column 2 ("SP" before "S").
int GaussShellLetter(std::string_view line, bool& sp) {
    sp = LineHoldsAt(line, "SP", 2);
    if (sp) return 0;
    static const char letters[] = "SPDFGHI";
    const char c = Ch(line, 2);
    for (int t = 0; t < 7; ++t)
        if (c == letters[t]) return t;
    return -1;
}

// A primitive line's value: Fortran "D" exponents; raises for a text that is not a number.
double PrimValue(std::string_view line, int beg, int width) {
    return StrToFloatD(CuttenStringView(Cols(line, beg, width)));
}

} // namespace gaussbasis

void TBasisData::ReadFCH(TFCHReader& reader) {
    ReadGuarded([&] { ReadFCHSections(reader); });
}

// Returns with nothing added when a required section is missing or too short. Once shells are
// being added, a value that does not fit clears the whole basis, so no partial one is left.
void TBasisData::ReadFCHSections(TFCHReader& r) {
    using namespace gaussbasis;
    const std::vector<int32_t>* nshells = IntSection(r, "Number of contracted shells", 1);
    const std::vector<int32_t>* nprims = IntSection(r, "Number of primitive shells", 1);
    if (!nshells || !nprims) return;
    const int shells = (*nshells)[0], prims = (*nprims)[0];
    // Both counts must be positive before they are cast to size_t, where a negative one would
    // become huge.
    if (shells <= 0 || prims <= 0) return;
    const std::vector<int32_t>* types = IntSection(r, "Shell types", size_t(shells));
    const std::vector<int32_t>* counts = IntSection(r, "Number of primitives per shell", size_t(shells));
    const std::vector<int32_t>* atoms = IntSection(r, "Shell to atom map", size_t(shells));
    const std::vector<double>* exps = RealSection(r, "Primitive exponents", size_t(prims));
    const std::vector<double>* coefs = RealSection(r, "Contraction coefficients", size_t(prims));
    if (!types || !counts || !atoms || !exps || !coefs) return;
    // Optional, unlike the sections above: without it the P half of an SP shell gets zero
    // coefficients.
    const std::vector<double>* pcoefs = RealSection(r, "P(S=P) Contraction coefficients", size_t(prims));
    // Index of the current shell's first primitive in the arrays shared by all shells.
    size_t used = 0;
    for (int k = 0; k < shells; ++k) {
        const int t = (*types)[size_t(k)];
        const int n = (*counts)[size_t(k)];
        if (t == 6 || t == -6) {
            FHasIFuncs = true;
            Clear();
            // The flag is set again after Clear so that it holds whatever Clear resets.
            FHasIFuncs = true;
            return;
        }
        // A type is l for Cartesian shells and -l for spherical ones from D on, with -1 kept for
        // SP. The last test stops a shell from reading past the declared number of primitives.
        if (t < -MaxOrbType || t > MaxOrbType || n <= 0 || used + size_t(n) > size_t(prims)) {
            Clear();
            return;
        }
        auto fill = [&](int type, bool sp, bool pcoef) {
            TBasisShell& s = AddFunc(n);
            s.PrimType = type;
            s.SetInternal(t < -1);
            s.IsSpBeg = sp;
            // The file counts atoms from 1, the shell from 0.
            s.AtomNum = (*atoms)[size_t(k)] - 1;
            s.OrigShellNum = k;
            for (int p = 0; p < n; ++p) {
                s.prims[size_t(p)].exponent = (*exps)[used + size_t(p)];
                s.prims[size_t(p)].origcoef = pcoef ? (pcoefs ? (*pcoefs)[used + size_t(p)] : 0.0)
                                                    : (*coefs)[used + size_t(p)];
            }
        };
        // Both halves read the same primitives and share one OrigShellNum; they differ in type and
        // coefficients.
        if (t == -1) {
            fill(0, true, false);
            fill(1, false, true);
        } else {
            fill(t < -1 ? -t : t, false, false);
        }
        // Moves on once per shell of the file, also for SP: with used = 6 and n = 3 both halves
        // read 6 to 8 and the next shell starts at 9.
        used += size_t(n);
    }
    // Primitives left over mean that the shell lengths and the exponent list disagree, so no shell
    // can be relied on.
    if (used != size_t(prims)) {
        Clear();
        return;
    }
    NormalizeOrigCoefs();
    CalculateCoefs();
    Existing = true;
    FOutputType = ootGauss;
    FAssignedGaussInternal = true;
}

void TBasisData::ReadFromGaussList(const TParserList& list, int begline, int lastline, bool g03format) {
    ReadGuarded([&] { ReadGaussTable(list, begline, lastline, g03format); });
}

// Walks through atom blocks, each an atom line, its shells and a closing "****". begline is the
// line just before the first atom. The walk ends at the first line that is no atom line or at a
// block that is not closed by lastline.
void TBasisData::ReadGaussTable(const TParserList& list, int begline, int lastline, bool g03format) {
    using namespace gaussbasis;
    int atomline = begline + 1;
    const std::string_view first = list.LineView(atomline);
    // Decided once, from the first atom line: the wide form has the atom number in columns 1-7 and
    // a 0 in column 9, the narrow one has them in columns 1-3 and 5.
    const bool wide = Cols(first, 1, 3).find_first_not_of(' ') == std::string_view::npos &&
                      IsDigitChar(Ch(first, 7)) && IsDigitChar(Ch(first, 9));
    int lastblockend = -1;
    while (atomline <= lastline) {
        const std::string_view a = list.LineView(atomline);
        int atom = 0;
        const bool ok = wide ? Ch(a, 9) == '0' && gamtext::Int(a, 1, 7, atom)
                             : Ch(a, 5) == '0' && gamtext::Int(a, 1, 3, atom);
        if (!ok) break;
        const int blockend = list.FindCopyFromTo("****", 2, atomline + 1, lastline);
        if (blockend < 0) break;
        for (int l = atomline + 1; l < blockend; ++l) {
            const std::string_view h = list.LineView(l);
            bool sp = false;
            const int type = GaussShellLetter(h, sp);
            if (type < 0) continue;
            if (type == 6) {
                Clear();
                FHasIFuncs = true;
                return;
            }
            int n = 0;
            // In the g03 format the count follows the letters directly, so the two letters of SP
            // move it one column to the right.
            const int countcol = g03format ? (sp ? 6 : 5) : 6;
            if (!gamtext::Int(h, countcol, 2, n)) {
                // A shell line without a readable count discards everything read so far, not just
                // this shell.
                Clear();
                return;
            }
            if (n <= 0) continue;
            const int ecol = g03format ? 5 : 1, ccol = g03format ? 23 : 19, pcol = g03format ? 41 : 37;
            TBasisShell& s = AddFunc(n);
            s.PrimType = sp ? 0 : type;
            s.IsSpBeg = sp;
            s.AtomNum = atom - 1;
            for (int p = 0; p < n; ++p) {
                const std::string_view pl = list.LineView(l + 1 + p);
                s.prims[size_t(p)].exponent = PrimValue(pl, ecol, 18);
                s.prims[size_t(p)].origcoef = PrimValue(pl, ccol, 18);
            }
            if (sp) {
                // The P half gets its own coefficients from the third column of the same lines.
                TBasisShell& ps = AddSpPHalf(FFuncs.back());
                for (int p = 0; p < n; ++p) ps.prims[size_t(p)].origcoef = PrimValue(list.LineView(l + 1 + p), pcol, 18);
            }
            l += n;
        }
        lastblockend = blockend;
        atomline = blockend + 1;
    }
    // The source range covers closed blocks only; when none was found it stays as it was.
    if (lastblockend >= 0) {
        for (int l = begline + 1; l <= lastblockend; ++l) AddJobSourceLine(list, l);
        FSourceBeg = begline + 1;
        FSourceLast = lastblockend;
    }
    NormalizeOrigCoefs();
    CalculateCoefs();
    CalculateOrigShells();
    // A table without a single shell does not count as a basis.
    Existing = !FFuncs.empty();
    FOutputType = ootGauss;
    // The shells here never had their spherical flag set, while ReadFCHSections takes it from the
    // sign of the type and sets this to true.
    FAssignedGaussInternal = false;
}
