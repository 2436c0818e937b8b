#include "readers/mfj_file.h"

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/gross_formula.h"
#include "molecule/isotopes.h"
#include "molecule/chem_data.h"
#include "molecule/atom_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <cmath>

namespace mfjfile {

// Mass numbers of the longest-lived isotopes of the elements without natural isotopes
// (IUPAC's bracketed values), so that no atom line carries a mass of 0.
int LongestLivedMassNumber(int element) {
    static const std::array<std::pair<int, int>, 21> table{{{43, 98},   {61, 145},  {84, 209},  {85, 210},
                                                            {86, 222},  {87, 223},  {88, 226},  {89, 227},
                                                            {93, 237},  {94, 244},  {95, 243},  {96, 247},
                                                            {97, 247},  {98, 251},  {99, 252},  {100, 257},
                                                            {101, 258}, {102, 259}, {103, 266}, {104, 267},
                                                            {105, 268}}};
    for (const auto& [el, mass] : table)
        if (el == element) return mass;
    return 0;
}

int MassOf(int element) {
    EnsureIsotopesDataLoaded();
    if (element < 0 || element >= static_cast<int>(IsotopesData.size())) return 0;
    const int aver = static_cast<int>(std::nearbyint(IsotopesData[static_cast<size_t>(element)].AverMass()));
    return aver > 0 ? aver : LongestLivedMassNumber(element);
}

// The element a trailing word of an atom line names ("Ca"); -1 when it names none.
// Masses alone do not tell every element (Ar and Ca both round to 40).
int ElementOfWord(std::string_view w) {
    if (w.empty() || !std::all_of(w.begin(), w.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }))
        return -1;
    for (int i = 1; i < kElementsCount; ++i)
        if (ElementSymbolMatchesNoCase(w, i)) return i;
    return -1;
}

std::string Formula(const std::vector<int>& atoms) {
    std::vector<int> counts(kElementsCount, 0);
    for (int a : atoms)
        if (a >= 0 && a < kElementsCount) ++counts[static_cast<size_t>(a)];
    return GetBruttoName(counts, true);
}

} // namespace mfjfile

std::string MFJAtomLine(int element, const TVect& pos, bool withprop, double prop) {
    std::string s = InsertDigitToStr("", FixedToStr(pos.x, 7), 8);
    s = InsertDigitToStr(s, FixedToStr(pos.y, 7), 21);
    s = InsertDigitToStr(s, FixedToStr(pos.z, 7), 34);
    std::string m = std::to_string(mfjfile::MassOf(element));
    int start = 53 - static_cast<int>(m.size());
    if (static_cast<int>(s.size()) < start) s.append(static_cast<size_t>(start - static_cast<int>(s.size())), ' ');
    else s += ' ';
    s += m;
    if (withprop) s += "   " + FixedToStr(prop, 5);
    // The symbol closes the line: MOBCAL reads only the fields before it.
    if (IsTableElement(element) && element > 0) s += "   " + std::string(atomstypenames[static_cast<size_t>(element)]);
    return s;
}

std::vector<std::string> MFJLines(const std::vector<TMFJStructure>& structs, bool saveprops) {
    std::vector<std::string> lines;
    if (structs.empty()) return lines;
    const auto& first = structs.front();
    for (const auto& st : structs)
        if (st.atoms != first.atoms || st.coords.size() != first.atoms.size())
            throw EQuorvantaError("The atoms in all structures must be identical");
    bool props = saveprops && std::all_of(structs.begin(), structs.end(), [&](const TMFJStructure& st) {
                     return st.charges.size() == first.atoms.size();
                 });
    double sum = 0;
    if (props)
        for (double c : first.charges) sum += c;
    lines.push_back(mfjfile::Formula(first.atoms));
    lines.push_back(std::to_string(structs.size()));
    lines.push_back(std::to_string(first.atoms.size()));
    lines.push_back("ang");
    lines.push_back(props ? "calc" : "none");
    lines.push_back(FixedToStr(props ? sum : 1.0, 4));
    for (const auto& st : structs) {
        for (size_t i = 0; i < first.atoms.size(); ++i)
            lines.push_back(MFJAtomLine(first.atoms[i], st.coords[i], props, props ? st.charges[i] : 0));
        lines.push_back(std::to_string(first.atoms.size()));
    }
    return lines;
}

std::vector<std::string> MFJSingleLines(const TMFJStructure& s) {
    TMFJStructure c = s;
    c.charges.clear();
    return MFJLines({c}, false);
}

std::vector<TMFJStructure> ReadMFJStructures(const std::vector<std::string>& lines) {
    std::vector<TMFJStructure> res;
    if (lines.size() < 6) return res;
    int nstruct = 0, natoms = 0;
    if (!TryStrToInt(CuttenStringOf(lines[1], " \t\r\n"), nstruct) ||
        !TryStrToInt(CuttenStringOf(lines[2], " \t\r\n"), natoms))
        return res;
    std::string unit = CuttenStringOf(lines[3], " \t\r\n");
    for (auto& c : unit) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const double k = unit == "ang" ? 1.0 : 0.529177249;
    // Numbers of the charge fields by the tolerant parser ("1.5e-02" and "1.5D-02" too); 0 when none.
    auto number = [](std::string_view w) {
        double v = 0;
        return TryStrToFloatFree(w, v) ? v : 0.0;
    };
    double charge = number(CuttenStringOf(lines[5], " \t\r\n"));
    size_t pos = 5;
    // Structures without atoms take no lines: a large count of them would only fill memory.
    if (natoms == 0) nstruct = std::min(nstruct, 1);
    for (int s = 0; s < nstruct && natoms >= 0; ++s) {
        size_t beg = pos;
        while (beg < lines.size() && std::count(lines[beg].begin(), lines[beg].end(), '.') <= 2) ++beg;
        if (beg >= lines.size()) beg = pos;
        TMFJStructure st;
        bool allprops = true;
        for (int a = 0; a < natoms; ++a) {
            size_t li = beg + static_cast<size_t>(a);
            if (li >= lines.size()) return res;
            auto w = SeekStrings(lines[li]);
            double x, y, z;
            int mass;
            if (w.size() < 4 || !TryStrToFloatStd(w[0], x) || !TryStrToFloatStd(w[1], y) ||
                !TryStrToFloatStd(w[2], z) || !TryStrToIntStd(w[3], mass))
                return res;
            // After the mass: the charge column, then the element's symbol (files of older
            // builds carry no symbol: their element is the one of the mass).
            int element = w.size() >= 5 ? mfjfile::ElementOfWord(w.back()) : -1;
            const size_t fields = element >= 0 ? w.size() - 1 : w.size();
            if (element < 0) element = GetAtomChargeFromMass(mass);
            st.atoms.push_back(element);
            st.coords.push_back(TVect{x * k, y * k, z * k});
            if (fields >= 5) st.charges.push_back(number(w[4]));
            else allprops = false;
        }
        if (!allprops) st.charges.clear();
        st.name = (nstruct < 2 ? lines[0] : "Structure " + std::to_string(s + 1)) + " (charge " + FloatToStr(charge) + ")";
        res.push_back(std::move(st));
        pos = beg + static_cast<size_t>(natoms);
    }
    return res;
}
