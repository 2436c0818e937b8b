// The MO tables of a Gaussian output: where they are, their extent and kind.
#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/text_numbers.h"
#include "orbitals/orbital_list.h"
#include "results/gamess_columns.h"
#include "results/parser_list.h"

namespace gaussorbs {

// Finds the first orbital coefficient section in a line range of a Gaussian output, works out its
// size from the layout and has TOrbitalsMatrix read it. The heading found selects a TGaussSection,
// which supplies the list name and the MO name prefixes. An alpha heading leads to a search for
// the beta section, and only if that has a first AO row are two matrices made. The AO count comes
// from the first block and the MO count from the number of blocks, and both are reused for the
// beta set.
struct TGaussSection {
    const char* header;
    const char* listname;
    const char* prefix;
    const char* briefprefix;
};

// FindReadGauss builds its marker set in this order and uses the resulting index as the type,
// testing 1 for natural orbitals and 2 for an alpha section. Moving an entry breaks those tests.
const TGaussSection Sections[5] = {
    {"Molecular Orbital Coefficients", "\"Molecular Orbital Coefficients\"", "Molecular orbital ", "molecular orbital "},
    {"Natural Orbital Coefficients", "\"Natural Orbital Coefficients\"", "Natural orbital ", "natural orbital "},
    {"Alpha Molecular Orbital Coefficients", "\"Molecular Orbital Coefficients\"", "Molecular orbital ",
     "molecular orbital "},
    {"Spin Natural Orbital Coefficients", "\"Spin Natural Orbital Coefficients\"", "Spin natural orbital ",
     "spin natural orbital "},
    {"Natural Transition Orbital Coefficients", "\"Natural Transition Orbital Coefficients\"",
     "Natural trans. orbital ", "natural trans. orbital "}};

bool IsAORow(std::string_view line, int shift) {
    int n = 0;
    // Only whether the field is a number matters, not its value. Fortran prints asterisks when a
    // number is too wide for its field, so "***" still counts as a row.
    if (TryStrToInt(CuttenStringView(gamtext::Cols(line, 1 + shift, 5)), n)) return true;
    return gamtext::Cols(line, 2 + shift, 3) == "***";
}

} // namespace gaussorbs

void TOrbitalsMatrixList::FindReadGauss(const TParserList& list, int begline, int lastline) {
    using namespace gaussorbs;
    static const TMarkerSet headers(std::initializer_list<TColumnMarker>{
        {Sections[0].header, 6}, {Sections[1].header, 6}, {Sections[2].header, 6}, {Sections[3].header, 6},
        {Sections[4].header, 6}});
    int type = -1;
    const int header = list.FindCopiesFromTo(headers, begline, lastline, type);
    if (header < 0) return;
    int alphaend = lastline, betarow = -1;
    if (type == 2) {
        const int bh = list.FindCopyFromTo("Beta Molecular Orbital Coefficients", 6, header + 1, lastline);
        if (bh >= 0) {
            int dummy = -1;
            betarow = list.FindCopiesFromTo({{"1", 4}, {"1", 6}}, bh + 1, std::min(bh + 20, lastline), dummy);
            // Ending the alpha range just above the beta heading keeps the block search below from
            // running on into the beta tables.
            if (betarow >= 0) alphaend = bh - 1;
        }
    }
    const bool twosets = betarow >= 0;
    // An alpha section without a readable beta partner is treated as an ordinary single set, entry
    // 0.
    const TGaussSection& sec = Sections[type == 2 && !twosets ? 0 : type];
    FName = sec.listname;
    int dummy = -1;
    const int first = list.FindCopiesFromTo({{"1", 4}, {"1", 6}}, header + 1, std::min(header + 20, alphaend), dummy);
    if (first < 0) return;
    // Two row layouts occur, with the AO number 1 at column 4 or at column 6. The shift of 0 or 2
    // moves the column positions for IsAORow and ReadGauss alike.
    const int shift = gamtext::Ch(list.LineView(first), 4) == '1' ? 0 : 2;
    // AO count: the rows of the first block.
    int aocount = 0;
    for (int l = first; l <= alphaend; ++l) {
        if (!IsAORow(list.LineView(l), shift)) break;
        ++aocount;
    }
    if (aocount == 0) return;
    // Blocks of five MOs.
    int blocks = 1, lastblockrow = first;
    // Each further block is found by its eigenvalue line within 30 lines, and its first AO row
    // comes right after. The search stops when too few lines are left: with 20 AOs and alphaend
    // 100, a p above 80 ends it.
    for (int row = first;;) {
        const int p = row + aocount;
        if (p > alphaend - aocount) break;
        int found = -1;
        const int ev = list.FindCopiesFromTo({{"EIGENVALUES", 6}, {"Eigenvalues", 6}}, p, std::min(p + 29, alphaend), found);
        if (ev < 0) break;
        ++blocks;
        row = ev + 1;
        lastblockrow = row;
    }
    // The line two above the last block's first row has one word per column. Three blocks whose
    // last has 2 words there give 2 + 5 * 2 = 12 MOs.
    const int mocount = StringsCountInString(list.LineView(lastblockrow - 2)) + 5 * (blocks - 1);
    if (!AddCount(twosets ? 2 : 1)) return;
    TOrbitalsMatrix& a = *GetMatrix(FCount - (twosets ? 2 : 1));
    a.FSecName = twosets ? "ALPHA SET" : "EIGENVECTORS";
    a.ReadGauss(list, first, -1, mocount, aocount, shift);
    a.FIsNormal = type != 1;
    if (twosets) {
        NameMOs(a, "Alpha molecular orbital ", "alpha molecular orbital ");
        TOrbitalsMatrix& b = *GetMatrix(FCount - 1);
        b.FSecName = "BETA SET";
        b.FIsBeta = true;
        b.ReadGauss(list, betarow, -1, mocount, aocount, shift);
        b.FIsNormal = true;
        NameMOs(b, "Beta molecular orbital ", "beta molecular orbital ");
    } else {
        NameMOs(a, sec.prefix, sec.briefprefix);
    }
    FIsMCSCF = type == 1;
    // The matrices learn their source lines while reading, so this must follow ReadGauss. The last
    // matrix is the beta one when there are two.
    FSourceBeg = a.FSourceBeg;
    FSourceLast = GetMatrix(FCount - 1)->FSourceLast;
    if (twosets) FName += " (alpha set, beta set)";
    FName += " (lines " + std::to_string(FSourceBeg + 1) + "-" + std::to_string(FSourceLast + 1) + ")";
    UpdateExisting();
}
