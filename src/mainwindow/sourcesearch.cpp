/*
 * Finds text in a loaded file regardless of letter case, steps between highlighted blocks of lines
 * and keeps the list of search presets. The searches go through FindCI, which works in byte
 * offsets and returns -1 for a miss; the callers turn that into a TTextSpan. They keep no state,
 * so the caller passes in the selection and caret each time.
 */
#include "mainwindow/sourcesearch.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace srcsearch {

// tolower is undefined for negative values other than EOF, hence the step through unsigned char.
char Low(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// The limit bounds the end of a match, not its start. For "ab" in "xAB", limit 3 gives 1, but
// limit 2 gives -1 because 1 + 2 exceeds 2.
std::int64_t FindCI(std::string_view text, std::string_view what, std::int64_t from, std::int64_t limit) {
    if (what.empty()) return -1;
    std::int64_t n = static_cast<std::int64_t>(what.size());
    limit = std::min<std::int64_t>(limit, static_cast<std::int64_t>(text.size()));
    char f = Low(what[0]);
    for (std::int64_t i = std::max<std::int64_t>(from, 0); i + n <= limit; ++i) {
        if (Low(text[static_cast<size_t>(i)]) != f) continue;
        bool ok = true;
        for (std::int64_t j = 1; j < n && ok; ++j)
            ok = Low(text[static_cast<size_t>(i + j)]) == Low(what[static_cast<size_t>(j)]);
        if (ok) return i;
    }
    return -1;
}

bool SameCI(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Low(x) == Low(y); });
}

std::string TrimBlank(const std::string& s) {
    auto b = s.find_first_not_of(" \t");
    if (b == std::string::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

} // namespace srcsearch

TTextSpan SearchDown(std::string_view text, std::string_view what, std::int64_t selstart, std::int64_t sellength) {
    // Starting past the selection keeps a repeated search from finding the selected match again.
    std::int64_t p = srcsearch::FindCI(text, what, selstart + sellength, static_cast<std::int64_t>(text.size()));
    if (p < 0) return {};
    return {true, p, static_cast<std::int64_t>(what.size())};
}

TTextSpan SearchDownFromBeginning(std::string_view text, std::string_view what) {
    return SearchDown(text, what, 0, 0);
}

TTextSpan SearchUp(std::string_view text, std::string_view what, std::int64_t selstart, std::int64_t sellength,
                   std::int64_t caret) {
    if (what.empty()) return {};
    std::int64_t n = static_cast<std::int64_t>(what.size());
    std::int64_t limit;
    if (sellength > 0) limit = selstart - n;
    else if (caret != 0) limit = caret;
    else limit = static_cast<std::int64_t>(text.size());
    // Occurrences that start before the limit.
    std::int64_t last = -1, p = 0;
    // Scans forward and keeps the last hit before the limit. For "ab" in "abXabXab" with no
    // selection and the caret at 6, hits 0 and 3 are kept in turn, 6 ends the loop and 3 is
    // returned.
    while (true) {
        std::int64_t q = srcsearch::FindCI(text, what, p, static_cast<std::int64_t>(text.size()));
        if (q < 0 || q >= limit) break;
        last = q;
        p = q + n;
    }
    if (last < 0) return {};
    return {true, last, n};
}

int NextBlueLine(const std::vector<bool>& sel, int caretline) {
    int n = static_cast<int>(sel.size());
    int i = caretline + 1;
    if (caretline >= 0 && caretline < n && sel[static_cast<size_t>(caretline)])
        while (i < n && sel[static_cast<size_t>(i)]) ++i;
    while (i < n && !sel[static_cast<size_t>(i)]) ++i;
    return i < n ? i : -1;
}

int PrevBlueLine(const std::vector<bool>& sel, int caretline) {
    int n = static_cast<int>(sel.size());
    int i = std::min(caretline - 1, n - 1);
    if (caretline >= 0 && caretline < n && sel[static_cast<size_t>(caretline)])
        while (i >= 0 && sel[static_cast<size_t>(i)]) --i;
    while (i >= 0 && !sel[static_cast<size_t>(i)]) --i;
    if (i < 0) return -1;
    while (i > 0 && sel[static_cast<size_t>(i - 1)]) --i;
    return i;
}

void TSearchStrings::SetDefaults() {
    Items = {"EXCITED STATES", "ABSORPTION SPECTRUM", "Thermal correction to",
             "Excitation energies and oscillator strengths", "instability", "The wavefunction is stable"};
}

void TSearchStrings::LoadOrDefaults(const std::string& filename) {
    std::ifstream f(filename, std::ios::binary);
    if (!f) {
        SetDefaults();
        return;
    }
    // An existing but empty file gives an empty list, not the defaults.
    Items.clear();
    std::string line;
    while (std::getline(f, line)) {
        // Binary mode keeps the CR that SaveToFile writes, so it is cut here; files with bare LF
        // load as well.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Items.push_back(line);
    }
}

bool TSearchStrings::SaveToFile(const std::string& filename) const {
    std::ofstream f(filename, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    for (const auto& s : Items) f << s << "\r\n";
    return static_cast<bool>(f);
}

bool TSearchStrings::Add(const std::string& s) {
    for (const auto& x : Items)
        if (srcsearch::SameCI(x, s)) return false;
    Items.push_back(s);
    return true;
}

// Erases the first match only; loading does not filter duplicates, so another may remain.
bool TSearchStrings::Remove(const std::string& s) {
    for (size_t i = 0; i < Items.size(); ++i)
        if (srcsearch::SameCI(Items[i], s)) {
            Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(i));
            return true;
        }
    return false;
}

std::vector<std::string> TSearchStrings::Sorted() const {
    auto v = Items;
    // Entries equal but for case keep their order from Items, which itself stays unsorted.
    std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return srcsearch::Low(x) < srcsearch::Low(y); });
    });
    return v;
}
