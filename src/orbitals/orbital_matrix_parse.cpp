// The cell-by-cell parse of the MO tables printed by GAMESS and Gaussian, and
// the AO types taken from their labels.
#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/text_numbers.h"
#include "orbitals/orbital_list.h"
#include "orbitals/orbital_matrix.h"
#include "results/gamess_columns.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/step_geometry.h"

namespace matrixread {

using gamtext::Ch;
using gamtext::Cols;

bool IsXYZ(char c) { return c == 'X' || c == 'Y' || c == 'Z'; }

// Columns beg..last (1-based, inclusive) trimmed.
std::string_view Span(std::string_view line, int beg, int last) {
    return CuttenStringView(Cols(line, beg, last - beg + 1));
}

} // namespace matrixread

// Wraps ReadGamessBlocks so that a number that fails to convert ends in a set with MatExisting
// false and the read error marked, with no exception passed on.
void TOrbitalsMatrix::ReadGamess(const TParserList& list, int firstrow, int mocount, int aocount) {
    try {
        ReadGamessBlocks(list, firstrow, mocount, aocount);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so it needs its own handler first; otherwise
        // running out of memory would pass for a bad table.
        throw;
    } catch (const std::exception&) {
        // A number that does not convert: this set only is lost.
        MatExisting = false;
        MarkSignificantReadError();
    }
}

// Takes the AO labels from the first block, works out the header layout from the lines above it,
// then reads blocks of up to cols MOs. MatExisting turns true only at the end, so an early return
// or an exception leaves the set unusable.
void TOrbitalsMatrix::ReadGamessBlocks(const TParserList& list, int firstrow, int mocount, int aocount) {
    using namespace matrixread;
    SetCount(mocount, aocount);
    MatExisting = false;
    if (mocount <= 0 || aocount <= 0) return;
    const int cols = FParentMatrixList && FParentMatrixList->FFormatColCount > 0 ? FParentMatrixList->FFormatColCount : 5;
    // AO labels from the first block.
    bool shifted = false;
    int prevatom = 0, offset = 0, prevprinted = -1;
    for (int i = 0; i < aocount; ++i) {
        const std::string_view s = list.LineView(firstrow + i);
        // Once a row has 1 in column 13 and S in column 15, that row and all later ones are read
        // in the shifted layout.
        if (Ch(s, 15) == 'S' && Ch(s, 13) == '1') shifted = true;
        std::string_view label, num;
        if (shifted) {
            if (IsXYZ(Ch(s, 12))) {
                label = Span(s, 13, 16);
            } else {
                num = Span(s, 11, 13);
                label = Span(s, 14, 16);
            }
        } else if (IsXYZ(Ch(s, 11))) {
            label = Span(s, 11, 15);
        } else if (IsXYZ(Ch(s, 12))) {
            label = Span(s, 12, 15);
        } else {
            num = Span(s, 10, 12);
            label = Span(s, 13, 15);
        }
        int a = 0;
        TAtomOrbitalRec& ao = AO(i);
        if (!num.empty() && TryStrToInt(num, a)) {
            // Printed atom numbers wrap at 100: after 99, a 0 adds 100 to offset and gives index 0
            // - 1 + 100 = 99, and a following 1 gives 100. prevprinted is then 0, so further rows
            // with 0 do not add again.
            if (a == 0 && prevprinted >= 99) offset += 100;
            prevprinted = a;
            ao.atomnum = a - 1 + offset;
        } else {
            ao.atomnum = prevatom;
        }
        prevatom = ao.atomnum;
        ao.atomname = std::string(Cols(s, 7, 3));
        ao.orbname = std::string(label);
    }
    // Block header form.
    const std::string_view above = list.LineView(firstrow - 1);
    // Form 0 has numbers, energies and symmetries in the three lines above the AOs; form 1 has a
    // blank line there, energies two lines up and numbers four up; form 2 has numbers two up and
    // no energies.
    int form = 0, numline = firstrow - 3;
    if (!StringFilled(above)) {
        if (list.LineView(firstrow - 2).find('.') != std::string_view::npos) {
            form = 1;
            numline = firstrow - 4;
        } else {
            form = 2;
            numline = firstrow - 2;
        }
    }
    const int headerdist = firstrow - numline;
    FSourceBeg = numline;
    int row = firstrow;
    int mo = 0;
    while (true) {
        const int inblock = std::min(cols, mocount - mo);
        const std::string_view numbers = list.LineView(row - headerdist);
        for (int b = 0; b < inblock; ++b) {
            TMolOrbitalRec& r = MO(mo + b);
            const int c = 16 + 11 * b;
            const std::string_view n = Span(numbers, c, c + 10);
            // Form 2 tolerates an unreadable number, which becomes -1; in the other forms StrToInt
            // raises and ReadGamess drops the set.
            if (form == 2)
                r.orbnum = SafeStrToInt(n, 0) - 1;
            else
                r.orbnum = StrToInt(n) - 1;
            if (form != 2) {
                double e = 0;
                if (TryStrToFloat(Span(list.LineView(row - (form == 0 ? 2 : 2)), c, c + 10), e)) {
                    r.Energy = e;
                    r.HasEnergy = true;
                }
            }
            if (form == 0) r.sym = std::string(Span(list.LineView(row - 1), c, c + 10));
            for (int i = 0; i < aocount; ++i) {
                const std::string_view s = list.LineView(row + i);
                // A star in the third character of the field marks a value too wide to print; it
                // is stored as 0 instead of raising.
                Coef(i, mo + b) = Ch(s, 18 + 11 * b) == '*' ? 0.0 : StrToFloat(Span(s, c, c + 10));
            }
        }
        mo += inblock;
        const int blockend = row + aocount - 1;
        FSourceLast = blockend;
        if (mo >= mocount) break;
        const int next = list.FindCopyFromTo("1", 5, blockend + 1, blockend + 20);
        // MOs are still due here, so the table is cut short: MatExisting stays false and no source
        // strip is recorded.
        if (next < 0) return;
        row = next;
    }
    FOutputType = ootGamess;
    DetermineOrbitalTypesByNames();
    MatExisting = true;
    if (FParentGeometry) FParentGeometry->AddSourceLineStrip(list, FSourceBeg, FSourceLast);
}

// Each block repeats all AO rows, so positions are computed, not searched: with 20 AOs and 3
// header lines, MO index 7 sits in the block at firstrow + 23, columns 42 to 51. An unreadable
// coefficient returns with MatExisting still false.
void TOrbitalsMatrix::ReadGauss(const TParserList& list, int firstrow, int symheader, int mocount, int aocount,
                                int offset) {
    using namespace matrixread;
    SetCount(mocount, aocount);
    MatExisting = false;
    if (mocount <= 0 || aocount <= 0) return;
    int dummy = 0;
    // An integer two lines above the first AO means a short header of numbers and occupations;
    // otherwise the three lines hold numbers, occupation marks with symmetry, and energies.
    const bool twolines = TryStrToInt(Span(list.LineView(firstrow - 2), 25, 28), dummy);
    const int headers = twolines ? 2 : 3;
    const int blocklen = aocount + headers;
    // AO labels.
    int prevatom = 0;
    for (int i = 0; i < aocount; ++i) {
        const std::string_view s = list.LineView(firstrow + i);
        TAtomOrbitalRec& ao = AO(i);
        int a = 0;
        ao.atomnum = TryStrToInt(Span(s, offset + 6, offset + 8), a) ? a - 1 : prevatom;
        prevatom = ao.atomnum;
        ao.orbname = std::string(Span(s, offset + 12, offset + 18));
    }
    bool occdata = false;
    int lastrow = firstrow;
    for (int j = 0; j < mocount; ++j) {
        const int row = firstrow + (j / 5) * blocklen;
        const int c = 10 * (j % 5);
        TMolOrbitalRec& r = MO(j);
        r.orbnum = SafeStrToInt(Span(list.LineView(row - headers), 22 + c, 31 + c), 0) - 1;
        if (twolines) {
            double v = 0;
            if (TryStrToFloat(Span(list.LineView(row - 1), 22 + c, 31 + c), v)) {
                r.OccupiedVal = v;
                r.HasOccupiedVal = true;
                occdata = true;
            }
        } else {
            const std::string_view so = list.LineView(row - 2);
            r.occupied = Ch(so, c + 28) == 'O' || Ch(so, c + 31) == 'O' || Ch(so, c + 30) == 'O';
            if (r.occupied) occdata = true;
            // Copies the text inside the parentheses: an opening one in column 24 and a closing
            // one in 27 give columns 25 and 26. Without a closing one in range, sym is not
            // touched.
            auto between = [&](int open, int from, int to) {
                for (int k = from; k <= to; ++k)
                    if (Ch(so, k) == ')') {
                        r.sym = std::string(Cols(so, open + 1, k - open - 1));
                        return;
                    }
            };
            if (Ch(so, c + 24) == '(') between(c + 24, c + 25, c + 29);
            if (Ch(so, c + 25) == '(') between(c + 25, c + 26, c + 30);
            double e = 0;
            if (TryStrToFloat(Span(list.LineView(row - 1), 22 + c, 31 + c), e)) {
                r.Energy = e;
                r.HasEnergy = true;
            }
        }
        lastrow = row + aocount - 1;
    }
    // Coefficients block by block, each AO row read once for its five MOs.
    for (int j0 = 0; j0 < mocount; j0 += 5) {
        const int row = firstrow + (j0 / 5) * blocklen;
        const int n = std::min(5, mocount - j0);
        for (int i = 0; i < aocount; ++i) {
            const std::string_view s = list.LineView(row + i);
            for (int k = 0; k < n; ++k) {
                double v = 0;
                if (!TryStrToFloat(Span(s, 22 + 10 * k, 31 + 10 * k), v)) return;
                Coef(i, j0 + k) = v;
            }
        }
    }
    // Reached only when all coefficients converted, so a dropped set does not announce occupation
    // data for the job.
    if (occdata)
        if (TJobData* job = ParentJob()) job->FHasOccupiedData = true;
    FOutputType = ootGauss;
    DetermineOrbitalTypesByNames();
    MatExisting = true;
    FSourceBeg = symheader >= 0 ? symheader : firstrow - headers;
    FSourceLast = lastrow;
    if (FParentGeometry) FParentGeometry->AddSourceLineStrip(list, FSourceBeg, FSourceLast);
}

// The label syntax is chosen by FOutputType, so both readers above set it before the call.
void TOrbitalsMatrix::DetermineOrbitalTypesByNames() {
    switch (FOutputType) {
    case ootGamess:
        for (TAtomOrbitalRec& ao : FAtomOrbitalsData) ao.orbtype = GamessOrbType(ao.orbname);
        break;
    case ootGauss: {
        int offset = 0, prevatom = 0, prevshell = 0;
        bool first = true;
        for (TAtomOrbitalRec& ao : FAtomOrbitalsData) {
            const std::string& l = ao.orbname;
            // The shell number takes one or two digits: 10S splits into 10 and S, 2PX into 2 and
            // PX.
            const size_t digits = l.size() > 1 && IsDigitChar(l[1]) ? 2 : 1;
            int shell = 0;
            if (!TryStrToInt(std::string_view(l).substr(0, std::min(digits, l.size())), shell)) shell = 0;
            // Shell numbers restart at each atom, and offset turns them into one running index. If
            // the first atom ends with shell 3, shell 1 of the next becomes 1 - 1 + 3 = 3, right
            // after index 2.
            if (!first && ao.atomnum > prevatom) offset += prevshell;
            ao.shellnum = shell - 1 + offset;
            ao.orbtype = GaussOrbType(l.size() > digits ? std::string_view(l).substr(digits) : std::string_view());
            prevatom = ao.atomnum;
            prevshell = shell;
            first = false;
        }
        break;
    }
    case ootOrca:
        for (TAtomOrbitalRec& ao : FAtomOrbitalsData) {
            ao.orbtype = OrcaOrbType(ao.orbname);
            if (ao.orbtype.typenum == 0 && ao.orbtype.Internal) MarkSignificantReadError();
        }
        break;
    default:
        break;
    }
    FOrbTypesSet = true;
}
