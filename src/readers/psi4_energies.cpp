// Totals of correlated methods, of cbs() and of finite differences in PSI4 outputs.
#include "readers/psi4_energies.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "readers/psi4_runs.h"
#include "results/parser_list.h"

namespace psi4out {

namespace {

// "SCS-MP2", "SOS-PI-MP2", "SCSN-OMP2", "SCS-OMP2-VDW": scaled variants of a method.
bool SpinScaled(std::string_view method) {
    return method.starts_with("SCS") || method.starts_with("SOS") || method.find("-SCS") != std::string_view::npos ||
           method.find("-SOS") != std::string_view::npos;
}

// The number that is the first word of `rest` after its leading `sign` ("=" or ":").
bool ValueAfter(std::string_view rest, char sign, double& v) {
    rest = CuttenStringView(rest);
    if (rest.empty() || rest.front() != sign) return false;
    const std::string_view word = GetSubStringViewByNumInString(rest.substr(1), 0);
    return !word.empty() && TryStrToFloat(word, v);
}

// The number that is the first word of `rest`, after a "=" or ":" when there is one.
bool ValueAfterAnySign(std::string_view rest, double& v) {
    rest = CuttenStringView(rest);
    if (!rest.empty() && (rest.front() == '=' || rest.front() == ':')) rest.remove_prefix(1);
    const std::string_view word = GetSubStringViewByNumInString(rest, 0);
    return !word.empty() && TryStrToFloat(word, v);
}

// "* CCSD(T) total energy                  =  -75.017834880709472" (ccenergy, cctriples),
// "* CCSD total energy:   -76.344661646980" and "* CCSD(T) total energy   -76.27186692" (fnocc),
// "*   ODC-12 Total Energy     =     -75.013228618563730" and "*DCFT Total Energy = ..." (dcft).
bool StarredTotal(std::string_view t, double& v) {
    if (!t.starts_with("*")) return false;
    size_t k = t.find(" total energy");
    if (k == std::string_view::npos) k = t.find(" Total Energy");
    if (k == std::string_view::npos) return false;
    const std::string_view method = CuttenStringView(t.substr(1, k - 1));
    return !method.empty() && !SpinScaled(method) && ValueAfterAnySign(t.substr(k + 13), v);
}

// "OMP2 Total Energy (a.u.)           :   -76.23167597922692" (the occ modules).
bool AuTotal(std::string_view t, double& v) {
    const size_t k = t.find(" Total Energy (a.u.)");
    if (k == std::string_view::npos || k == 0) return false;
    const std::string_view method = t.substr(0, k);
    return method.find(' ') == std::string_view::npos && !SpinScaled(method) && ValueAfter(t.substr(k + 20), ':', v);
}

// "Total Energy              =     -76.2612167023710015 [Eh]" of a DF-MP2 section (its
// "SCS Total Energy" follows; the SCF prints its total without the unit).
bool EhTotal(std::string_view t, double& v) {
    return t.starts_with("Total Energy") && t.ends_with("[Eh]") && ValueAfter(t.substr(12), '=', v);
}

// "@Total DLPNO-CCSD(T) Energy: -76.241120282554".
bool AtTotal(std::string_view t, double& v) {
    if (!t.starts_with("@Total ")) return false;
    const size_t k = t.rfind(" Energy:");
    if (k == std::string_view::npos || k <= 7) return false;
    return !SpinScaled(t.substr(7, k - 7)) && ValueAfter(t.substr(k + 7), ':', v);
}

// "Total MP energy =  -25.210992185954296": the highest order of DETCI's perturbation series.
bool MpSeriesTotal(std::string_view t, double& v) {
    return t.starts_with("Total MP energy") && ValueAfter(t.substr(15), '=', v);
}

bool CorrelatedTotalLine(std::string_view line, double& v) {
    const std::string_view t = CuttenStringView(line);
    if (t.find("otal") != std::string_view::npos &&
        (StarredTotal(t, v) || AuTotal(t, v) || EhTotal(t, v) || AtTotal(t, v) || MpSeriesTotal(t, v)))
        return true;
    return t.find(" Root ") != std::string_view::npos && CiRootTotal(t, v);
}

// "Total DLPNO-MP2 Correlation Energy:  -0.201577801983": a correlation energy whose total
// the module does not print.
bool CorrelationOnlyLine(std::string_view line, double& v) {
    const std::string_view t = CuttenStringView(line);
    if (!t.starts_with("Total ")) return false;
    const size_t k = t.find(" Correlation Energy:");
    return k != std::string_view::npos && k > 6 && !SpinScaled(t.substr(6, k - 6)) && ValueAfter(t.substr(k + 19), ':', v);
}

// "Total Energy =      -76.0267872755937049" of the SCF's energetics, the nearest before `before`
// after the structure table before it; -1 without one.
int ScfTotalBefore(const TParserList& list, int before, double& v) {
    for (int l = before - 1; l >= 0; --l) {
        if (TableHeader(list.LineView(l))) return -1;
        const std::string_view t = CuttenStringView(list.LineView(l));
        if (t.starts_with("Total Energy") && !t.ends_with("]") && ValueAfter(t.substr(12), '=', v)) return l;
    }
    return -1;
}

// The "total CBS" table at `total` lists `energy` among its numbers (as printed, to 8 decimals).
bool CbsTableLists(const TParserList& list, int total, int from, double energy) {
    int l = total - 1;
    while (l > from && list.LineView(l).find("CBS Results") == std::string_view::npos) --l;
    for (; l < total; ++l)
        for (std::string_view w : SeekStringViews(list.LineView(l), 16)) {
            double v = 0;
            if (w.find('.') != std::string_view::npos && TryStrToFloat(w, v) && std::abs(v - energy) < 1e-8) return true;
        }
    return false;
}

// The rows "label:  value" from the first line after `header` that is not blank to the next
// blank line (at most `count` lines on).
std::vector<int> RowsAfter(const TParserList& list, int header, int last, int count) {
    std::vector<int> rows;
    for (int l = header + 1; l <= std::min(last, header + count); ++l) {
        if (CuttenStringView(list.LineView(l)).empty()) {
            if (rows.empty()) continue;
            break;
        }
        rows.push_back(l);
    }
    return rows;
}

// The number after the label of a row that begins with `label`.
std::optional<double> RowValue(const TParserList& list, int row, std::string_view label) {
    const std::string_view t = CuttenStringView(list.LineView(row));
    double v = 0;
    if (!t.starts_with(label) || !TryStrToFloat(GetSubStringViewByNumInString(t.substr(label.size()), 0), v))
        return std::nullopt;
    return v;
}

// The free energy of the method among the results at the temperature the run asked for,
// which end the block. Their header gives the temperature in whole kelvins only: it is not taken.
void TakeWarmResults(const TParserList& list, int last, TCompositeTotal& t) {
    const int warm = list.FindSubString("Kelvin Results  <==", t.Line + 1, std::min(last, t.Line + 4));
    if (warm < 0) return;
    const std::string label = t.Method + " free energy:";
    const int free = list.FindCuttenFirst(label, warm + 1, std::min(last, warm + 12));
    if (free < 0) return;
    t.Thermo.TotalG = RowValue(list, free, label);
    t.Last = free;
}

} // namespace

bool CiRootTotal(std::string_view line, double& v) {
    const std::vector<std::string_view> w = SeekStringViews(line);
    return w.size() >= 6 && w[1] == "Root" && w[2] == "0" && w[3] == "energy" && w[4] == "=" &&
           !w[0].ends_with("SCF") && TryStrToFloat(w[5], v);
}

std::optional<TEnergyLine> CorrelatedTotal(const TParserList& list, int first, int last) {
    for (int l = std::min(last, list.Count() - 1); l >= std::max(0, first); --l) {
        double v = 0;
        if (CorrelatedTotalLine(list.LineView(l), v)) return TEnergyLine{v, l};
        if (!CorrelationOnlyLine(list.LineView(l), v)) continue;
        double scf = 0;
        const int reference = ScfTotalBefore(list, l, scf);
        if (reference >= 0) return TEnergyLine{scf + v, l, reference};
    }
    return std::nullopt;
}

std::optional<TEnergyLine> CbsTotal(const TParserList& list, int first, int last, std::optional<double> own) {
    last = std::min(last, list.Count() - 1);
    std::optional<TEnergyLine> firsttotal;
    int from = std::max(0, first);
    for (int l = from; l <= last; ++l) {
        double v = 0;
        if (!CbsTotalLine(list.LineView(l), v)) continue;
        if (!firsttotal) firsttotal = TEnergyLine{v, l};
        if (!own || CbsTableLists(list, l, from, *own)) return TEnergyLine{v, l};
        from = l + 1;
    }
    return firsttotal;
}

std::optional<TEnergyLine> UndisplacedEnergy(const TParserList& list, int first, int last) {
    last = std::min(last, list.Count() - 1);
    for (int l = std::max(0, first); l <= last; ++l) {
        const std::string_view s = list.LineView(l);
        const size_t at = s.find("Energy without displacement:");
        if (at == std::string_view::npos) continue;
        double v = 0;
        const std::string_view word = GetSubStringViewByNumInString(s.substr(at + 28), 0);
        if (!word.empty() && TryStrToFloat(word, v)) return TEnergyLine{v, l};
    }
    return std::nullopt;
}

std::optional<TCompositeTotal> CompositeTotal(const TParserList& list, int first, int last) {
    last = std::min(last, list.Count() - 1);
    const int zero = list.FindCutten("==>  0 Kelvin Results  <==", std::max(0, first), last);
    if (zero < 0) return std::nullopt;
    const std::vector<int> rows = RowsAfter(list, zero, last, 8);
    if (rows.empty()) return std::nullopt;
    // The last row is the method run ("G2:" after "G1:" and "G2(MP2):").
    TCompositeTotal t;
    t.Line = rows.back();
    const std::string_view label = GetSubStringViewByNumInString(list.LineView(t.Line), 0);
    if (label.size() < 2 || label.back() != ':') return std::nullopt;
    t.Method = std::string(label.substr(0, label.size() - 1));
    const std::optional<double> total = RowValue(list, t.Line, label);
    if (!total) return std::nullopt;
    t.Total = *total;
    const int components = list.FindSubString("Energy Components  <==", zero - 1, std::max(first, zero - 15));
    t.First = components >= 0 ? components : zero;
    t.Last = t.Line;
    t.Thermo.ZPE = RowValue(list, list.FindCuttenFirst("E(ZPE):", t.First, zero), "E(ZPE):");
    TakeWarmResults(list, last, t);
    return t;
}

} // namespace psi4out
