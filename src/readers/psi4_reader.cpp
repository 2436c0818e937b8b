// One calculation of a PSI4 output as one job: atoms, the structure that stands for it
// with its highest-level total, optimisation steps, and the modes of its frequencies.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "readers/psi4_calculations.h"
#include "readers/psi4_energies.h"
#include "readers/psi4_nbody.h"
#include "readers/psi4_reader.h"
#include "readers/psi4_runs.h"
#include "readers/reader_text.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/file_kind_head.h"
#include "results/load_messages.h"

namespace psi4job {

using gamtext::Ch;
using gamtext::Cols;

constexpr double BohrToAngstrom = 0.529177249;
// Debye per e a0, for a dipole printed without its own factor.
constexpr double DebyePerAu = 2.541746473;

// The words of a line after its first `skip` words.
std::vector<std::string_view> WordsAfter(std::string_view line, size_t skip) {
    std::vector<std::string_view> w = SeekStringViews(line);
    w.erase(w.begin(), w.begin() + static_cast<long>(std::min(skip, w.size())));
    return w;
}

// A frequency of the vibration table: "651.4299i" is imaginary.
bool VibrationFrequency(std::string_view word, double& f) {
    const bool imaginary = !word.empty() && word.back() == 'i';
    if (imaginary) word.remove_suffix(1);
    if (!TryStrToFloat(word, f)) return false;
    if (imaginary) f = -std::abs(f);
    return true;
}

struct TPsiReader : readertext::TLinesView {
    TJobData& job;
    int begline;
    int N = 0;

    TPsiReader(TJobData& j, const TParserList& l, int b, int e) : TLinesView(l, e), job(j), begline(std::max(0, b)) {}

    bool WatchAtoms(int table, int last);
    bool ReadStructure(TStepGeometry& g, int first, int last);
    void ReadGeom(TStepGeometry& g, int first, int last);
    int ReadCoordinates(TStepGeometry& g, int first, int last);
    int ReadScfIterations(TStepGeometry& g, int cur, int last);
    int ReadFinalEnergy(TStepGeometry& g, int cur, int last);
    void ReadCoupledCluster(TStepGeometry& g, int& cur, int last, int finalenergy);
    void ReadNewerDipole(TStepGeometry& g, int first, int last);
    void AddDescriptionLines(TStepGeometry& g, int from, int to);
    void TakeEnergy(TStepGeometry& g, const psi4out::TEnergyLine& e);
    int ElementOf(const std::string& symbol);
    bool ReadRunStructure(const std::vector<psi4out::TScfRun>& runs, size_t r, int last);
    bool ReadWholeSystem(const psi4out::TWholeSystem& whole, const std::vector<psi4out::TScfRun>& runs, int last);
    bool ReadMainStructure(int first, int last, const std::vector<psi4out::TScfRun>& runs);
    void ReadAnalysedStructure();
    bool ReadOptimisationStep(TStepGeometry& g, const std::vector<psi4out::TScfRun>& runs, size_t r, int until);
    void ReadOptimisation(const std::vector<psi4out::TScfRun>& runs, const TIntArray& opts);
    void ReadFreqs(int from);
    void ReadVibrationTable(int from);
    TIntArray OptimisationStarts() const;
    bool ReadCartesianRows(TStepGeometry& g, int from, int to);
    void ReadOptimisedGeometry(int laststart);
    void Read();
};

// The atoms of the structure table at `table`. A ghost atom ("C(Gh)", "Gh(C)") of a
// counterpoise computation stands as a dummy atom.
bool TPsiReader::WatchAtoms(int table, int last) {
    const std::vector<psi4out::TTableAtom> rows = psi4out::TableAtoms(list, table, last);
    std::vector<std::string> ghosts;
    for (const psi4out::TTableAtom& a : rows) {
        if (a.ghost) ghosts.push_back(a.symbol + "(Gh)");
        job.fatoms.Add(a.ghost ? atDummy : ElementOf(a.symbol));
    }
    N = job.fatoms.fcount;
    if (N == 0) job.FNothingReadReason = "No atom table was found in this PSI4 output.";
    NoteDummyAtoms(job, ghosts);
    return N > 0;
}

// The element of a table's symbol; a dummy for a symbol that names none.
int TPsiReader::ElementOf(const std::string& symbol) {
    int element = 0;
    if (!TryGetAtomCharge(symbol, element)) element = 0;
    return job.ElementOrDummy(element);
}

bool TPsiReader::ReadStructure(TStepGeometry& g, int first, int last) {
    return readertext::ReadStepGuarded(job, g, [&] { ReadGeom(g, first, last); });
}

void TPsiReader::ReadGeom(TStepGeometry& g, int first, int last) {
    last = std::min(last, lastline);
    int cur = ReadCoordinates(g, first, last);
    if (cur < 0) return;
    // Point group and dipole lines.
    int lastdipole = -1;
    for (int l = first; l <= last; ++l) {
        const bool pg = gamtext::At(list, l, "Molecular point group", 5);
        const bool dp = !pg && gamtext::At(list, l, "Dipole Moment: (Debye)", 3);
        if (!pg && !dp) continue;
        for (int k = l; k <= std::min(l + 2, last); ++k) {
            if (dp && k == l) lastdipole = g.Description.Count();
            g.Description.Add(std::string(Line(k)));
            g.AddSourceLine(k, list);
        }
        l += 2;
    }
    cur = ReadScfIterations(g, cur, last);
    const int finalenergy = ReadFinalEnergy(g, cur, last);
    const int scfend = std::max(cur, finalenergy + 1);
    // Dipole from the last "Dipole Moment: (Debye)" line of the description.
    if (lastdipole >= 0 && lastdipole + 1 < g.Description.Count()) {
        const std::string_view s = g.Description.LineView(lastdipole + 1);
        TVect v{};
        g.FHasDipole = gamtext::Float(s, 8, 12, v.x) && gamtext::Float(s, 27, 12, v.y) && gamtext::Float(s, 46, 12, v.z);
        if (g.FHasDipole) g.FDipole = v;
    } else {
        ReadNewerDipole(g, first, last);
    }
    ReadCoupledCluster(g, cur, last, finalenergy);
    // Correlated methods print their totals after the SCF, the highest level last; the
    // headers of later modules that repeat the reference are no level.
    if (const auto total = psi4out::CorrelatedTotal(list, scfend, last)) TakeEnergy(g, *total);
}

// The coordinates of the structure: its table, in ångström or, as some versions print it,
// in bohr; without a table the optimiser's "Geometry and Gradient" rows (bohr). The gradient
// is that of the optimiser's rows when they follow. The last line read; -1 without coordinates.
int TPsiReader::ReadCoordinates(TStepGeometry& g, int first, int last) {
    int cur = -1;
    const int h = Find("Center              X", 8, first, last);
    const int row = h >= 0 ? Find(".", 24, h, h + 5) : -1;
    const int gg = Find("Geometry and Gradient", 16, first, last);
    const int ggrow = gg >= 0 ? Find(".", 16, gg, gg + 5) : -1;
    const bool ggrows = ggrow >= 0 && ggrow + 2 * N - 1 <= last;
    if (row >= 0) {
        const double unit = psi4out::TableToAngstrom(list, h);
        // The fragments of a molecule are separated by a line of dashes.
        int l = row;
        for (int i = 0; i < N; ++l) {
            if (l > last) return -1;
            const std::string_view t = CuttenStringView(Line(l));
            if (!t.empty() && t.find_first_not_of("- ") == std::string_view::npos) continue;
            const std::vector<std::string> w = SeekStrings(Line(l));
            if (w.size() < 4) throw EQuorvantaError("A PSI4 coordinate line has fewer than four words.");
            g.Add(TVect{StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])}.GetMultVect(unit));
            g.AddSourceLine(l, list);
            ++i;
        }
        cur = l - 1;
    } else if (ggrows) {
        const TVectsArray c = list.ExtractCoordsColumn(ggrow, ggrow + N - 1, 7, 20, 27, 20, 47, 20);
        for (int i = 0; i < N; ++i) g.Add(c.GetVect(i).GetMultVect(BohrToAngstrom));
        g.AddSourceLineStrip(list, ggrow, ggrow + N - 1);
        cur = ggrow + N - 1;
    } else {
        return -1;
    }
    // The optimiser's rows after the table are those of this structure.
    if (ggrows && (row < 0 || ggrow > cur)) {
        const TVectsArray d = list.ExtractCoordsColumn(ggrow + N, ggrow + 2 * N - 1, 7, 20, 27, 20, 47, 20);
        g.SetUsualGradient();
        TVectsArray& grad = g.FGradients.Grads[0];
        grad.Clear();
        for (int i = 0; i < N; ++i) grad.Add(d.GetVect(i).GetMultVect(-BohrToAngstrom));
        g.AddSourceLineStrip(list, ggrow + N, ggrow + 2 * N - 1);
    }
    return cur;
}

// Coupled-cluster iterations print correlation energies: with the reference energy they
// become total energies in the SCF-cycle list.
void TPsiReader::ReadCoupledCluster(TStepGeometry& g, int& cur, int last, int finalenergy) {
    int ccount = 0;
    const int ci = Find("Iter             Energy", 3, cur, last);
    const int crow = ci >= 0 ? Find(".", 17, ci, ci + 4) : -1;
    if (crow >= 0) {
        const int absent = list.FindCharAbsense('.', 17, crow, last);
        const int cend = absent < 0 ? last : absent - 1;
        TDoubleArray cc;
        bool ok = true;
        for (int l = crow; l <= cend && ok; ++l) {
            double v = 0;
            ok = TryStrToFloat(Cols(Line(l), 10, 23), v);
            cc.Add(v);
        }
        if (ok) {
            g.AddSCFCycles(&cc);
            ccount = cc.fcount;
            g.AddSourceLineStrip(list, crow, cend);
        }
        cur = cend;
    }
    // Energy blocks of the coupled-cluster module; their energies replace the SCF one.
    const double scf = g.FEnergy;
    const bool hasscf = finalenergy >= 0;
    // A test's verdict ("SCF energy......PASSED") is no energy block; a module header
    // (`missing` < 0) is copied only when its total follows.
    auto copyblock = [&](std::string_view start, std::string_view stop, int ecol, int window, int missing) {
        int b = Find(start, 2, cur, last);
        while (b >= 0 && Line(b).find("....") != std::string_view::npos) b = Find(start, 2, b + 1, last);
        if (b < 0) return false;
        const int e = Find(stop, ecol, b + 1, b + window);
        if (e < 0 && missing < 0) return false;
        const int bend = std::min(e >= 0 ? e : b + missing, last);
        g.Description.Add("");
        for (int l = b; l <= bend; ++l) {
            g.Description.Add(std::string(Line(l)));
            g.AddSourceLine(l, list);
        }
        cur = bend;
        return true;
    };
    if (copyblock("SCF energy", "* CC", 7, 14, 13)) copyblock("Nuclear Rep. energy", "* CCSD(T) total energy", 7, 20, -1);
    bool ccenergy = false;
    ccenergy |= g.ExtractEnergyFromConspect("SCF energy", 2, 21, 33);
    ccenergy |= g.ExtractEnergyFromConspect("Total CC2 energy", 2, 21, 33);
    ccenergy |= g.ExtractEnergyFromConspect("Total CCSD energy", 2, 21, 33);
    ccenergy |= g.ExtractEnergyFromConspect("CCSD(T) total energy", 9, 21, 40);
    if (ccount == 0) return;
    // The reference energy: the SCF's own, else the total less the correlation energy.
    double reference = scf;
    bool found = hasscf;
    for (int l = g.Description.Count() - 1; l >= 0 && !found && ccenergy; --l)
        if (LineHoldsAt(g.Description.LineView(l), "CCSD correlation energy", 2) &&
            gamtext::Float(g.Description.LineView(l), 41, 21, reference))
            found = true, reference = g.FEnergy - reference;
    for (int l = g.Description.Count() - 1; l >= 0 && !found && ccenergy; --l)
        if (LineHoldsAt(g.Description.LineView(l), "CC2 correlation energy", 2) &&
            gamtext::Float(g.Description.LineView(l), 30, 21, reference))
            found = true, reference = g.FEnergy - reference;
    if (found)
        for (int i = g.FSCFCycles->CyclesCount() - ccount; i < g.FSCFCycles->CyclesCount(); ++i)
            if (std::optional<double>& e = g.FSCFCycles->Cycles[static_cast<size_t>(i)].Energy) *e += reference;
}

// The energies of every "@... iter N:" line from cur on, in whichever column
// the name of the method puts them; the line after the last one read.
int TPsiReader::ReadScfIterations(TStepGeometry& g, int cur, int last) {
    TDoubleArray e;
    int lastread = -1;
    for (int l = cur; l <= last; ++l) {
        double v = 0;
        if (!psi4out::ScfIterationEnergy(Line(l), v)) continue;
        e.Add(v);
        const size_t colon = Line(l).find(':');
        g.AddSourceLine(l, static_cast<int>(colon) + 2, static_cast<int>(Line(l).size()));
        lastread = l;
    }
    if (e.fcount > 0) g.AddSCFCycles(&e);
    return lastread >= 0 ? lastread + 1 : cur;
}

// The last "@... Final Energy:" of the structure is its energy; its line, -1 without one.
int TPsiReader::ReadFinalEnergy(TStepGeometry& g, int cur, int last) {
    for (int l = last; l >= cur; --l) {
        double v = 0;
        if (!psi4out::FinalEnergyLine(Line(l), v)) continue;
        g.FHasEnergy = true;
        g.FEnergy = v;
        AddDescriptionLines(g, l, l);
        return l;
    }
    return -1;
}

void TPsiReader::AddDescriptionLines(TStepGeometry& g, int from, int to) {
    for (int l = from; l <= to; ++l) {
        g.Description.Add(std::string(Line(l)));
        g.AddSourceLine(l, list);
    }
}

// A total that stands for the structure: its energy, its line in the description (once).
// A total summed from the SCF's and a correlation energy shows both lines and the sum.
void TPsiReader::TakeEnergy(TStepGeometry& g, const psi4out::TEnergyLine& e) {
    g.FHasEnergy = true;
    g.FEnergy = e.value;
    if (e.reference >= 0) {
        AddDescriptionLines(g, e.reference, e.reference);
        AddDescriptionLines(g, e.line, e.line);
        g.Description.Add("    Total energy (the sum of the two lines above) = " + FormatFloat("0.000000000000", e.value));
        return;
    }
    const std::string_view line = Line(e.line);
    for (int l = 0; l < g.Description.Count(); ++l)
        if (g.Description.LineView(l) == line) return;
    AddDescriptionLines(g, e.line, e.line);
}

// The dipole as later versions print it: "Dipole Moment: [D]" with an
// "X: ... Y: ... Z: ..." line, or the "Dipole X/Y/Z" rows of "Multipole
// Moments" in e a0 (total in the last column) with their factor to debye.
void TPsiReader::ReadNewerDipole(TStepGeometry& g, int first, int last) {
    for (int l = last; l >= first; --l) {
        if (gamtext::At(list, l, "Dipole Moment: [D]", 3) && l + 1 <= last) {
            const std::vector<std::string_view> w = SeekStringViews(Line(l + 1));
            TVect v{};
            if (w.size() >= 6 && w[0] == "X:" && w[2] == "Y:" && w[4] == "Z:" && TryStrToFloat(w[1], v.x) &&
                TryStrToFloat(w[3], v.y) && TryStrToFloat(w[5], v.z)) {
                g.FHasDipole = true;
                g.FDipole = v;
                AddDescriptionLines(g, l, l + 1);
            }
            return;
        }
        if (!gamtext::At(list, l, "Multipole Moments:", 2)) continue;
        const int x = Find("Dipole X", 2, l, std::min(l + 10, last));
        if (x < 0 || x + 2 > last || !gamtext::At(list, x + 1, "Dipole Y", 2) || !gamtext::At(list, x + 2, "Dipole Z", 2))
            return;
        double k = DebyePerAu;
        const size_t by = Line(x - 1).find("Multiply by");
        if (by != std::string_view::npos) {
            const std::vector<std::string_view> w = SeekStringViews(Line(x - 1).substr(by + 11));
            if (!w.empty() && !TryStrToFloat(w[0], k)) k = DebyePerAu;
        }
        double c[3];
        for (int i = 0; i < 3; ++i) {
            const std::vector<std::string_view> w = SeekStringViews(Line(x + i));
            if (w.empty() || !TryStrToFloat(w.back(), c[i])) return;
        }
        g.FHasDipole = true;
        g.FDipole = TVect{c[0] * k, c[1] * k, c[2] * k};
        AddDescriptionLines(g, x - 1, x + 2);
        return;
    }
}

void TPsiReader::ReadFreqs(int from) {
    const TIntArray lines = list.FindAllCopiesFromTo("Frequency:", 4, from, lastline);
    for (int k = 0; k < lines.fcount; ++k) {
        const int f = lines[k];
        const int row = Find(".", 10, f, f + 5);
        if (row < 0 || row + N - 1 > lastline) continue;
        TFreqGeometry* m = job.AddMode();
        for (int i = 0; i < N; ++i) {
            const std::string_view s = Line(row + i);
            m->Add({gamtext::FloatOr0(s, 6, 8), gamtext::FloatOr0(s, 14, 8), gamtext::FloatOr0(s, 22, 8)});
        }
        double v = 0;
        m->FFreq = gamtext::Float(list, f, 16, 12, v) ? std::optional(v) : std::nullopt;
        // An imaginary mode prints its value followed by "i".
        if (m->FFreq && Cols(Line(f), 16, 13).find('i') != std::string_view::npos) m->FFreq = -std::abs(m->Freq());
        m->AddSourceLine(f, list);
        m->AddSourceSection(list, row, row + N - 1, 6, 29);
    }
    job.UpdateFreqsNames();
}

// The vibration table of later versions, up to three modes a block:
// "Vibration", "Freq [cm^-1]", optionally "Irrep" and "IR activ [km/mol]", a line of
// dashes and one row per atom (number, symbol, then x y z of each mode).
void TPsiReader::ReadVibrationTable(int from) {
    for (int l = from; l <= lastline; ++l) {
        const std::vector<std::string_view> head = SeekStringViews(Line(l));
        if (head.empty() || head[0] != "Vibration") continue;
        const size_t modes = head.size() - 1;
        const int freq = Find("Freq [cm^-1]", 3, l + 1, l + 2);
        const int dash = list.FindCopyFromToInAnyPosition("-----", l + 1, std::min(l + 15, lastline));
        if (modes == 0 || freq < 0 || dash < 0 || dash + N > lastline) return;
        const std::vector<std::string_view> f = WordsAfter(Line(freq), 2);
        const int ir = list.FindCopyFromTo("IR activ [km/mol]", 3, freq, dash);
        const std::vector<std::string_view> inten = ir >= 0 ? WordsAfter(Line(ir), 3) : std::vector<std::string_view>{};
        // Molecules without symmetry leave the irreps' row blank.
        const int irrep = list.FindCopyFromTo("Irrep", 3, freq, dash);
        const std::vector<std::string_view> irreps = irrep >= 0 ? WordsAfter(Line(irrep), 1) : std::vector<std::string_view>{};
        if (f.size() != modes) return;
        for (size_t q = 0; q < modes; ++q) {
            TFreqGeometry* m = job.AddMode();
            double v = 0;
            m->FFreq = VibrationFrequency(f[q], v) ? std::optional(v) : std::nullopt;
            if (q < inten.size() && TryStrToFloat(inten[q], v)) {
                m->FIRInten = v;
            }
            if (irreps.size() == modes) m->FSym = std::string(irreps[q]);
            for (int i = 0; i < N; ++i) {
                const std::vector<std::string_view> w = WordsAfter(Line(dash + 1 + i), 2 + 3 * q);
                TVect d{};
                if (w.size() >= 3) d = {SafeStrToFloat(w[0], 0), SafeStrToFloat(w[1], 0), SafeStrToFloat(w[2], 0)};
                m->Add(d);
            }
            m->AddSourceLine(freq, list);
            m->AddSourceLineStrip(list, dash + 1, dash + N);
        }
        l = dash + N;
    }
}

// The optimiser's banner opens every step: "OPTKING 2.0: for geometry
// optimizations" (at column 22 with three tabs before it, or further right).
TIntArray TPsiReader::OptimisationStarts() const {
    TIntArray opts;
    for (int l = begline; l <= lastline; ++l) {
        const std::string_view s = Line(l);
        if (LineHoldsAt(s, "geometry optimizations", 22) ||
            (s.find("OPTKING") != std::string_view::npos && s.find("for geometry optimizations") != std::string_view::npos))
            opts.Add(l);
    }
    return opts;
}

// N rows "symbol x y z" (Å) from the first such row within from..to, skipping blank
// lines; false when the rows are not there (a Z-matrix).
bool TPsiReader::ReadCartesianRows(TStepGeometry& g, int from, int to) {
    to = std::min(to, lastline);
    TVectsArray c;
    int first = -1, l = from;
    for (; l <= to && c.fcount < N; ++l) {
        const std::vector<std::string_view> w = SeekStringViews(Line(l));
        if (w.empty() && first < 0) continue;
        TVect v{};
        if (w.size() < 4 || !TryStrToFloat(w[1], v.x) || !TryStrToFloat(w[2], v.y) || !TryStrToFloat(w[3], v.z))
            return false;
        if (first < 0) first = l;
        c.Add(v);
    }
    if (c.fcount < N) return false;
    for (int i = 0; i < N; ++i) g.Add(c.GetVect(i));
    g.AddSourceLineStrip(list, first, l - 1);
    return true;
}

// A converged optimisation ends with "Final optimized geometry and variables:": its
// structure (Cartesian rows, or else the optimiser's "Cartesian Geometry" of the final
// structure) is the job's main one, with the optimiser's "Final energy is", or else the
// energy of the last step that has one (the final structure is the last one computed).
void TPsiReader::ReadOptimisedGeometry(int laststart) {
    int fin = -1;
    for (int l = lastline; l >= laststart && fin < 0; --l)
        if (Line(l).find("Final optimized geometry and variables:") != std::string_view::npos) fin = l;
    if (fin < 0) return;
    int en = -1;
    for (int l = fin; l >= laststart && en < 0; --l)
        if (Line(l).find("Final energy is") != std::string_view::npos) en = l;
    double energy = 0;
    const std::vector<std::string_view> value = en >= 0 ? WordsAfter(Line(en), 3) : std::vector<std::string_view>{};
    const bool hasenergy = !value.empty() && TryStrToFloat(value[0], energy);
    TStepGeometry& g = *job.fMainGeometry;
    const int head = list.FindCopyFromToInAnyPosition("Geometry (in Angstrom)", fin, std::min(fin + 6, lastline));
    if (head < 0 || !ReadCartesianRows(g, head + 1, head + N + 3)) {
        g.Clear();
        const int cart = en >= 0 ? list.FindCopyFromToInAnyPosition("Cartesian Geometry (in Angstrom)", en, fin) : -1;
        if (cart < 0 || !ReadCartesianRows(g, cart + 1, cart + N)) {
            g.Clear();
            return;
        }
    }
    g.Name = "Final geometry";
    if (hasenergy) {
        g.FHasEnergy = true;
        g.FEnergy = energy;
        AddDescriptionLines(g, en, en);
        // The last step, the structure the optimiser was given last, has no SCF of its own.
        if (job.GeometriesCount() > 0 && !job.Step(job.GeometriesCount() - 1)->FHasEnergy &&
            list.FindCopyFromToInAnyPosition("Optimization is complete!", laststart, fin) >= 0) {
            TStepGeometry& last = *job.Step(job.GeometriesCount() - 1);
            last.FHasEnergy = true;
            last.FEnergy = energy;
            AddDescriptionLines(last, en, en);
        }
    } else {
        for (int k = job.GeometriesCount() - 1; k >= 0; --k)
            if (job.Step(k)->FHasEnergy) {
                g.FHasEnergy = true;
                g.FEnergy = job.Step(k)->FEnergy;
                break;
            }
    }
}

// The structure of run r of `runs` (to `last`) with the highest-level total printed for it.
bool TPsiReader::ReadRunStructure(const std::vector<psi4out::TScfRun>& runs, size_t r, int last) {
    const psi4out::TScfRun& run = runs[r];
    if (!WatchAtoms(run.table, last)) return false;
    job.FChargeMult = psi4out::RunChargeMult(list, run, last);
    TStepGeometry& g = *job.fMainGeometry;
    ReadStructure(g, run.begin, r + 1 < runs.size() ? runs[r + 1].begin - 1 : last);
    g.Name = "Single point geometry";
    const std::optional<double> own = g.FHasEnergy ? std::optional(g.FEnergy) : std::nullopt;
    if (const auto cbs = psi4out::CbsTotal(list, run.table, last, own)) TakeEnergy(g, *cbs);
    if (const auto fd = psi4out::UndisplacedEnergy(list, run.table, last)) TakeEnergy(g, *fd);
    return true;
}

// An n-body calculation whose runs never hold the whole system (max_nbody below the number of
// fragments) stands for it all the same: its atoms gathered from the runs' tables.
bool TPsiReader::ReadWholeSystem(const psi4out::TWholeSystem& whole, const std::vector<psi4out::TScfRun>& runs,
                                 int last) {
    TStepGeometry& g = *job.fMainGeometry;
    for (const psi4out::TSystemAtom& a : whole.atoms) {
        job.fatoms.Add(ElementOf(a.symbol));
        g.Add(a.position);
        g.AddSourceLine(a.line, list);
    }
    N = job.fatoms.fcount;
    g.Name = "Single point geometry";
    job.FChargeMult = psi4out::WholeSystemChargeMult(list, runs, whole, last);
    return N > 0;
}

// The structure that stands for the calculation first..last (of finite differences the
// one without displacement, of cbs() its first stage, of an n-body calculation the whole
// system) with the highest-level total printed for it: of an n-body calculation the total of
// the treatment the script asked first.
bool TPsiReader::ReadMainStructure(int first, int last, const std::vector<psi4out::TScfRun>& runs) {
    const int r = psi4out::MainRun(list, runs, first, last);
    if (r < 0) return false;
    const int nbody = psi4out::NBodyStartLine(list, first, last);
    if (nbody < 0) return ReadRunStructure(runs, static_cast<size_t>(r), last);
    const psi4out::TWholeSystem whole = psi4out::WholeSystem(list, runs, last);
    const bool read = whole.real[static_cast<size_t>(r)].size() < whole.atoms.size()
                          ? ReadWholeSystem(whole, runs, last)
                          : ReadRunStructure(runs, static_cast<size_t>(r), last);
    if (!read) return false;
    if (const auto total = psi4out::NBodyTotal(list, nbody, last, psi4out::RequestedTreatment(list, nbody)))
        TakeEnergy(*job.fMainGeometry, *total);
    return true;
}

// A calculation without a structure of its own works on the structure of the calculation
// before it: a vibrational analysis of the same Hessian with other masses, or a method run
// from the wave function of the one before (energy(..., ref_wfn=wfn)).
void TPsiReader::ReadAnalysedStructure() {
    if (begline == 0) return;
    const std::vector<int> starts = psi4out::CalculationStarts(list, 0, begline - 1);
    for (size_t k = starts.size(); k-- > 0;) {
        const int to = k + 1 < starts.size() ? starts[k + 1] - 1 : begline - 1;
        const std::vector<psi4out::TScfRun> runs = psi4out::StructureRuns(list, starts[k], to);
        if (!runs.empty()) {
            ReadMainStructure(starts[k], to, runs);
            return;
        }
    }
}

// The structure of run `r` of `runs` as an optimisation step computed before `until`: under
// cbs() with the step's total, not a stage's.
bool TPsiReader::ReadOptimisationStep(TStepGeometry& g, const std::vector<psi4out::TScfRun>& runs, size_t r, int until) {
    const int window = r + 1 < runs.size() ? runs[r + 1].begin - 1 : lastline;
    if (!ReadStructure(g, runs[r].begin, window)) return false;
    const std::optional<double> own = g.FHasEnergy ? std::optional(g.FEnergy) : std::nullopt;
    if (const auto cbs = psi4out::CbsTotal(list, runs[r].table, until - 1, own)) TakeEnergy(g, *cbs);
    return true;
}

// The optimiser takes each step from the structure computed last: the first step's structure
// (before any displacement of finite differences) is the initial one, each step one structure
// with its own energy and gradient, and a converged optimisation ends with its final structure.
void TPsiReader::ReadOptimisation(const std::vector<psi4out::TScfRun>& runs, const TIntArray& opts) {
    if (!WatchAtoms(runs[0].table, lastline)) return;
    size_t r = 0;
    bool started = false;
    for (int k = 0; k <= opts.fcount; ++k) {
        // The structures computed before this step of the optimiser.
        const int until = k < opts.fcount ? opts[k] : lastline + 1;
        std::vector<psi4out::TScfRun> before;
        const size_t from = r;
        while (r < runs.size() && runs[r].table < until) before.push_back(runs[r++]);
        if (before.empty()) continue;
        const int m = psi4out::MainRun(list, before, k > 0 ? opts[k - 1] + 1 : begline, until - 1);
        const size_t chosen = from + static_cast<size_t>(m);
        if (!started) {
            started = true;
            ReadOptimisationStep(*job.fStartGeometry, runs, chosen, until);
            job.fStartGeometry->Name = "Initial geometry";
            job.FChargeMult = psi4out::RunChargeMult(list, runs[chosen], lastline);
        }
        TStepGeometry* g = job.AddStep();
        if (!ReadOptimisationStep(*g, runs, chosen, until)) readertext::DropLastStep(job);
    }
    ReadOptimisedGeometry(opts[opts.fcount - 1]);
}

void TPsiReader::Read() {
    job.ftype = jtsingle;
    const std::vector<psi4out::TScfRun> runs = psi4out::StructureRuns(list, begline, lastline);
    const TIntArray opts = OptimisationStarts();
    if (opts.fcount > 0) job.ftype = jtopt;
    const int hf = Find("Harmonic Frequency", 15, begline, lastline);
    const int hva = list.FindCopyFromToInAnyPosition("==> Harmonic Vibrational Analysis <==", begline, lastline);
    if (hf >= 0 || hva >= 0) job.ftype = opts.fcount > 0 ? jtoptfreq : jtfreq;
    if (runs.empty()) {
        ReadAnalysedStructure();
        if (N > 0 && hf < 0 && hva < 0)
            if (const auto total = psi4out::CorrelatedTotal(list, begline, lastline)) TakeEnergy(*job.fMainGeometry, *total);
    } else if (opts.fcount > 0 && !runs.empty())
        ReadOptimisation(runs, opts);
    else
        ReadMainStructure(begline, lastline, runs);
    if (N == 0) {
        if (job.FNothingReadReason.empty()) job.FNothingReadReason = "No atom table was found in this PSI4 output.";
        return;
    }
    if (hf >= 0) ReadFreqs(hf);
    if (job.FrequenciesCount() == 0 && hva >= 0) {
        ReadVibrationTable(hva);
        job.UpdateFreqsNames();
    }
    job.SetStandScanBorders();
    job.UpdateOptGeometriesNames();
    readertext::FinishProgramJob(job);
    if (const auto total = psi4out::CompositeTotal(list, begline, lastline)) TakeCompositeTotal(job, list, *total);
}

} // namespace psi4job

void ReadFromPsiList(TJobData& job, const TParserList& list, int begline, int lastline) {
    psi4job::TPsiReader(job, list, begline, lastline).Read();
}

bool FileIsPSIOutput(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head, {{"PSI", 11}}, 0, 4) ||
           filetype_detail::HeadHoldsAt(head, {{"An Open-Source Ab Initio Electronic Structure Package", 17}}, 0, 6);
}

TFileKind PsiFileKind() {
    return {.kind = jftPSI,
            .signature = FileIsPSIOutput,
            .rank = 4960,
            .jobReader = ReadFromPsiList,
            .split = psi4out::SplitAtCalculations};
}
