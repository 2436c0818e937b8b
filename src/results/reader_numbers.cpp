/*
 * Number reading and formatting shared by the result readers, passed on to the foundation helpers.
 * The strict readers cut the text with CuttenStringView first; the tolerant one hands it on as it
 * is.
 */
#include "results/reader_numbers.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"

namespace resnum {

bool TryStrictFloat(std::string_view text, double& value) { return TryStrToFloatStd(CuttenStringView(text), value); }

bool TryStrictInt(std::string_view text, int& value) { return TryStrToIntStd(CuttenStringView(text), value); }

bool TryTolerantFloat(std::string_view text, double& value) { return TryStrToFloat(text, value); }

std::string_view Columns(std::string_view line, int beg, int last) {
    // Both columns count from 1 and are inclusive: 5 to 8 gives the four characters at indexes 4
    // to 7, fewer on a short line. A start below 1 is moved to 1.
    if (beg < 1) beg = 1;
    if (last < beg) return {};
    const size_t from = static_cast<size_t>(beg - 1);
    if (from >= line.size()) return {};
    return line.substr(from, static_cast<size_t>(last - beg + 1));
}

std::string FloatToStrG15(double value) { return FloatToStr(value); }

std::string FormatFixed(double value, int decimals) {
    return Format("%." + std::to_string(decimals) + "f", {value});
}

} // namespace resnum
