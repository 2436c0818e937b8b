// The summary a Gaussian composite method (G2, G3, G4, CBS-QB3 ...) prints at the end of
// its last step:
//  Temperature=              298.150000 Pressure=                      1.000000
//  E(ZPE)=                     0.050251 E(Thermal)=                    0.053306
//  ... the components ...
//  G4(0 K)=                  -78.521880 G4 Energy=                   -78.518825
//  G4 Enthalpy=              -78.517880 G4 Free Energy=              -78.542752
#include <optional>
#include <string>
#include <vector>

#include "foundation/text_basic.h"
#include "readers/composite_totals.h"
#include "readers/gaussian_job_state.h"
#include "readers/reader_text.h"
#include "results/gaussian_columns.h"

namespace gausscomposite {

constexpr std::string_view ZeroKelvin = "(0 K)=";

// "CBS-QB3" of " CBS-QB3 (0 K)=   -40.409988 CBS-QB3 Energy= ...".
std::string MethodOf(std::string_view line) {
    return std::string(CuttenStringView(line.substr(0, line.find(ZeroKelvin))));
}

// Whether a route line of the file up to `last` names the method as a word ("#p G4",
// "# cbs-qb3 geom=connectivity"; options in brackets aside).
bool RouteNames(const TParserList& list, int last, const std::string& method) {
    const std::string m = gausstext::Lower(method);
    for (int l = list.FindCopyFromTo("#", 2, 0, last); l >= 0; l = list.FindCopyFromTo("#", 2, l + 1, last))
        for (std::string w : SeekStrings(ReplaceCharsInString(gausstext::Lower(list.GetLine(l)), '/', ' '))) {
            w = w.substr(0, w.find('('));
            if (w == m) return true;
        }
    return false;
}

// The "(0 K)=" line of the total: of the method the route names when a step prints
// several (G2 prints those of G1 too), else the last.
int TotalLine(const TParserList& list, int begline, int lastline) {
    std::vector<int> lines;
    for (int l = list.FindCopyFromToInAnyPosition(ZeroKelvin, begline, lastline); l >= 0;
         l = list.FindCopyFromToInAnyPosition(ZeroKelvin, l + 1, lastline))
        lines.push_back(l);
    if (lines.size() > 1)
        for (int l : lines)
            if (RouteNames(list, l, MethodOf(list.GetLine(l)))) return l;
    return lines.empty() ? -1 : lines.back();
}

std::optional<double> ValueAfter(const TParserList& list, int line, std::string_view marker) {
    double v = 0;
    if (line < 0 || !readertext::NumberAfter(list.GetLine(line), marker, v)) return std::nullopt;
    return v;
}

std::optional<TCompositeTotal> CompositeTotal(const TParserList& list, int begline, int lastline) {
    const int zero = TotalLine(list, begline, lastline);
    if (zero < 0) return std::nullopt;
    TCompositeTotal t;
    t.Method = MethodOf(list.GetLine(zero));
    const std::optional<double> total = ValueAfter(list, zero, ZeroKelvin);
    if (t.Method.empty() || !total) return std::nullopt;
    t.Total = *total;
    t.Line = zero;
    const int temperature = list.FindCopyFromToUD("Temperature=", 2, zero - 1, std::max(begline, zero - 20));
    t.First = temperature >= 0 ? temperature : zero;
    const int free = list.FindCopyFromToInAnyPosition(t.Method + " Free Energy=", zero + 1, std::min(zero + 3, lastline));
    t.Last = free >= 0 ? free : zero;
    t.Thermo.Temper = ValueAfter(list, temperature, "Temperature=");
    t.Thermo.Pressure = ValueAfter(list, temperature, "Pressure=");
    t.Thermo.ZPE = ValueAfter(list, list.FindCopyFromTo("E(ZPE)=", 2, t.First, zero), "E(ZPE)=");
    t.Thermo.TotalG = ValueAfter(list, free, t.Method + " Free Energy=");
    return t;
}

} // namespace gausscomposite

void TGaussJobReader::ReadCompositeTotal() {
    if (const auto t = gausscomposite::CompositeTotal(list, begline, lastline)) TakeCompositeTotal(job, list, *t);
}
