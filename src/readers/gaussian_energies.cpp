// Which energy of a Gaussian output belongs to one structure, and the SCF
// convergence history of that structure.
#include <array>
#include <vector>

#include "foundation/text_basic.h"
#include "readers/gaussian_reader.h"
#include "results/gaussian_columns.h"

namespace gaussenergy {

using gausstext::At;
using gausstext::Ch;
using gausstext::Cols;

enum : int {
    mkCycle,
    mkSCF,
    mkE2a,
    mkE2b,
    mkE3a,
    mkE3b,
    mkEnergy,
    mkPCM,
    mkIteration,
    mkCCSD,
    mkE2Paren,
    mkOniom,
    mkCasscf,
    mkTotalEnergy,
    mkDECorr,
    mkAmplConverged,
    mkMaxCycles,
    mkCount
};

const std::array<TColumnMarker, mkCount> Markers = {{
    {"Cycle ", 2},
    {"SCF", 2},
    {"E2 =", 2},
    {"E2=", 2},
    {"E3 =", 2},
    {"E3=", 2},
    {"Energy=", 2},
    {"-------------- VARIATIONAL  PCM  RESULTS -", 2},
    {"Iteration ", 2},
    {"CCSD", 2},
    {"E2(", 2},
    {"ONIOM: extrapolated energy =", 2},
    {"( 1)     EIGENVALUE", 4},
    {"Total Energy, E(", 2},
    {"DE(Corr)=", 2},
    {"Wavefunction amplitudes converged. E(Corr)=", 2},
    {"*MAX. CYCLES*", 2},
}};

const TMarkerSet& MarkerSet() {
    static const TMarkerSet set(Markers);
    return set;
}

void AddDescrLine(TStepGeometry& step, const TParserList& list, int line) {
    step.Description.Add(list.GetLine(line));
    step.AddSourceLine(line, list);
}

// The energy from word `digitnum` of a line (the last word when negative).
void ReadEnergy(TStepGeometry& step, const TParserList& list, int linenum, int digitnum, bool replaced) {
    std::vector<std::string_view> words = SeekStringViews(list.GetLine(linenum));
    step.FHasEnergy = true;
    int idx = digitnum < 0 ? static_cast<int>(words.size()) - 1 : digitnum;
    if (idx < 0 || idx >= static_cast<int>(words.size())) {
        step.FHasEnergy = false;
        return;
    }
    std::string w(words[static_cast<size_t>(idx)]);
    if (replaced) ReplaceCharsInStringV(w, 'D', 'E');
    double v = 0;
    if (TryStrToFloatStd(w, v))
        step.FEnergy = v;
    else
        step.FHasEnergy = false;
}

// The PCM result blocks; returns the PCM value line or -1.
int CopyPCMBlock(TStepGeometry& step, const TParserList& list, int marker) {
    const int bl = list.FindCopyFromTo("VARIATIONAL  PCM  RESULTS", 17, marker, marker + 5);
    if (bl < 0) return -2;  // no block: the earlier decision stays
    int e = list.FindCopyFromTo("DeltaG (solv)", 6, bl + 5, bl + 25);
    int end = e >= 0 ? e : bl + 20;
    if (end > list.Count() - 1) end = list.Count() - 1;
    for (int l = bl; l <= end; ++l) AddDescrLine(step, list, l);
    step.Description.Add("");
    const int tf = list.FindCopyFromTo("Total free energy in", 5, bl, end);
    if (tf < 0) return -1;
    for (int l = tf; l <= tf + 2; ++l)
        if (Ch(list.GetLine(l), 47) == '.') return l;
    return -1;
}

} // namespace gaussenergy

void FindReadEnergyFromGaussList(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    using namespace gaussenergy;
    TIntArray nums;
    TIntArray lines = list.FindAllCopiesFromTo(MarkerSet(), begline, lastline, nums);
    int scfn = -1, mp2n = -1, mp3n = -1, amenn = -1, ccn = -1, b2plypn = -1, oniomn = -1, casscfn = -1,
        tdn = -1, solvenbeg = -1;
    bool hasqc = false, maxcycreached = false;
    std::vector<int> cycles, iterations, decorrs;
    for (int k = 0; k < lines.fcount; ++k) {
        const int l = lines[k];
        const std::string_view s = list.GetLine(l);
        switch (nums[k]) {
        case mkCycle:
            if (scfn < 0) cycles.push_back(l);
            break;
        case mkSCF: {
            if (Cols(s, 2, 9) == "SCF N**3" || Cols(s, 2, 12) == "SCF restart") break;
            if (scfn < 0 || hasqc) scfn = l;
            AddDescrLine(step, list, l);
            for (int j = l + 1; j <= l + 4 && j <= lastline; ++j) {
                const std::string_view t = list.GetLine(j);
                if (At(t, "Convg", 14) || At(t, "Convg", 13) || At(t, "S**2", 14) || At(t, "S**2", 15))
                    AddDescrLine(step, list, j);
            }
            step.Description.Add("");
            break;
        }
        case mkE2a:
        case mkE2b:
            if (mp2n < 0) mp2n = l;
            AddDescrLine(step, list, l);
            step.Description.Add("");
            break;
        case mkE3a:
        case mkE3b:
            if (mp3n < 0) mp3n = l;
            AddDescrLine(step, list, l);
            step.Description.Add("");
            break;
        case mkEnergy: {
            if (amenn < 0) amenn = l;
            AddDescrLine(step, list, l);
            const int d = list.FindCopyFromTo("Dipole moment", 2, l + 1, l + 3);
            if (d >= 0) AddDescrLine(step, list, d);
            step.Description.Add("");
            break;
        }
        case mkPCM: {
            const int v = CopyPCMBlock(step, list, l);
            if (v != -2) solvenbeg = v;
            break;
        }
        case mkIteration:
            if (Cols(s, 16, 18) == "EE=" && Cols(s, 42, 49) == "Delta-E=") {
                iterations.push_back(l);
                hasqc = true;
            }
            break;
        case mkCCSD:
            if (gausstext::Contains(s, ".")) {
                AddDescrLine(step, list, l);
                ccn = l;
            }
            break;
        case mkAmplConverged:
            if (gausstext::Contains(s, ".")) {
                AddDescrLine(step, list, l);
                if (ccn < 0) ccn = l;
            }
            break;
        case mkE2Paren:
            if (CharsCountInString(s, '=') == 2) {
                AddDescrLine(step, list, l);
                b2plypn = l;
            }
            break;
        case mkOniom:
            AddDescrLine(step, list, l);
            oniomn = l;
            break;
        case mkCasscf:
            AddDescrLine(step, list, l);
            casscfn = l;
            break;
        case mkTotalEnergy:
            AddDescrLine(step, list, l);
            tdn = l;
            break;
        case mkDECorr:
            decorrs.push_back(l);
            hasqc = true;
            break;
        case mkMaxCycles:
            maxcycreached = true;
            break;
        default:
            break;
        }
    }

    // SCF cycles: headers, then quadratic iterations, then coupled-cluster iterations.
    int lastcycline = -1;
    const int cyccount = static_cast<int>(cycles.size() + iterations.size() + decorrs.size());
    if (cyccount > 0) {
        step.SetScfCyclesCount(cyccount);
        int c = 0;
        for (int h : cycles) {
            TSCFCycleRec& rec = step.FSCFCycles->Cycles[static_cast<size_t>(c++)];
            int last = h + 25 < lastline ? h + 25 : lastline;
            const int e = list.FindCopyFromTo("E=", 2, h, last);
            if (e < 0) continue; // a header without its energy line is no cycle to describe
            lastcycline = h;
            std::string t = CuttenString(Cols(list.GetLine(e), 4, 25));
            if (t.size() >= 4 && t[t.size() - 4] == 'D') t[t.size() - 4] = 'E';
            double v = 0;
            if (TryStrToFloat(t, v)) rec = {true, v};
            step.AddSourceLine(e, 4, 25);
        }
        for (int l : iterations) {
            TSCFCycleRec& rec = step.FSCFCycles->Cycles[static_cast<size_t>(c++)];
            double v = 0;
            if (gausstext::ColsFloat(list.GetLine(l), 19, 36, v)) rec = {true, v};
            step.AddSourceLine(l, 19, 36);
            lastcycline = l;
        }
        for (int l : decorrs) {
            TSCFCycleRec& rec = step.FSCFCycles->Cycles[static_cast<size_t>(c++)];
            double v = 0;
            if (gausstext::ColsFloat(list.GetLine(l), 36, 53, v)) rec = {true, v};
            step.AddSourceLine(l, list);
            lastcycline = l;
        }
    }

    // The energy.
    if (solvenbeg >= 0) {
        double v = 0;
        step.FHasEnergy = gausstext::ColsFloat(list.GetLine(solvenbeg), 40, 53, v);
        if (step.FHasEnergy) step.FEnergy = v;
        return;
    }
    if (amenn >= 0) {
        double v = 0;
        step.FHasEnergy = gausstext::ColsFloat(list.GetLine(amenn), 9, 27, v);
        if (step.FHasEnergy) step.FEnergy = v;
    }
    if (mp2n < 0 && mp3n < 0) {
        if (scfn >= 0) {
            ReadEnergy(step, list, scfn, 4, false);
            const int nc = list.FindCopyFromTo("Convergence criterion not met", 13, scfn - 3 > 0 ? scfn - 3 : 0, scfn);
            if (nc >= 0) {
                step.FEnergyNotConverged = true;
                int at = step.Description.Count() - 2;
                step.Description.Insert(at > 0 ? at : 0, list.GetLine(nc));
            }
        }
    } else {
        ReadEnergy(step, list, mp3n >= 0 ? mp3n : mp2n, -1, true);
    }
    for (int l : {b2plypn, ccn, oniomn, casscfn, tdn})
        if (l >= 0) ReadEnergy(step, list, l, -1, true);
    if (scfn < 0 && ccn < 0) {
        int foundnum = -1;
        const int ev = list.FindCopiesFromToUD({{"EIGENVALUE", 20}, {"Eigenvalue", 21}}, lastline, begline, foundnum);
        if (ev >= 0) {
            const int es = list.FindCopyFromToUD("Energy state", 2, ev, ev - 20);
            if (es >= 0) {
                ReadEnergy(step, list, es, -1, true);
                AddDescrLine(step, list, es);
            }
        }
    }
    if (maxcycreached && step.FSCFCycles->CyclesCount > 0) {
        const TSCFCycleRec& last = step.FSCFCycles->Cycles.back();
        step.FHasEnergy = last.HasValue;
        step.FEnergy = last.Energy;
        if (lastcycline >= 0) AddDescrLine(step, list, lastcycline);
    }
}
