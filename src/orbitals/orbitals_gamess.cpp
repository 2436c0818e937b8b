// The MO tables of a GAMESS (US) or Firefly step: canonical, initial-guess,
// IRC, natural, localized and solvent-model orbitals, and QDPT natural orbitals.
#include <algorithm>
#include <string>
#include <string_view>

#include "foundation/text_numbers.h"
#include "orbitals/orbital_list.h"
#include "results/gamess_columns.h"
#include "results/job_data.h"
#include "results/parser_list.h"

namespace gamessorbs {

using gamtext::Ch;

// Locates orbital tables in a GAMESS listing by headings at fixed columns, measures them and has a
// TOrbitalsMatrix read each one. FindReadGamess gathers the headings of a line range and walks
// them by kind: from the heading to the first AO row, then GetGamessSectionXYCount for the MO and
// AO counts, then ReadGamess, then naming. FFormatColCount, the number of MOs per block, is taken
// from the first table before any is measured, because the MO count is built from it.
// FindReadAddGamessQDPT adds the natural orbitals of one QDPT state to the same list and sets that
// width itself if it is still zero.
enum TGamessMarker : int {
    gmEigenvectors = 0,
    gmMolecularOrbitals,
    gmMCHF,
    gmMCSCF,
    gmNaturalAO,
    gmIRC1,
    gmIRC2,
    gmPipekMezey,
    gmBoys,
    gmPCM,
    gmInitial,
    gmCIS,
};

// An entry's index is its TGamessMarker value, so both lists must keep the same order:
// FindReadGamess compares the kinds returned by the search with the enum. The number is the column
// where the text must stand. The IRC heading has two entries because it is accepted at column 1
// and at column 2.
const TColumnMarker Markers[12] = {{"EIGENVECTORS", 11},
                                   {"MOLECULAR ORBITALS", 11},
                                   {"-MCHF- NATURAL ORBITALS", 11},
                                   {"MCSCF NATURAL ORBITALS", 11},
                                   {"NATURAL ORBITALS IN ATOMIC ORBITAL BASIS", 11},
                                   {"CONVERGED ORBITALS AT IRC POINT", 1},
                                   {"CONVERGED ORBITALS AT IRC POINT", 2},
                                   {"THE PIPEK-MEZEY POPULATION LOCALIZED ORBITALS ARE", 11},
                                   {"BOYS ORBITAL LOCALIZATION", 11},
                                   {"POLARISABLE CONTINUUM MODEL", 16},
                                   {"INITIAL GUESS ORBITALS", 31},
                                   {"CIS NATURAL ORBITALS", 11}};

// The first line holding "1" at column 5 within `window` lines from `from`.
int FirstAORow(const TParserList& list, int from, int window, int lastline) {
    return list.FindCopyFromTo("1", 5, from, std::min(from + window - 1, lastline));
}

// Each printed coefficient has one decimal point, so the points give the number of MO columns in a
// row. Counting starts at column 16 to leave out the AO label; a line of 15 characters or fewer
// gives 0.
int DotsFrom16(std::string_view line) {
    return line.size() > 15 ? CharsCountInString(line.substr(15), '.') : 0;
}

void SetOccupiedData(TJobData* job, bool value) {
    if (job) job->FHasOccupiedData = value;
}

// MO names with an unpadded 1-based number.
void NameMOsUnpadded(TOrbitalsMatrix& m, const std::string& prefix) {
    for (TMolOrbitalRec& r : m.FMolOrbitalsData) r.name = prefix + std::to_string(r.orbnum + 1);
    m.SetStandBriefNames();
}

} // namespace gamessorbs

// Measures the table whose first AO row is begline: ycount is the number of AO rows in a block,
// xcount the number of MOs over all blocks, tablast the last row of the last block. On false the
// outputs may be partly set and must not be used.
bool TOrbitalsMatrixList::GetGamessSectionXYCount(const TParserList& list, int begline, int lastline, int& xcount,
                                                  int& ycount, int& tablast) const {
    using gamessorbs::Ch;
    if (lastline >= list.Count()) lastline = list.Count() - 1;
    if (begline < 0 || begline > lastline) return false;
    int e = -1;
    // The first block normally ends at a blank line, so its row count follows from the distance to
    // it. A table with no blank line up to lastline is refused at the check below.
    for (int l = begline; l <= lastline; ++l)
        if (!StringFilled(list.LineView(l))) {
            e = l;
            break;
        }
    if (e < 0) return false;
    int end = e;
    const std::string_view before = list.LineView(e - 1);
    // A filled line just above the blank one that has no digit at column 5 is not an AO row but
    // closing text. The block then ends at an "... END OF" line found among the six lines before
    // the blank, or else at that line itself.
    if (before.size() > 4 && !IsDigitChar(before[4])) {
        const int f = list.FindCopyFromTo("... END OF", 5, std::max(begline, e - 6), e - 1);
        end = f >= 0 ? f : e - 1;
    }
    ycount = end - begline;
    if (ycount <= 0) return false;
    int blocks = 1, blocklast = begline + ycount - 1;
    for (int guard = 0; guard < 100000; ++guard) {
        int next = -1;
        for (int l = blocklast + 3; l <= blocklast + 6 && l <= lastline; ++l) {
            const std::string_view s = list.LineView(l);
            if (Ch(s, 5) == '1' && Ch(s, 4) == ' ' && Ch(s, 6) == ' ') {
                next = l;
                break;
            }
        }
        if (next < 0) break;
        ++blocks;
        blocklast = next + ycount - 1;
    }
    // A block that would run past lastline means a table cut short, and it is refused as a whole
    // so that ReadGamess is not sent beyond the range.
    if (blocklast > lastline) return false;
    tablast = blocklast;
    const int cols = FFormatColCount > 0 ? FFormatColCount : 5;
    // The blocks before the last count as full, and the last one is counted by its points: four
    // blocks of 5 columns with 2 points in the final row give 2 + 3 * 5 = 17 MOs.
    xcount = gamessorbs::DotsFrom16(list.LineView(blocklast)) + (blocks - 1) * cols;
    return xcount > 0;
}

// Reads one table whose first AO row lies within ten lines of the heading. lasttable moves only on
// success, so after a failure it still marks the end of the previous table.
bool TOrbitalsMatrixList::ReadGamessTableNear(const TParserList& list, TOrbitalsMatrix& m, int header, int lastline,
                                              int& lasttable) const {
    int x = 0, y = 0, tablast = 0;
    const int r = gamessorbs::FirstAORow(list, header, 10, lastline);
    if (r < 0 || !GetGamessSectionXYCount(list, r, lastline, x, y, tablast)) return false;
    lasttable = tablast;
    m.ReadGamess(list, r, x, y);
    return true;
}

// Works through the headings in the range, where one heading may account for several tables: a
// beta set, optimized orbitals, or the table inside a solvent section. Those are read together
// with the first, and lasttable follows the end of what was read for the line range in the list's
// name.
void TOrbitalsMatrixList::FindReadGamess(const TParserList& list, int begline, int lastline) {
    using namespace gamessorbs;
    static const TMarkerSet markerset(std::span<const TColumnMarker>(Markers, 12));
    TIntArray kinds;
    const TIntArray found = list.FindAllCopiesFromTo(markerset, begline, lastline, kinds);
    std::vector<int> lines, kind;
    for (int i = 0; i < found.fcount; ++i) {
        // This heading begins with "MOLECULAR ORBITALS" at column 11 and so matches that marker
        // too; it is dropped here so that it is not walked as a canonical table.
        if (gamtext::Cols(list.LineView(found[i]), 11, 53) == "MOLECULAR ORBITALS LOCALIZED BY THE POPULATION METHOD")
            continue;
        lines.push_back(found[i]);
        kind.push_back(kinds[i]);
    }
    if (lines.empty()) {
        UpdateExisting();
        return;
    }
    if (lines.size() == 1) {
        static const char* const names[8] = {"\"EIGENVECTORS\"",
                                             "\"MOLECULAR ORBITALS\"",
                                             "\"MCHF ORBITALS\"",
                                             "\"MCSCF ORBITALS\"",
                                             "\"NATURAL ORBITALS IN ATOMIC ORBITAL BASIS\"",
                                             "",
                                             "",
                                             "PIPEK-MEZEY POPULATION LOCALIZED ORBITALS"};
        // The names array runs in enum order up to gmPipekMezey. Its two empty entries belong to
        // the IRC kinds, which are handled here first because their name takes the last word of
        // the heading line.
        if (kind[0] == gmIRC1 || kind[0] == gmIRC2)
            FName = "\"Converged IRC orbitals \"" + LastString(list.LineView(lines[0]));
        else if (kind[0] < 8)
            FName = names[kind[0]];
        else
            FName.clear();
    } else {
        FName = "Orbitals";
    }
    FSourceBeg = lines[0];
    FirstOrbBeg = -1;
    // The solvent heading opens a section and not a table, so the first heading of another kind is
    // used to find the row that sets the column count.
    for (size_t i = 0; i < lines.size(); ++i)
        if (kind[i] != gmPCM) {
            FirstOrbBeg = lines[i];
            break;
        }
    if (FirstOrbBeg < 0) return;
    const int firstrow = FirstAORow(list, FirstOrbBeg, 30, lastline);
    if (firstrow < 0) return;
    // A small molecule may fill less than one block, so a first row with 3 points still gives 5.
    // GetGamessSectionXYCount multiplies by this value for each full block.
    FFormatColCount = std::max(5, DotsFrom16(list.LineView(firstrow)));
    TJobData* job = ParentJob();
    int lasttable = 0;
    bool prevab = false;
    bool mcscf = false;
    for (size_t i = 0; i < lines.size(); ++i) {
        const int k = kind[i], marker = lines[i];
        int row = -1, x = 0, y = 0, tablast = 0;
        switch (k) {
        case gmEigenvectors:
        case gmMolecularOrbitals:
        case gmIRC1:
        case gmIRC2:
        case gmPipekMezey:
        case gmInitial: {
            // After an alpha and beta pair, a heading of the same kind directly following is taken
            // for the beta table's own. That table was read along with the alpha one, and reading
            // it here would add it twice.
            if (prevab && i > 0 && kind[i - 1] == k) continue;
            row = FirstAORow(list, marker, 30, lastline);
            if (row < 0 || !GetGamessSectionXYCount(list, row, lastline, x, y, tablast)) continue;
            lasttable = tablast;
            // The beta heading comes in three spellings at different columns. The search starts at
            // the end of the alpha table; if none is found, the table is a single set.
            int beta = list.FindCopyFromTo("BETA SET", 9, tablast, lastline);
            if (beta < 0) beta = list.FindCopyFromTo("**** BETA SET ****", 11, tablast, lastline);
            if (beta < 0) beta = list.FindCopyFromTo("BETA ORBITAL LOCALIZATION", 18, tablast, lastline);
            int betax = x;
            if (beta >= 0 && k == gmPipekMezey) {
                // A localized beta table has its own heading, looked for within 50 lines of the
                // beta title; without it the result is a single set. Its MO count is measured
                // separately into betax because alpha and beta may have different numbers of
                // localized orbitals.
                const int pm = list.FindCopyFromTo("PIPEK-MEZEY POPULATION LOCALIZED ORBITALS", 15, beta + 1,
                                                   std::min(beta + 50, lastline));
                if (pm < 0) {
                    beta = -1;
                } else {
                    const int brow = FirstAORow(list, pm, 30, lastline);
                    int by = 0, blast = 0;
                    if (brow < 0 || !GetGamessSectionXYCount(list, brow, lastline, betax, by, blast)) continue;
                }
            }
            const bool two = beta >= 0;
            const int before = FCount;
            if (!AddCount(two ? 2 : 1)) continue;
            TOrbitalsMatrix& a = *GetMatrix(before);
            a.ReadGamess(list, row, x, y);
            if (two) {
                TOrbitalsMatrix& b = *GetMatrix(before + 1);
                a.FSecName = "Alpha orbitals";
                b.FSecName = "Beta orbitals";
                b.FIsBeta = true;
                const int brow = FirstAORow(list, beta, 30, lastline);
                if (brow >= 0) {
                    // The integer division gives the blocks after the first: 12 MOs in fives make
                    // (12 - 1) / 5 = 2, and 10 make 1. Here betax is still the alpha count unless
                    // the table is Pipek-Mezey. Both sets share the basis, so y serves for the
                    // beta read as well.
                    lasttable = brow + y + ((betax - 1) / FFormatColCount) * (y + FFormatColCount - 1);
                    b.ReadGamess(list, brow, betax, y);
                }
            } else {
                a.FSecName = "EIGENVECTORS";
            }
            prevab = two;
            std::string pa = "Molecular orbital ", pb, ba = "molecular orbital ", bb;
            if (two) {
                pa = "Alpha molecular orbital ";
                ba = "alpha molecular orbital ";
                pb = "Beta molecular orbital ";
                bb = "beta molecular orbital ";
            }
            if (k == gmInitial) {
                pa = two ? "Initial alpha molecular orbital " : "Initial molecular orbital ";
                ba = two ? "initial alpha molecular orbital " : "initial molecular orbital ";
                pb = "Initial beta molecular orbital ";
                bb = "initial beta molecular orbital ";
            } else if (k == gmPipekMezey) {
                pa = two ? "Alpha Pipek-Mezey population localiZed orbital " : "Pipek-Mezey population localiZed orbital ";
                ba = two ? "alpha Pipek-Mezey population localiZed orbital " : pa;
                pb = "Beta Pipek-Mezey population localiZed orbital ";
                bb = "beta Pipek-Mezey population localiZed orbital ";
            }
            // Only the matrices added for this heading are named, from the count noted before
            // AddCount. The prefix depends on FIsBeta, so that flag has to be set before this
            // loop.
            for (int s = before; s < FCount; ++s) {
                TOrbitalsMatrix& m = *GetMatrix(s);
                NameMOs(m, m.FIsBeta ? pb : pa, m.FIsBeta ? bb : ba);
                m.FIsNormal = k != gmPipekMezey;
                m.FIsInitial = k == gmInitial;
            }
            if (two && lines.size() == 1) FName += " (alpha set, beta set)";
            // Later tables overwrite this flag, so a localized table read after a canonical one
            // turns it off again.
            SetOccupiedData(job, k != gmPipekMezey);
            break;
        }
        case gmMCHF:
        case gmMCSCF:
        case gmCIS: {
            // Set before the table is measured, so an MCHF or MCSCF heading marks the whole list
            // as MCSCF even if its table cannot be read. CIS natural orbitals leave it as it was.
            mcscf = mcscf || k != gmCIS;
            row = FirstAORow(list, marker, 30, lastline);
            if (row < 0 || !GetGamessSectionXYCount(list, row, lastline, x, y, tablast)) continue;
            lasttable = tablast;
            SetOccupiedData(job, true);
            TOrbitalsMatrix* m = AddMatrix();
            if (!m) continue;
            m->ReadGamess(list, row, x, y);
            NameMOs(*m, "Natural orbital ", "natural orbital ");
            m->FSecName = k == gmMCHF ? "MCHF NATURAL ORBITALS" : k == gmMCSCF ? "MCSCF NATURAL ORBITALS" : "CIS NATURAL ORBITALS";
            const int opt = list.FindCopyFromTo(k == gmMCHF ? "-MCHF- OPTIMIZED ORBITALS" : "MCSCF OPTIMIZED ORBITALS",
                                                11, lasttable, lastline);
            // The optimized orbitals are optional. Without their heading the natural orbitals just
            // added stay, and the walk goes on.
            if (opt < 0) break;
            TOrbitalsMatrix* o = AddMatrix();
            if (!o) break;
            if (ReadGamessTableNear(list, *o, opt, lastline, lasttable)) {
                NameMOs(*o, "Optimized orbital ", "optimized orbital ");
                o->FSecName = "MCHF OPTIMIZED ORBITALS";
            }
            break;
        }
        case gmNaturalAO: {
            row = FirstAORow(list, marker, 30, lastline);
            if (row < 0) continue;
            if (!GetGamessSectionXYCount(list, row, lastline, x, y, tablast)) return;
            lasttable = tablast;
            // Unlike the other kinds, which add matrices, this one sets the list to a single
            // matrix and fills matrix 0, replacing what an earlier heading put there.
            SetCount(1);
            TOrbitalsMatrix& m = *GetMatrix(0);
            m.ReadGamess(list, row, x, y);
            m.FSecName = "NATURAL ORBITALS IN ATOMIC ORBITAL BASIS";
            NameMOs(m, "Natural orbital ", "natural orbital ");
            break;
        }
        case gmBoys: {
            // The marker only opens the localization section; the orbitals stand under this later
            // heading. A beta set is accepted only if the beta title and a second copy of the
            // heading after it are both found.
            const int h = list.FindCopyFromTo("THE BOYS LOCALIZED ORBITALS ARE", 11, marker, lastline);
            if (h < 0) continue;
            int h2 = -1;
            const int bl = list.FindCopyFromTo("BETA ORBITAL LOCALIZATION", 18, h + 1, lastline);
            if (bl >= 0) h2 = list.FindCopyFromTo("THE BOYS LOCALIZED ORBITALS ARE", 11, bl + 1, lastline);
            const bool two = h2 >= 0;
            auto readboys = [&](int header, bool beta) {
                TOrbitalsMatrix* m = AddMatrix();
                if (!m) return;
                m->FIsBeta = beta;
                ReadGamessTableNear(list, *m, header, lastline, lasttable);
                m->FSecName = beta ? "BETA ORBITAL LOCALIZATION" : two ? "ALPHA ORBITAL LOCALIZATION" : "THE BOYS LOCALIZED ORBITALS";
                NameMOsUnpadded(*m, beta ? "Beta Boys localized orbital " : two ? "Alpha Boys localized orbital " : "Boys localized orbital ");
            };
            readboys(h, false);
            if (two) readboys(h2, true);
            break;
        }
        case gmPCM: {
            // The solvent section has no table heading of its own, so the next EIGENVECTORS
            // heading is used, and another one after "BETA SET" makes a pair.
            const int ev = list.FindCopyFromTo("EIGENVECTORS", 11, marker, lastline);
            if (ev < 0) continue;
            const int bs = list.FindCopyFromTo("BETA SET", 9, ev, lastline);
            const int ev2 = bs >= 0 ? list.FindCopyFromTo("EIGENVECTORS", 11, bs, lastline) : -1;
            const bool two = ev2 >= 0;
            auto readpcm = [&](int header, bool beta) {
                TOrbitalsMatrix* m = AddMatrix();
                if (!m) return;
                // The table's own marker follows in the walk: it is read here.
                if (i + 1 < lines.size()) {
                    // Without this the walk would read the same table again as gmEigenvectors.
                    // Both arrays must lose the same entry to stay parallel. For a pair, the
                    // second call again removes entry i + 1, since the first removal moved the
                    // next heading up.
                    lines.erase(lines.begin() + long(i + 1));
                    kind.erase(kind.begin() + long(i + 1));
                }
                m->FIsBeta = beta;
                m->FIsNormal = true;
                ReadGamessTableNear(list, *m, header, lastline, lasttable);
                m->FSecName = beta ? "BETA molecular orbitals" : two ? "Alpha molecular orbitals" : "Molecular orbitals";
                NameMOsUnpadded(*m, beta ? "Beta molecular orbital " : two ? "Alpha molecular orbital " : "Molecular orbital ");
            };
            readpcm(ev, false);
            if (two) readpcm(ev2, true);
            SetOccupiedData(job, true);
            break;
        }
        default:
            break;
        }
    }
    FSourceLast = lasttable;
    FIsMCSCF = mcscf;
    FName += " (lines " + std::to_string(FSourceBeg + 1) + "-" + std::to_string(FSourceLast + 1) + ")";
    UpdateExisting();
}

// Adds one matrix of natural orbitals for the state whose number ends the properties line. Nothing
// is added if that number, the heading, the first row or the table's size cannot be found.
void TOrbitalsMatrixList::FindReadAddGamessQDPT(const TParserList& list, int begline, int lastline) {
    using namespace gamessorbs;
    const int st = list.FindCopyFromTo("ZERO-ORDER PROPERTIES FOR STATE #", 2, begline, lastline);
    if (st < 0) return;
    int n = 0;
    if (!TryStrToInt(LastString(list.LineView(st)), n)) return;
    const int h = list.FindCopyFromTo("ZERO-ORDER QDPT NATURAL ORBITALS", 11, begline, lastline);
    if (h < 0) return;
    const int row = list.FindCopyFromTo("1", 5, h, std::min(h + 19, lastline));
    if (row < 0) return;
    // Needed when no earlier search has set the block width; a width already present is kept, as
    // it applies to the whole list.
    if (FFormatColCount == 0) FFormatColCount = CharsCountInString(list.LineView(row), '.');
    int x = 0, y = 0, tablast = 0;
    if (!GetGamessSectionXYCount(list, row, lastline, x, y, tablast)) return;
    TOrbitalsMatrix* m = AddMatrix();
    if (!m) return;
    m->ReadGamess(list, row, x, y);
    const std::string num = std::to_string(n);
    m->FSecName = "State " + num + " QDPT Natural Orbitals";
    NameMOs(*m, "State " + num + " QDPT natural orbital ", "state " + num + " qdpt natural orbital ");
    // For these orbitals the values that ReadGamess stored as energies are occupations. They are
    // moved over and the energy is cleared, so that an occupation such as 1.98 is not shown as an
    // energy.
    for (TMolOrbitalRec& r : m->FMolOrbitalsData) {
        r.OccupiedVal = r.Energy;
        r.HasOccupiedVal = r.HasEnergy;
        r.HasEnergy = false;
        r.Energy = 0;
    }
    SetOccupiedData(ParentJob(), true);
    UpdateExisting();
}
