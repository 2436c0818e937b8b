#pragma once
// Small text helpers shared by the Gaussian readers: fixed 1-based columns,
// characters at columns, lower-casing and numbers read from column ranges.
#include <string>
#include <string_view>

#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/line_match.h"
#include "results/parser_list.h"

namespace gausstext {

// Columns beg..last (1-based, inclusive), clipped to the line.
inline std::string_view Cols(std::string_view line, int beg, int last) {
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

inline bool At(std::string_view line, std::string_view s, int col) { return LineHoldsAt(line, s, col); }
inline bool At(const TParserList& list, int line, std::string_view s, int col) {
    return LineHoldsAt(list.GetLine(line), s, col);
}

inline bool Contains(std::string_view line, std::string_view s) { return line.find(s) != std::string_view::npos; }

inline std::string Lower(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = LowerAsciiChar(c);
    return r;
}

// Tolerant number of columns beg..last; false (value untouched) when it is not one.
inline bool ColsFloat(std::string_view line, int beg, int last, double& value) {
    return TryStrToFloat(CuttenStringView(Cols(line, beg, last)), value);
}
inline bool ColsInt(std::string_view line, int beg, int last, int& value) {
    return TryStrToInt(CuttenStringView(Cols(line, beg, last)), value);
}
// As ColsFloat, reading 0 for a text that is not a number.
inline double ColsFloatOr0(std::string_view line, int beg, int last) {
    double v = 0;
    if (!ColsFloat(line, beg, last, v)) return 0;
    return v;
}

} // namespace gausstext
