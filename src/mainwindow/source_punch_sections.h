#pragma once
// GAMESS punch sections ($HESS, $VEC, $GRAD ... $END) of the Source view's
// text, and the table around a line.
#include <functional>
#include <string>
#include <vector>

class TEAnsiStringList;

enum TPunchSectionKind { pskNone = 0, pskHess = 1, pskVec = 2, pskGrad = 3 };

struct TPunchSection {
    TPunchSectionKind kind = pskNone;
    int first = 0; // 0-based line of the opening line
    int last = 0;  // 0-based line of the "$END" line
    // "$VEC (lines 10-50)" with 1-based numbers.
    std::string Caption() const;
};

// Every closed section, top to bottom. A newer opening line restarts the open section.
std::vector<TPunchSection> FindPunchSections(const TEAnsiStringList& list);
// The section's lines, each ended by CR LF.
std::string PunchSectionText(const TEAnsiStringList& list, const TPunchSection& section);

// The table around `line`: the adjacent lines whose words have the layout of
// that line, each as its words. Only lines within `reach` of it are looked at.
std::vector<std::vector<std::string>> ExtractTableAroundLine(const TEAnsiStringList& list, int line,
                                                             int reach = 100000);
