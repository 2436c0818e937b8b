// Excited states of Gaussian (TD, TDA, CIS, ZINDO) and Q-Chem outputs: bands
// with energies, strengths, transition vectors and orbital transitions.
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"
#include "results/excited_states.h"
#include "results/gaussian_columns.h"
#include "results/job_data.h"

namespace excitedstates {

using gausstext::At;
using gausstext::Ch;
using gausstext::Cols;

// One kind of transition table: the header text and the column it starts at, the name its spectrum
// gets, and the place of the band's value among the numbers of a row. Places count from 0 and the
// vector takes 0 to 2, so 3 is the fourth number.
struct TVectTableHeader {
    const char* header;
    int column;
    const char* spectrum;
    int valuenum;  // -1: no value (magnetic tables)
    TBandValueKind kind = TBandValueKind::OscillatorStrength;
};

constexpr TBandValueKind Rotatory = TBandValueKind::RotatoryStrength;

// The electric and velocity dipole headers are listed twice, differing in letter case, because the
// value stands at place 3 under one spelling and at 4 under the other. A marker's index in the
// search is used as the index here.
const TVectTableHeader VectHeaders[12] = {
    {"Ground to excited state Transition electric dipole moments", 2,
     "Ground to excited state transition electric dipole moments, fOsc", 3},
    {"Ground to excited state transition velocity dipole Moments", 2,
     "Ground to excited state transition velocity dipole Moments, fOsc", 3},
    {"Ground to excited state transition magnetic dipole Moments", 2,
     "Ground to excited state transition magnetic dipole Moments, fOsc", -1},
    {"<0|del|b> * <b|rxdel|0>  (Au), Rotatory Strengths", 2, "<0|del|b> * <b|rxdel|0>  (Au), Rotatory Strengths R", 3,
     Rotatory},
    {"<0|r|b> * <b|rxdel|0>  (Au), Rotatory Strengths", 2, "<0|r|b> * <b|rxdel|0>  (Au), Rotatory Strengths R", 3,
     Rotatory},
    {"<0|del|b> * <b|r|0>", 3, "<0|del|b> * <b|r|0>, Osc.(frdel)", 3},
    {"Ground to excited state transition electric dipole moments", 2,
     "Ground to excited state transition electric dipole moments, fOsc", 4},
    {"Ground to excited state transition velocity dipole moments", 2,
     "Ground to excited state transition velocity dipole Moments, fOsc", 4},
    {"Ground to excited state transition magnetic dipole moments", 2,
     "Ground to excited state transition magnetic dipole Moments, fOsc", -1},
    {"<0|del|b> * <b|rxdel|0> + <0|del|b> * <b|delr+rdel|0>", 2,
     "<0|del|b> * <b|rxdel|0> + <0|del|b> * <b|delr+rdel, Rotatory Strengths R", 3, Rotatory},
    {"1/2[<0|r|b>*<b|rxdel|0> + (<0|rxdel|b>*<b|r|0>)*]", 2,
     "1/2[<0|r|b>*<b|rxdel|0> + (<0|rxdel|b>*<b|r|0>)*], Rotatory Strengths R", 3, Rotatory},
    {"1/2[<0|del|b>*<b|r|0> + (<0|r|b>*<b|del|0>)*]", 3,
     "1/2[<0|del|b>*<b|r|0> + (<0|r|b>*<b|del|0>)*], Osc.(frdel)", 4},
};

void MarkError(TStepGeometry& step) {
    if (step.FParentJob) step.FParentJob->FSignificantReadError = true;
}

// Adds one spectrum with a vector, and where the table has one a value, for each band. Rows carry
// over to bands by their order alone, so the bands must have been set before.
void ReadVectTable(TStepGeometry& step, const TParserList& list, int header, const TVectTableHeader& h) {
    TSpectrumData& sp = *step.FSpectrum;
    int r0 = -1;
    // A data row is known by the decimal point in column 21; the first one is expected at most
    // five lines below the header.
    for (int l = header; l <= header + 5; ++l)
        if (Ch(list.GetLine(l), 21) == '.') {
            r0 = l;
            break;
        }
    if (r0 < 0) return;
    const int end = list.FindCharAbsenseSafe('.', 21, r0, list.Count() - 1);
    // With another number of rows than bands the rows could not be matched by order, so the table
    // is passed over before anything is added.
    if (end - r0 != sp.BandsCount()) return;
    if (!sp.AddSpectrum(h.spectrum)) return;
    TSpectrumRec& s = sp.FSpectrums.back();
    s.Bands.resize(static_cast<size_t>(sp.BandsCount()));
    s.HasVects = true;
    s.ValueKind = h.kind;
    for (int k = 0; k < sp.BandsCount(); ++k) {
        const int l = r0 + k;
        std::unique_ptr<TDoubleArray> nums = ExtractFloatDigitsFromStringByPoint(list.GetLine(l));
        const int cnt = nums ? nums->fcount : 0;
        TTransDataRec& b = s.Bands[static_cast<size_t>(k)];
        if (cnt >= 3)
            b.vect = {(*nums)[0], (*nums)[1], (*nums)[2]};
        else
            s.HasVects = false;
        if (h.valuenum >= 0) {
            s.HasFVals = cnt > h.valuenum;
            if (s.HasFVals) b.val = (*nums)[h.valuenum];
        } else {
            s.HasFVals = false;
        }
        step.AddSourceLine(l, list);
    }
    if (!s.HasVects) MarkError(step);
}

} // namespace excitedstates

// Splits an orbital label into number and spin: "12B" gives 12 with beta set, "7A" gives 7 without
// it, and a blank text gives 0. The text is cut at the letter, so anything behind it is ignored.
int SafeStrToOrbNumAndAB(std::string_view str, bool& beta) {
    beta = false;
    if (!StringFilled(str)) return 0;
    std::string t = gausstext::Lower(CuttenStringView(str));
    size_t p = t.find('b');
    if (p != std::string::npos) {
        beta = true;
        t.resize(p);
    } else if ((p = t.find('a')) != std::string::npos) {
        t.resize(p);
    }
    return SafeStrToInt(t, 0);
}

// Reads the states of one step into its spectrum. begline and lastline come in as the search range
// and, on success, go out as the lines of the first and last state; when false is returned they
// and the spectrum are unchanged.
bool FindReadTDDFTFromGaussList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline) {
    using namespace excitedstates;
    int foundnum = -1;
    // Only tells whether and where the tables begin; they are read last, since they need the band
    // count.
    const int vecstart = list.FindCopiesFromTo({{"Ground to excited state Transition electric dipole moments", 2},
                                                {"Ground to excited state transition electric dipole moments", 2}},
                                               begline, lastline, foundnum);
    TJobData* job = step.FParentJob;
    // The kind of calculation is known only from the job's route section, so a step without a job
    // gives nothing.
    if (!job) return false;
    std::vector<std::string> names;
    auto addname = [&](const char* n) {
        for (const auto& s : names)
            if (s == n) return;
        names.push_back(n);
    };
    // The order sets the priority: only the first name found is used, so "td" wins over "zindo".
    if (job->KeywordIsInRouteSection("td")) addname("TD spectrum");
    if (job->KeywordIsInRouteSection("tda")) addname("TD spectrum");
    if (job->KeywordIsInRouteSection("cis")) addname("CIS spectrum");
    if (job->KeywordIsInRouteSection("zindo")) addname("ZINDO spectrum");
    if (names.empty()) return false;
    const int ex = list.FindCopyFromTo("Excitation energies and oscillator strengths", 2, begline, lastline);
    if (ex < 0) return false;
    TIntArray states = list.FindAllCopiesFromTo("Excited State", 2, ex + 1, lastline);
    if (states.fcount == 0) return false;
    TSpectrumData& sp = *step.FSpectrum;
    // Drops what the step held before, so that the new spectrum is the one at index 0.
    sp.Clear();
    sp.AddSpectrum(names[0]);
    sp.SetBandsCount(states.fcount);
    TSpectrumRec& spec = sp.FSpectrums[0];
    for (int p = 0; p < states.fcount; ++p) {
        const int l = states[p];
        const std::string_view s = list.GetLine(l);
        std::vector<std::string_view> w = SeekStringViews(s);
        TBandEnergyRec& e = sp.Energies[static_cast<size_t>(p)];
        // A number stands in the word before its unit, hence the start at 1. The wavenumber
        // follows from the wavelength: 500 nm gives 20000.
        for (size_t k = 1; k < w.size(); ++k) {
            if (w[k] == "eV") TryStrToFloat(w[k - 1], e.ev);
            if (w[k] == "nm" && TryStrToFloat(w[k - 1], e.nm)) e.cmm1 = 1e7 / Safe(e.nm);
        }
        TTransDataRec& band = spec.Bands[static_cast<size_t>(p)];
        const size_t m = w.size();
        // The strength is looked for in the last two words, as "f=0.0123". An index of m means
        // there is no such word and is skipped.
        for (size_t k : {m >= 1 ? m - 1 : m, m >= 2 ? m - 2 : m}) {
            if (k >= m) continue;
            if (w[k].substr(0, 2) == "f=") TryStrToFloat(w[k].substr(2), band.val);
        }
        step.AddSourceLine(l, list);
        int foundn = -1;
        int last = l + 10 < list.Count() - 1 ? l + 10 : list.Count() - 1;
        const int t0 = list.FindCopiesFromTo({{"->", 10}, {"<-", 10}}, l, last, foundn);
        if (t0 < 0) continue;
        auto rows = std::make_unique<std::vector<TTdTransitionRec>>();
        int t = t0;
        for (; t <= lastline; ++t) {
            const std::string_view r = list.GetLine(t);
            // Both arrows start in column 10, so "->" has its '>' in column 11 and "<-" its '<' in
            // column 10. The first line with neither ends the rows.
            if (!(Ch(r, 11) == '>' || Ch(r, 10) == '<')) break;
            TTdTransitionRec tr;
            tr.begorb = SafeStrToOrbNumAndAB(Cols(r, 1, 8), tr.begorbbeta);
            tr.finorb = SafeStrToOrbNumAndAB(Cols(r, 12, 17), tr.finorbbeta);
            // A coefficient that does not convert becomes 0 and the row is kept, so the orbital
            // pair is not lost.
            if (!TryStrToFloat(CuttenStringView(Cols(r, 22, 30)), tr.transcoef)) tr.transcoef = 0;
            tr.IsDeExcitation = Ch(r, 10) == '<';
            rows->push_back(tr);
        }
        if (t > t0) step.AddSourceLineStrip(list, t0, t - 1);
        band.Transitions = std::move(rows);
    }
    begline = states[0];
    lastline = states[states.fcount - 1];
    // ReadVectTable adds spectra, which may move the stored ones, so spec must not be used from
    // here on.
    if (vecstart >= 0) {
        std::vector<TColumnMarker> m;
        for (const auto& h : VectHeaders) m.push_back({h.header, h.column});
        TMarkerSet set(m);
        TIntArray nums;
        // lastline is the last state's line by now, so the tables are searched between vecstart
        // and that line.
        TIntArray heads = list.FindAllCopiesFromTo(set, vecstart, lastline, nums);
        for (int k = 0; k < heads.fcount; ++k) ReadVectTable(step, list, heads[k], VectHeaders[nums[k]]);
    }
    return true;
}

// Reads each block of excitation energies in the range as a spectrum of its own, named by the
// block's title line. The range is left as it was, and the result is true once one spectrum has
// been added.
bool FindReadTDDFTFromQChemList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline) {
    using namespace excitedstates;
    constexpr double HartreeEv = 27.2114214632408;
    constexpr double HartreeCm = 219474.6111925611962;
    bool any = false;
    int from = begline;
    TSpectrumData& sp = *step.FSpectrum;
    while (true) {
        const int h = list.FindCopyFromTo("Excitation Energies", 20, from, lastline);
        if (h < 0) break;
        // Starts five lines below the title so that a dashed line close to it is not taken for the
        // end of the block.
        const int end = list.FindCopyFromTo("------", 2, h + 5, lastline);
        if (end < 0) break;
        // Set before the checks below, so that a block without states is passed and the loop still
        // moves on.
        from = end + 1;
        TIntArray states = list.FindAllCopiesFromTo("Excited state", 2, h, end);
        if (states.fcount == 0) continue;
        sp.SetBandsCount(states.fcount);
        // When the spectrum is not added, reading stops, but the blocks already read stay.
        if (!sp.AddSpectrum(CuttenString(list.GetLine(h)))) break;
        const int si = sp.SpectrumsCount() - 1;
        TSpectrumRec& s = sp.FSpectrums[si];
        s.Bands.resize(static_cast<size_t>(states.fcount));
        s.HasVects = true;
        any = true;
        for (int k = 0; k < states.fcount; ++k) {
            const int l = states[k];
            TBandEnergyRec& e = sp.Energies[static_cast<size_t>(k)];
            // The other values of a state hang on its energy: without it the job is marked and the
            // rest of this block's states are left unread.
            if (!gausstext::ColsFloat(list.GetLine(l), 45, 54, e.ev)) {
                MarkError(step);
                break;
            }
            // Goes through hartree: 2.72114 eV is about 0.1 hartree, which gives about 21947 per
            // cm and 455.6 nm.
            e.cmm1 = e.ev / HartreeEv * HartreeCm;
            e.nm = 1e7 / Safe(e.cmm1);
            step.AddSourceLine(l, 45, 54);
            TTransDataRec& band = s.Bands[static_cast<size_t>(k)];
            // A state's details are looked for at most ten lines below it, and not past the range.
            const int last = l + 10 < lastline ? l + 10 : lastline;
            const int st = list.FindCopyFromTo("Strength", 5, l, last);
            if (st >= 0) {
                band.val = gausstext::ColsFloatOr0(list.GetLine(st), 17, 33);
                step.AddSourceLine(st, 17, 54);
            }
            const int tm = list.FindCopyFromTo("Trans. Mom.:", 5, l, last);
            double x = 0, y = 0, z = 0;
            if (tm >= 0 && gausstext::ColsFloat(list.GetLine(tm), 17, 24, x) &&
                gausstext::ColsFloat(list.GetLine(tm), 28, 35, y) && gausstext::ColsFloat(list.GetLine(tm), 39, 46, z)) {
                band.vect = {x, y, z};
                step.AddSourceLine(tm, 17, 48);
            } else {
                // A single state without a readable vector clears the flag for the whole spectrum.
                s.HasVects = false;
            }
            const int ar = list.FindCopyFromTo("-->", 17, l, last);
            // The coefficient is cut from column 41 on, so a row with its decimal point right
            // there is laid out differently and its transitions are not read.
            if (ar >= 0 && Ch(list.GetLine(ar), 41) != '.') {
                auto rows = std::make_unique<std::vector<TTdTransitionRec>>();
                // The arrow starts in column 17, so the first line without a '-' there ends the
                // rows.
                for (int r = ar; r <= lastline && Ch(list.GetLine(r), 17) == '-'; ++r) {
                    const std::string_view t = list.GetLine(r);
                    TTdTransitionRec tr;
                    // An orbital number that does not convert marks the job, but the row is still
                    // added.
                    if (!gausstext::ColsInt(t, 10, 14, tr.begorb) || !gausstext::ColsInt(t, 23, 27, tr.finorb))
                        MarkError(step);
                    tr.transcoef = gausstext::ColsFloatOr0(t, 41, 48);
                    tr.IsDeExcitation = gausstext::Contains(t, "Y:");
                    rows->push_back(tr);
                    step.AddSourceLine(r, list);
                }
                band.Transitions = std::move(rows);
                // With several blocks the last one that has transitions is remembered.
                sp.NumOfSpectrumWithTransitions = si;
            }
        }
        if (!s.HasVects) MarkError(step);
    }
    return any;
}
