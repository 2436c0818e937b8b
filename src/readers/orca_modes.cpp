// Normal modes of an ORCA job with their IR and Raman data, and its thermochemistry.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "foundation/number_format.h"
#include "foundation/text_helpers.h"
#include "molecule/chem_data.h"
#include "orbitals/orbital_list.h"
#include "platform/random.h"
#include "readers/orca_reader.h"
#include "readers/reader_text.h"
#include "readers/gaussian_reader.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/job_splitting.h"
#include "results/reader_numbers.h"
#include "orbitals/orbital_table_readers.h"
#include "readers/orca_job_state.h"

namespace orcajob {

using gamtext::Ch;
using gamtext::Cols;
using readertext::FirstContaining;

void TOrcaJobReader::ReadModes(int freqline) {
    const int N = job.fatoms.fcount;
    const int nm = Find("NORMAL MODES", 1, freqline);
    if (nm < 0 || N <= 0) return;
    const bool classic = FindIn(".", 16, nm, nm + 20) >= 0;
    const int P = classic ? 16 : 10;
    const int D = classic ? 3 * N + 2 : 3 * N + 3;
    int data = FindIn(".", P, nm, nm + 20 + (classic ? 0 : 1));
    while (data >= 0) {
        reached = std::max(reached, data);
        const std::string_view first = Line(data);
        const int modes = static_cast<int>(std::count(first.begin(), first.end(), '.'));
        for (int q = 0; q < modes; ++q) {
            const int col = P - 4 + 11 * q;
            TFreqGeometry* m = job.AddMode();
            int row = data;
            for (int a = 0; a < N; ++a) {
                if (job.fatoms[a] <= 0) {
                    m->Add({});
                    continue;
                }
                auto v = [&](int r) { return SafeStrToFloat(Cols(Line(r), col, 11), 0); };
                m->Add({v(row), v(row + 1), v(row + 2)});
                row += 3;
            }
            if (!classic) m->FSym = std::string(CuttenStringView(Cols(Line(data - 1), col, 17)));
            m->AddSourceSection(list, data, data + 3 * N - 1, col, col + 10);
        }
        data = FindIn(".", P, data + 3 * N, data + D + 2);
    }
}

void TOrcaJobReader::ReadThermo(int freqline) {
    const int th = Find("THERMOCHEMISTRY AT", 1, freqline);
    if (th < 0) return;
    reached = std::max(reached, th);
    job.fdescription.Add("");
    const int from = job.fdescription.Count();
    // ORCA 2.6 to 4.1 print "Final Gibbs free enthalpy", later versions "Final Gibbs free energy".
    const std::string marks[6] = {"Temperature",
                                  "Summary of contributions to the inner energy U",
                                  "Total Enthalpy",
                                  "Electronic entropy",
                                  "Final Gibbs free energy",
                                  "Final Gibbs free enthalpy"};
    const int cols[6] = {1, 1, 1, 1, 1, 1};
    const int counts[6] = {2, 8, 1, 6, 1, 1};
    job.SearchConspect(list, TConspectMarkers{marks, cols, counts, 6}, th, lastline);
    const TParserList& d = job.fdescription;
    const int dl = d.Count() - 1;
    TThermochemRec& t = job.FThermochemData;
    auto lastpoint = [](std::string_view s) -> std::optional<double> {
        const std::unique_ptr<TDoubleArray> n = ExtractFloatDigitsFromStringByPoint(s);
        if (n->fcount == 0) return std::nullopt;
        return n->GetItem(n->fcount - 1);
    };
    int wording = -1;
    int l = d.FindCopiesFromTo({{"Final Gibbs free energy", 1}, {"Final Gibbs free enthalpy", 1}}, from, dl, wording);
    if (l >= 0) {
        // The number after "...", whose column differs between the two wordings.
        double v = 0;
        if (readertext::NumberAfter(d.LineView(l), "...", v)) {
            t.TotalG = v;
        } else {
            job.FSignificantReadError = true;
        }
    }
    if ((l = d.FindCopyFromTo("Temperature", 1, from, dl)) >= 0) t.Temper = lastpoint(d.LineView(l));
    if ((l = d.FindCopyFromTo("Pressure", 1, from, dl)) >= 0) t.Pressure = lastpoint(d.LineView(l));
    if ((l = d.FindCopyFromTo("Zero point energy", 1, from, dl)) >= 0) t.ZPE = lastpoint(Cols(d.LineView(l), 37, 16));
    if ((l = d.FindCopyFromTo("Final entropy term", 1, from, dl)) >= 0)
        t.TotalSCal = lastpoint(Cols(d.LineView(l), 57, 20));
    if (t.TotalSCal && t.Temper) {
        double temp = *t.Temper;
        if (std::fabs(temp) < 1e-10) temp = temp < 0 ? -1e-10 : 1e-10;
        t.TotalSCal = *t.TotalSCal * 1000 / temp;
    }
}

void TOrcaJobReader::ReadFrequencyData(int freqline) {
    const int modes = job.FrequenciesCount();
    const int fl = FindIn(".", 16, freqline + 1, freqline + 20);
    const int fabsent = fl >= 0 ? list.FindCharAbsense('.', 16, fl, lastline) : -1;
    if (fl >= 0 && fabsent >= 0 && fabsent - fl == modes) {
        for (int i = 0; i < modes; ++i) {
            const std::unique_ptr<TDoubleArray> d = ExtractFloatDigitsFromStringByPoint(Line(fl + i));
            if (d->fcount > 0) job.Mode(i)->FFreq = d->GetItem(0);
            job.Mode(i)->AddSourceLine(fl + i, list);
        }
        // IR intensities: "6:  freq  eps  Int ..." (newer layout) or "6:  freq  T**2 ...".
        const int ir = Find("IR SPECTRUM", 1, fabsent);
        const int ts = ir >= 0 ? FirstContaining(list, ':', ir, std::min(ir + 20, lastline)) : -1;
        const int tabsent = ts >= 0 ? list.FindCharAbsenseInAnyPosition(':', ts, lastline) : -1;
        if (tabsent >= 0) {
            const bool newer = list.FindCopyFromToInAnyPosition("km/mol", std::max(begline, ts - 10),
                                                                std::min(ts + 5, lastline)) >= 0;
            for (int i = 0; i < modes; ++i) {
                job.Mode(i)->FIRInten = 0;
            }
            for (int l = ts; l < tabsent; ++l) {
                const std::vector<std::string> w = SeekStrings(Line(l));
                int m = -1;
                try {
                    if (w.empty() || !TryExtractIntDigitFromAnyString(w.front(), m)) continue;
                } catch (const EQuorvantaError&) {
                    continue;
                }
                if (m < 0 || m >= modes) continue;
                const std::unique_ptr<TDoubleArray> d = ExtractFloatDigitsFromStringByPoint(Line(l));
                const int k = newer ? 2 : 1;
                TFreqGeometry* g = job.Mode(m);
                g->FIRInten = d->fcount > k ? std::optional(d->GetItem(k)) : std::nullopt;
                g->AddSourceLine(l, list);
            }
        }
        // Raman activities.
        const int ra = Find("RAMAN SPECTRUM", 1, fabsent);
        const int rs = ra >= 0 ? FindIn(".", 16, ra, ra + 20) : -1;
        const int rabsent = rs >= 0 ? list.FindCharAbsense('.', 16, rs, lastline) : -1;
        if (rabsent >= 0) {
            for (int i = 0; i < modes; ++i) {
                job.Mode(i)->FRamAct = 0;
            }
            for (int l = rs; l < rabsent; ++l) {
                const std::string_view s = Line(l);
                const size_t colon = s.find(':');
                int m = -1;
                if (colon == std::string_view::npos || !TryStrToIntStd(CuttenStringView(s.substr(0, colon)), m)) {
                    job.FSignificantReadError = true;  // a row without its mode number
                    continue;
                }
                if (m < 0 || m >= modes) continue;
                TFreqGeometry* g = job.Mode(m);
                double v = 0;
                g->FRamAct = TryStrToFloat(Cols(s, 19, 14), v) ? std::optional(v) : std::nullopt;
                g->AddSourceLine(l, 19, 32);
            }
        }
    }
    if (job.FFreqSections) {
        *job.FFreqSections = {{0, modes - 1}};
        for (int i = 0; i < modes; ++i) job.Mode(i)->FParentGeometry = job.GetMainGeometry();
    }
    ReadThermo(freqline);
    job.StandCheckZeroFreqsCount();
    job.UpdateFreqsNames();
}

} // namespace orcajob
