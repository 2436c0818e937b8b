#pragma once
// Builders of small GAMESS-family excerpts (texts at fixed columns), and where a text
// stands in a real output.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "results/parser_list.h"

namespace gamtest {

// A line with each text placed at its 1-based column.
inline std::string Line(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        const size_t at = static_cast<size_t>(col - 1);
        if (s.size() < at + text.size()) s.resize(at + text.size(), ' ');
        s.replace(at, text.size(), text);
    }
    return s;
}

// A number whose decimal point stands at column `dot`.
inline std::pair<int, std::string> Num(int dot, const std::string& text) {
    return {dot - static_cast<int>(text.find('.')), text};
}

inline TParserList List(const std::vector<std::string>& lines) {
    TParserList l;
    for (const auto& s : lines) l.Add(s);
    return l;
}

} // namespace gamtest
