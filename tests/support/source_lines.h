#pragma once
// Where a read value came from: the lines of a file holding a text, and whether
// a structure records a source reference on a line.
#include <fstream>
#include <string>

#include "results/result_geometry.h"

namespace qvtest {

// 0-based number of the last line of the file holding `text`, -1 when none.
inline int LastLineHolding(const std::string& path, const std::string& text) {
    std::ifstream f(path, std::ios::binary);
    std::string line;
    int found = -1;
    for (int n = 0; std::getline(f, line); ++n)
        if (line.find(text) != std::string::npos) found = n;
    return found;
}

// Whether the structure records a source reference on 0-based line `line`.
inline bool HasSourceLine(const TGeometry& g, int line) {
    for (int k = 0; k < g.sourcelines.fcount; ++k)
        if (GetTextLine(g.sourcelines, k).linenum == line) return true;
    return false;
}

// Whether the structure's description holds the text.
inline bool DescriptionHolds(const TGeometry& g, const std::string& text) {
    for (int k = 0; k < g.Description.Count(); ++k)
        if (std::string(g.Description.LineView(k)).find(text) != std::string::npos) return true;
    return false;
}

} // namespace qvtest
