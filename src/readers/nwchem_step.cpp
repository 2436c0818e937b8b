// One structure of an NWChem output: SCF cycles and energies, the
// optimiser's gradient row, populations and other per-atom properties,
// bond indices, dipole moments and Fukui functions.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "readers/nwchem_reader.h"
#include "readers/reader_text.h"
#include "readers/gamess_reader.h"
#include "results/job_data.h"

namespace nwstep {

using gamtext::Ch;
using gamtext::Cols;

// Characters a..b (1-based, inclusive) of a line.
inline std::string_view Chars(std::string_view line, int a, int b) { return Cols(line, a, b - a + 1); }
// False when the columns hold no number, for callers that must tell a missing value from a zero.
inline bool Number(std::string_view line, int a, int b, double& v) { return TryStrToFloat(Chars(line, a, b), v); }
// For table cells, where an unreadable entry counts as 0 and the row is kept.
inline double NumberOr0(std::string_view line, int a, int b) { return SafeStrToFloat(Chars(line, a, b), 0); }

// Keeps the text in the step's description and registers the line as a source of the step, so the
// two stay in line.
void CopyLine(TStepGeometry& step, const TParserList& list, int l) {
    step.Description.Add(std::string(list.LineView(l)));
    step.AddSourceLine(l, list);
}

// Fixed 1-based columns of one kind of SCF cycle table. A line counts as a cycle when it has
// points at test1 and test2 and a digit at mark, the last column of the iteration number.
struct TLayout {
    const char* header;
    int col;
    int test1, test2;      // "." at both columns marks a row
    int itera, iterb;      // iteration number
    int mark;              // a digit here marks a cycle row
    int ena, enb;          // cycle energy
    int srca, srcb;        // source range
};
// Index 0 is used with a Hartree-Fock total, index 1 with a DFT or spin-orbit DFT total.
const TLayout Layouts[2] = {
    {"iter       energy          gnorm     gmax       time", 15, 28, 42, 15, 18, 18, 19, 38, 1, 38},
    {"convergence    iter        energy       DeltaE   RMS-Dens  Diis-err    time", 4, 31, 45, 20, 23, 23, 24, 41,
     21, 41}};

// The totals of an SCF: Hartree-Fock, DFT, MCSCF and spin-orbit DFT
// ("      Total SO-DFT energy =      -37.645686151185").
constexpr TColumnMarker EnergyNames[4] = {
    {"Total SCF energy", 10}, {"Total DFT energy", 10}, {"Total MCSCF energy", 8}, {"Total SO-DFT energy", 7}};

bool RowTest(std::string_view s, const TLayout& t) { return Ch(s, t.test1) == '.' && Ch(s, t.test2) == '.'; }

// Finds the line range of the cycle table, joining parts whose header is printed again, then
// stores one cycle per valid row. Nothing is stored when no row is found or when the range reaches
// 1000 lines.
void ReadCycles(TStepGeometry& step, const TParserList& list, const TLayout& t, int header, int energyline,
                int lastline) {
    // Starting one line before the header lets the first pass find that header itself. Later
    // passes start at the end of the previous part and look 12 lines ahead for a repeated header;
    // p grows with each pass, so the loop ends.
    int p = header - 1, tablestart = -1, tableend = -1;
    while (true) {
        const int h = list.FindCopyFromTo(t.header, t.col, p, std::min(p + 12, lastline));
        if (h < 0) break;
        const int r = list.FindCopyFromTo(".", t.test1, h + 1, std::min(h + 8, lastline));
        if (r < 0) break;
        if (tablestart < 0) tablestart = r;
        const int blank = list.FindFreeString(r, lastline);
        int end;
        // A blank line ends the table only if it lies more than two lines below the first row. A
        // closer one may merely separate rows, so the iteration numbers decide instead.
        if (blank >= 0 && blank <= lastline && blank > r + 2) {
            end = blank;
        } else {
            // Row r is taken as iteration 1, so the next must be 2. Lines that are not rows are
            // skipped, and a number out of sequence ends the table: after 1, 2, 3 a new 1 leaves
            // the row of 3 as the last.
            int next = 2, lastrow = r;
            const int limit = energyline >= 0 ? energyline : lastline;
            for (int l = r + 1; l <= limit; ++l) {
                const std::string_view s = list.LineView(l);
                int it = 0;
                if (!RowTest(s, t) || !TryStrToInt(Chars(s, t.itera, t.iterb), it)) continue;
                if (it != next) break;
                ++next;
                lastrow = l;
            }
            end = lastrow + 1;
        }
        tableend = end;
        p = end;
    }
    if (tablestart < 0 || tableend <= tablestart || tableend - tablestart >= 1000) return;
    // In the DFT layout a range of a single line is not taken as a cycle table.
    if (t.col == 4 && tableend < tablestart + 2) return;
    std::vector<int> rows;
    for (int l = tablestart; l < tableend; ++l) {
        const std::string_view s = list.LineView(l);
        const char c = Ch(s, t.mark);
        // The joined range may also hold repeated headers and other text between its parts, so
        // each line is tested again.
        if (RowTest(s, t) && c >= '0' && c <= '9') rows.push_back(l);
    }
    // The cycles must be allocated before they are indexed below. A row whose energy can't be read
    // keeps its place with an empty value, so the later cycles don't shift.
    step.SetScfCyclesCount(static_cast<int>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        double v = 0;
        const bool ok = Number(list.LineView(rows[i]), t.ena, t.enb, v);
        step.FSCFCycles->Cycles[i].Energy = ok ? std::optional(v) : std::nullopt;
        step.AddSourceLine(rows[i], t.srca, t.srcb);
    }
}

// The coupled-cluster module prints a total for each level it reaches, the highest
// last ("CCSD total energy / hartree", then "CCSD[T]" and "CCSD(T)"): the line of the
// last one after `line`, `line` itself when none follows. Excited-state totals do not count.
int LastLevelTotal(const TParserList& list, int line, int lastline) {
    int last = line;
    for (int l = line + 1; l <= lastline; ++l) {
        const std::string_view s = list.LineView(l);
        // A level's line has a blank in column 1 and its name from column 2; lines indented
        // further are passed over.
        if (s.size() < 2 || s[0] != ' ' || s[1] == ' ' || s.find(" total energy / hartree") == std::string_view::npos)
            continue;
        if (s.substr(1, 3) != "EOM") last = l;
    }
    return last;
}

} // namespace nwstep

// Takes the first cycle header or energy total in the range, stores the energy with its
// surrounding lines, lets a later total replace it, and finally looks for the optimiser's table. A
// cycle header with no total after it also returns true, but then no cycles or energy are stored
// and both begline and lastline become that header's line.
bool FindReadEnergyFromNWChemList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline) {
    using namespace nwstep;
    lastline = std::min(lastline, list.Count() - 1);
    int num = -1;
    const int first = list.FindCopiesFromTo({{Layouts[0].header, 15},
                                             {Layouts[1].header, 4},
                                             {EnergyNames[0].text, EnergyNames[0].firstchar},
                                             {EnergyNames[1].text, EnergyNames[1].firstchar},
                                             {EnergyNames[2].text, EnergyNames[2].firstchar},
                                             {EnergyNames[3].text, EnergyNames[3].firstchar}},
                                            begline, lastline, num);
    if (first < 0) return false;
    int energyline = -1, kind = -1;
    // Markers 0 and 1 are the cycle headers and 2 to 5 the totals, so num - 2 indexes EnergyNames.
    // A total met first means there is no cycle table before it to read.
    if (num >= 2) {
        energyline = first;
        kind = num - 2;
    } else {
        int k = -1;
        energyline = list.FindCopiesFromTo({{EnergyNames[0].text, EnergyNames[0].firstchar},
                                            {EnergyNames[1].text, EnergyNames[1].firstchar},
                                            {EnergyNames[3].text, EnergyNames[3].firstchar}},
                                           first, lastline, k);
        // The list searched here leaves out MCSCF, so its third entry, k = 2, is the spin-orbit
        // DFT total, which has index 3 in EnergyNames.
        if (energyline >= 0) kind = k == 2 ? 3 : k;
        // The table's layout goes with the energy that follows it (the spin-orbit DFT's is the DFT one).
        if (kind >= 0) ReadCycles(step, list, Layouts[kind == 0 ? 0 : 1], first, energyline, lastline);
    }
    int pos = first;
    if (energyline >= 0) {
        int end = -1;
        // The timing line that closes the block depends on the method. When it is found, the block
        // runs to one line past it; otherwise only the energy line and the next one are copied.
        if (kind == 0) end = list.FindCopyFromTo("Time for solution", 9, energyline + 3, energyline + 15);
        if (kind == 1 || kind == 3)
            end = list.FindCopyFromTo("Total iterative time", 6, energyline + 3, energyline + 15);
        if (kind == 2) end = list.FindCopyFromTo("Wall time for solution", 4, energyline + 1, energyline + 15);
        const int blockend = std::min(end >= 0 ? end + 1 : energyline + 1, list.Count() - 1);
        step.Description.Add("");
        // Taken after the empty line is added, so it is the index of the first copied line, and
        // the search below can't hit an energy left in the description earlier.
        const int firstdescr = step.Description.Count();
        for (int l = energyline; l <= blockend; ++l) CopyLine(step, list, l);
        step.Description.Add("");
        const int el = step.Description.FindCopyFromTo(EnergyNames[kind].text, EnergyNames[kind].firstchar, firstdescr,
                                                       step.Description.Count() - 1);
        // The number after "=": later versions print it past character 47 ("     -115.714405820726").
        double v = 0;
        step.FHasEnergy = el >= 0 && readertext::NumberAfter(step.Description.LineView(el), "=", v);
        if (step.FHasEnergy) step.FEnergy = v;
        pos = blockend;
        // A later energy replaces it: MP2, coupled cluster, or another method's total.
        int lk = -1;
        const int later = list.FindCopiesFromTo({{"SCF energy", 11},
                                                 {"quantum energy", 2},
                                                 {"Total MP", 2},
                                                 {"Total CCSD", 2},
                                                 {"Total CCSD(T)", 2},
                                                 {" total energy ", 6},
                                                 {" total energy ", 7}},
                                                pos, lastline, lk);
        // Markers from 2 on are single-line totals. An MP total gives way to a CCSD total further
        // down, and that to a CCSD(T) one; each line found is copied, but only the last supplies
        // the energy.
        if (later >= 0 && lk >= 2) {
            int line = later;
            CopyLine(step, list, line);
            if (lk == 2) {
                const int cc = list.FindCopyFromTo("Total CCSD", 2, line + 1, lastline);
                if (cc >= 0) {
                    line = cc;
                    lk = 3;
                    CopyLine(step, list, line);
                }
            }
            if (lk == 3) {
                const int cct = list.FindCopyFromTo("Total CCSD(T)", 2, line + 1, lastline);
                if (cct >= 0) {
                    line = cct;
                    lk = 4;
                    CopyLine(step, list, line);
                }
            }
            // Only the general " total energy " markers, 5 and 6, can be followed by higher levels
            // in the same format.
            const int highest = lk >= 5 ? LastLevelTotal(list, line, lastline) : line;
            bool ok = false;
            // A line found by LastLevelTotal is read by its "=", while a line matched directly is
            // read from the fixed columns of its marker.
            if (highest != line) {
                line = highest;
                CopyLine(step, list, line);
                ok = readertext::NumberAfter(list.LineView(line), "=", v);
            } else {
                const std::string_view s = list.LineView(line);
                if (lk == 2) ok = Number(s, 26, 49, v);
                if (lk == 3) ok = Number(s, 27, 50, v);
                if (lk == 4) ok = Number(s, 33, 58, v);
                if (lk >= 5) ok = Number(s, 38, 63, v);
            }
            // If the later total can't be read, the step is left without an energy, so that the
            // earlier SCF value is not presented as the result of the higher method.
            step.FHasEnergy = ok;
            step.FEnergy = ok ? v : 0;
            pos = line;
            step.Description.Add("");
        } else if (later >= 0) {
            // Markers 0 and 1 are lines within a box ruled by dashes. The upper rule is sought up
            // to five lines above "SCF energy", but only one above "quantum energy".
            const int boxstart = list.FindCopyFromTo("--------", 11, later - (lk == 0 ? 5 : 1), later);
            if (boxstart >= 0) {
                int boxend = list.FindCopyFromTo("--------", 11, boxstart + 2, boxstart + 20);
                // Without a lower rule the box is taken to end six lines below the upper one.
                if (boxend < 0) boxend = std::min(boxstart + 6, list.Count() - 1);
                for (int l = boxstart; l <= boxend; ++l) CopyLine(step, list, l);
                const std::string_view above = list.LineView(boxend - 1);
                // The line just above the lower rule is expected to hold the total. If its label
                // or number doesn't fit, the energy read before stays.
                if (lk == 0 && Chars(above, 11, 15) == "Total" && Number(above, 32, 53, v)) {
                    step.FHasEnergy = true;
                    step.FEnergy = v;
                }
                if (lk == 1 && Chars(above, 2, 6) == "total" && Number(above, 22, 45, v)) {
                    step.FHasEnergy = true;
                    step.FEnergy = v;
                }
                pos = boxend;
            }
            step.Description.Add("");
        }
        // The optimiser's row: energy, gradients, step sizes.
        const TIntArray rows = list.FindAllCopiesFromTo(
            "Step       Energy      Delta E   Gmax     Grms     Xrms     Xmax   Walltime", 3, pos, lastline);
        for (int r : rows)
            for (int l = r; l <= std::min(r + 3, list.Count() - 1); ++l) CopyLine(step, list, l);
        // Four lines are copied from each heading, r to r + 3, so the second last line of the
        // description is r + 2, the row of values. With several tables the last one supplies the
        // gradients.
        if (rows.fcount > 0 && step.Description.Count() >= 2) {
            const std::string_view row = step.Description.LineView(step.Description.Count() - 2);
            double mx = 0, rms = 0;
            // The pair is stored only when both numbers can be read.
            step.FHasMaxRMSGradient = Number(row, 33, 41, mx) && Number(row, 42, 50, rms);
            if (step.FHasMaxRMSGradient) {
                step.FMaxGradient = mx;
                step.FRMSGradient = rms;
            }
        }
    }
    // Narrows the caller's range to the energy part. RunStepReaders passes copies for this reason,
    // so the property reader still gets the structure's full range.
    begline = first;
    lastline = pos;
    return true;
}

namespace nwstep {

// The values are indices into PropMarkers, and the search returns them as marker numbers. A new
// entry must go in the same position in both lists, before pmCount.
enum TPropMarker : int {
    pmMullTotal, pmMullAlpha, pmMullBeta, pmMullSpin, pmDipoleModule, pmShells, pmBondIndices, pmValency,
    pmPotential, pmGIAO, pmGrossAlpha, pmGrossBeta, pmGrossTotal, pmGrossSpin, pmDip6, pmDip7, pmDip8, pmDip12,
    pmDipAU, pmFukui, pmTotalDensity, pmSpinDensity, pmLowdinTotal, pmLowdinSpin, pmCount
};

constexpr TColumnMarker PropMarkers[pmCount] = {
    {"Mulliken analysis of the total density", 3},
    {"Mulliken analysis of the alpha density", 3},
    {"Mulliken analysis of the beta density", 4},
    {"Mulliken analysis of the spin density", 4},
    {"Dipole Moment", 11},
    {"Total      S,P,D,... shell population", 2},
    {"Large bond indices", 2},
    {"Valency     Free electrons    Bond indices", 17},
    {"Electrostatic potential/diamagnetic shielding", 11},
    {"Chemical Shielding Tensors (GIAO, in ppm)", 11},
    {"Alpha Spin gross population on atoms", 17},
    {"Beta Spin  gross population on atoms", 17},
    {"Total      gross population on atoms", 17},
    {"Atomic spin population", 17},
    {"dipole moments /", 6},
    {"dipole moments /", 7},
    {"dipole moments /", 8},
    {"dipole moments /", 12},
    {"Dipole Moments (a.u.)", 17},
    {"Reactivity Parameters", 7},
    {"Total Density - Mulliken Population Analysis", 7},
    {"Spin Density - Mulliken Population Analysis", 7},
    {"Total Density - Lowdin Population Analysis", 7},
    {"Spin Density - Lowdin Population Analysis", 7},
};

// Reads the property tables of one structure into step. Read() sets N, the atom count, and calls
// the table methods; most of them drop a table whose row count differs from N, since row i is
// stored as atom i.
struct TPropReader {
    TStepGeometry& step;
    const TParserList& list;
    int begline, lastline;
    int N = 0;

    std::string_view Line(int l) const { return list.LineView(l); }
    // A table of lines with "." at column c starting within 10 lines after m.
    bool Table(int m, int c, int& start, int& count, int within = 10) const {
        // The search includes line m itself. The table is the unbroken run of lines with a point
        // at c: with start 100 and the first line lacking it at 105, count is 5. The count is not
        // checked here, so callers compare it with N where a row stands for an atom.
        start = list.FindCopyFromTo(".", c, m, std::min(m + within, lastline));
        if (start < 0) return false;
        const int absent = list.FindCharAbsense('.', c, start, lastline);
        count = (absent < 0 ? lastline + 1 : absent) - start;
        return true;
    }
    // Adds a property column of N zeros, or returns null when the step doesn't accept the name.
    // The pointer refers to the last element of FProps, so use it before another column is added.
    TAtomPropRec* Column(const std::string& name, int digits) {
        if (!step.AddProp(name)) return nullptr;
        TAtomPropRec& p = step.FProps.back();
        p.values.assign(static_cast<size_t>(N), 0.0);
        p.digitscount = digits;
        return &p;
    }
    // Needs N rows from start on, which callers make sure of by comparing the table's length with
    // N.
    void ColumnFrom(const std::string& name, int digits, int start, int a, int b) {
        if (TAtomPropRec* p = Column(name, digits))
            for (int i = 0; i < N; ++i) p->values[static_cast<size_t>(i)] = NumberOr0(Line(start + i), a, b);
    }

    // Reads the short form of a population table, with two decimals; Gross() reads the longer form
    // with three.
    void Population(int m, const std::string& name) {
        int s = 0, n = 0;
        if (!Table(m, 19, s, n) || n != N) return;
        ColumnFrom(name, 2, s, 16, 21);
        step.AddSourceSection(list, s, s + N - 1, 1, 21);
    }
    void Gross(int m, const std::string& name) {
        int s = 0, n = 0;
        if (!Table(m, 32, s, n) || n != N) return;
        ColumnFrom(name, 3, s, 28, 37);
        step.AddSourceSection(list, s, s + N - 1, 1, 37);
    }
    // The points in the first atom's row decide how many shells there are, and every atom gets
    // that many columns. Each is 10 wide: S in columns 12-21, P in 22-31, so three points give S,
    // P and D.
    void Shells(int m) {
        int s = 0, n = 0;
        if (!Table(m, 16, s, n) || n != N) return;
        const std::string_view head = Chars(Line(s), 12, 61);
        const int shells = std::min(6, static_cast<int>(std::count(head.begin(), head.end(), '.')));
        static const char* const letters = "SPDFGH";
        for (int k = 0; k < shells; ++k)
            ColumnFrom(std::string(1, letters[k]) + " Shell population", 3, s, 12 + 10 * k, 21 + 10 * k);
        step.AddSourceLineStrip(list, s, s + N - 1);
    }
    // A row here is a pair of atoms, not an atom, so the length isn't compared with N but limited
    // to 3000 rows.
    void BondIndices(int m) {
        int s = 0, n = 0;
        if (!Table(m, 22, s, n)) return;
        n = std::min(n, 3000);
        std::vector<TBondRec> bonds;
        std::vector<double> values;
        for (int l = s; l < s + n; ++l) {
            int a1 = 0, a2 = 0;
            // Lines whose atom numbers cannot be read or lie outside the molecule make no bond.
            if (!TryStrToInt(Chars(Line(l), 1, 4), a1) || !TryStrToInt(Chars(Line(l), 10, 13), a2)) continue;
            if (a1 < 1 || a1 > N || a2 < 1 || a2 > N || a1 == a2) continue;
            TBondRec b;
            // The output counts atoms from 1, the bond records from 0. Bond and value are added
            // together, so both lists keep the same order and length.
            b.atom1 = a1 - 1;
            b.atom2 = a2 - 1;
            bonds.push_back(b);
            values.push_back(NumberOr0(Line(l), 18, 27));
        }
        step.SetBondsCount(static_cast<int>(bonds.size()));
        for (size_t i = 0; i < bonds.size(); ++i) step.FBonds[i] = bonds[i];
        step.SetBondPropsCount(1, {"Large bond indices"});
        if (step.BondPropsCount() > 0) {
            step.FBondProps[0].name = "Large bond indices";
            step.FBondProps[0].values = values;
        }
        // Comes after the bonds and their index values are in place.
        RecountGamessBondTypes(step);
        step.AddSourceLineStrip(list, s, s + n - 1);
    }
    void Valences(int m) {
        int s = 0, n = 0;
        if (!Table(m, 18, s, n) || n != N) return;
        // The points in the first row show which of the two further columns are printed; each one
        // present adds 1 to the single valency column.
        const int cols = 1 + (Ch(Line(s), 33) == '.') + (Ch(Line(s), 50) == '.');
        ColumnFrom("Valency", 3, s, 12, 23);
        if (cols >= 2) ColumnFrom("Number of free electrons", 3, s, 27, 38);
        if (cols >= 3) ColumnFrom("Sum of bond indices", 3, s, 44, 55);
        step.AddSourceSection(list, s, s + N - 1, 1, 55);
    }
    void Potential(int m) {
        int s = 0, n = 0;
        if (!Table(m, 47, s, n) || n != N) return;
        ColumnFrom("Electrostatic potential (a.u.)", 3, s, 39, 53);
        // The shielding column is optional and is added only when the first row has a point at
        // column 68.
        if (Ch(Line(s), 68) == '.') ColumnFrom("Diamagnetic shielding (a.u.)", 3, s, 59, 74);
        step.AddSourceSection(list, s, s + N - 1, 39, 74);
    }
    // Expects exactly one "Atom: " heading per atom from the marker to the end of the range and
    // takes the k-th heading as atom k. The isotropic value is sought 10 to 20 lines below its
    // heading.
    void GIAO(int m) {
        const TIntArray atoms = list.FindAllCopiesFromTo("Atom: ", 7, m, lastline);
        if (atoms.fcount != N) return;
        TAtomPropRec* p = Column("GIAO isotropic shielding (ppm)", 3);
        if (!p) return;
        p->isNMR = true;
        std::vector<int> lines;
        for (int k = 0; k < N; ++k) {
            const int iso = list.FindCopyFromTo("isotropic =", 12, atoms[k] + 10, std::min(atoms[k] + 20, lastline));
            if (iso < 0) {
                // Every atom or none.
                step.FProps.pop_back();
                return;
            }
            p->values[static_cast<size_t>(k)] = NumberOr0(Line(iso), 24, 45);
            lines.push_back(iso);
        }
        // Source lines are registered only now, so a column given up halfway leaves none behind.
        for (int l : lines) step.AddSourceLine(l, 24, 45);
    }
    // len counts the "Debye(s)" line plus the rows with a point below it, so more than 3 means
    // that x, y and z are all present. With four rows end is d + 5 and len is 5; above 10 the
    // block is ignored.
    void DipoleModule(int m) {
        const int d = list.FindCopyFromTo("Debye(s)", 38, m, std::min(m + 20, lastline));
        if (d < 0) return;
        const int absent = list.FindCharAbsense('.', 26, d + 1, lastline);
        const int end = absent < 0 ? lastline + 1 : absent;
        const int len = end - d;
        if (len > 10) return;
        if (len > 3) {
            double x = 0, y = 0, z = 0;
            if (Number(Line(d + 1), 19, 36, x) && Number(Line(d + 2), 19, 36, y) && Number(Line(d + 3), 19, 36, z)) {
                step.FHasDipole = true;
                step.FDipole = {x, y, z};
            }
        }
        // The lines are copied to the description even when no vector could be read from them.
        for (int l = d; l < end; ++l) CopyLine(step, list, l);
    }
    // Takes x, y and z from three successive rows. All three are parsed before the step is
    // touched, so an unreadable one leaves an earlier dipole as it was.
    void DipoleTable(int m) {
        const int x = list.FindCopyFromTo(".", 26, m, std::min(m + 5, lastline));
        if (x < 0 || x + 2 > lastline) return;
        double v[3];
        for (int k = 0; k < 3; ++k)
            if (!Number(Line(x + k), 19, 33, v[k])) return;
        step.FHasDipole = true;
        step.FDipole = {v[0], v[1], v[2]};
        step.Description.Add("");
        for (int l = m; l <= x + 2; ++l) CopyLine(step, list, l);
        // Adds the length of the vector in braces below the copied table: components 0, 3 and 4
        // give {5.0000000}.
        step.Description.Add(Format("                       {%.7f}",
                                    {std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])}));
    }
    void DipoleAU(int m) {
        const int x = list.FindCopyFromTo(".", 23, m, std::min(m + 5, lastline));
        if (x < 0 || x + 2 > lastline) return;
        int vc = 23;
        // The table may have several columns, 12 characters apart, and the rightmost one with a
        // point in the x row is used. If that point is at column 35, the number is cut from
        // columns 30-41.
        for (int c : {23, 35, 47, 59, 71, 83})
            if (Ch(Line(x), c) == '.') vc = c;
        double v[3];
        for (int k = 0; k < 3; ++k)
            if (!TryStrToFloat(Cols(Line(x + k), vc - 5, 12), v[k])) return;
        step.FHasDipole = true;
        step.FDipole = {v[0], v[1], v[2]};
        step.Description.Add("");
        for (int l = m; l <= x + 2; ++l) CopyLine(step, list, l);
        // The padding follows the chosen column, so the length appears below its numbers: for vc =
        // 35 the brace opens at column 33.
        step.Description.Add(std::string(static_cast<size_t>(vc - 3), ' ') +
                             Format("{%.6f}", {std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2])}));
    }
    void Fukui(int m) {
        // The search window grows by seven rows per atom, one for each table listed below. The sum
        // is formed in 64 bits and then capped at lastline, so the cast back to int can't
        // overflow.
        const long long limit = std::min<long long>(m + 7LL * N + 69, lastline);
        int num = -1;
        const TMarkerSet markers(std::vector<TColumnMarker>{{"Condensed Fukui function [fnn(+)]", 8},
                                                            {"Condensed Fukui function [fnn(-)]", 7},
                                                            {"Condensed Fukui function [fsn(+)]", 7},
                                                            {"Condensed Fukui function [fss(+)]", 7},
                                                            {"Condensed Fukui function [fns(+)]", 7},
                                                            {"Condensed Fukui function [fss(-)]", 7},
                                                            {"Condensed Fukui function [fns(-)]", 7}});
        TIntArray nums;
        const TIntArray lines = list.FindAllCopiesFromTo(markers, m, static_cast<int>(limit), nums);
        (void)num;
        for (int f : lines) {
            int s = 0, n = 0;
            if (!Table(f, 19, s, n, 20) || n != N) continue;
            std::vector<double> vals(static_cast<size_t>(N));
            // The values are read into a separate list first: one unreadable atom skips the whole
            // table, where ColumnFrom would store 0.
            bool ok = true;
            for (int i = 0; i < N && ok; ++i) ok = Number(Line(s + i), 14, 23, vals[static_cast<size_t>(i)]);
            if (!ok) continue;
            if (TAtomPropRec* p = Column(std::string(CuttenStringView(Line(f))), 4)) p->values = vals;
            step.AddSourceLine(f, list);
            step.AddSourceLineStrip(list, s, s + N - 1);
        }
    }

    bool Read();
};

// Finds all markers in one search, notes which kinds occur, then reads the tables in file order.
// Knowing the kinds beforehand lets a preferred table suppress another even if it comes later.
// Returns true when any marker was found, even if no table could be stored.
bool TPropReader::Read() {
    if (!step.FParentJob) return false;
    // The atom count comes from the parent job, so its atoms must have been read before the
    // properties.
    N = step.FParentJob->SourceAtoms(0).atoms.fcount;
    if (N <= 0) return false;
    static const TMarkerSet markers(std::vector<TColumnMarker>(PropMarkers, PropMarkers + pmCount));
    TIntArray nums;
    const TIntArray lines = list.FindAllCopiesFromTo(markers, begline, lastline, nums);
    bool occurs[pmCount] = {};
    for (int i = 0; i < nums.fcount; ++i)
        if (nums[i] >= 0 && nums[i] < pmCount) occurs[nums[i]] = true;
    // Dipole tables at columns 7, 8 or 12 go before the a.u. table, and that before the column 6
    // table and the dipole module. Among several that are read, the last one sets the vector.
    const bool dips = occurs[pmDip7] || occurs[pmDip8] || occurs[pmDip12];
    for (int i = 0; i < lines.fcount; ++i) {
        const int m = lines[i];
        switch (nums[i]) {
        // The gross tables yield columns of the same names, so when one occurs the shorter
        // Mulliken table is passed over and no name is added twice from the pair.
        case pmMullTotal: if (!occurs[pmGrossTotal]) Population(m, "Mulliken total population"); break;
        case pmMullAlpha: if (!occurs[pmGrossAlpha]) Population(m, "Mulliken alpha population"); break;
        case pmMullBeta: if (!occurs[pmGrossBeta]) Population(m, "Mulliken beta population"); break;
        case pmMullSpin: if (!occurs[pmGrossSpin]) Population(m, "Mulliken spin population"); break;
        case pmTotalDensity: if (!occurs[pmGrossTotal]) Population(m, "Mulliken total density"); break;
        case pmSpinDensity: if (!occurs[pmGrossAlpha]) Population(m, "Mulliken spin density"); break;
        case pmLowdinTotal: if (!occurs[pmGrossBeta]) Population(m, "Lowdin total density"); break;
        case pmLowdinSpin: if (!occurs[pmGrossSpin]) Population(m, "Lowdin spin density"); break;
        case pmDipoleModule: if (!dips && !occurs[pmDipAU]) DipoleModule(m); break;
        case pmShells: Shells(m); break;
        case pmBondIndices: BondIndices(m); break;
        case pmValency: Valences(m); break;
        case pmPotential: Potential(m); break;
        case pmGIAO: GIAO(m); break;
        case pmGrossAlpha: Gross(m, "Mulliken alpha population"); break;
        case pmGrossBeta: Gross(m, "Mulliken beta population"); break;
        case pmGrossTotal: Gross(m, "Mulliken total population"); break;
        case pmGrossSpin: Gross(m, "Mulliken spin population"); break;
        case pmDip6: if (!dips && !occurs[pmDipAU]) DipoleTable(m); break;
        case pmDip7:
        case pmDip8:
        case pmDip12: DipoleTable(m); break;
        case pmDipAU: if (!dips) DipoleAU(m); break;
        case pmFukui: Fukui(m); break;
        default: break;
        }
    }
    return lines.fcount > 0;
}

} // namespace nwstep

// Limits the range to the lines of the list; the braces fill the reader's fields in their declared
// order, and N stays 0 until Read() sets it.
bool FindReadPropFromNWChemList(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    nwstep::TPropReader r{step, list, std::max(0, begline), std::min(lastline, list.Count() - 1)};
    return r.Read();
}
