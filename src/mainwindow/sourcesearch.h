#pragma once
// Searches of the Source view over the text of the loaded file, the
// navigation between highlighted blocks and the search presets.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A found span (byte offsets into the text); found is false when nothing matched.
struct TTextSpan {
    bool found = false;
    std::int64_t start = 0;
    std::int64_t length = 0;
};

// Case-insensitive searches. selstart/sellength describe the current selection,
// caret the caret position.
TTextSpan SearchDown(std::string_view text, std::string_view what, std::int64_t selstart, std::int64_t sellength);
TTextSpan SearchDownFromBeginning(std::string_view text, std::string_view what);
TTextSpan SearchUp(std::string_view text, std::string_view what, std::int64_t selstart, std::int64_t sellength,
                   std::int64_t caret);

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
    bool SaveToFile(const std::string& filename) const;
    // False when the text is there already (letter case ignored).
    bool Add(const std::string& s);
    bool Remove(const std::string& s);
    std::vector<std::string> Sorted() const;
};
