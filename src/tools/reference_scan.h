#pragma once
// Bracketed references of a manuscript line: "a [1] b [2,3] c [4" gives "1" and "2,3".
#include <string>
#include <vector>

struct TRefData {
    std::string text; // between the brackets
    int refbrbeg = 0;  // 1-based position of "["
    int refbrlast = 0; // 1-based position of the matching "]"
};

// A "[" inside an open reference is part of its text; an unclosed reference is dropped.
std::vector<TRefData> FindBracketRefs(const std::string& line);
