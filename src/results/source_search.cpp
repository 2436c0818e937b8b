#include "results/source_search.h"

#include "foundation/safe_save.h"

#include <algorithm>
#include <cctype>
#include <fstream>

namespace srcsearch {

char Low(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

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

} // namespace srcsearch

TTextSpan SearchDown(const TLineGetter& line, int count, std::string_view what, TTextPos from) {
    if (what.empty()) return {};
    for (int l = std::max(0, from.line); l < count; ++l) {
        std::string_view t = line(l);
        std::int64_t p = srcsearch::FindCI(t, what, l == from.line ? from.col : 0, static_cast<std::int64_t>(t.size()));
        if (p >= 0) return {true, {l, static_cast<int>(p)}, static_cast<int>(what.size())};
    }
    return {};
}

TTextSpan SearchUp(const TLineGetter& line, int count, std::string_view what, TTextPos limit) {
    if (what.empty()) return {};
    int n = static_cast<int>(what.size());
    for (int l = std::min(limit.line, count - 1); l >= 0; --l) {
        std::string_view t = line(l);
        std::int64_t last = -1, p = 0;
        while (true) {
            std::int64_t q = srcsearch::FindCI(t, what, p, static_cast<std::int64_t>(t.size()));
            if (q < 0 || (l == limit.line && q >= limit.col)) break;
            last = q;
            p = q + n;
        }
        if (last >= 0) return {true, {l, static_cast<int>(last)}, n};
    }
    return {};
}

TTextPos SearchUpLimit(const TLineGetter& line, int count, std::string_view what, TTextPos selstart,
                       int sellength, TTextPos caret) {
    if (sellength > 0) {
        TTextPos p = selstart;
        p.col -= static_cast<int>(what.size()) - 1; // starts before selstart - len + 1
        if (p.col < 0) p.col = 0;
        return p;
    }
    if (!(caret == TTextPos{})) return caret;
    if (count <= 0) return {};
    return {count - 1, static_cast<int>(line(count - 1).size()) + 1};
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
    Items.clear();
    std::string line;
    while (std::getline(f, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        Items.push_back(line);
    }
}

bool TSearchStrings::SaveToFile(const std::string& filename, std::string* error) const {
    try {
        SafeSaveLines(filename, Items);
        return true;
    } catch (const std::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

bool TSearchStrings::Add(const std::string& s) {
    for (const auto& x : Items)
        if (srcsearch::SameCI(x, s)) return false;
    Items.push_back(s);
    return true;
}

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
    std::stable_sort(v.begin(), v.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                            [](char x, char y) { return srcsearch::Low(x) < srcsearch::Low(y); });
    });
    return v;
}
