#pragma once
// Line searches the ORCA and NWChem readers share on top of TParserList and
// the column helpers of the results core.
#include <algorithm>

#include "results/gamesstext_u.h"
#include "results/gausstext_u.h"
#include "results/parserlist_u.h"

namespace readertext {

// First line of from..to (forward only) that contains ch anywhere; -1 when none.
inline int FirstContaining(const TParserList& list, char ch, int from, int to) {
    if (from < 0) from = 0;
    to = std::min(to, list.Count() - 1);
    if (from > to) return -1;
    return list.FindChar(ch, from, to);
}

// Whether the character at 1-based column col is "." (the fixed-column tables of periodic codes).
inline bool PointAt(std::string_view line, int col) { return gausstext::Ch(line, col) == '.'; }

} // namespace readertext
