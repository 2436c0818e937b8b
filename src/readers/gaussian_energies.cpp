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
    mkE4,
    mkE5a,
    mkE5b,
    mkDEMP5,
    mkQcisdT,
    mkReactionField,
    mkTomasi,
    mkCounterpoise,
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
    {"E4(", 2},
    {"E5=", 2},
    {"E5 =", 2},
    {"DEMP5 =", 2},
    {"QCISD(T)=", 2},
    {"Reaction Field", 2},
    {"Tomasi Approximation", 2},
    {"Counterpoise: corrected energy =", 2},
}};

const TMarkerSet& MarkerSet() {
    static const TMarkerSet set(Markers);
    return set;
}

void AddDescrLine(TStepGeometry& step, const TParserList& list, int line) {
    step.Description.Add(list.GetLine(line));
    step.AddSourceLine(line, list);
}

// The energy in word `digitnum` of a line (the last word when negative), with
// every "D" read as "E" when `replaced`.
bool WordEnergy(std::string_view line, int digitnum, bool replaced, double& value) {
    std::vector<std::string_view> words = SeekStringViews(line);
    const int idx = digitnum < 0 ? static_cast<int>(words.size()) - 1 : digitnum;
    if (idx < 0 || idx >= static_cast<int>(words.size())) return false;
    std::string w(words[static_cast<size_t>(idx)]);
    if (replaced) ReplaceCharsInStringV(w, 'D', 'E');
    return TryStrToFloatStd(w, value);
}

// The energy from word `digitnum` of a line (the last word when negative).
void ReadEnergy(TStepGeometry& step, const TParserList& list, int linenum, int digitnum, bool replaced) {
    double v = 0;
    step.FHasEnergy = WordEnergy(list.GetLine(linenum), digitnum, replaced, v);
    if (step.FHasEnergy) step.FEnergy = v;
}

// The total after the last "E(CORR)=" of a coupled-cluster iteration line
// ("DE(Corr)= -0.53 E(CORR)= -75.0176 Delta=...").
bool CorrTotal(std::string_view line, double& value) {
    const std::string low = gausstext::Lower(line);
    const size_t at = low.rfind("e(corr)=");
    if (at == std::string::npos || (at > 0 && low[at - 1] == 'd')) return false;
    return WordEnergy(line.substr(at + 8), 0, true, value);
}

// An archive entry wrapped into the output repeats the energies as fields.
bool IsArchiveLine(std::string_view line) { return gausstext::Contains(line, "\\") || gausstext::Contains(line, "|"); }

// The rank of an MPn line in the series: MP2, MP3, MP4(D), MP4(DQ), MP4(SDQ),
// MP4(SDTQ), MP5; 0 for a line of none. MP5 prints its total after the MP4 block
// as "DEMP5 =  -0.11048815907D-02 MP5 =  -0.75017172935D+02".
int MpOrder(std::string_view line, int marker) {
    switch (marker) {
    case mkE2a:
    case mkE2b: return 1;
    case mkE3a:
    case mkE3b: return 2;
    case mkE5a:
    case mkE5b:
    case mkDEMP5: return 7;
    case mkE4: {
        const std::string_view s = CuttenStringView(line);
        const size_t close = s.find(')');
        if (close == std::string_view::npos) return 0;
        const std::string_view kind = s.substr(3, close - 3);
        int order = 0;
        for (std::string_view k : {"D", "DQ", "SDQ", "SDTQ"}) {
            ++order;
            if (kind == k) return 2 + order;
        }
        return 0;
    }
    default: return 0;
    }
}

// The correlated energy lines of a structure: the first line of each order of
// the MPn series and the coupled-cluster or quadratic CI results.
struct TCorrelatedLines {
    std::array<int, 8> mp;       // by MpOrder, -1 when absent
    std::array<int, 8> mpdescr;  // where the line would stand in the description
    int triples = -1;            // the last CCSD(T)= or QCISD(T)= total
    int converged = -1;          // the last "Wavefunction amplitudes converged" total
    int lastiteration = -1;      // the last E(CORR)= of the iterations

    TCorrelatedLines() { Clear(); }
    void Clear() {
        mp.fill(-1);
        mpdescr.fill(-1);
        triples = converged = lastiteration = -1;
    }
    int BestMpOrder() const {
        for (int k = static_cast<int>(mp.size()) - 1; k > 0; --k)
            if (mp[static_cast<size_t>(k)] >= 0) return k;
        return 0;
    }
    int CoupledCluster() const { return triples >= 0 ? triples : converged >= 0 ? converged : lastiteration; }
};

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
    int scfn = -1, amenn = -1, b2plypn = -1, oniomn = -1, casscfn = -1, tdn = -1, solvenbeg = -1;
    int counterpoisen = -1;  // the whole system's total after the fragments' runs
    TCorrelatedLines corr;
    // A reaction field after the SCF: the SCF is repeated for this structure in the solvent.
    bool solventrepeat = false;
    bool hasqc = false, maxcycreached = false;
    std::vector<int> cycles, iterations, decorrs;
    std::vector<int> repeatcycles;  // the cycles of the SCF repeated in the solvent
    for (int k = 0; k < lines.fcount; ++k) {
        const int l = lines[k];
        const std::string_view s = list.GetLine(l);
        switch (nums[k]) {
        case mkCycle:
            if (scfn < 0)
                cycles.push_back(l);
            else if (solventrepeat)
                repeatcycles.push_back(l);
            break;
        case mkSCF: {
            if (Cols(s, 2, 9) == "SCF N**3" || Cols(s, 2, 12) == "SCF restart") break;
            if (solventrepeat && At(s, "SCF Done:", 2)) {
                scfn = l;
                corr.Clear();
                cycles.swap(repeatcycles);
                repeatcycles.clear();
                solventrepeat = false;
            } else if (scfn < 0 || hasqc) {
                scfn = l;
            }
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
        case mkE3a:
        case mkE3b: {
            int& first = corr.mp[static_cast<size_t>(MpOrder(s, nums[k]))];
            if (first < 0) first = l;
            AddDescrLine(step, list, l);
            step.Description.Add("");
            break;
        }
        case mkE4:
        case mkE5a:
        case mkE5b:
        case mkDEMP5: {
            // Described only when it gives the energy.
            const size_t order = static_cast<size_t>(MpOrder(s, nums[k]));
            double v = 0;
            if (order > 0 && corr.mp[order] < 0 && !IsArchiveLine(s) && WordEnergy(s, -1, true, v)) {
                corr.mp[order] = l;
                corr.mpdescr[order] = step.Description.Count();
            }
            break;
        }
        case mkReactionField:
        case mkTomasi:
            if (scfn >= 0) solventrepeat = true;
            repeatcycles.clear();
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
        case mkQcisdT:
        case mkAmplConverged:
            if (gausstext::Contains(s, ".")) {
                AddDescrLine(step, list, l);
                double v = 0;
                if (IsArchiveLine(s) || !WordEnergy(s, -1, true, v)) break;
                (nums[k] == mkAmplConverged ? corr.converged : corr.triples) = l;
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
        case mkDECorr: {
            decorrs.push_back(l);
            hasqc = true;
            double v = 0;
            if (CorrTotal(s, v)) corr.lastiteration = l;
            break;
        }
        case mkMaxCycles:
            maxcycreached = true;
            break;
        case mkCounterpoise:
            counterpoisen = l;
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
            if (TryStrToFloat(t, v)) rec.Energy = v;
            step.AddSourceLine(e, 4, 25);
        }
        for (int l : iterations) {
            TSCFCycleRec& rec = step.FSCFCycles->Cycles[static_cast<size_t>(c++)];
            double v = 0;
            if (gausstext::ColsFloat(list.GetLine(l), 19, 36, v)) rec.Energy = v;
            step.AddSourceLine(l, 19, 36);
            lastcycline = l;
        }
        for (int l : decorrs) {
            TSCFCycleRec& rec = step.FSCFCycles->Cycles[static_cast<size_t>(c++)];
            double v = 0;
            if (gausstext::ColsFloat(list.GetLine(l), 36, 53, v)) rec.Energy = v;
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
    const int mporder = corr.BestMpOrder();
    if (mporder == 0) {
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
        ReadEnergy(step, list, corr.mp[static_cast<size_t>(mporder)], -1, true);
    }
    const int ccn = corr.CoupledCluster();
    int later = -1;  // the last of the lines that override the SCF or MPn energy
    for (int l : {b2plypn, ccn, oniomn, casscfn, tdn})
        if (l >= 0) later = l;
    if (later >= 0 && later == corr.lastiteration) {
        // The iterations' last total, where no line states the converged one; its
        // source is the cycle's.
        double v = 0;
        step.FHasEnergy = CorrTotal(list.GetLine(later), v);
        if (step.FHasEnergy) step.FEnergy = v;
        step.Description.Add(list.GetLine(later));
    } else if (later >= 0) {
        ReadEnergy(step, list, later, -1, true);
    } else if (mporder > 2) {
        const size_t at = static_cast<size_t>(mporder);
        step.Description.Insert(corr.mpdescr[at], "");
        step.Description.Insert(corr.mpdescr[at], list.GetLine(corr.mp[at]));
        step.AddSourceLine(corr.mp[at], list);
    }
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
    // A counterpoise run repeats the SCF (and MPn) for each fragment after the whole system's,
    // then states the corrected total of the whole system.
    if (counterpoisen >= 0) {
        double v = 0;
        if (WordEnergy(list.GetLine(counterpoisen), -1, true, v)) {
            step.FHasEnergy = true;
            step.FEnergy = v;
            AddDescrLine(step, list, counterpoisen);
        }
    }
    if (maxcycreached && step.FSCFCycles->CyclesCount() > 0) {
        const TSCFCycleRec& last = step.FSCFCycles->Cycles.back();
        step.FHasEnergy = last.Energy.has_value();
        step.FEnergy = last.Energy.value_or(0);
        if (lastcycline >= 0) AddDescrLine(step, list, lastcycline);
    }
}
