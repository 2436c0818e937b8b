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

namespace psi4job {

using gamtext::Ch;
using gamtext::Cols;

constexpr double BohrToAngstrom = 0.529177249;

struct TPsiReader : readertext::TLinesView {
    TJobData& job;
    int N = 0;

    TPsiReader(TJobData& j, const TParserList& l, int e) : TLinesView(l, e), job(j) {}


    bool WatchAtoms();
    void ReadGeom(TStepGeometry& g, int first, int last);
    void ReadFreqs(int from);
    void Read();
};

bool TPsiReader::WatchAtoms() {
    const int h = Find("Center              X", 8, 0, lastline);
    if (h < 0) {
        job.FNothingReadReason = "No atom table was found in this PSI4 output.";
        return false;
    }
    const int blank = list.FindFreeString(h + 2, lastline);
    for (int l = h + 2; l < std::min(blank, lastline + 1); ++l) {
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
        if (row < 0 || row + N - 1 > last) return;
        // Newer versions may print the table in bohr and say so in its title.
        const double unit =
            h >= 2 && Line(h - 2).find("Geometry (in Bohr)") != std::string_view::npos ? BohrToAngstrom : 1.0;
        for (int i = 0; i < N; ++i) {
            const std::vector<std::string> w = SeekStrings(Line(row + i));
            if (w.size() < 4) throw EQuorvantaError("A PSI4 coordinate line has fewer than four words.");
            g.Add(TVect{StrToFloat(w[1]), StrToFloat(w[2]), StrToFloat(w[3])}.GetMultVect(unit));
        }
        g.AddSourceLineStrip(list, row, row + N - 1);
        cur = row + N - 1;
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
    // SCF iterations, in one or two phases.
    while (true) {
        const int it = Find("iter   1:", 12, cur, last);
        if (it < 0) break;
        int end = Find("converged.", 12, it, last);
        if (end < 0) end = last;
        TDoubleArray e;
        int count = 0, lastread = it;
        for (int l = it; l <= end; ++l)
            if (gamtext::At(list, l, " iter ", 11)) {
                e.Add(SafeStrToFloat(Cols(Line(l), 21, 21), 0));
                g.AddSourceLine(l, 21, 41);
                ++count;
                lastread = l;
            }
        g.AddSCFCycles(&e);
        const std::string num = std::to_string(count + 1);
        const std::string cont = " iter" + std::string(num.size() < 4 ? 4 - num.size() : 0, ' ') + num + ":";
        const int c2 = Find(cont, 8, lastread, last);
        if (c2 >= 0) {
            int post = Find("Post-Iterations", 7, c2, last);
            if (post < 0) post = last;
            TDoubleArray e2;
            for (int l = c2; l <= post; ++l)
                if (gamtext::At(list, l, " iter ", 8)) {
                    e2.Add(SafeStrToFloat(Cols(Line(l), 18, 21), 0));
                    g.AddSourceLine(l, 18, 38);
                    lastread = l;
                }
            g.AddSCFCycles(&e2);
        } else if (count <= 1) {
            cur = lastread;
            break;
        }
        cur = lastread + 1;
    }
    // Dipole from the last "Dipole Moment: (Debye)" line of the description.
    if (lastdipole >= 0 && lastdipole + 1 < g.Description.Count()) {
        const std::string_view s = g.Description.LineView(lastdipole + 1);
        TVect v{};
        g.FHasDipole = gamtext::Float(s, 8, 12, v.x) && gamtext::Float(s, 27, 12, v.y) && gamtext::Float(s, 46, 12, v.z);
        if (g.FHasDipole) g.FDipole = v;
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
    // Energy blocks of the coupled-cluster module.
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
    g.ExtractEnergyFromConspect("SCF energy", 2, 21, 33);
    g.ExtractEnergyFromConspect("Total CC2 energy", 2, 21, 33);
    g.ExtractEnergyFromConspect("Total CCSD energy", 2, 21, 33);
    g.ExtractEnergyFromConspect("CCSD(T) total energy", 9, 21, 40);
    if (g.FHasEnergy && ccount > 0) {
        double corr = 0;
        bool found = false;
        for (int l = g.Description.Count() - 1; l >= 0 && !found; --l)
            if (LineHoldsAt(g.Description.LineView(l), "CCSD correlation energy", 2))
                found = gamtext::Float(g.Description.LineView(l), 41, 21, corr);
        for (int l = g.Description.Count() - 1; l >= 0 && !found; --l)
            if (LineHoldsAt(g.Description.LineView(l), "CC2 correlation energy", 2))
                found = gamtext::Float(g.Description.LineView(l), 30, 21, corr);
        if (found)
            for (int i = g.FSCFCycles.CyclesCount - ccount; i < g.FSCFCycles.CyclesCount; ++i)
                g.FSCFCycles.Cycles[static_cast<size_t>(i)].Energy += g.FEnergy - corr;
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
        m->FHasFreq = gamtext::Float(list, f, 16, 12, v);
        m->FFreq = m->FHasFreq ? v : 0;
        // An imaginary mode prints its value followed by "i".
        if (m->FHasFreq && Cols(Line(f), 16, 13).find('i') != std::string_view::npos) m->FFreq = -std::abs(m->FFreq);
        m->AddSourceLine(f, list);
        m->AddSourceSection(list, row, row + N - 1, 6, 29);
    }
    job.UpdateFreqsNames();
}

void TPsiReader::Read() {
    job.ftype = jtsingle;
    if (!WatchAtoms()) return;
    const TIntArray opts = list.FindAllCopiesFromTo("geometry optimizations", 22, 0, lastline);
    if (opts.fcount > 0) job.ftype = jtopt;
    const int hf = Find("Harmonic Frequency", 15, 0, lastline);
    if (hf >= 0) job.ftype = opts.fcount > 0 ? jtoptfreq : jtfreq;
    const int disp = Find("Loading displacement 2 of", 9, 0, lastline);
    const int mainend = disp >= 0 ? disp : lastline;
    const int startend = opts.fcount > 0 ? opts[0] : lastline;
    auto read = [&](TStepGeometry& g, int from, int to) {
        return readertext::ReadStepGuarded(job, g, [&] { ReadGeom(g, from, to); });
    };
    if (opts.fcount > 0) {
        read(*job.fStartGeometry, 0, startend);
        job.fStartGeometry->Name = "Initial geometry";
        for (int k = 0; k < opts.fcount; ++k) {
            TStepGeometry* g = job.AddStep();
            if (!read(*g, opts[k], k + 1 < opts.fcount ? opts[k + 1] : mainend)) readertext::DropLastStep(job);
        }
    } else {
        read(*job.fMainGeometry, 0, mainend);
        job.fMainGeometry->Name = "Single point geometry";
    }
    if (hf >= 0) ReadFreqs(hf);
    job.SetStandScanBorders();
    job.UpdateOptGeometriesNames();
    readertext::FinishProgramJob(job);
}

} // namespace psi4job

void ReadFromPsiList(TJobData& job, const TParserList& list, int begline, int lastline) {
    (void)begline;
    psi4job::TPsiReader(job, list, lastline).Read();
}
