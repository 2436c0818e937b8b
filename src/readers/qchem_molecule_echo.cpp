// The charge and multiplicity of a Q-Chem job's "$molecule" echo.
#include <string>
#include <string_view>
#include <vector>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "readers/qchem_molecule_echo.h"
#include "results/gamess_columns.h"
#include "results/parser_list.h"

namespace qchemecho {

// The line's text between its outer blanks, in lower case: the echo is as the user typed it.
std::string Word(const TParserList& list, int l) { return gamtext::Lower(CuttenStringView(list.LineView(l))); }

// "$molecule" in any case.
bool IsSectionStart(std::string_view line) {
    const std::string_view t = CuttenStringView(line);
    return t.size() == 9 && t[0] == '$' && gamtext::Lower(t) == "$molecule";
}

// The first "$molecule" line of from..to (upwards when from > to), -1 when none.
int FindSection(const TParserList& list, int from, int to) {
    const int step = from <= to ? 1 : -1;
    for (int l = from; l >= 0 && l < list.Count() && (step > 0 ? l <= to : l >= to); l += step)
        if (IsSectionStart(list.LineView(l))) return l;
    return -1;
}

// "charge multiplicity" as two whole numbers; none otherwise.
std::optional<TChargeMultRec> ChargeMultOfLine(std::string_view line) {
    const std::vector<std::string_view> w = SeekStringViews(line);
    TChargeMultRec cm;
    if (w.size() != 2 || !TryStrToInt(w[0], cm.Charge) || !TryStrToInt(w[1], cm.Multiplicity)) return std::nullopt;
    return cm;
}

// The line after `line` within its section that is not blank, -1 at the section's end.
int NextInSection(const TParserList& list, int line) {
    for (int l = line + 1; l < list.Count(); ++l) {
        const std::string w = Word(list, l);
        if (w == "$end") return -1;
        if (!w.empty()) return l;
    }
    return -1;
}

} // namespace qchemecho

std::optional<TChargeMultRec> QChemChargeMult(const TParserList& list, int from, int to) {
    using namespace qchemecho;
    for (int s = FindSection(list, from, to); s >= 0; s = FindSection(list, s - 1, 0)) {
        const int first = NextInSection(list, s);
        if (first < 0) return std::nullopt;
        if (Word(list, first) != "read") return ChargeMultOfLine(list.LineView(first));
    }
    return std::nullopt;
}

std::optional<TChargeMultRec> QChemFragmentChargeMult(const TParserList& list, int from, int to, int k) {
    using namespace qchemecho;
    const int s = FindSection(list, from, to);
    int separators = 0;
    for (int l = s >= 0 ? NextInSection(list, s) : -1; l >= 0; l = NextInSection(list, l))
        if (Word(list, l) == "--" && ++separators == k) {
            const int line = NextInSection(list, l);
            return line >= 0 ? ChargeMultOfLine(list.LineView(line)) : std::nullopt;
        }
    return std::nullopt;
}
