#pragma once
// Searches and field tests on the head of a file, shared by the signature tests.
#include "results/file_kind.h"
#include "results/line_match.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace filetype_detail {

// First line in from..to (cut at the last line) holding any marker at its
// column; -1 when none.
int HeadFindAt(const TFileHead& head, std::initializer_list<TColumnMarker> markers, int from = 0,
               int to = INT_MAX);
inline bool HeadHoldsAt(const TFileHead& head, std::initializer_list<TColumnMarker> markers,
                        int from = 0, int to = INT_MAX) {
    return HeadFindAt(head, markers, from, to) >= 0;
}
// First line in from..to containing `s` anywhere; -1 when none.
int HeadFindAnywhere(const TFileHead& head, std::string_view s, int from = 0, int to = INT_MAX);
// The same, both sides lower-cased (A-Z only); `s` is given in lower case.
int HeadFindAnywhereAnyCase(const TFileHead& head, std::string_view s, int from = 0,
                            int to = INT_MAX);

// The runs of characters above the space character.
std::vector<std::string_view> Fields(std::string_view line);
bool IsNumericField(std::string_view field);
bool IsIntegerField(std::string_view field);
bool IsElementField(std::string_view field);
// An element symbol of the table (whole field, any case, no dummy).
bool IsKnownElementSymbol(std::string_view field);
int CountChar(std::string_view s, char c);
int NumericFieldCount(std::string_view line);
// Every field of the line passes the test (and there is one).
bool AllFields(std::string_view line, bool (*test)(std::string_view));
// An element symbol as POSCAR and XYZ files write it: a letter first ("Mn", "Mn_pv").
bool IsSymbolField(std::string_view field);
// The line begins with `lowerprefix`, compared in lower case (A-Z only).
bool StartsWithLower(std::string_view line, std::string_view lowerprefix);
// The first line that holds text, trimmed; empty when there is none.
std::string_view FirstTextLine(const TFileHead& head);

// For a test that must look beyond the head: whether a line of the file (without its line end)
// within its first `limit` bytes passes `test`; false when the file cannot be read.
bool FileHoldsLine(const std::string& path, bool (*test)(std::string_view line), uint64_t limit = UINT64_MAX);

} // namespace filetype_detail
