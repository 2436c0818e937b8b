// SCF iteration energies and excited states (MCQDPT2, TDDFT, TDHF, CI) of
// GAMESS and Firefly steps.
#include <cmath>
#include <vector>

#include "foundation/simple_helpers.h"
#include "readers/gamess_reader.h"
#include "results/gamess_columns.h"
#include "results/step_threads.h"

namespace gamscf {

using gamtext::At;
using gamtext::Ch;
using gamtext::Cols;

constexpr double HartreeToEv = 27.2114214632408;
constexpr double HartreeToCmm1 = 219474.6111925611962;

bool TwoDashes(std::string_view line, int col) { return Ch(line, col) == '-' && Ch(line, col + 1) == '-'; }

// One iteration row of a table of marker `num`; false when the row gives no energy.
bool ScfRowEnergy(std::string_view row, int num, int& beg, int& width) {
    switch (num) {
    case 0:
        if (TwoDashes(row, 14) || Ch(row, 20) != '.') return false;
        beg = 12;
        width = Ch(row, 30) != ' ' ? 19 : 18;
        return true;
    case 3:
        if (TwoDashes(row, 12) || Ch(row, 14) != '.') return false;
        beg = 5;
        width = 19;
        return true;
    case 4:
        if (Ch(row, 11) == '*' || Ch(row, 14) != '.') return false;
        beg = 8;
        width = 16;
        return true;
    case 6:
        if (Ch(row, 11) == '*' || Ch(row, 17) != '.') return false;
        beg = 10;
        width = 18;
        return true;
    case 7:
        if (TwoDashes(row, 12) || Ch(row, 20) != '.') return false;
        beg = 11;
        width = 20;
        return true;
    case 2:
    case 5:
        if (TwoDashes(row, 12) || Ch(row, 17) != '.') return false;
        beg = 11;
        width = 16;
        return true;
    default:
        return false;
    }
}

void SetBandEnergyEv(TSpectrumData& sp, int band, double ev) {
    TBandEnergyRec& e = sp.Energies[static_cast<size_t>(band)];
    e.ev = ev;
    e.cmm1 = ev / HartreeToEv * HartreeToCmm1;
    e.nm = 10000000.0 / Safe(e.cmm1);
}

bool JobAsksForExcitedStates(const TJobData* job) {
    if (!job) return false;
    for (int i = 0; i < job->fdescription.Count(); ++i) {
        const std::string l = gamtext::Lower(job->fdescription.LineView(i));
        if (gamtext::Contains(l, "tddft") || gamtext::Contains(l, "cis ") || gamtext::Contains(l, "tdhf ") ||
            gamtext::Contains(l, "mcscf "))
            return true;
    }
    return false;
}

void MarkJobError(TStepGeometry& step) {
    if (TJobData* job = step.FParentJob) InStepOrder(step, [job] { job->FSignificantReadError = true; });
}

// The table from `first` on while column `col` holds '.'; returns the last line (first - 1 when none).
int DotTableEnd(const TParserList& list, int first, int col, int lastline) {
    int l = first;
    while (l <= lastline && Ch(list, l, col) == '.') ++l;
    return l - 1;
}

void ReadQdpt2(TStepGeometry& step, const TParserList& list, int begline, int lastline) {
    const TIntArray blocks = list.FindAllCopiesFromTo("ZERO-ORDER PROPERTIES FOR STATE #", 2, begline, lastline);
    if (blocks.fcount == 0) return;
    const int statescount = blocks.fcount;
    const int blockend = statescount > 1 ? blocks.GetItem(1) - 1 : lastline;
    const int moment = list.FindCopyFromTo("RADIATIVE TRANSITION MOMENT BETWEEN STATE #   1", 2, blocks.GetItem(0), blockend);
    if (step.forbitals) {
        for (int b = 0; b < statescount; ++b)
            ReadStateOrbitalsOfKind(jftGamess, *step.forbitals, list, blocks.GetItem(b),
                                    b + 1 < statescount ? blocks.GetItem(b + 1) - 1 : lastline);
        step.forbitals->AssignBasisData();
    }
    if (moment < 0) return;
    int foundnum = -1;
    const int head = list.FindCopiesFromTo({{"QDPT2 ENERGIES", 9}, {"QDPT2 ENERGIES", 10}}, begline,
                                           blocks.GetItem(0), foundnum);
    std::vector<double> energies;
    if (head >= 0) {
        int first = -1, col = 0;
        for (int l = head + 1; l <= head + 10 && first < 0; ++l) {
            if (Ch(list, l, 62) == '.') {
                first = l;
                col = 62;
            } else if (Ch(list, l, 60) == '.') {
                first = l;
                col = 60;
            }
        }
        if (first >= 0) {
            const int last = DotTableEnd(list, first, col, lastline);
            bool ok = true;
            for (int l = first; l <= last; ++l) {
                double v = 0;
                if (!gamtext::Float(list, l, 53, 20, v)) {
                    ok = false;
                    break;
                }
                energies.push_back(v);
            }
            if (!ok || static_cast<int>(energies.size()) != statescount)
                energies.clear();
            else
                step.AddSourceSection(list, first, last, 53, 72);
        }
    }
    struct TTrans {
        TVect len, vel;
        double norm;
    };
    std::vector<TTrans> trans;
    int prev = moment;
    for (int t = 0; t < statescount - 1; ++t) {
        const int l = list.FindCopyFromTo("TRANSITION DIPOLE", 2, prev, prev + 10);
        if (l < 0) break;
        const std::string_view a = list.LineView(l);
        const std::string_view b = list.LineView(l + 1);
        TTrans tr{};
        if (!gamtext::Float(a, 26, 12, tr.len.x) || !gamtext::Float(a, 38, 12, tr.len.y) ||
            !gamtext::Float(a, 50, 12, tr.len.z) || !gamtext::Float(b, 26, 12, tr.vel.x) ||
            !gamtext::Float(b, 38, 12, tr.vel.y) || !gamtext::Float(b, 50, 12, tr.vel.z) ||
            !gamtext::Float(a, 62, 12, tr.norm))
            break;
        step.AddSourceSection(list, l, l + 1, 26, 73);
        trans.push_back(tr);
        prev = l + 1;
    }
    if (energies.empty() || energies.size() != trans.size() + 1 || trans.empty()) return;
    TSpectrumData& sp = *step.FSpectrum;
    const int n = static_cast<int>(trans.size());
    sp.SetBandsCount(n);
    const int s0 = sp.SpectrumsCount();
    if (!sp.AddSpectrum("MCQDPT2 absorption spectrum") || !sp.AddSpectrum("MCQDPT2 dipole velocities")) return;
    TSpectrumRec& abs = sp.FSpectrums[s0];
    TSpectrumRec& vel = sp.FSpectrums[s0 + 1];
    abs.HasVects = vel.HasVects = true;
    abs.HasFVals = true;
    vel.HasFVals = false;
    for (int i = 0; i < n; ++i) {
        const double de = energies[static_cast<size_t>(i + 1)] - energies[0];
        TBandEnergyRec& e = sp.Energies[static_cast<size_t>(i)];
        e.ev = de * HartreeToEv;
        e.cmm1 = de * HartreeToCmm1;
        e.nm = 10000000.0 / Safe(e.cmm1);
        const TTrans& tr = trans[static_cast<size_t>(i)];
        abs.Bands[static_cast<size_t>(i)].val = tr.norm * tr.norm * 2.0 / 3.0 * de;
        abs.Bands[static_cast<size_t>(i)].vect = tr.len;
        vel.Bands[static_cast<size_t>(i)].vect = tr.vel;
    }
}

void ReadKind0(TStepGeometry& step, const TParserList& list, int begline, int header, int lastline) {
    const std::string_view hl = list.LineView(header);
    std::string name = "Electronic spectrum";
    if (gamtext::Contains(hl, "TDDFT")) name = "TDDFT electronic spectrum";
    if (gamtext::Contains(hl, "TDHF")) name = "TDHF electronic spectrum";
    if (gamtext::Contains(hl.substr(0, std::min<size_t>(35, hl.size())), "CI")) name = "CI electronic spectrum";
    int first = -1;
    for (int l = header; l <= header + 20 && l <= lastline; ++l)
        if (Ch(list, l, 12) == '.') {
            first = l;
            break;
        }
    if (first < 0) return;
    const int last = DotTableEnd(list, first, 12, lastline);
    const int bands = last - first + 1;
    TSpectrumData& sp = *step.FSpectrum;
    sp.SetBandsCount(bands);
    const int s = sp.SpectrumsCount();
    if (!sp.AddSpectrum(name)) return;
    TSpectrumRec& spec = sp.FSpectrums[s];
    spec.HasFVals = true;
    for (int b = 0; b < bands; ++b) {
        const std::string_view row = list.LineView(first + b);
        TBandEnergyRec& e = sp.Energies[static_cast<size_t>(b)];
        double v = 0;
        if (gamtext::Float(row, 23, 10, v)) e.ev = v; else MarkJobError(step);
        if (gamtext::Float(row, 45, 13, v)) e.cmm1 = v; else MarkJobError(step);
        if (gamtext::Float(row, 58, 11, v)) e.nm = v; else MarkJobError(step);
        if (gamtext::Float(row, 69, 11, v)) spec.Bands[static_cast<size_t>(b)].val = v; else MarkJobError(step);
    }
    step.AddSourceLineStrip(list, first, last);
    // Transition dipoles from the ground state.
    const int dh = list.FindCopyFromTo("i    j         x            y            z", 16, last + 1, lastline);
    if (dh >= 0) {
        int df = -1;
        for (int l = dh; l <= dh + 10 && l <= lastline; ++l)
            if (Ch(list, l, 27) == '.') {
                df = l;
                break;
            }
        if (df >= 0) {
            const int dl = DotTableEnd(list, df, 27, lastline);
            if (Cols(list.LineView(df), 16, 6) == "0    0") ++df;
            if (dl - df + 1 == bands) {
                spec.HasVects = true;
                for (int b = 0; b < bands; ++b) {
                    const std::string_view row = list.LineView(df + b);
                    TVect& v = spec.Bands[static_cast<size_t>(b)].vect;
                    if (!gamtext::Float(row, 22, 13, v.x) || !gamtext::Float(row, 35, 13, v.y) ||
                        !gamtext::Float(row, 48, 13, v.z))
                        spec.HasVects = false;
                }
                step.AddSourceLineStrip(list, df, dl);
            }
        }
    }
    if (!spec.HasVects) MarkJobError(step);
    // Orbital transitions of every state.
    const TIntArray states = list.FindAllCopiesFromTo("EXCITED STATE", 2, begline, header);
    if (states.fcount != bands) return;
    for (int s2 = 0; s2 < bands; ++s2) {
        const int sl = states.GetItem(s2);
        const int th = list.FindCopyFromTo("FROM MO     TO MO", 11, sl, sl + 4);
        if (th < 0) continue;
        int rf = -1;
        for (int l = th; l <= th + 8; ++l)
            if (Ch(list, l, 46) == '.') {
                rf = l;
                break;
            }
        if (rf < 0) continue;
        const int rl = DotTableEnd(list, rf, 46, lastline);
        auto trs = std::make_unique<std::vector<TTdTransitionRec>>();
        for (int l = rf; l <= rl; ++l) {
            const auto w = SeekStringViews(list.LineView(l));
            TTdTransitionRec t;
            if (w.size() < 3 || !TryStrToInt(w[0], t.begorb) || !TryStrToInt(w[1], t.finorb) ||
                !TryStrToFloat(w[2], t.transcoef))
                MarkJobError(step);
            t.IsDeExcitation = t.finorb < t.begorb;
            trs->push_back(t);
            step.AddSourceLine(l, list);
        }
        spec.Bands[static_cast<size_t>(s2)].Transitions = std::move(trs);
    }
}

void ReadKind1(TStepGeometry& step, const TParserList& list, int begline, int header, int lastline) {
    int first = -1;
    for (int l = header; l <= header + 20 && l <= lastline; ++l)
        if (Ch(list, l, 37) == '.') {
            first = l;
            break;
        }
    if (first < 0) return;
    const int last = DotTableEnd(list, first, 37, lastline);
    if (Cols(list.LineView(first), 36, 5) == "0.000") ++first;
    const int bands = last - first + 1;
    if (bands <= 0) return;
    TSpectrumData& sp = *step.FSpectrum;
    sp.SetBandsCount(bands);
    const int s = sp.SpectrumsCount();
    if (!sp.AddSpectrum("TDDFT spectrum")) return;
    TSpectrumRec& spec = sp.FSpectrums[s];
    spec.HasVects = true;
    spec.HasFVals = true;
    for (int b = 0; b < bands; ++b) {
        const std::string_view row = list.LineView(first + b);
        double v = 0;
        if (gamtext::Float(row, 32, 9, v)) SetBandEnergyEv(sp, b, v); else MarkJobError(step);
        if (gamtext::Float(row, 68, 10, v)) spec.Bands[static_cast<size_t>(b)].val = v; else MarkJobError(step);
        TVect& d = spec.Bands[static_cast<size_t>(b)].vect;
        if (!gamtext::Float(row, 44, 8, d.x) || !gamtext::Float(row, 52, 8, d.y) || !gamtext::Float(row, 60, 8, d.z))
            spec.HasVects = false;
    }
    step.AddSourceLineStrip(list, first, last);
    if (!spec.HasVects) MarkJobError(step);
    const TIntArray states = list.FindAllCopiesFromTo("STATE #", 2, begline, header);
    if (states.fcount != bands) return;
    for (int s2 = 0; s2 < bands; ++s2) {
        const int sl = states.GetItem(s2);
        TTransDataRec& band = spec.Bands[static_cast<size_t>(s2)];
        double v = 0;
        if (gamtext::Float(list, sl, 23, 12, v)) {
            SetBandEnergyEv(sp, s2, v);
            step.AddSourceLine(sl, 23, 34);
        }
        const int osc = list.FindCopyFromTo("OSCILLATOR STRENGTH", 2, sl, sl + 3);
        if (osc >= 0) {
            band.val = gamtext::FloatOr0(list.LineView(osc), 24, 11);
            step.AddSourceLine(osc, 24, 34);
        }
        int foundnum = -1;
        const int th = list.FindCopiesFromTo(
            {{"OCC     VIR  AMPLITUDE", 6}, {"OCC     VIR       AMPLITUDE      AMPLITUDE", 6}}, sl, sl + 7, foundnum);
        if (th < 0) continue;
        int rf = -1, col = 21, coef = 2;
        for (int l = th; l <= th + 8; ++l)
            if (Ch(list, l, 21) == '.') {
                rf = l;
                break;
            }
        if (rf < 0) {
            col = 26;
            coef = 3;
            for (int l = th; l <= th + 8; ++l)
                if (Ch(list, l, 26) == '.') {
                    rf = l;
                    break;
                }
        }
        if (rf < 0) continue;
        const int rl = DotTableEnd(list, rf, col, lastline);
        auto trs = std::make_unique<std::vector<TTdTransitionRec>>();
        for (int l = rf; l <= rl; ++l) {
            const std::string_view line = list.LineView(l);
            const auto w = SeekStringViews(line);
            const bool beta = coef == 3 && gamtext::Contains(line, "BET");
            TTdTransitionRec ex, de;
            if (static_cast<int>(w.size()) < coef + 2 || !TryStrToInt(w[0], ex.begorb) ||
                !TryStrToInt(w[1], ex.finorb) || !TryStrToFloat(w[static_cast<size_t>(coef)], ex.transcoef) ||
                !TryStrToFloat(w[static_cast<size_t>(coef + 1)], de.transcoef))
                MarkJobError(step);
            ex.begorbbeta = ex.finorbbeta = beta;
            de.begorb = ex.finorb;
            de.finorb = ex.begorb;
            de.begorbbeta = de.finorbbeta = beta;
            de.IsDeExcitation = true;
            trs->push_back(ex);
            trs->push_back(de);
            step.AddSourceLine(l, list);
        }
        band.Transitions = std::move(trs);
    }
}

} // namespace gamscf

bool FindReadSCFCyclesFromGamessList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline) {
    static const TColumnMarker scfmarks[8] = {
        {"TOTAL ENERGY       E CHANGE", 17},
        {"TOTAL ENERGY          DEL(E)", 10},
        {"TOTAL ENERGY      E CHANGE", 15},
        {"TOTAL ENERGY      DEL(E)", 11},
        {"TOTAL ENERGY      E CHANGE", 12},
        {"TOTAL ENERGY       E CHANGE", 14},
        {"TOTAL ENERGY        E CHANGE", 15},
        {"TOTAL ENERGY        E CHANGE", 18}};
    static const TMarkerSet markers{std::span<const TColumnMarker>(scfmarks)};
    int num = -1;
    const int header = list.FindCopiesFromTo(markers, begline, lastline, num);
    if (header < 0 || num < 0) return false;
    int end = list.FindFreeString(header + 1, lastline);
    if (end < 0 || end > lastline) end = lastline;
    TDoubleArray energies;
    for (int l = header + 1; l < end; ++l) {
        const std::string_view row = list.LineView(l);
        double v = 0;
        if (num == 1) {
            if (!gamscf::TwoDashes(row, 14) && gamtext::Ch(row, 15) == '.' && gamtext::Float(row, 5, 18, v)) {
                energies.Add(v);
                step.AddSourceLine(l, 5, 22);
            }
            if (!gamscf::TwoDashes(row, 12) && gamtext::Ch(row, 13) == '.' && gamtext::Float(row, 5, 18, v)) {
                energies.Add(v);
                step.AddSourceLine(l, 5, 22);
            }
            continue;
        }
        int beg = 0, width = 0;
        if (!gamscf::ScfRowEnergy(row, num, beg, width)) continue;
        if (!gamtext::Float(row, beg, width, v)) continue;
        energies.Add(v);
        step.AddSourceLine(l, beg, beg + width - 1);
    }
    step.SetSCFCycles(&energies);
    begline = header;
    lastline = end;
    return true;
}

bool FindReadTDDFTFromGamessList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline) {
    gamscf::ReadQdpt2(step, list, begline, lastline);
    if (!gamscf::JobAsksForExcitedStates(step.FParentJob)) return false;
    int kind = -1;
    const int header = list.FindCopiesFromTo(
        {{"EXCITATION ENERGIES", 36}, {"SUMMARY OF TDDFT RESULTS", 27}, {"SUMMARY OF TDDFT RESULTS", 19}}, begline,
        lastline, kind);
    if (header < 0) return false;
    if (kind == 0)
        gamscf::ReadKind0(step, list, begline, header, lastline);
    else
        gamscf::ReadKind1(step, list, begline, header, lastline);
    step.CheckBadExcitationsWithDeexShowWarning();
    return true;
}
