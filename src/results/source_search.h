#pragma once
// Searches of the Source view over the text of the loaded file, the
// navigation between highlighted blocks and the search presets.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// A position in the text of a line list: line and 0-based byte column.
struct TTextPos {
    int line = 0;
    int col = 0;
    bool operator==(const TTextPos&) const = default;
    bool operator<(const TTextPos& o) const { return line != o.line ? line < o.line : col < o.col; }
};

// A found span; found is false when nothing matched.
struct TTextSpan {
    bool found = false;
    TTextPos start;
    int length = 0;
};

using TLineGetter = std::function<std::string_view(int)>;

// Case-insensitive searches over lines (a match never spans two lines).
// Down: the first occurrence at or after `from` (the end of the selection).
TTextSpan SearchDown(const TLineGetter& line, int count, std::string_view what, TTextPos from);
// Up: the last occurrence that starts before `limit`; an empty search text finds nothing.
TTextSpan SearchUp(const TLineGetter& line, int count, std::string_view what, TTextPos limit);
// The limit of an upward search: before the selection when there is one, else
// the caret, else (caret at the very start) the end of the text.
TTextPos SearchUpLimit(const TLineGetter& line, int count, std::string_view what, TTextPos selstart,
                       int sellength, TTextPos caret);

// Highlighted-block navigation: the first line of the next (or previous)
// highlighted block from the caret line; -1 when none.
int NextBlueLine(const std::vector<bool>& sel, int caretline);
int PrevBlueLine(const std::vector<bool>& sel, int caretline);

// Search presets ("searchstrings.txt").
class TSearchStrings {
public:
    std::vector<std::string> Items;
    void SetDefaults();
    // The file's lines when it exists; otherwise the six defaults.
    void LoadOrDefaults(const std::string& filename);
    // False when the file could not be written (the old file is kept; *error says why).
    bool SaveToFile(const std::string& filename, std::string* error = nullptr) const;
    // False when the text is there already (letter case ignored).
    bool Add(const std::string& s);
    bool Remove(const std::string& s);
    std::vector<std::string> Sorted() const;
};
