// One PSI4 output as one job: atoms, the start or single structure, optimisation
// steps, and the modes of finite-difference frequencies.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/text_basic.h"
#include "molecule/chem_data.h"
#include "readers/psi4_reader.h"
#include "readers/reader_text.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/file_kind_head.h"
#include "results/job_splitting.h"
#include "results/result_data.h"

namespace psi4job {

using gamtext::Ch;
using gamtext::Cols;

constexpr double BohrToAngstrom = 0.529177249;
// Debye per e a0, for a dipole printed without its own factor.
constexpr double DebyePerAu = 2.541746473;

// A line of dashes only: the line between two fragments of an atom table.
bool FragmentSeparator(std::string_view line) {
    const std::string_view t = CuttenStringView(line);
    return !t.empty() && t.find_first_not_of("- ") == std::string_view::npos;
}

// "@DF-RKS iter   3:  -382.3103779591 ...": the energy of one SCF iteration
// (not the guess lines "iter   0:" and "iter SAD:").
bool ScfIterationEnergy(std::string_view line, double& e) {
    if (line.find("iter") == std::string_view::npos) return false;
    const std::vector<std::string_view> w = SeekStringViews(line);
    if (w.size() < 4 || w[0].size() < 2 || w[0][0] != '@' || w[1] != "iter" || w[2].back() != ':') return false;
    int n = 0;
    return TryStrToInt(w[2].substr(0, w[2].size() - 1), n) && n >= 1 && TryStrToFloat(w[3], e);
}

// "@RKS Final Energy:  -382.3082243932" (also "@DF-RHF", "@MCSCF" ...).
bool FinalEnergyLine(std::string_view line, double& e) {
    const std::string_view t = CuttenStringView(line);
    const size_t k = t.find(" Final Energy:");
    if (t.empty() || t[0] != '@' || k == std::string_view::npos) return false;
    const std::vector<std::string_view> w = SeekStringViews(t.substr(k + 14));
    return !w.empty() && TryStrToFloat(w[0], e);
}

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


    bool WatchAtoms();
    void ReadGeom(TStepGeometry& g, int first, int last);
    int ReadScfIterations(TStepGeometry& g, int cur, int last);
    bool ReadFinalEnergy(TStepGeometry& g, int cur, int last);
    void ReadNewerDipole(TStepGeometry& g, int first, int last);
    void AddDescriptionLines(TStepGeometry& g, int from, int to);
    void ReadFreqs(int from);
    void ReadVibrationTable(int from);
    TIntArray OptimisationStarts() const;
    int MainGeometryEnd() const;
    bool ReadCartesianRows(TStepGeometry& g, int from, int to);
    void ReadOptimisedGeometry(int laststart);
    void Read();
};

bool TPsiReader::WatchAtoms() {
    const int h = Find("Center              X", 8, begline, lastline);
    if (h < 0) {
        job.FNothingReadReason = "No atom table was found in this PSI4 output.";
        return false;
    }
    const int blank = list.FindFreeString(h + 2, lastline);
    for (int l = h + 2; l < std::min(blank, lastline + 1); ++l) {
        if (FragmentSeparator(Line(l))) continue;
        const std::vector<std::string> w = SeekStrings(Line(l));
        int element = 0;
        if (w.empty() || !TryGetAtomCharge(w.front(), element)) {
            // A label that names no element (a ghost) stands as a dummy atom.
            element = 0;
            job.FSignificantReadError = true;
        }
        job.fatoms.Add(job.ElementOrDummy(element));
    }
    N = job.fatoms.fcount;
    return N > 0;
}

void TPsiReader::ReadGeom(TStepGeometry& g, int first, int last) {
    last = std::min(last, lastline);
    int cur = first;
    const int gg = Find("Geometry and Gradient", 16, first, last);
    if (gg >= 0) {
        const int row = Find(".", 16, gg, gg + 5);
        if (row < 0 || row + 2 * N - 1 > last) return;
        const TVectsArray c = list.ExtractCoordsColumn(row, row + N - 1, 7, 20, 27, 20, 47, 20);
        const TVectsArray d = list.ExtractCoordsColumn(row + N, row + 2 * N - 1, 7, 20, 27, 20, 47, 20);
        for (int i = 0; i < N; ++i) g.Add(c.GetVect(i).GetMultVect(BohrToAngstrom));
        g.SetUsualGradient();
        TVectsArray& grad = g.FGradients.Grads[0];
        grad.Clear();
        for (int i = 0; i < N; ++i) grad.Add(d.GetVect(i).GetMultVect(-BohrToAngstrom));
        g.AddSourceLineStrip(list, row, row + 2 * N - 1);
        cur = row + 2 * N - 1;
    } else {
        const int h = Find("Center              X", 8, first, last);
        const int row = h >= 0 ? Find(".", 24, h, h + 5) : -1;
        if (row < 0) return;
        // Newer versions may print the table in bohr and say so in its title.
        const double unit =
            h >= 2 && Line(h - 2).find("Geometry (in Bohr)") != std::string_view::npos ? BohrToAngstrom : 1.0;
        // The fragments of a molecule are separated by a line of dashes.
        int l = row;
        for (int i = 0; i < N; ++l) {
            if (l > last) return;
            if (FragmentSeparator(Line(l))) continue;
            const std::vector<std::string> w = SeekStrings(Line(l));
            if (w.size() < 4) throw EQuorvantaError("A PSI4 coordinate line has fewer than four words.");
            g.Add(TVect{StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])}.GetMultVect(unit));
            g.AddSourceLine(l, list);
            ++i;
        }
        cur = l - 1;
    }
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
    ReadFinalEnergy(g, cur, last);
    // Dipole from the last "Dipole Moment: (Debye)" line of the description.
    if (lastdipole >= 0 && lastdipole + 1 < g.Description.Count()) {
        const std::string_view s = g.Description.LineView(lastdipole + 1);
        TVect v{};
        g.FHasDipole = gamtext::Float(s, 8, 12, v.x) && gamtext::Float(s, 27, 12, v.y) && gamtext::Float(s, 46, 12, v.z);
        if (g.FHasDipole) g.FDipole = v;
    } else {
        ReadNewerDipole(g, first, last);
    }
    // Coupled-cluster iterations, as total energies once the correlation energy is known.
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
    auto copyblock = [&](std::string_view start, int scol, std::string_view stop, int ecol, int window, int missing) {
        const int b = Find(start, 2, cur, last);
        if (b < 0 || scol != 2) return false;
        const int e = Find(stop, ecol, b + 1, b + window);
        const int bend = std::min(e >= 0 ? e : b + missing, last);
        g.Description.Add("");
        for (int l = b; l <= bend; ++l) {
            g.Description.Add(std::string(Line(l)));
            g.AddSourceLine(l, list);
        }
        cur = bend;
        return true;
    };
    if (copyblock("SCF energy", 2, "* CC", 7, 14, 13)) copyblock("Nuclear Rep. energy", 2, "* CCSD(T) total energy", 7, 20, 7);
    bool ccenergy = false;
    ccenergy |= g.ExtractEnergyFromConspect("SCF energy", 2, 21, 33);
    ccenergy |= g.ExtractEnergyFromConspect("Total CC2 energy", 2, 21, 33);
    ccenergy |= g.ExtractEnergyFromConspect("Total CCSD energy", 2, 21, 33);
    ccenergy |= g.ExtractEnergyFromConspect("CCSD(T) total energy", 9, 21, 40);
    if (ccenergy && ccount > 0) {
        double corr = 0;
        bool found = false;
        for (int l = g.Description.Count() - 1; l >= 0 && !found; --l)
            if (LineHoldsAt(g.Description.LineView(l), "CCSD correlation energy", 2))
                found = gamtext::Float(g.Description.LineView(l), 41, 21, corr);
        for (int l = g.Description.Count() - 1; l >= 0 && !found; --l)
            if (LineHoldsAt(g.Description.LineView(l), "CC2 correlation energy", 2))
                found = gamtext::Float(g.Description.LineView(l), 30, 21, corr);
        if (found)
            for (int i = g.FSCFCycles->CyclesCount - ccount; i < g.FSCFCycles->CyclesCount; ++i)
                if (std::optional<double>& e = g.FSCFCycles->Cycles[static_cast<size_t>(i)].Energy) *e += g.FEnergy - corr;
    }
}

// The energies of every "@... iter N:" line from cur on, in whichever column
// the name of the method puts them; the line after the last one read.
int TPsiReader::ReadScfIterations(TStepGeometry& g, int cur, int last) {
    TDoubleArray e;
    int lastread = -1;
    for (int l = cur; l <= last; ++l) {
        double v = 0;
        if (!ScfIterationEnergy(Line(l), v)) continue;
        e.Add(v);
        const size_t colon = Line(l).find(':');
        g.AddSourceLine(l, static_cast<int>(colon) + 2, static_cast<int>(Line(l).size()));
        lastread = l;
    }
    if (e.fcount > 0) g.AddSCFCycles(&e);
    return lastread >= 0 ? lastread + 1 : cur;
}

// The last "@... Final Energy:" of the structure is its energy.
bool TPsiReader::ReadFinalEnergy(TStepGeometry& g, int cur, int last) {
    for (int l = last; l >= cur; --l) {
        double v = 0;
        if (!FinalEnergyLine(Line(l), v)) continue;
        g.FHasEnergy = true;
        g.FEnergy = v;
        AddDescriptionLines(g, l, l);
        return true;
    }
    return false;
}

void TPsiReader::AddDescriptionLines(TStepGeometry& g, int from, int to) {
    for (int l = from; l <= to; ++l) {
        g.Description.Add(std::string(Line(l)));
        g.AddSourceLine(l, list);
    }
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
// "Vibration", "Freq [cm^-1]", optionally "IR activ [km/mol]", a line of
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
        if (f.size() != modes) return;
        for (size_t q = 0; q < modes; ++q) {
            TFreqGeometry* m = job.AddMode();
            double v = 0;
            m->FFreq = VibrationFrequency(f[q], v) ? std::optional(v) : std::nullopt;
            if (q < inten.size() && TryStrToFloat(inten[q], v)) {
                m->FIRInten = v;
            }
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

// Finite differences compute displaced structures after the job's own one:
// they start at "Loading displacement 2 of", or, where every computation
// prints its own banner, at the second banner after "FiniteDifference Computations".
int TPsiReader::MainGeometryEnd() const {
    const int disp = Find("Loading displacement 2 of", 9, begline, lastline);
    if (disp >= 0) return disp;
    const int fd = list.FindCopyFromToInAnyPosition("FiniteDifference Computations", begline, lastline);
    if (fd < 0) return lastline;
    const int first = list.FindCopyFromToInAnyPosition("Psi4: An Open-Source", fd, lastline);
    const int second = first >= 0 ? list.FindCopyFromToInAnyPosition("Psi4: An Open-Source", first + 1, lastline) : -1;
    return second >= 0 ? second : lastline;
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
        if (job.fGeometriesCount > 0 && !job.Step(job.fGeometriesCount - 1)->FHasEnergy &&
            list.FindCopyFromToInAnyPosition("Optimization is complete!", laststart, fin) >= 0) {
            TStepGeometry& last = *job.Step(job.fGeometriesCount - 1);
            last.FHasEnergy = true;
            last.FEnergy = energy;
            AddDescriptionLines(last, en, en);
        }
    } else {
        for (int k = job.fGeometriesCount - 1; k >= 0; --k)
            if (job.Step(k)->FHasEnergy) {
                g.FHasEnergy = true;
                g.FEnergy = job.Step(k)->FEnergy;
                break;
            }
    }
}

void TPsiReader::Read() {
    job.ftype = jtsingle;
    if (!WatchAtoms()) return;
    const TIntArray opts = OptimisationStarts();
    if (opts.fcount > 0) job.ftype = jtopt;
    const int hf = Find("Harmonic Frequency", 15, begline, lastline);
    const int hva = list.FindCopyFromToInAnyPosition("==> Harmonic Vibrational Analysis <==", begline, lastline);
    if (hf >= 0 || hva >= 0) job.ftype = opts.fcount > 0 ? jtoptfreq : jtfreq;
    const int mainend = MainGeometryEnd();
    const int startend = opts.fcount > 0 ? opts[0] : lastline;
    auto read = [&](TStepGeometry& g, int from, int to) {
        return readertext::ReadStepGuarded(job, g, [&] { ReadGeom(g, from, to); });
    };
    if (opts.fcount > 0) {
        read(*job.fStartGeometry, begline, startend);
        job.fStartGeometry->Name = "Initial geometry";
        for (int k = 0; k < opts.fcount; ++k) {
            TStepGeometry* g = job.AddStep();
            if (!read(*g, opts[k], k + 1 < opts.fcount ? opts[k + 1] : mainend)) readertext::DropLastStep(job);
        }
        ReadOptimisedGeometry(opts[opts.fcount - 1]);
    } else {
        read(*job.fMainGeometry, begline, mainend);
        job.fMainGeometry->Name = "Single point geometry";
    }
    if (hf >= 0) ReadFreqs(hf);
    if (job.FFrequenciesCount == 0 && hva >= 0) {
        ReadVibrationTable(hva);
        job.UpdateFreqsNames();
    }
    job.SetStandScanBorders();
    job.UpdateOptGeometriesNames();
    readertext::FinishProgramJob(job);
}

} // namespace psi4job

void ReadFromPsiList(TJobData& job, const TParserList& list, int begline, int lastline) {
    psi4job::TPsiReader(job, list, begline, lastline).Read();
}

bool FileIsPSIOutput(const TFileHead& head) {
    return filetype_detail::HeadHoldsAt(head, {{"PSI", 11}}, 0, 4) ||
           filetype_detail::HeadHoldsAt(head, {{"An Open-Source Ab Initio Electronic Structure Package", 17}}, 0, 6);
}

namespace psi4job {

// The header of every frequency calculation's results, in line order.
std::vector<int> FrequencyBlocks(const TParserList& list, int from, int to) {
    std::vector<int> blocks = AllLinesWith(list, "Harmonic Frequency", 15, from, to);
    for (int l = list.FindCopyFromToInAnyPosition("==> Harmonic Vibrational Analysis <==", from, to); l >= 0;
         l = list.FindCopyFromToInAnyPosition("==> Harmonic Vibrational Analysis <==", l + 1, to))
        blocks.push_back(l);
    std::sort(blocks.begin(), blocks.end());
    return blocks;
}

// An output that computes frequencies several times gives one job for each
// computation: the next one starts at the first structure after the previous results.
void SplitAtFrequencyCalculations(TResultData& data, const TParserList& list, int begline, int lastline,
                                  TJobListReader reader) {
    const int start = data.fjobscount;
    const std::vector<int> blocks = FrequencyBlocks(list, begline, lastline);
    std::vector<int> starts = {begline};
    for (size_t k = 0; k + 1 < blocks.size(); ++k) {
        const int next = list.FindCopyFromTo("Center              X", 8, blocks[k] + 1, blocks[k + 1]);
        if (next >= 0) starts.push_back(next);
    }
    SplitByStarts(data, list, starts, lastline, reader);
    DropOnlyEmptyJob(data, start);
}

} // namespace psi4job

TFileKind PsiFileKind() {
    return {.kind = jftPSI,
            .signature = FileIsPSIOutput,
            .rank = 4960,
            .jobReader = ReadFromPsiList,
            .split = psi4job::SplitAtFrequencyCalculations};
}
