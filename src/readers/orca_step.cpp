// One structure of an ORCA output: coordinates, SCF cycles, orbital energies,
// hyperfine couplings, populations, excited-state spectra, orbitals, final
// energy, gradient, convergence, dipole, chemical shifts and couplings.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/simple_helpers.h"
#include "orbitals/orbital_list.h"
#include "readers/orca_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/file_kind_registry.h"

namespace orcastep {

using gamtext::Ch;
using gamtext::Cols;
using readertext::FirstContaining;

// The text from the first to the last decimal digit; empty when there is none.
std::string_view ExtractDigitsFromString(std::string_view s) {
    // Both searches look for digits alone, so everything between the first and last digit stays
    // in: " Nucleus  12C :" gives "12", while "3 to 14" comes back whole. The result is a view
    // into s and lives no longer than s does.
    size_t b = s.find_first_of("0123456789");
    if (b == std::string_view::npos) return {};
    size_t e = s.find_last_of("0123456789");
    return s.substr(b, e - b + 1);
}

// Describes how one kind of spectrum table is laid out. The numbers k and v0 count the numbers
// extracted from a row, not character columns. With k 1 and v0 5, number 0 is the energy in eV, 1
// the wavenumber, 2 the wavelength, 3 the band value and 5 to 7 the vector; with k 0 the
// wavenumber comes first.
struct TSpecTable {
    const char* header;
    int col;
    const char* name;
    int k;     // row offset: 1 when the row starts with the energy in eV
    int kind;  // 0 energies, 1 compared, 2 combined
    int v0;    // first number of the transition vector, -1 without one
    TBandValueKind value = TBandValueKind::OscillatorStrength; // CD tables: rotatory strengths
};

// The order matters twice. ReadSpectra builds its markers in this order and uses the index of the
// marker found to pick the row here, and it stops searching after a table of either of the first
// two rows.
const TSpecTable SpecTables[13] = {
    {"ABSORPTION SPECTRUM", 26, "TD-DFT absorption spectrum", 0, 0, 3},
    {"ABSORPTION SPECTRUM", 33, "TD-DFT absorption spectrum", 0, 0, 3},
    {"ABSORPTION SPECTRUM VIA TRANSITION ELECTRIC DIPOLE MOMENTS", 10, "Abs. spectrum via trans. el. dip. mom.", 0, 0,
     4},
    {"ABSORPTION SPECTRUM VIA TRANSITION VELOCITY DIPOLE MOMENTS", 10, "Abs. spectrum via trans. vel. dip. mom.", 0, 1,
     4},
    {"CD SPECTRUM", 30, "CD spectrum", 0, 1, 3, TBandValueKind::RotatoryStrength},
    {"ABSORPTION SPECTRUM", 36, "TD-DFT absorption spectrum", 0, 0, 4},
    {"CD SPECTRUM VIA TRANSITION VELOCITY DIPOLE MOMENTS", 10, "CD spectrum via trans. vel. dip. mom.", 0, 1, 3,
     TBandValueKind::RotatoryStrength},
    {"ABSORPTION SPECTRUM VIA TRANSITION ELECTRIC DIPOLE MOMENTS", 22, "Abs. spectrum via trans. el. dip. mom.", 1, 0,
     5},
    {"ABSORPTION SPECTRUM VIA TRANSITION VELOCITY DIPOLE MOMENTS", 22, "Abs. spectrum via trans. vel. dip. mom.", 1, 1,
     5},
    {"CD SPECTRUM VIA TRANSITION ELECTRIC DIPOLE MOMENTS", 22, "CD spectrum via trans. el. dip. mom.", 1, 1, 4,
     TBandValueKind::RotatoryStrength},
    {"CD SPECTRUM VIA TRANSITION VELOCITY DIPOLE MOMENTS", 22, "CD spectrum via trans. vel. dip. mom.", 1, 1, 4,
     TBandValueKind::RotatoryStrength},
    {"ABSORPTION SPECTRUM COMBINED ELECTRIC DIPOLE + MAGNETIC DIPOLE + ELECTRIC QUADRUPOLE SPECTRUM    ", 22,
     "A. sp. comb. el. dip. + magn. dip. + el.q.", 0, 2, -1},
    {"ABSORPTION SPECTRUM COMBINED ELECTRIC DIPOLE + MAGNETIC DIPOLE + ELECTRIC QUADRUPOLE SPECTRUM (Velocity)", 22,
     "A. sp. comb. el. dip. + magn. dip. + el.q. (vel.)", 0, 2, -1},
};

// Reads one step from front to back. Most section readers search from cur and move it to the last
// line they used, so a section is found only if it follows the ones read before it. The step and
// the list are held by reference and must outlive the reader.
struct TOrcaStepReader {
    TStepGeometry& step;
    const TParserList& list;
    int begline;
    int lastline;
    int coordtype;
    // Number of atoms, taken from the parent job in Read. It sizes the per-atom columns and tells
    // how many rows a per-atom table has.
    int N = 0;
    // The line from which the next section is searched. ReadCoords sets it before other readers
    // use it; readers that find nothing leave it alone, so an absent section does not hide later
    // ones.
    int cur = 0;

    // The last line is clipped to the list, so an inclusive search cannot ask for a line past its
    // end.
    TOrcaStepReader(TStepGeometry& s, const TParserList& l, int b, int e, int c)
        : step(s), list(l), begline(b), lastline(std::min(e, l.Count() - 1)), coordtype(c) {}

    std::string_view Line(int i) const { return list.LineView(i); }
    int Find(std::string_view s, int col, int from) const { return list.FindCopyFromTo(s, col, from, lastline); }
    // Searches a short window, such as the 20 lines after a heading, and cuts it at lastline so
    // that it never reaches into the next step.
    int FindIn(std::string_view s, int col, int from, int to) const {
        return list.FindCopyFromTo(s, col, from, std::min(to, lastline));
    }

    // A per-atom column filled by `value(row)` from N rows; false when the step is full.
    template <class F>
    bool AddColumn(const std::string& name, int firstrow, F value) {
        // AddProp is tested first because FProps.back() is the new column only when one was added.
        // Rows are taken as N consecutive lines in the job's atom order.
        if (!step.AddProp(name)) return false;
        TAtomPropRec& p = step.FProps.back();
        p.values.assign(static_cast<size_t>(N), 0.0);
        for (int i = 0; i < N; ++i) p.values[static_cast<size_t>(i)] = value(firstrow + i);
        return true;
    }
    // Serves tables that may list only some atoms: the others keep NoAtomPropValue instead of a
    // misleading zero. The pointer leads into step.FProps, so callers finish with it before they
    // add another column. It is null when the step is full, and callers test it at each write so
    // that parsing still goes on.
    TAtomPropRec* AddEmptyColumn(const std::string& name) {
        if (!step.AddProp(name)) return nullptr;
        TAtomPropRec& p = step.FProps.back();
        p.values.assign(static_cast<size_t>(N), NoAtomPropValue);
        return &p;
    }
    // Columns are 1-based: Field(r, 9, 12) covers columns 9 to 20. Text that does not convert
    // counts as 0, so one damaged cell does not stop the table.
    double Field(int line, int col, int width) const { return SafeStrToFloat(Cols(Line(line), col, width), 0); }

    bool ReadCoords();
    void ReadSCF();
    bool ReadMOEnergies();
    bool ReadMOTable(int from, std::vector<double>& energies, std::vector<double>& occs);
    void ReadHyperfine();
    bool ReadMulliken();
    void ReadLoewdin();
    void ReadMayer();
    void ReadNPA();
    void ReadSpectra();
    void ReadOrbitals();
    void ReadFinalEnergy();
    void ReadGradient();
    void ReadConvergence();
    void ReadDipole();
    void ReadShifts();
    void ReadCouplings();
    void Read();
};

// False ends the reading of the step, because the later tables rely on the atom count and on cur
// set here.
bool TOrcaStepReader::ReadCoords() {
    const int h = Find("CARTESIAN COORDINATES (ANGSTROEM)", 1, begline);
    if (h < 0 || N <= 0) return false;
    // The column of the decimal point tells coordinate rows from the rule and blank lines under
    // the heading.
    const int first = list.FindCopyFromTo(".", coordtype == 1 ? 11 : 10, h + 1, std::min(h + 20, lastline));
    if (first < 0) return false;
    const TVectsArray coords = list.ExtractCoordsColumnByPoints(first, first + N - 1, 0, 1, 2);
    // The qualified call clears only the coordinate base of the step, not its other data.
    step.TVectsArray::Clear();
    // Rows that could not be extracted become zero vectors, which keeps the step at N atoms and
    // its indexes in line with the job.
    for (int i = 0; i < N; ++i) step.Add(i < coords.fcount ? coords.GetVect(i) : TVect{});
    step.AddSourceLineStrip(list, first, first + N - 1);
    // ORCA counts atoms from 0, so the column holds 0 to N-1.
    TIntArray nums;
    for (int i = 0; i < N; ++i) nums.Add(i);
    step.AddPropFromIntArray("ORCA atom numbers", nums, false);
    cur = first + N - 1;
    return true;
}

// Collects the energy of each SCF iteration, first from the ordinary table and then from the
// trust-region groups, into one list in printed order.
void TOrcaStepReader::ReadSCF() {
    int num = -1;
    const int h = list.FindCopiesFromTo({{"SCF ITERATIONS", 1}, {"----------------------------------------D-I-I-S", 1}},
                                        cur, lastline, num);
    if (h < 0) return;
    const int start = FirstContaining(list, '.', h + 1, std::min(h + 20, lastline));
    if (start < 0) return;
    const int blank = list.FindFreeString(start + 1, lastline);
    // The table ends on the line before the first blank one, or at lastline when no blank line
    // follows.
    const int end = blank >= 0 && blank <= lastline ? blank - 1 : lastline;
    TDoubleArray energies;
    for (int l = start; l <= end; ++l) {
        const std::string_view s = Line(l);
        const size_t p = s.find('.');
        if (p == std::string_view::npos || p >= 35) continue;
        // An iteration row has exactly two words up to its first decimal point: the iteration
        // number and the whole part of the energy, as "3   -76." in "3   -76.0263". Messages
        // printed between the rows fail this test or the column limit above and are skipped.
        if (SeekStrings(s.substr(0, p + 1)).size() != 2) continue;
        double v = 0;
        if (!TryExtractFValueAsSubstrByPointNumFromString(s, 0, v)) continue;
        energies.Add(v);
        step.AddSourceLine(l, list);
    }
    // Trust-region iterations follow the table in groups.
    const int t = Find("Iter.        energy            ||Error|", 4, end);
    if (t >= 0) {
        // The header found starts the first group and each "TRAH Step control" line after it
        // starts another. The rows of a group are the unbroken run of lines with a point at column
        // 17.
        std::vector<int> groups{t};
        const TIntArray more = list.FindAllCopiesFromTo("TRAH Step control", 11, t + 1, lastline);
        for (int g : more) groups.push_back(g);
        for (int g : groups) {
            const int rows = Find(".", 17, g);
            if (rows < 0) continue;
            int rend = list.FindCharAbsense('.', 17, rows, lastline);
            rend = rend < 0 ? lastline : rend - 1;
            for (int r = rows; r <= rend; ++r) {
                double v = 0;
                // Columns 6 to 29 hold the energy, the same span that is marked as source below.
                if (!TryStrToFloat(Cols(Line(r), 6, 24), v)) continue;
                energies.Add(v);
                step.AddSourceLine(r, 6, 29);
            }
        }
    }
    step.SetSCFCycles(&energies);
    // Goes back to the end of the ordinary table, not past the trust-region groups, so sections
    // are searched from there.
    cur = end;
}

// Appends the energies (columns 15 to 28) and occupations (columns 5 to 13) of one spin table. It
// fails when no line closes the table before lastline, since the table may then be cut short.
bool TOrcaStepReader::ReadMOTable(int from, std::vector<double>& energies, std::vector<double>& occs) {
    const int rows = Find(".", 9, from);
    if (rows < 0) return false;
    const int rend = list.FindCharAbsense('.', 9, rows, lastline);
    if (rend < 0) return false;
    // rend is the first line without a point at column 9, so it is not itself a row.
    for (int r = rows; r < rend; ++r) {
        energies.push_back(Field(r, 15, 14));
        occs.push_back(Field(r, 5, 9));
        step.AddSourceLine(r, list);
    }
    return true;
}

// Counts occupied orbitals, given that they come before the empty ones: occupations 2, 2, 1, 0
// with limit 0.5 give 3. When none is below the limit, all are counted.
int FirstBelow(const std::vector<double>& occs, double limit) {
    for (size_t i = 0; i < occs.size(); ++i)
        if (occs[i] < limit) return static_cast<int>(i);
    return static_cast<int>(occs.size());
}

bool TOrcaStepReader::ReadMOEnergies() {
    const int h = Find("ORBITAL ENERGIES", 1, cur);
    if (h < 0) return false;
    const int up = FindIn("SPIN UP ORBITALS", 18, h + 1, h + 20);
    // The spin-down heading is searched only after a spin-up one was found near the main heading;
    // otherwise the table is read as a single set of orbitals.
    const int down = up >= 0 ? Find("SPIN DOWN ORBITALS", 18, up) : -1;
    std::vector<double> ae, ao, be, bo;
    // Both tables must be complete before anything is stored, so a failure leaves the step's
    // orbital energies untouched.
    if (!ReadMOTable(h, ae, ao)) return false;
    if (down >= 0 && !ReadMOTable(down, be, bo)) return false;
    step.SetMOEnergiesCount(static_cast<int>(ae.size()), static_cast<int>(be.size()));
    TMOEnergies& e = *step.FMOEnergies;
    e.AlphaMOs = ae;
    e.BetaMOs = be;
    e.AlphaOccMOsCount = FirstBelow(ao, 0.5);
    if (down >= 0) {
        e.SourceBetaOccMOsCount = FirstBelow(bo, 0.5);
    } else {
        // A restricted open-shell table: the doubly occupied orbitals come first.
        int singly = -1;
        // Occupations 2, 2, 1, 1, 0 give 4 alpha orbitals above; the first single occupation is at
        // index 2, so 2 beta orbitals are occupied and IsROHF is set. With 2, 2, 0 there is no
        // single occupation: the source beta count is 0 and IsROHF stays false.
        for (size_t i = 0; i < ao.size(); ++i)
            if (ao[i] > 0.5 && ao[i] < 1.5) {
                singly = static_cast<int>(i);
                break;
            }
        e.SourceBetaOccMOsCount = singly >= 0 ? singly : 0;
        e.IsROHF = singly >= 0;
    }
    e.SourceBeg = h;
    // Hyperfine couplings are therefore read only for steps with an orbital energy table. cur has
    // not moved, so they are searched from the same line as that table.
    ReadHyperfine();
    step.FHasMOEnergies = true;
    return true;
}

void TOrcaStepReader::ReadHyperfine() {
    const int h = Find("ELECTRIC AND MAGNETIC HYPERFINE STRUCTURE", 1, cur);
    if (h < 0) return;
    TAtomPropRec* p = AddEmptyColumn("EPR coupling constants");
    const TIntArray nuclei = list.FindAllCopiesFromTo("Nucleus ", 2, h, lastline);
    for (int nl : nuclei) {
        // The isotropic value must come within 70 lines of its nucleus. The first nucleus without
        // one ends the section.
        const int a = FindIn("A(iso)=", 70, nl, nl + 70);
        if (a < 0) break;
        // The one strict number of the step: a bad one drops the step.
        const double value = StrToFloat(CuttenStringView(Cols(Line(a), 77, 10)));
        int atom = -1;
        // An unreadable atom number only loses this coupling: the exception is caught here so that
        // it does not drop the whole step as a bad value does.
        try {
            if (!TryExtractIntDigitFromAnyString(Cols(Line(nl), 9, 4), atom)) atom = -1;
        } catch (const EQuorvantaError&) {
            atom = -1;
        }
        if (p && atom >= 0 && atom < N) p->values[static_cast<size_t>(atom)] = value;
    }
}

// Returns whether the heading was found, even when no rows follow it, since Read uses the result
// to decide whether to look for the Loewdin and Mayer tables.
bool TOrcaStepReader::ReadMulliken() {
    const int h = Find("MULLIKEN ATOMIC CHARGES", 1, cur);
    if (h < 0) return false;
    const int t = FindIn(".", 14, h + 1, h + 10);
    if (t < 0) return true;
    AddColumn("Mulliken atomic charges", t, [&](int r) { return Field(r, 9, 12); });
    step.AddSourceLineStrip(list, t, t + N - 1);
    cur = t + N - 1;
    // The heading itself tells whether the rows have a second number. Charges take columns 9 to 20
    // and spin populations columns 21 to 32 of the same rows.
    if (Cols(Line(h), 25, 20) == "AND SPIN POPULATIONS")
        AddColumn("Mulliken spin populations", t, [&](int r) { return Field(r, 21, 12); });
    return true;
}

void TOrcaStepReader::ReadLoewdin() {
    const int h = Find("LOEWDIN ATOMIC CHARGES", 1, cur);
    if (h < 0) return;
    const int t = FindIn(".", 14, h + 1, h + 10);
    if (t < 0) return;
    AddColumn("Loewdin atomic charges", t, [&](int r) { return Field(r, 9, 12); });
    step.AddSourceLineStrip(list, t, t + N - 1);
    cur = t + N - 1;
    // This heading is one letter shorter than the Mulliken one, so the words start at column 24
    // instead of 25.
    if (Cols(Line(h), 24, 20) == "AND SPIN POPULATIONS")
        AddColumn("Loewdin spin populations", t, [&](int r) { return Field(r, 21, 12); });
}

void TOrcaStepReader::ReadMayer() {
    const int h = Find("MAYER POPULATION ANALYSIS", 25, cur);
    if (h < 0) return;
    const int a = FindIn("ATOM       NA         ZA         QA         VA         BVA        FA", 3, h + 1, h + 20);
    if (a < 0) return;
    const int t = FindIn(".", 46, a, a + 10);
    if (t < 0) return;
    // The three valences are adjacent fields of 11 characters: columns 40 to 50, 51 to 61 and 62
    // to 72, together the section marked as source below.
    AddColumn("Mayer's total valence", t, [&](int r) { return Field(r, 40, 11); });
    AddColumn("Mayer's bonded valence", t, [&](int r) { return Field(r, 51, 11); });
    AddColumn("Mayer's free valence", t, [&](int r) { return Field(r, 62, 11); });
    step.AddSourceSection(list, t, t + N - 1, 40, 72);
    cur = t + N - 1;
}

// Does not depend on the Mulliken table. If the summary is missing, cur stays where the previous
// population table left it.
void TOrcaStepReader::ReadNPA() {
    const int h = Find("Summary of Natural Population Analysis:", 2, cur);
    if (h < 0) return;
    const int t = FindIn(".", 14, h, h + 10);
    if (t < 0) return;
    AddColumn("Natural charge", t, [&](int r) { return Field(r, 9, 11); });
    step.AddSourceSection(list, t, t + N - 1, 9, 19);
    cur = t + N - 1;
}

// Reads the spectrum tables one after another into shared bands: tables of kind 0 set the
// energies, and each table adds its own values and vectors for the same states.
void TOrcaStepReader::ReadSpectra() {
    // Built once from SpecTables in the same order, so that idx below is also a valid index into
    // SpecTables.
    static const TMarkerSet markers = [] {
        std::vector<TColumnMarker> m;
        for (const TSpecTable& t : SpecTables) m.push_back({t.header, t.col});
        return TMarkerSet(m);
    }();
    TSpectrumData& sd = *step.FSpectrum;
    while (true) {
        int idx = -1;
        const int h = list.FindCopiesFromTo(markers, cur, lastline, idx);
        if (h < 0 || idx < 0) return;
        // The spin-orbit corrected tables of ROCIS list other states (two state columns
        // before the energy) than the bands before them.
        if (Line(h).find("SPIN ORBIT CORRECTED") != std::string_view::npos) {
            // Stepping past the heading keeps the loop from finding the same line again.
            cur = h + 1;
            continue;
        }
        const TSpecTable& tb = SpecTables[idx];
        const int rs = FirstContaining(list, '.', h + 1, std::min(h + 20, lastline));
        if (rs < 0) return;
        const int absent = list.FindCharAbsenseInAnyPosition('.', rs, lastline);
        // A table with no closing line before lastline is not stored, because its row count is
        // uncertain.
        if (absent < 0) return;
        const int re = absent - 1;
        const int rows = re - rs + 1;
        // At most seven spectra are kept. Further tables are still walked through, so cur and the
        // source lines advance as usual.
        const bool stored = sd.SpectrumsCount() < 7;
        const bool combined = tb.kind == 2;
        if (stored) {
            sd.SetBandsCount(rows);
            sd.AddSpectrum(tb.name);
            sd.FSpectrums.back().ValueKind = tb.value;
        }
        TSpectrumRec* spec = stored ? &sd.FSpectrums.back() : nullptr;
        bool hasvects = !combined;
        bool readerror = false;
        for (int i = 0; i < rows && stored; ++i) {
            const std::string_view line = Line(rs + i);
            const std::unique_ptr<TDoubleArray> d = ExtractFloatDigitsFromStringByPoint(line);
            // A number missing from the row reads as 0, so short rows need no checks of their own.
            auto num = [&](int n) { return n >= 0 && n < d->fcount ? d->GetItem(n) : 0.0; };
            const int k = tb.k;
            TBandEnergyRec& en = sd.Energies[static_cast<size_t>(i)];
            // A wavelength already set by an earlier table must agree with this row. If it does
            // not, the rows describe other states, so reading stops and the spectrum is marked as
            // badly read. A wavelength of 0 means not yet set and is not compared.
            if (!combined && en.nm != 0 && std::fabs(en.nm - num(k + 1)) > 1e-10) {
                readerror = true;
                break;
            }
            TTransDataRec& band = spec->Bands[static_cast<size_t>(i)];
            band.val = combined ? num(6) : num(k + 2);
            if (tb.kind == 0) {
                en.cmm1 = num(k);
                en.nm = num(k + 1);
                // Without a printed eV column the energy is converted from the wavenumber through
                // atomic units: 40000 gives about 0.18225, then about 4.959 eV.
                en.ev = k == 1 ? num(0) : en.cmm1 / 219474.6111925611962 * 27.2114214632408;
            }
            // Spin-forbidden rows are printed without a vector, so they must not count as missing
            // ones.
            if (!combined && line.find("spin forbidden") == std::string_view::npos) {
                // All three components are needed: with v0 4 a row must hold at least 7 numbers.
                if (d->fcount < tb.v0 + 3) hasvects = false;
                band.vect = {num(tb.v0), num(tb.v0 + 1), num(tb.v0 + 2)};
            }
        }
        if (spec) {
            spec->HasVects = hasvects;
            spec->ReadError = readerror;
            if (readerror) spec->Name += CantReadProperlySuffix;
        }
        // Combined tables never carry vectors, so their absence is reported to the job only for
        // the other kinds.
        if (!combined && !hasvects && step.FParentJob) step.FParentJob->FSignificantReadError = true;
        step.AddSourceLineStrip(list, rs, re);
        // The search goes on from the last row, which is past the heading just handled.
        cur = re;
        if (idx < 2) return;
    }
}

// Searches from begline instead of cur and leaves cur alone, so the place of the orbital printout
// among the other sections does not matter.
void TOrcaStepReader::ReadOrbitals() {
    const int h = Find("MOLECULAR ORBITALS", 1, begline);
    if (h < 0 || !step.FParentJob) return;
    // The cast also gives null when the step has no orbital list, and then nothing is read. The
    // step keeps ownership.
    auto* orbs = dynamic_cast<TOrbitalsMatrixList*>(step.forbitals.get());
    if (!orbs) return;
    TJobData& job = *step.FParentJob;
    ReadOrbitalsOfKind(jftOrca, *orbs, list, h, lastline);
    // The orbitals are tied to the step, atoms and basis only after they are read; the update of
    // the orbital energies comes last because it draws on the finished orbitals.
    orbs->SetSourceData(&step, job.fatoms, dynamic_cast<TBasisData*>(job.FBasisData.get()));
    orbs->UpdateExisting();
    step.UpdateMOEnergiesByOrbitals();
}

void TOrcaStepReader::ReadFinalEnergy() {
    const int h = Find("FINAL SINGLE POINT ENERGY", 1, cur);
    if (h < 0) return;
    double v = 0;
    // The number starts right after the 25 letters of the heading. FEnergy is written only if it
    // converts, but cur moves either way.
    step.FHasEnergy = TryStrToFloat(Cols(Line(h), 26, 23), v);
    if (step.FHasEnergy) {
        step.FEnergy = v;
        step.AddSourceLine(h, list);
        step.Description.Add(std::string(Line(h)));
        step.Description.Add("");
    }
    cur = h;
}

void TOrcaStepReader::ReadGradient() {
    const int h = Find("CARTESIAN GRADIENT", 1, cur);
    if (h < 0) return;
    const int t = FindIn(".", 18, h + 1, h + 20);
    if (t < 0) return;
    // Three fields of 15 characters: columns 13 to 27, 28 to 42 and 43 to 57.
    TVectsArray g = list.SafeExtractCoordsColumn(t, t + N - 1, 13, 15, 28, 15, 43, 15);
    step.SetUsualGradient();
    step.FGradients.Grads[0].Clear();
    step.FGradients.Grads[0].SetCapacity(g.fcount);  // one set per step: no spare room
    for (int i = 0; i < g.fcount; ++i) {
        const TVect v = g.GetVect(i);
        // The signs are reversed: a printed component of 0.01 is stored as -0.01. Code that
        // compares Grads with the output must allow for this.
        step.FGradients.Grads[0].Add({-v.x, -v.y, -v.z});
    }
    step.AddSourceLineStrip(list, t, t + N - 1);
    cur = t + N - 1;
}

void TOrcaStepReader::ReadConvergence() {
    const int h = Find("Geometry convergence", 34, cur);
    if (h < 0) return;
    // Starts five lines below the heading so that the rule at the top of the table is not taken
    // for its end. Without a closing rule a fixed block of lines is copied.
    int end = list.FindCopyFromTo("----------", 11, h + 5, h + 30);
    if (end < 0) end = std::min(h + 11, list.Count() - 1);
    for (int l = h; l <= end; ++l) {
        step.Description.Add(std::string(Line(l)));
        step.AddSourceLine(l, list);
    }
    int num = -1;
    const int m = list.FindCopiesFromTo({{"The optimization has not", 1},
                                         {"Everything but the energy", 8},
                                         {"The step convergence", 8},
                                         {"The gradient convergence", 8}},
                                        end, std::min(end + 20, lastline), num);
    // Without a verdict after the table the copied text stays in the description, but no gradient
    // figures are set.
    if (m < 0) return;
    const int blank = list.FindFreeString(m, lastline);
    if (blank < 0 || blank > lastline) return;
    step.Description.Add("");
    for (int l = m; l < blank; ++l) {
        step.Description.Add(std::string(Line(l)));
        step.AddSourceLine(l, list);
    }
    const int last = step.Description.Count() - 1;
    // The figures are taken from the lines just copied into the description, not from the list.
    const int rms = step.Description.FindCopyFromTo("RMS gradient", 11, 0, last);
    if (rms < 0) return;
    double r = 0;
    step.FHasMaxRMSGradient = TryStrToFloat(Cols(step.Description.LineView(rms), 27, 16), r);
    if (step.FHasMaxRMSGradient) step.FRMSGradient = r;
    const int mx = step.Description.FindCopyFromTo("MAX gradient", 11, 0, last);
    if (mx < 0) return;
    double v = 0;
    if (!step.FHasMaxRMSGradient) return;
    // One flag covers both figures, so a MAX value that does not convert clears it even though the
    // RMS value was stored.
    step.FHasMaxRMSGradient = TryStrToFloat(Cols(step.Description.LineView(mx), 27, 16), v);
    if (step.FHasMaxRMSGradient) step.FMaxGradient = v;
}

void TOrcaStepReader::ReadDipole() {
    const int h = Find("DIPOLE MOMENT", 1, cur);
    if (h < 0) return;
    const int t = FindIn("Total Dipole Moment", 1, h + 1, h + 20);
    if (t < 0) return;
    step.Description.Add(std::string(Line(t)));
    step.AddSourceLine(t, list);
    const std::unique_ptr<TDoubleArray> d = ExtractFloatDigitsFromStringNoFlPoint(Line(t));
    // Any count other than three means the line was not understood, and FDipole then keeps its
    // earlier value.
    step.FHasDipole = d->fcount == 3;
    if (step.FHasDipole) {
        step.FDipole = {d->GetItem(0), d->GetItem(1), d->GetItem(2)};
        const std::string marks[1] = {"Magnitude"};
        const int cols[1] = {1};
        const int counts[1] = {2};
        step.SearchConspect(list, TConspectMarkers{marks, cols, counts, 1}, t, std::min(t + 10, lastline));
    }
    cur = t;
}

// Makes one column of shifts for each heading found, plus one of anisotropies when a summary
// follows. Atoms not listed keep NoAtomPropValue.
void TOrcaStepReader::ReadShifts() {
    int num = -1;
    const std::string_view marks[2] = {"CHEMICAL SHIFTS", "CHEMICAL SHIELDINGS"};
    const int cols[2] = {1, 1};
    const TIntArray headers = list.FindSameCopiesFromTo(marks, cols, 2, cur, lastline, num);
    for (int s = 0; s < headers.fcount; ++s) {
        const int hs = headers[s];
        const int send = s + 1 < headers.fcount ? headers[s + 1] : lastline;
        // The density heading stands before the shifts it belongs to, so it is searched from the
        // previous shift heading, or from begline for the first, up to this one.
        const int region = s > 0 ? headers[s - 1] : begline;
        TAtomPropRec* p = AddEmptyColumn("Chemical shifts");
        if (p) p->isNMR = true;
        const TIntArray nuclei = list.FindAllCopiesFromTo("Nucleus", 2, hs, send);
        for (int nl : nuclei) {
            int atom = 0;
            if (!TryStrToInt(ExtractDigitsFromString(Line(nl)), atom)) continue;
            const int t = FindIn("Total", 2, nl, nl + 40);
            if (t < 0) continue;
            double v = 0;
            // The total is tried at columns 51 to 62 first and then at 64 to 75, which covers two
            // layouts of the line.
            if (!TryStrToFloat(Cols(Line(t), 51, 12), v) && !TryStrToFloat(Cols(Line(t), 64, 12), v)) continue;
            if (atom < 0 || atom >= N) continue;
            if (p) p->values[static_cast<size_t>(atom)] = v;
            step.AddSourceLine(nl, list);
            step.AddSourceLine(t, list);
            // Leaves cur at the last total read, from which the summary is searched within 20
            // lines.
            cur = t;
        }
        int kind = -1;
        list.FindCopiesFromTo({{"EPRNMR WITH SCF DENSITY", 37},
                               {"EPRNMR WITH MP2 UNRELAXED DENSITY", 31},
                               {"EPRNMR WITH MP2 RELAXED DENSITY", 33}},
                              region, hs, kind);
        static const char* const kinds[3] = {"EPRNMR WITH SCF DENSITY", "EPRNMR WITH MP2 UNRELAXED DENSITY",
                                             "EPRNMR WITH MP2 RELAXED DENSITY"};
        // Renamed here, before the anisotropy column is added, since p leads into the step's list
        // of columns.
        if (p && kind >= 0) p->name = std::string("Chemical shifts (") + kinds[kind] + ")";
        const int sum = FindIn("CHEMICAL SHIELDING SUMMARY", 1, cur, cur + 20);
        if (sum < 0) continue;
        const int an = list.FindCopyFromToInAnyPosition("Anisotropy", sum, std::min(sum + 6, lastline));
        if (an < 0) continue;
        const int t = FirstContaining(list, '.', an, std::min(an + 3, lastline));
        if (t < 0) continue;
        const int absent = list.FindCharAbsenseInAnyPosition('.', t, lastline);
        const int tend = absent < 0 ? lastline : absent - 1;
        TAtomPropRec* a = AddEmptyColumn("Chemical shift anisotropies");
        for (int l = t; l <= tend; ++l) {
            // The first word is the atom number and the last the anisotropy, so "0 C 120.5 30.2"
            // stores 30.2 for atom 0. Lines that do not fit are skipped.
            const std::vector<std::string> w = SeekStrings(Line(l));
            int atom = 0;
            double v = 0;
            if (w.empty() || !TryStrToInt(w.front(), atom) || !TryStrToFloat(w.back(), v)) continue;
            if (atom < 0 || atom >= N) continue;
            if (a) a->values[static_cast<size_t>(atom)] = v;
            step.AddSourceLine(l, list);
        }
    }
}

// Reads one isotropic coupling per pair of nuclei. Each block runs from its "NUCLEUS A =" line to
// the next one, or to the summary for the last block.
void TOrcaStepReader::ReadCouplings() {
    const int h = Find("NMR SPIN-SPIN COUPLING CONSTANTS", 22, cur);
    if (h < 0) return;
    int send = Find("SUMMARY OF ISOTROPIC COUPLING CONSTANTS", 18, h + 1);
    if (send < 0) send = lastline;
    auto pairs = std::make_unique<std::vector<TConnectionData>>();
    const TIntArray blocks = list.FindAllCopiesFromTo("NUCLEUS A =", 2, h, send);
    for (int b = 0; b < blocks.fcount; ++b) {
        const int p = blocks[b];
        const int bend = b + 1 < blocks.fcount ? blocks[b + 1] : send;
        // The bounds are given end first here, as in the search for the ORCA 6 form below.
        const int t = list.FindCopyFromToUD("Total", 2, bend, p);
        int a1 = 0, a2 = 0;
        double v = 0;
        bool ok = t >= 0 && TryStrToFloat(Cols(Line(t), 64, 12), v);
        if (t < 0) {
            // ORCA 6 prints " J[0,1](Total)   ...   iso=   9.485" instead.
            const int j = list.FindSubString("](Total)", bend, p);
            const size_t iso = j >= 0 ? Line(j).find("iso=") : std::string_view::npos;
            ok = iso != std::string_view::npos && TryStrToFloat(Line(j).substr(iso + 4), v);
        }
        // A pair is kept only when its value and both atom numbers convert.
        if (!ok || !TryStrToInt(Cols(Line(p), 16, 4), a1) || !TryStrToInt(Cols(Line(p), 35, 4), a2)) continue;
        pairs->push_back({a1, a2, v});
    }
    // Ownership passes to the step. Once the heading was found the list is set even if it is
    // empty.
    step.FSpinSpinCoupConstants = std::move(pairs);
}

// The calls follow the order in which the sections are searched from cur; moving one can put cur
// beyond a section still to be read. An exception from the hyperfine part passes through to the
// caller.
void TOrcaStepReader::Read() {
    // Without a parent job N is 0, ReadCoords fails and the step stays unread.
    N = step.FParentJob ? step.FParentJob->fatoms.fcount : 0;
    if (!ReadCoords()) return;
    const int bs = Find("BROKEN SYMMETRY INFORMATION", 2, cur);
    // In a broken-symmetry run the SCF table after this heading is wanted, so the search skips any
    // printed before it.
    if (bs >= 0) cur = bs;
    ReadSCF();
    ReadMOEnergies();
    if (ReadMulliken()) {
        ReadLoewdin();
        ReadMayer();
    }
    ReadNPA();
    ReadSpectra();
    ReadOrbitals();
    ReadFinalEnergy();
    ReadGradient();
    ReadConvergence();
    ReadDipole();
    ReadShifts();
    ReadCouplings();
}

} // namespace orcastep

void FindReadFromOrcaList(TStepGeometry& step, const TParserList& list, int begline, int lastline, int coordtype) {
    orcastep::TOrcaStepReader(step, list, begline, lastline, coordtype).Read();
}
