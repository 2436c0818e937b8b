#pragma once
// Small excerpts of program outputs in tests: lines with texts at 1-based
// columns, read through the dispatch of a file kind.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "struct_files_test_helpers.h"

namespace outtest {

// A line with each text starting at its 1-based column.
inline std::string L(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        if (static_cast<int>(s.size()) < col - 1) s.resize(static_cast<size_t>(col - 1), ' ');
        if (s.size() < static_cast<size_t>(col - 1) + text.size()) s.resize(static_cast<size_t>(col - 1) + text.size(), ' ');
        s.replace(static_cast<size_t>(col - 1), text.size(), text);
    }
    return s;
}

inline std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using structtest::ReadLines;
using structtest::ReadPath;

// A file below the shared test data read through its recognised kind.
inline std::unique_ptr<TResultData> ReadTestData(const std::string& relative) {
    return ReadPath(qvtest::TestDataFile(relative).string());
}

} // namespace outtest
