// Field tests of recognition: numeric, integer and element words.
#include "results/filetype_head_u.h"

#include "foundation/textnumbers.h"

#include <array>

namespace filetype_detail {

bool IsNumericField(std::string_view field) { return StringCanBeDigit(field); }

bool IsIntegerField(std::string_view field) { return StringCanBeIntDigit(field); }

// The index is the atomic number ("h" is 1, "db" is 105), with "x" at 0 ahead of the elements, so
// entries must stay in this order and in lower case.
constexpr std::array<std::string_view, 106> ElementSymbolsLower = {
    "x",  "h",  "he", "li", "be", "b",  "c",  "n",  "o",  "f",  "ne", "na", "mg", "al", "si",
    "p",  "s",  "cl", "ar", "k",  "ca", "sc", "ti", "v",  "cr", "mn", "fe", "co", "ni", "cu",
    "zn", "ga", "ge", "as", "se", "br", "kr", "rb", "sr", "y",  "zr", "nb", "mo", "tc", "ru",
    "rh", "pd", "ag", "cd", "in", "sn", "sb", "te", "i",  "xe", "cs", "ba", "la", "ce", "pr",
    "nd", "pm", "sm", "eu", "gd", "tb", "dy", "ho", "er", "tm", "yb", "lu", "hf", "ta", "w",
    "re", "os", "ir", "pt", "au", "hg", "tl", "pb", "bi", "po", "at", "rn", "fr", "ra", "ac",
    "th", "pa", "u",  "np", "pu", "am", "cm", "bk", "cf", "es", "fm", "md", "no", "lr", "rf",
    "db",
};

// Compares the whole text without regard to ASCII case and gives the first index at or after from,
// or -1; an empty text matches nothing.
int ElementIndexLower(std::string_view s, int from) {
    std::string low(s);
    for (char& c : low)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (int i = from; i < int(ElementSymbolsLower.size()); ++i)
        if (ElementSymbolsLower[size_t(i)] == low) return i;
    return -1;
}

// Cuts the trimmed field at its first digit, so "C12" is tested as "C" and passes; "12" leaves an
// empty text and fails. The search starts at 0, so "X1" passes too.
bool IsElementField(std::string_view field) {
    field = CuttenStringView(field);
    size_t cut = 0;
    while (cut < field.size() && !(field[cut] >= '0' && field[cut] <= '9')) ++cut;
    return ElementIndexLower(field.substr(0, cut), 0) >= 0;
}

// Starting at 1 keeps "x" out, and as digits are not cut here "C1" is refused.
bool IsKnownElementSymbol(std::string_view field) {
    return ElementIndexLower(CuttenStringView(field), 1) >= 1;
}

} // namespace filetype_detail
