// The properties ADF prints for one structure: Mulliken (closed and open
// shell), Hirshfeld through the fragment order, Voronoi and multipole-derived
// charges, the potential at the nuclei, the dipole, NMR shieldings and the
// TDDFT excitations.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "readers/adf_reader.h"
#include "readers/reader_text.h"
#include "results/job_data.h"

namespace adfstep {

using gamtext::Ch;
using gamtext::Cols;

// Takes columns a to b with both ends included, counted from 1, where Cols wants a start and a
// width: 16 to 25 becomes start 16, width 10.
inline std::string_view Chars(std::string_view line, int a, int b) { return Cols(line, a, b - a + 1); }
// Hands 0 to the conversion as its default, so in the resulting tables an unreadable field cannot
// be told from a printed zero. Code that must know the difference, such as the dipole and the
// TDDFT bands, uses TryStrToFloat instead.
inline double Value(std::string_view line, int a, int b) { return SafeStrToFloat(CuttenStringView(Chars(line, a, b)), 0); }

// One property to fill: the name it gets in the structure and the first and last column of its
// field in a table row.
struct TColumnRange {
    const char* name;
    int a, b;
};

// Reads the property sections of one structure. Each section method gets m, the line of its
// heading, looks for its table below it and returns without adding a property when the layout or
// the row count does not fit the atoms. FindReadPropFromADFList sets N before it calls them. The
// methods share no position, so they may run in whatever order the headings turn up.
struct TADFPropReader {
    TStepGeometry& step;
    const TParserList& list;
    const TIntArray& atomorder;
    int begline;
    int lastline;
    int N = 0;

    std::string_view Line(int i) const { return list.LineView(i); }
    // The upper limit is cut to lastline, so a search window near the end of the run cannot pick
    // up text of the next one. A negative result means not found.
    int FindIn(std::string_view s, int col, int from, int to) const {
        return list.FindCopyFromTo(s, col, from, std::min(to, lastline));
    }
    // A table of "." at column c starting within [from, to]: first line and length.
    bool Table(int c, int from, int to, int& first, int& count) const {
        first = FindIn(".", c, from, to);
        if (first < 0) return false;
        const int absent = list.FindCharAbsense('.', c, first, lastline);
        count = (absent < 0 ? lastline + 1 : absent) - first;
        return true;
    }
    // Columns of one value per atom from lines first .. first + N - 1 (row k
    // goes to atom map[k] when a map is given).
    void AddColumns(const std::vector<TColumnRange>& cols, int first, int stride, int offset,
                    const TIntArray* map = nullptr) {
        // Row k is line first + stride * k + offset. With two lines per atom, stride 2 and offset
        // 1 pick the second line, so atom 2 is read from first + 5. The caller must have checked
        // that all these lines belong to the table.
        for (const TColumnRange& c : cols) {
            // A refused property ends the whole call, so the columns after it are left out too.
            if (!step.AddProp(c.name)) return;
            std::vector<double>& values = step.FProps.back().values;
            for (int k = 0; k < N; ++k) {
                const int atom = map ? map->GetItem(k) : k;
                // A map entry that is no valid atom index is passed over, and its row is not used.
                if (atom < 0 || atom >= static_cast<int>(values.size())) continue;
                values[static_cast<size_t>(atom)] = Value(Line(first + stride * k + offset), c.a, c.b);
            }
        }
    }
    void Sources(int first, int count) { step.AddSourceLineStrip(list, first, first + count - 1); }

    void Mulliken(int m);
    void Hirshfeld(int m);
    void Voronoi(int m);
    void Multipole(int m);
    void Potential(int m);
    void Dipole(int m);
    void Shieldings(int m);
    void TDDFT(int m);
};

// Reads the Mulliken table only when three things agree: the length of the run of rows, the number
// of atoms, and the number of words in the first row. Fixed columns would otherwise pick numbers
// out of another layout.
void TADFPropReader::Mulliken(int m) {
    const int h = FindIn("Atom              Charge", 2, m + 1, m + 10);
    if (h < 0) return;
    const int first = FindIn("1", 2, h + 1, h + 10);
    if (first < 0) return;
    const std::string_view f = Line(first);
    // "A:" in the first row marks the open-shell layout, which has two lines per atom: 3 atoms
    // need 6 rows. The label takes columns 45 and 46, so the S field starts at 47 there and at 45
    // in the closed-shell table.
    const bool spin = Chars(f, 45, 46) == "A:";
    const int rows = spin ? 2 * N : N;
    if (first + rows - 1 > lastline) return;
    const int absent = list.FindCharAbsense('.', 50, first, lastline);
    const int count = (absent < 0 ? lastline + 1 : absent) - first;
    if (count != rows || static_cast<int>(SeekStrings(f).size()) != (spin ? 9 : 7)) return;
    if (!spin) {
        AddColumns({{"Mulliken atomic charges", 16, 25},
                    {"Mulliken density - S", 45, 54},
                    {"Mulliken density - P", 55, 64},
                    {"Mulliken density - D", 65, 74},
                    {"Mulliken density - F", 75, 84}},
                   first, 1, 0);
    } else {
        // Charge and spin density are taken from the first line of each pair, together with the
        // alpha S density.
        AddColumns({{"Mulliken atomic charges", 16, 25}, {"Mulliken spin density", 32, 41}, {"Mulliken alpha density - S", 47, 54}},
                   first, 2, 0);
        // One call has a single offset, so alpha (0) and beta (1) need calls of their own.
        // Alternating them puts the two spins of each shell side by side in the property list.
        AddColumns({{"Mulliken beta density - S", 47, 54}}, first, 2, 1);
        AddColumns({{"Mulliken alpha density - P", 55, 64}}, first, 2, 0);
        AddColumns({{"Mulliken beta density - P", 55, 64}}, first, 2, 1);
        AddColumns({{"Mulliken alpha density - D", 65, 74}}, first, 2, 0);
        AddColumns({{"Mulliken beta density - D", 65, 74}}, first, 2, 1);
        AddColumns({{"Mulliken alpha density - F", 75, 84}}, first, 2, 0);
        AddColumns({{"Mulliken beta density - F", 75, 84}}, first, 2, 1);
    }
    Sources(first, count);
}

// The rows follow the fragment list, not the atom order, so row k goes to atom atomorder[k].
// Without an order of exactly N entries the charges could land on the wrong atoms, and nothing is
// read.
void TADFPropReader::Hirshfeld(int m) {
    if (atomorder.fcount != N) return;
    int first = -1, count = 0;
    if (!Table(35, m + 1, m + 12, first, count) || count != N) return;
    AddColumns({{"Hirshfeld charges", 30, 39}}, first, 1, 0, &atomorder);
    Sources(first, count);
}

void TADFPropReader::Voronoi(int m) {
    const int h = FindIn("Sphere RestCell NetTotal", 14, m + 12, m + 30);
    if (h < 0) return;
    int first = -1, count = 0;
    // Column 97 lies in the last field, 92 to 100, so a line counts as a row only if it reaches
    // that far.
    if (!Table(97, h + 1, h + 12, first, count) || count != N) return;
    AddColumns({{"Initial NetTotal Voronoi charges", 29, 37},
                {"OrthFrag NetTotal Voronoi charges", 56, 64},
                {"SCF NetTotal Voronoi charges", 83, 91},
                {"Voronoi Deformation Density", 92, 100}},
               first, 1, 0);
    Sources(first, count);
}

// Handles two layouts. The plain heading has one table; the spin heading has a table of sums and,
// under a heading of its own, one of differences. The two tables are checked separately, so a
// misfit in the first does not stop the second from being read.
void TADFPropReader::Multipole(int m) {
    int num = -1;
    const int h = list.FindCopiesFromTo(
        {{"Multipole derived atomic charges (a.u.)", 2}, {"MDC atomic charges (spinA + spinB)", 2}}, m + 1, lastline, num);
    if (h < 0) return;
    // num is the index of the heading that matched in the list above: 0 for the plain one, 1 for
    // the spin one.
    const bool spin = num == 1;
    int first = -1, count = 0;
    if (Table(26, h + 1, h + 12, first, count) && count == N) {
        if (spin)
            AddColumns({{"MDC-m (spinA + spinB)", 20, 32}, {"MDC-d (spinA + spinB)", 33, 45}, {"MDC-q (spinA + spinB)", 46, 58}},
                       first, 1, 0);
        else
            AddColumns({{"MDC-m", 20, 32}, {"MDC-d", 33, 45}, {"MDC-q", 46, 58}}, first, 1, 0);
        Sources(first, count);
    }
    if (!spin) return;
    const int s = FindIn("MDC spin density (spinA - spinB)", 2, m + 1, lastline);
    if (s >= 0 && Table(26, s + 1, s + 20, first, count) && count == N) {
        AddColumns({{"MDC-m (spinA - spinB)", 20, 32}, {"MDC-d (spinA - spinB)", 33, 45}, {"MDC-q (spinA - spinB)", 46, 58}},
                   first, 1, 0);
        Sources(first, count);
    }
}

void TADFPropReader::Potential(int m) {
    int first = -1, count = 0;
    // Column 32 lies inside the value field, 23 to 40; a table without exactly one row per atom is
    // left out.
    if (!Table(32, m + 1, m + 12, first, count) || count != N) return;
    AddColumns({{"Electrostatic potential at the Nuclei", 23, 40}}, first, 1, 0);
    Sources(first, count);
}

void TADFPropReader::Dipole(int m) {
    const int v = FindIn("Vector", 2, m + 1, m + 12);
    if (v < 0) return;
    const std::string_view s = Line(v);
    TVect d{};
    // All three components must convert before the dipole is stored, so a partly read vector never
    // reaches the structure.
    const bool ok = TryStrToFloat(CuttenStringView(Chars(s, 15, 30)), d.x) &&
                    TryStrToFloat(CuttenStringView(Chars(s, 31, 46)), d.y) &&
                    TryStrToFloat(CuttenStringView(Chars(s, 47, 62)), d.z);
    if (ok) {
        step.FHasDipole = true;
        step.FDipole = d;
    }
    // The heading, the vector and the line after it are shown even when the numbers did not
    // convert.
    for (int l : {m, v, v + 1}) {
        step.Description.Add(std::string(Line(l)));
        step.AddSourceLine(l, list);
    }
    for (int l = v + 1; l <= std::min(v + 7, lastline); ++l)
        if (LineHoldsAt(Line(l), "Since the molecule is NOT NEUTRAL", 2) ||
            LineHoldsAt(Line(l), "This molecular dipole moment is calculated with analytic integration", 2)) {
            step.Description.Add(std::string(Line(l)));
            step.AddSourceLine(l, list);
        }
}

void TADFPropReader::Shieldings(int m) {
    // The total lines are matched to atoms by position alone, so there must be exactly one per
    // atom. If only some nuclei were calculated, the count differs from N and no shielding is
    // read.
    const TIntArray totals = list.FindAllCopiesFromTo("ISOTROPIC SHIELDINGS   TOTAL", 17, m, lastline);
    if (totals.fcount != N) return;
    if (!step.AddProp("Total isotropic shielding, ppm")) return;
    // Indexes are kept instead of references, because they stay valid while further properties are
    // appended.
    const size_t ti = static_cast<size_t>(step.PropsCount() - 1);
    step.FProps[ti].isNMR = true;
    // If a property is refused, its index points at an older one. The flags dia and para guard
    // each use of di and pi against writing there.
    const bool dia = step.AddProp("Total diamagnetic shielding, ppm");
    const size_t di = static_cast<size_t>(step.PropsCount() - 1);
    const bool para = dia && step.AddProp("Total paramagnetic shielding, ppm");
    const size_t pi = static_cast<size_t>(step.PropsCount() - 1);
    auto take = [&](size_t prop, int k, int line) {
        std::vector<double>& values = step.FProps[prop].values;
        if (k < static_cast<int>(values.size())) values[static_cast<size_t>(k)] = Value(Line(line), 60, 71);
        step.AddSourceLine(line, 60, 71);
    };
    for (int k = 0; k < N; ++k) {
        const int t = totals[k];
        take(ti, k, t);
        const int dl = FindIn("DIAMAGNETIC", 40, t, t + 10);
        const int dt = dl >= 0 ? FindIn("(TOTAL)", 51, dl + 1, dl + 2) : -1;
        if (dia && dt >= 0) take(di, k, dt);
        const int pl = FindIn("PARAMAGNETIC SHIELDING", 29, t, t + 10);
        const int pt = pl >= 0 ? FindIn("TOTAL", 52, pl, pl + 1) : -1;
        if (para && pt >= 0) take(pi, k, pt);
    }
}

// Joins the excitation tables of the run into one spectrum, in the order of their headings. The
// tables are located and counted first, because the number of bands must be known before the
// spectrum is added.
void TADFPropReader::TDDFT(int m) {
    TIntArray nums;
    const TIntArray headers = list.FindAllCopiesFromTo(
        TMarkerSet(std::vector<TColumnMarker>{{"All SINGLET-SINGLET excitation energies", 2},
                                              {"All SINGLET-TRIPLET excitation energies", 2},
                                              {"All SPIN-UNRESTRICTED excitation energies", 2},
                                              {"All SPIN-RESTRICTED excitation energies", 2},
                                              {"All SPIN-POLARIZED excitation energies", 2}}),
        m, lastline, nums);
    std::vector<std::pair<int, int>> tables;
    for (int i = 0; i < std::min(headers.fcount, 7); ++i) {
        int first = -1, count = 0;
        // At the first heading without a table in the five lines below it, the search stops and
        // the tables found so far are kept.
        if (!Table(25, headers[i] + 1, headers[i] + 5, first, count)) break;
        tables.emplace_back(first, count);
    }
    if (tables.empty()) return;
    TSpectrumData& sd = *step.FSpectrum;
    int bands = 0;
    for (const auto& t : tables) bands += t.second;
    const int old = sd.BandsCount();
    // The spectra of a structure share one list of band energies, so a further spectrum with
    // another number of bands cannot be added.
    if (sd.SpectrumsCount() > 0 && old != bands) return;
    sd.SetBandsCount(bands);
    sd.AddSpectrum("TDDFT spectrum");
    TSpectrumRec& spec = sd.FSpectrums.back();
    spec.HasFVals = true;
    int b = 0;
    // b runs on across the tables: after a first table of 10 rows, the first row of the second one
    // is band 10. It advances for unreadable rows too, which keeps the later bands in place.
    for (const auto& [first, count] : tables) {
        for (int l = first; l < first + count; ++l, ++b) {
            const std::string_view s = Line(l);
            double ev = 0, f = 0;
            const bool ok = TryStrToFloat(CuttenStringView(Chars(s, 19, 30)), ev) &&
                            TryStrToFloat(CuttenStringView(Chars(s, 31, 43)), f);
            TBandEnergyRec& e = sd.Energies[static_cast<size_t>(b)];
            if (!ok) {
                // A band whose numbers do not convert stays without values.
                if (step.FParentJob) step.FParentJob->FSignificantReadError = true;
                spec.ReadError = true;
                e = TBandEnergyRec();
                spec.Bands[static_cast<size_t>(b)].val = 0;
                continue;
            }
            e.ev = ev;
            // Goes from electronvolts through hartrees to wavenumbers, then to nanometres: 2 eV
            // gives about 16131 cm-1 and 620 nm.
            e.cmm1 = ev / 27.2114214632408 * 219474.6111925611962;
            // An energy of zero would divide by zero; the tiny divisor gives the huge but finite
            // 1e307 instead.
            e.nm = 1e7 / (std::fabs(e.cmm1) < 1e-300 ? 1e-300 : e.cmm1);
            spec.Bands[static_cast<size_t>(b)].val = f;
        }
        Sources(first, count);
    }
}

} // namespace adfstep

bool FindReadPropFromADFList(TStepGeometry& step, const TParserList& list, int begline, int lastline,
                             const TIntArray& atomorder) {
    adfstep::TADFPropReader r{step, list, atomorder, std::max(0, begline), std::min(lastline, list.Count() - 1)};
    // The number of atoms comes from the parent job, so a structure without a job, or a job
    // without atoms, gets no properties.
    r.N = step.FParentJob ? step.FParentJob->SourceAtoms(0).atoms.fcount : 0;
    if (r.N == 0 || r.begline > r.lastline) return false;
    // The position of each marker is its case number in the switch below, and done has one flag
    // for each. A new marker must be added in all three places.
    static const TMarkerSet markers(std::vector<TColumnMarker>{
        {"M U L L I K E N   P O P U L A T I O N S", 2},
        {"H I R S H F E L D   C H A R G E   A N A L Y S I S", 2},
        {"V O R O N O I   C H A R G E S", 2},
        {"M U L T I P O L E   D E R I V E D   C H A R G E   A N A L Y S I S", 2},
        {"Electrostatic potential at the Nuclei", 2},
        {"Dipole Moment  ***  (Debye)", 2},
        {"CALCULATED SHIELDINGS AT THE DIFFERENT ACTIVE NUCLEI (PPM)", 10},
        {"EXCITATION ENERGY CALCULATION, a", 10}});
    TIntArray nums;
    const TIntArray found = list.FindAllCopiesFromTo(markers, r.begline, r.lastline, nums);
    bool done[8] = {};
    for (int i = 0; i < found.fcount; ++i) {
        const int k = nums[i];
        // Only the first hit of each heading is read. The flag is set before the section is tried,
        // so a later copy is not used even if the first one had no fitting table.
        if (k < 0 || k >= 8 || done[k]) continue;
        done[k] = true;
        const int m = found[i];
        switch (k) {
        case 0: r.Mulliken(m); break;
        case 1: r.Hirshfeld(m); break;
        case 2: r.Voronoi(m); break;
        case 3: r.Multipole(m); break;
        case 4: r.Potential(m); break;
        case 5: r.Dipole(m); break;
        case 6: r.Shieldings(m); break;
        default: r.TDDFT(m); break;
        }
    }
    // Up to nine lines from each "current energy" line are shown with the structure, but only when
    // some property heading was found.
    if (found.fcount > 0) {
        const TIntArray ce = list.FindAllCopiesFromTo("current energy", 1, r.begline, r.lastline);
        for (int l : ce)
            for (int k = l; k <= std::min(l + 8, list.Count() - 1); ++k) {
                step.Description.Add(std::string(list.LineView(k)));
                step.AddSourceLine(k, list);
            }
    }
    return false;
}
