#pragma once
// Small column helpers shared by the GAMESS-family readers: 1-based column
// slices, characters at columns and numbers read from column ranges.
#include <string>
#include <string_view>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/line_match.h"
#include "results/parser_list.h"

namespace gamtext {

// Columns beg .. beg + width - 1 (1-based), clipped to the line.
inline std::string_view Cols(std::string_view line, int beg, int width) {
    if (width <= 0) return {};
    int last = beg + width - 1;
    if (beg < 1) beg = 1;
    if (last > static_cast<int>(line.size())) last = static_cast<int>(line.size());
    if (last < beg) return {};
    return line.substr(static_cast<size_t>(beg - 1), static_cast<size_t>(last - beg + 1));
}

// The character at 1-based column col, '\0' beyond the line.
inline char Ch(std::string_view line, int col) {
    if (col < 1 || col > static_cast<int>(line.size())) return '\0';
    return line[static_cast<size_t>(col - 1)];
}
inline char Ch(const TParserList& list, int line, int col) { return Ch(list.LineView(line), col); }

inline bool At(const TParserList& list, int line, std::string_view s, int col) {
    return LineHoldsAt(list.LineView(line), s, col);
}

inline bool Contains(std::string_view line, std::string_view s) { return line.find(s) != std::string_view::npos; }

inline std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = LowerAsciiChar(c);
    return r;
}

// Tolerant number of `width` characters from column beg; false (value kept) when it is not one.
inline bool Float(std::string_view line, int beg, int width, double& value) {
    return TryStrToFloat(CuttenStringView(Cols(line, beg, width)), value);
}
inline bool Float(const TParserList& list, int line, int beg, int width, double& value) {
    return Float(list.LineView(line), beg, width, value);
}
inline double FloatOr0(std::string_view line, int beg, int width) {
    double v = 0;
    return Float(line, beg, width, v) ? v : 0.0;
}
inline bool Int(std::string_view line, int beg, int width, int& value) {
    return TryStrToInt(CuttenStringView(Cols(line, beg, width)), value);
}
// Strict number: raises the conversion error for a text that is not a number.
inline double StrictFloat(std::string_view line, int beg, int width) {
    return StrToFloat(CuttenStringView(Cols(line, beg, width)));
}

} // namespace gamtext
