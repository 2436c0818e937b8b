/*
 * Scans the line once from left to right, holding at most one open reference, so references never
 * nest.
 */
#include "tools/reference_scan.h"

std::vector<TRefData> FindBracketRefs(const std::string& line) {
    std::vector<TRefData> refs;
    int open = 0; // 1-based position of the open "[", 0 outside a reference
    for (size_t i = 0; i < line.size(); ++i) {
        const int pos = static_cast<int>(i) + 1;
        if (open == 0) {
            if (line[i] == '[') open = pos;
        } else if (line[i] == ']') {
            // The 1-based position of "[" is also the 0-based index of the character after it;
            // "[]" gives an empty text.
            refs.push_back({line.substr(static_cast<size_t>(open), static_cast<size_t>(pos - open - 1)), open, pos});
            open = 0;
        }
    }
    return refs;
}
