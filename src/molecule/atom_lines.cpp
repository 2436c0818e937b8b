/*
 * Builds text lines for atoms by turning numbers into strings and placing them on fixed columns.
 * The coordinate functions choose the columns and decimals, then pass their fields to a number or
 * a text line builder, which adds one field after another to a growing line. Field lists and
 * column lists are matched by index, so they must agree in length and order.
 */
#include "molecule/atom_lines.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "foundation/text_helpers.h"
#include "foundation/text_basic.h"
#include "molecule/chem_data.h"

// The buffer holds the 309 whole digits of the largest double with room for a sign, point and
// dozens of decimals; a result that still does not fit becomes "0".
std::string FixedToStr(double value, int decimals) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    if (r.ec != std::errc()) return "0";
    std::string s(buf, r.ptr);
    // Removes the sign of a value rounded to zero: -0.0004 with 3 decimals gives "-0.000" and then
    // "0.000". A nonzero digit keeps the sign.
    if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string FloatToSciStr(double Value, int pointdigscount, bool keep3Edigs) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::scientific, pointdigscount);
    std::string s(buf, r.ptr);
    // Mantissa, "E", sign and three exponent digits.
    size_t e = s.find('e');
    // Infinity and NaN have no exponent and are returned as they are.
    if (e == std::string::npos) return s;
    std::string mant = s.substr(0, e);
    char sign = s[e + 1];
    std::string digits = s.substr(e + 2);
    while (digits.size() < 3) digits.insert(0, "0");
    std::string res = mant + "E" + sign + digits;
    if (keep3Edigs) return res;
    if (digits[0] == '0') return mant + "E" + sign + digits.substr(1);
    // Leaving out the E keeps the width constant: "1.235E+03" and "1.235+103" both take nine
    // characters.
    return mant + sign + digits;
}

std::string GetFormatDigitString(int DigitsCount, const std::vector<int>& digpositions,
                                 const std::vector<int>& FloatDigCounts, const std::vector<int>& Integers,
                                 const std::vector<double>& Floats) {
    std::string line;
    // Integers and floats are consumed by separate counters, each in field order. A list that runs
    // out supplies zeros, but the column and decimals lists need DigitsCount entries.
    size_t ii = 0, fi = 0;
    for (int k = 0; k < DigitsCount; ++k) {
        std::string t;
        if (FloatDigCounts[k] == -1)
            t = std::to_string(ii < Integers.size() ? Integers[ii++] : 0);
        else
            t = FixedToStr(fi < Floats.size() ? Floats[fi++] : 0.0, FloatDigCounts[k]);
        // A number too wide for its column must not overwrite the one before it.
        line = InsertDigitApart(line, t, digpositions[k]);
    }
    return line;
}

std::string GetFormatSciDigitString(int DigitsCount, const std::vector<int>& digpositions,
                                    const std::vector<int>& DigTypes, const std::vector<int>& FloatDigCounts,
                                    const std::vector<int>& Integers, const std::vector<double>& Floats) {
    // An integer field ignores its FloatDigCounts entry, which must still be there to keep later
    // fields aligned.
    std::string line;
    size_t ii = 0, fi = 0;
    for (int k = 0; k < DigitsCount; ++k) {
        std::string t;
        if (DigTypes[k] == 0)
            t = std::to_string(ii < Integers.size() ? Integers[ii++] : 0);
        else if (DigTypes[k] == 1)
            t = FixedToStr(fi < Floats.size() ? Floats[fi++] : 0.0, FloatDigCounts[k]);
        else
            t = FloatToSciStr(fi < Floats.size() ? Floats[fi++] : 0.0, FloatDigCounts[k], false);
        line = InsertDigitToStr(line, t, digpositions[k]);
    }
    return line;
}

std::string GetFormatStrings(int strcount, const std::vector<std::string>& strings,
                             const std::vector<int>& strpositions) {
    std::string line;
    for (int k = 0; k < strcount; ++k) {
        const std::string& t = strings[k];
        int p = strpositions[k];
        // With "C" in the line, an 11-character text and column 20, 8 blanks are added, so the
        // text ends on column 20.
        if (p > 0 && int(line.size() + t.size()) < p) line.append(p - line.size() - t.size(), ' ');
        // A negative column other than -1 starts the text on column -p + 1, as numbers do,
        // so that a number and a symbol never run together.
        if (p < -1 && int(line.size()) < -p) line.append(-p - line.size(), ' ');
        // A text too long for its column follows the one before it after a blank: the
        // fields stay words of their own (a coordinate of a million angstrom and more).
        if (k > 0 && !line.empty() && line.back() != ' ') line += ' ';
        line += t;
    }
    return line;
}

std::string GetFormat1AtomCoord(int atomtype, const TVect& pos, int num) {
    std::string s;
    if (num == -1)
        s = GetFormatDigitString(4, {-1, 12, 29, 46}, {-1, 9, 9, 9}, {atomtype}, {pos.x, pos.y, pos.z});
    else
        s = GetFormatDigitString(5, {-1, -8, 19, 36, 53}, {-1, -1, 9, 9, 9}, {num, atomtype}, {pos.x, pos.y, pos.z});
    CutLeftRightDelays(s);
    return s;
}

namespace atomlines_detail {
std::string SymbolLine(int atomtype, const TVect& pos, int num, int decimals, const std::vector<int>& plain,
                       const std::vector<int>& numbered) {
    std::vector<std::string> f;
    if (num != -1) f.push_back(std::to_string(num));
    f.push_back(AtomTypeName(atomtype));
    f.push_back(FixedToStr(pos.x, decimals));
    f.push_back(FixedToStr(pos.y, decimals));
    f.push_back(FixedToStr(pos.z, decimals));
    // The numbered form has five fields instead of four, so it needs the longer column list.
    const std::vector<int>& p = num == -1 ? plain : numbered;
    return GetFormatStrings(int(f.size()), f, p);
}
} // namespace atomlines_detail

std::string GetFormat2AtomCoord(int atomtype, const TVect& pos, int num) {
    // Columns 17 apart with 9 decimals leave room for a blank, a sign and five whole digits, as in
    // -12345.123456789.
    return atomlines_detail::SymbolLine(atomtype, pos, num, 9, {-1, 20, 37, 54}, {-1, -8, 30, 50, 70});
}

std::string GetFormat3AtomCoord(int atomtype, const TVect& pos, int num) {
    // Three more decimals and columns 20 apart leave the same room for whole digits in the plain
    // form.
    return atomlines_detail::SymbolLine(atomtype, pos, num, 12, {-1, 20, 40, 60}, {-1, -8, 30, 53, 76});
}

std::string StandCoordToStr(double coord) { return FixedToStr(coord, 12); }
