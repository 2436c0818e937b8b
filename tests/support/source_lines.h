#pragma once
// Where a read value came from: the lines of a file holding a text, and whether
// a structure records a source reference on a line.
#include <fstream>
#include <string>

#include "results/job_data.h"
#include "results/result_geometry.h"

namespace qvtest {

// 0-based number of the first (last) line of the file holding `text`, -1 when none.
inline int LineHolding(const std::string& path, const std::string& text, bool last) {
    std::ifstream f(path, std::ios::binary);
    std::string line;
    int found = -1;
    for (int n = 0; std::getline(f, line); ++n) {
        if (line.find(text) == std::string::npos) continue;
        found = n;
        if (!last) break;
    }
    return found;
}
inline int FirstLineHolding(const std::string& path, const std::string& text) { return LineHolding(path, text, false); }
inline int LastLineHolding(const std::string& path, const std::string& text) { return LineHolding(path, text, true); }

// Whether the structure records a source reference on 0-based line `line`.
inline bool HasSourceLine(const TGeometry& g, int line) {
    for (int k = 0; k < g.sourcelines.fcount; ++k)
        if (GetTextLine(g.sourcelines, k).linenum == line) return true;
    return false;
}

// Whether a line of the file holding both texts is in the structure's description and
// among its source lines: where a value shown with the structure was read.
inline bool ShowsLineHolding(const TGeometry& g, const std::string& path, const std::string& a, const std::string& b) {
    std::ifstream f(path, std::ios::binary);
    std::string line;
    for (int n = 0; std::getline(f, line); ++n) {
        if (line.find(a) == std::string::npos || line.find(b) == std::string::npos) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        bool described = false;
        for (int k = 0; k < g.Description.Count() && !described; ++k) described = g.Description.LineView(k) == line;
        if (described && HasSourceLine(g, n)) return true;
    }
    return false;
}

// The structure whose energy is the job's: its main geometry when that has an energy, else
// its last step with one (an optimised structure repeats the last step without an energy).
inline const TStepGeometry& FinalStructure(const TJobData& job) {
    const TStepGeometry* g = job.GetMainGeometry();
    for (int k = job.GeometriesCount() - 1; k >= 0 && !g->FHasEnergy; --k)
        if (job.Step(k)->FHasEnergy) g = job.Step(k);
    return *g;
}

// Whether the structure's description holds the text.
inline bool DescriptionHolds(const TGeometry& g, const std::string& text) {
    for (int k = 0; k < g.Description.Count(); ++k)
        if (std::string(g.Description.LineView(k)).find(text) != std::string::npos) return true;
    return false;
}

} // namespace qvtest
