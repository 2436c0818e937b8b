// ORCA's "MOLECULAR ORBITALS" tables (one set, or alpha then beta) and the
// sign convention of its spherical f, g and h functions.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "foundation/text_numbers.h"
#include "orbitals/orbital_list.h"
#include "results/gamess_columns.h"
#include "results/job_data.h"
#include "results/parser_list.h"
#include "results/step_geometry.h"

namespace orcaorbs {

using gamtext::Ch;

// Reads ORCA's orbital tables by the position of decimal points and writes them to one matrix, or
// to an alpha and a beta one. FindReadOrca finds the heading, counts the AO rows of the first
// block and uses blank lines to tell where each set ends. ReadOrcaSet then collects the MOs of a
// set block by block as TOrcaMO records, which are copied to the matrices with the AO labels.
// AlterCoefsForOrcaFGHFuncs is a separate step that changes signs in matrices already filled.
struct TOrcaMO {
    bool HasEnergy = false;
    double Energy = 0;
    bool Occupied = false;
    double Occ = 0;
    std::vector<double> Coefs;
};

// The first line with "." at column 20 in from..to, or -1.
int DotRow(const TParserList& list, int from, int to) {
    // Column 20 is where the first coefficient of an AO row has its point, which sets such rows
    // apart from the heading lines above them.
    for (int l = from; l <= to && l < list.Count(); ++l)
        if (Ch(list.LineView(l), 20) == '.') return l;
    return -1;
}

// 1-based column of the c-th (0-based) "." of the line, 0 when there is none.
int NthPoint(std::string_view line, int c) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '.' && c-- == 0) return int(i) + 1;
    return 0;
}

// Reads the blocks of one table from `from` (exclusive start) to `until`.
std::vector<TOrcaMO> ReadOrcaSet(const TParserList& list, int from, int until, int aocount, TStepGeometry* step,
                                 bool& badcoef, int& firstrow) {
    std::vector<TOrcaMO> mos;
    firstrow = -1;
    int after = from;
    while (true) {
        // The next block must start within ten lines of the last one's end. One whose aocount rows
        // do not fit before until is left out: row 100 with 30 AOs needs until to be at least 129.
        const int row = DotRow(list, after + 1, std::min(after + 10, until));
        if (row < 0 || row + aocount - 1 > until) break;
        if (firstrow < 0) firstrow = row;
        const int count = CharsCountInString(list.LineView(row), '.');
        // The heading is read by its distance from the first AO row: energies three lines above,
        // occupations two above.
        const std::vector<std::string_view> energies = SeekStringViews(list.LineView(row - 3));
        const std::string_view occline = list.LineView(row - 2);
        for (int c = 0; c < count; ++c) {
            TOrcaMO mo;
            double v = 0;
            if (size_t(c) < energies.size() && TryStrToFloat(energies[size_t(c)], v)) {
                mo.Energy = v;
                mo.HasEnergy = true;
            }
            // Occupations are cut by fixed columns, 10 wide from column 17, so MO 0 has columns 17
            // to 26 and MO 1 has 27 to 36. An unreadable field counts as 0 and leaves the MO
            // unoccupied.
            if (!TryStrToFloat(CuttenStringView(gamtext::Cols(occline, 17 + 10 * c, 10)), mo.Occ)) mo.Occ = 0;
            mo.Occupied = std::fabs(mo.Occ) > 1e-10;
            mo.Coefs.assign(size_t(aocount), 0.0);
            for (int k = 0; k < aocount; ++k) {
                const std::string_view s = list.LineView(row + k);
                // Values are found by their points and not by blanks because wide negative numbers
                // can touch: "-0.123456-10.234567" would be one word but has two points.
                const int p = NthPoint(s, c);
                int beg = 0;
                const double x = p > 0 ? ExtractDigitFromStringByPoint(s, p, beg) : 0;
                // A missing point or one with no digit after it is only noted; reading goes on and
                // FindReadOrca marks the job once for all sets.
                if (p == 0 || !IsDigitChar(Ch(s, p + 1))) badcoef = true;
                mo.Coefs[size_t(k)] = x;
            }
            mos.push_back(std::move(mo));
        }
        if (step) {
            step->AddSourceLine(row - 3, list);
            step->AddSourceLine(row - 2, list);
            step->AddSourceLineStrip(list, row, row + aocount - 1);
        }
        // The search for the next block starts after the last AO row of this one, which also
        // guarantees that the loop moves forward.
        after = row + aocount - 1;
    }
    return mos;
}

} // namespace orcaorbs

// Adds one or two matrices for the first table in the range and returns without changes if there
// is no heading or AO row.
void TOrbitalsMatrixList::FindReadOrca(const TParserList& list, int begline, int lastline) {
    using namespace orcaorbs;
    if (lastline >= list.Count()) lastline = list.Count() - 1;
    const int header = list.FindCopyFromTo("MOLECULAR ORBITALS", 1, begline, lastline);
    if (header < 0) return;
    const int first = DotRow(list, header, std::min(header + 10, lastline));
    if (first < 0) return;
    int aocount = 0;
    while (first + aocount <= lastline && Ch(list.LineView(first + aocount), 20) == '.') ++aocount;
    int alphaend = list.FindFreeString(first, lastline);
    if (alphaend < 0 || alphaend > lastline) alphaend = lastline;
    int betaend = -1;
    // MO numbers restart at 0 for a beta set, so " 0 " in columns 22 to 24 right after the blank
    // line shows that one follows.
    if (alphaend < lastline && gamtext::Cols(list.LineView(alphaend + 1), 22, 3) == " 0 ") {
        // The search for the closing blank line starts five lines on, past the heading lines of
        // the beta set's first block.
        betaend = list.FindFreeString(std::min(alphaend + 5, lastline), lastline);
        if (betaend < 0 || betaend > lastline) betaend = lastline;
    }
    bool badcoef = false;
    std::vector<std::vector<TOrcaMO>> sets;
    int firstrows[2] = {-1, -1};
    sets.push_back(ReadOrcaSet(list, header, alphaend, aocount, FParentGeometry, badcoef, firstrows[0]));
    if (betaend >= 0) sets.push_back(ReadOrcaSet(list, alphaend, betaend, aocount, FParentGeometry, badcoef, firstrows[1]));
    if (badcoef) MarkJobReadError();
    if (!AddCount(static_cast<int>(sets.size()))) return;
    const int base = FCount - static_cast<int>(sets.size());
    // Both sets are named against the alpha count, so that their numbers follow one format.
    const int maxnum = static_cast<int>(sets[0].size());
    for (size_t s = 0; s < sets.size(); ++s) {
        TOrbitalsMatrix& m = *GetMatrix(base + int(s));
        const std::vector<TOrcaMO>& mos = sets[s];
        m.SetCount(static_cast<int>(mos.size()), aocount);
        // The AO labels are taken from the rows of the first block: name in columns 8 to 15, atom
        // number in columns 1 to 3, with 0 if it is not a number. A set in which no block was read
        // gets no labels.
        for (int k = 0; k < aocount && firstrows[s] >= 0; ++k) {
            const std::string_view row = list.LineView(firstrows[s] + k);
            TAtomOrbitalRec& ao = m.AO(k);
            ao.orbname = std::string(CuttenStringView(gamtext::Cols(row, 8, 8)));
            ao.atomnum = SafeStrToInt(CuttenStringView(gamtext::Cols(row, 1, 3)), 0);
        }
        m.FOutputType = ootOrca;
        // Works from the AO names, so it has to come after the loop that fills them.
        m.DetermineOrbitalTypesByNames();
        for (size_t j = 0; j < mos.size(); ++j) {
            TMolOrbitalRec& r = m.MO(int(j));
            r.HasEnergy = mos[j].HasEnergy;
            r.Energy = mos[j].Energy;
            r.occupied = mos[j].Occupied;
            r.HasOccupiedVal = true;
            r.OccupiedVal = mos[j].Occ;
            r.orbnum = int(j);
            for (int k = 0; k < aocount; ++k) m.Coef(k, int(j)) = mos[j].Coefs[size_t(k)];
        }
        m.MatExisting = !mos.empty();
        m.FIsNormal = true;
        m.FIsBeta = s == 1;
        m.FSecName = sets.size() == 2 ? (s == 0 ? "ALPHA SET" : "BETA SET") : "EIGENVECTORS";
        if (sets.size() == 2)
            NameMOs(m, s == 0 ? "Alpha molecular orbital " : "Beta molecular orbital ",
                    s == 0 ? "alpha molecular orbital " : "beta molecular orbital ", maxnum);
        else
            NameMOs(m, "Molecular orbital ", "molecular orbital ", maxnum);
    }
    if (TJobData* job = ParentJob()) job->FHasOccupiedData = true;
    FIsMCSCF = false;
    UpdateExisting();
}

// Negates whole AO rows in place, over all MOs. It must run once for a set of matrices, as a
// second call would bring the old signs back.
void TOrbitalsMatrixList::AlterCoefsForOrcaFGHFuncs() {
    for (int s = 0; s < FCount; ++s) {
        TOrbitalsMatrix& m = *GetMatrix(s);
        for (int i = 0; i < m.FYCount; ++i) {
            const TOrbitalType& t = m.AO(i).orbtype;
            if (!t.Internal) continue;
            const int am = std::abs(t.GetM());
            // Type numbers 3, 4 and 5 are f, g and h. An f function changes sign for m of 3 or -3,
            // g and h also for 4 and -4; an h function with m = 5 is left alone.
            const bool flip = (t.typenum == 3 && am == 3) || ((t.typenum == 4 || t.typenum == 5) && (am == 3 || am == 4));
            if (!flip) continue;
            for (int j = 0; j < m.FXCount; ++j) m.Coef(i, j) = -m.Coef(i, j);
        }
    }
}
