#pragma once
// Helpers shared by the line list's searches and its number columns.
#include <algorithm>
#include <string_view>

namespace parserlist_detail {

inline std::string_view Columns(std::string_view line, int firstcol, int count) {
    if (firstcol < 1 || count <= 0) return {};
    const size_t b = size_t(firstcol - 1);
    if (b >= line.size()) return {};
    return line.substr(b, std::min(size_t(count), line.size() - b));
}

} // namespace parserlist_detail
