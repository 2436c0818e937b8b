/*
 * Places text at fixed columns and saves finished lines, with Field building on EndAt and falling
 * back to a single blank when the column is already taken.
 */
#include "readers/molecule_writing.h"

#include "foundation/safe_save.h"

namespace molwrite {

std::string EndAt(std::string s, const std::string& add, int col) {
    int start = col - static_cast<int>(add.size());
    // A start at or before the end of s adds no padding, so add joins the text directly.
    if (static_cast<int>(s.size()) < start) s.append(static_cast<size_t>(start - static_cast<int>(s.size())), ' ');
    return s + add;
}

std::string PadTo(std::string s, int len) {
    if (static_cast<int>(s.size()) < len) s.append(static_cast<size_t>(len - static_cast<int>(s.size())), ' ');
    return s;
}

void Write(const std::vector<std::string>& lines, const std::string& filename) {
    SafeSaveLines(filename, lines);
}

std::string Field(std::string s, const std::string& add, int endcol) {
    int start = endcol - static_cast<int>(add.size());
    if (start <= static_cast<int>(s.size())) return s + " " + add;
    return EndAt(s, add, endcol);
}

} // namespace molwrite
