// The GTO section of a Molden file.
#include <string>
#include <string_view>

#include "foundation/text_numbers.h"
#include "orbitals/basis_set.h"
#include "results/gamess_columns.h"
#include "results/parser_list.h"

namespace moldenbasis {

// Shell type of a Molden shell word: 0..5, 6 for "sp", -1 for "i".
int MoldenShellType(std::string_view word) {
    if (word == "sp") return 6;
    if (word == "i") return -1;
    static const char* const names[6] = {"s", "p", "d", "f", "g", "h"};
    for (int t = 0; t < 6; ++t)
        if (word == names[t]) return t;
    return 0;
}

// A missing word comes back empty, so a short line never indexes past the end of its word list.
std::string WordAt(const std::vector<std::string_view>& w, size_t k) {
    return k < w.size() ? std::string(w[k]) : std::string();
}

} // namespace moldenbasis

void TBasisData::ReadFromMoldenList(const TParserList& list, int headerline, int lastline) {
    ReadGuarded([&] { ReadMoldenTable(list, headerline, lastline); });
}

void TBasisData::ReadMoldenTable(const TParserList& list, int headerline, int lastline) {
    using namespace moldenbasis;
    // The bound is cut to the list so that the loop and the primitive count check below stay
    // inside it.
    if (lastline >= list.Count()) lastline = list.Count() - 1;
    bool inatom = false;
    int atom = 0;
    int shellnum = 0;
    FSourceBeg = headerline;
    FSourceLast = headerline;
    for (int l = headerline + 1; l <= lastline; ++l) {
        const std::string line = gamtext::Lower(list.LineView(l));
        // A bracket opens the next section header, so the basis ends here even when lastline lies
        // further on.
        if (line.find('[') != std::string::npos) break;
        const std::vector<std::string_view> w = SeekStringViews(line);
        if (!inatom) {
            // A blank line inside an atom only closes that atom; a second one in a row arrives
            // here and ends the section.
            if (w.empty()) break;
            // Molden counts atoms from 1, AtomNum from 0.
            atom = StrToInt(w[0]) - 1;
            if (WordAt(w, 1) != "0") HadReadProblems = true;
            inatom = true;
            AddJobSourceLine(list, l);
            FSourceLast = l;
            continue;
        }
        if (w.empty()) {
            inatom = false;
            continue;
        }
        const int type = MoldenShellType(w[0]);
        if (type < 0) {
            Clear();
            // Set after Clear, which would reset the flag.
            FHasIFuncs = true;
            return;
        }
        const int n = StrToInt(WordAt(w, 1));
        // The n primitives take lines l + 1 to l + n; with l = 10 and n = 3 lastline must be at
        // least 13. The exception ends in ReadGuarded, which empties the basis and marks the job.
        if (n < 0 || l + n > lastline) throw EQuorvantaError("Incomplete Molden shell");
        TBasisShell& s = AddFunc(n);
        s.PrimType = type == 6 ? 0 : type;
        s.IsSpBeg = type == 6;
        s.AtomNum = atom;
        s.OrigShellNum = shellnum;
        AddJobSourceLine(list, l);
        for (int p = 0; p < n; ++p) {
            const std::vector<std::string_view> pw = SeekStringViews(list.LineView(l + 1 + p));
            s.prims[size_t(p)].exponent = FreeStrToFloat(WordAt(pw, 0));
            s.prims[size_t(p)].origcoef = FreeStrToFloat(WordAt(pw, 1));
            AddJobSourceLine(list, l + 1 + p);
        }
        if (type == 6) {
            // Appending the P half may move the vector's storage, so s must not be used from here
            // on.
            TBasisShell& ps = AddSpPHalf(FFuncs.back());
            for (int p = 0; p < n; ++p) {
                // Brackets around the P coefficient are blanked first, so it is still the third
                // word.
                std::string pl(list.LineView(l + 1 + p));
                for (char& c : pl)
                    if (c == '(' || c == ')') c = ' ';
                ps.prims[size_t(p)].origcoef = FreeStrToFloat(WordAt(SeekStringViews(pl), 2));
            }
        }
        // Advances once per Molden shell, so both halves of an SP shell carry the same number.
        ++shellnum;
        l += n;
        FSourceLast = l;
    }
    // Molden files give the coefficients of normalised primitives and leave the
    // contraction's norm to the reader (psi4 writes general contractions as published).
    NormalizeOrigCoefs();
    // Must follow the normalisation, since coef is derived from the rescaled origcoef.
    CalculateCoefs();
    Existing = !FFuncs.empty();
}
