/*
 * Orders and searches string lists, comparing UTF-8 text by code point with case folded for a
 * fixed set of letters. CompareTextIgnoringCase decodes both texts in step through NextCodePoint
 * and FoldCase, and SortedOrder sorts indices with it, leaving the list itself untouched.
 */
#include "foundation/string_list_sort.h"

namespace basichelpers_detail {

// Next code point of a UTF-8 text; a byte that starts no valid sequence counts as Latin-1.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t need = 0;
    char32_t cp = c;
    if (c >= 0xC2 && c <= 0xDF) { need = 1; cp = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { need = 2; cp = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { need = 3; cp = c & 0x07; }
    // The whole sequence must lie inside the text before its continuation bytes are looked at.
    if (need > 0 && i + need < s.size()) {
        bool valid = true;
        char32_t v = cp;
        for (std::size_t k = 1; valid && k <= need; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) valid = false;
            else v = (v << 6) | (b & 0x3F);
        }
        if (valid) {
            i += need + 1;
            return v;
        }
    }
    // Advancing by one byte on failure guarantees progress and lets the next byte start its own
    // sequence.
    ++i;
    return c;
}

char32_t FoldCase(char32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 32;
    // 0xD7 is the multiplication sign, which has no lower case.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;    // Latin-1 capitals
    if (c >= 0x410 && c <= 0x42F) return c + 32;               // Cyrillic А..Я
    // Ё, 0x401, becomes 0x451, which sorts after я at 0x44F.
    if (c >= 0x400 && c <= 0x40F) return c + 80;               // Cyrillic Ѐ..Џ
    return c;
}

}  // namespace basichelpers_detail

int CompareTextIgnoringCase(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = basichelpers_detail::FoldCase(basichelpers_detail::NextCodePoint(a, i));
        const char32_t cb = basichelpers_detail::FoldCase(basichelpers_detail::NextCodePoint(b, j));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    // All shared code points matched, so the shorter text comes first.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::vector<std::size_t> TStringsHelper::SortedOrder(const std::vector<std::string>& list, bool ascending) {
    std::vector<std::size_t> order(list.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        return CompareTextIgnoringCase(list[x], list[y]) < 0;
    });
    // Reversal also flips equal items: "b", "A", "a" gives 1, 2, 0 ascending and 0, 2, 1
    // descending.
    if (!ascending) std::reverse(order.begin(), order.end());
    return order;
}

void TStringsHelper::hfAnySort(std::vector<std::string>& list, bool ascending) {
    std::vector<char> none;
    hfAnySort(list, none, ascending);
}

// Matches exact bytes, case included, unlike the sort, and returns the first hit or -1.
int TStringsHelper::hfFind(const std::vector<std::string>& list, std::string_view str) {
    for (std::size_t k = 0; k < list.size(); ++k)
        if (list[k] == str) return int(k);
    return -1;
}
