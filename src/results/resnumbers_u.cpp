#include "results/resnumbers_u.h"

#include "foundation/delphiformat.h"
#include "foundation/textnumbers.h"

namespace resnum {

static std::string_view ResnumTrim(std::string_view t) {
    size_t b = 0, e = t.size();
    while (b < e && static_cast<unsigned char>(t[b]) <= 32) ++b;
    while (e > b && static_cast<unsigned char>(t[e - 1]) <= 32) --e;
    return t.substr(b, e - b);
}

bool TryStrictFloat(std::string_view text, double& value) { return TryStrToFloatStd(ResnumTrim(text), value); }

bool TryStrictInt(std::string_view text, int& value) { return TryStrToIntStd(ResnumTrim(text), value); }

bool TryTolerantFloat(std::string_view text, double& value) { return TryStrToFloat(text, value); }

std::string_view Columns(std::string_view line, int beg, int last) {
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
