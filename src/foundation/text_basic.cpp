/*
 * Trims, splits, searches and pads texts byte by byte. The splitting functions that work on
 * blank-separated words mostly go through ForEachWord, which hands each word to a callback as a
 * view into the text and stops when the callback returns false. Results returned as views point
 * into the caller's text, so that text must outlive them; the std::string results are copies.
 * Capacity arguments such as defaultnum size the first reservation and do not limit the result.
 */
#include "foundation/text_basic.h"

#include <algorithm>

// ---- Trimming and blanks

std::string_view CuttenStringView(std::string_view str) {
    size_t b = 0, e = str.size();
    while (b < e && IsBlankChar(str[b])) ++b;
    while (e > b && IsBlankChar(str[e - 1])) --e;
    // For a text of blanks alone b reaches e and the second loop does nothing, so the result is
    // empty.
    return str.substr(b, e - b);
}

std::string CuttenString(std::string_view str) { return std::string(CuttenStringView(str)); }

std::string CuttenString(std::string_view str, bool& found) {
    std::string_view t = CuttenStringView(str);
    found = !t.empty();
    return std::string(t);
}

std::string CuttenStringOf(std::string_view str, std::string_view chars) {
    const size_t b = str.find_first_not_of(chars);
    if (b == std::string_view::npos) return std::string();
    // The early return above proves that a character outside chars exists, so find_last_not_of
    // finds one too, at or after b.
    return std::string(str.substr(b, str.find_last_not_of(chars) - b + 1));
}

void CutLeftRightDelays(std::string& str) {
    std::string_view t = CuttenStringView(str);
    // Trimming can only shorten the text, so equal lengths mean there is nothing to cut and str is
    // left untouched.
    if (t.size() == str.size()) return;
    // t points into str, so the kept part is copied to a temporary before str is overwritten.
    str = std::string(t);
}

std::string CutAllDelaysInString(std::string_view str) {
    std::string r;
    r.reserve(str.size());
    for (char c : str)
        if (!IsBlankChar(c)) r.push_back(c);
    return r;
}

bool StringFilled(std::string_view str) {
    return std::any_of(str.begin(), str.end(), [](char c) { return !IsBlankChar(c); });
}

// ---- Characters

std::string_view Utf8Tail(std::string_view str, size_t maxbytes) {
    if (str.size() <= maxbytes) return str;
    // The cut may fall inside a character. The loop then moves forward past the rest of it, so the
    // result can be shorter than maxbytes: a two-byte letter cut to 1 byte gives an empty text.
    size_t start = str.size() - maxbytes;
    // Continuation bytes (10xxxxxx) belong to the character before them.
    while (start < str.size() && (static_cast<unsigned char>(str[start]) & 0xC0) == 0x80) ++start;
    return str.substr(start);
}

std::string ReplaceCharsInString(std::string_view str, char oldchar, char newchar) {
    std::string r(str);
    ReplaceCharsInStringV(r, oldchar, newchar);
    return r;
}

void ReplaceCharsInStringV(std::string& str, char oldchar, char newchar) {
    std::replace(str.begin(), str.end(), oldchar, newchar);
}

int CharsCountInString(std::string_view str, char ch) {
    return static_cast<int>(std::count(str.begin(), str.end(), ch));
}

int SeparatorsCountInString(std::string_view str, char sep) { return CharsCountInString(str, sep); }

int FindChar(std::string_view str, char ch) {
    size_t p = str.find(ch);
    // A 0-based index becomes a 1-based position, so a match on the first character gives 1.
    return p == std::string_view::npos ? -1 : static_cast<int>(p) + 1;
}

bool OneCharInString(std::string_view str, char ch) {
    return std::all_of(str.begin(), str.end(), [ch](char c) { return c == ch; });
}

void FillString(std::string& str, int First, int last, char ch) {
    if (str.empty()) return;
    // Both ends are clipped so that i - 1 stays a valid index. When First lies beyond last,
    // nothing is written.
    if (last > static_cast<int>(str.size())) last = static_cast<int>(str.size());
    if (First < 1) First = 1;
    for (int i = First; i <= last; ++i) str[static_cast<size_t>(i - 1)] = ch;
}

// ---- Words and pieces

namespace qvtext {

// Calls f(word) for every maximal run of characters above blank.
template <typename F>
void ForEachWord(std::string_view str, F&& f) {
    // The words come in text order. f returns true to go on and false to end the walk.
    size_t i = 0, n = str.size();
    while (i < n) {
        while (i < n && IsBlankChar(str[i])) ++i;
        // Blanks at the end of the text lead here; without this test f would get an empty word.
        if (i >= n) break;
        size_t b = i;
        while (i < n && !IsBlankChar(str[i])) ++i;
        if (!f(str.substr(b, i - b))) return;
    }
}

static std::vector<std::string> SplitAtChar(std::string_view str, char sepchar, int capacity) {
    std::vector<std::string> r;
    // A negative capacity would turn into a huge size_t, so it counts as 0.
    r.reserve(static_cast<size_t>(std::max(capacity, 0)));
    size_t i = 0, n = str.size();
    while (i < n) {
        while (i < n && str[i] == sepchar) ++i;
        // Separators in a row are skipped together and those at the ends add nothing, so there are
        // no empty pieces: "a,,b," split at "," gives "a" and "b".
        if (i >= n) break;
        size_t b = i;
        while (i < n && str[i] != sepchar) ++i;
        r.emplace_back(str.substr(b, i - b));
    }
    return r;
}

}  // namespace qvtext

std::vector<std::string> SeekStrings(std::string_view str, int defaultnum) {
    std::vector<std::string> r;
    r.reserve(static_cast<size_t>(std::max(defaultnum, 0)));
    qvtext::ForEachWord(str, [&](std::string_view w) {
        r.emplace_back(w);
        return true;
    });
    return r;
}

std::vector<std::string> SeekStrings(std::string_view str, char sepchar, int defaultnum) {
    return qvtext::SplitAtChar(str, sepchar, defaultnum);
}

std::vector<std::string_view> SeekStringViews(std::string_view str, int defaultnum) {
    std::vector<std::string_view> r;
    r.reserve(static_cast<size_t>(std::max(defaultnum, 0)));
    qvtext::ForEachWord(str, [&](std::string_view w) {
        r.push_back(w);
        return true;
    });
    return r;
}

std::vector<std::string> SeekStringsSeparatedBy(std::string_view str, std::string_view separators) {
    std::vector<std::string> r;
    size_t i = 0;
    while ((i = str.find_first_not_of(separators, i)) != std::string_view::npos) {
        // The last piece has no separator after it; find_first_of then gives npos, which min turns
        // into the end of the text. The next search starts there, finds nothing and ends the loop.
        const size_t e = std::min(str.find_first_of(separators, i), str.size());
        r.emplace_back(str.substr(i, e - i));
        i = e;
    }
    return r;
}

std::vector<std::string> SplitAtAnyOf(std::string_view str, std::string_view separators) {
    std::vector<std::string> r;
    size_t b = 0;
    // Each separator closes a piece, even an empty one: "a,,b" split at "," gives "a", "" and "b".
    for (size_t e; (e = str.find_first_of(separators, b)) != std::string_view::npos; b = e + 1)
        r.emplace_back(str.substr(b, e - b));
    // What follows the last separator is added even when empty, so an empty text gives one empty
    // piece. b is at most the length here, which substr accepts.
    r.emplace_back(str.substr(b));
    return r;
}

// Leading and doubled backslashes leave no trace in the pieces, so joining them again need not
// give the same path. A "/" does not split.
std::vector<std::string> SeekPathStrings(std::string_view str) { return qvtext::SplitAtChar(str, '\\', 20); }

std::string_view GetSubStringViewByNumInString(std::string_view str, int num) {
    std::string_view found;
    if (num < 0) return found;
    int k = 0;
    qvtext::ForEachWord(str, [&](std::string_view w) {
        // k counts the words already passed. The walk stops at the wanted one, so the rest of the
        // text is not read.
        if (k++ == num) {
            found = w;
            return false;
        }
        return true;
    });
    return found;
}

std::string GetSubStringByNumInString(std::string_view str, int num) {
    return std::string(GetSubStringViewByNumInString(str, num));
}

int StringsCountInString(std::string_view str) {
    int k = 0;
    qvtext::ForEachWord(str, [&](std::string_view) {
        ++k;
        return true;
    });
    return k;
}

int StrCountInString(std::string_view str, int /*defaultnum*/) { return StringsCountInString(str); }

std::string FirstString(std::string_view str) {
    std::string_view found;
    qvtext::ForEachWord(str, [&](std::string_view w) {
        found = w;
        // Stops after the first word; going on would overwrite found with later ones.
        return false;
    });
    return std::string(found);
}

std::string FirstString(std::string& str, bool cutfound) {
    size_t n = str.size(), b = 0;
    while (b < n && IsBlankChar(str[b])) ++b;
    // A text without words is left as it is, even with cutfound. A caller that takes words off in
    // a loop has to end on the empty result.
    if (b >= n) return std::string();
    size_t e = b;
    while (e < n && !IsBlankChar(str[e])) ++e;
    std::string word = str.substr(b, e - b);
    // Leading blanks go with the word, but the blank after it stays: "  ab cd" gives "ab" and
    // leaves " cd". The word was copied before this, so erasing does not touch it.
    if (cutfound) str.erase(0, e);
    return word;
}

std::string LastString(std::string_view str) {
    size_t e = str.size();
    while (e > 0 && IsBlankChar(str[e - 1])) --e;
    size_t b = e;
    while (b > 0 && !IsBlankChar(str[b - 1])) --b;
    // For a text of blanks alone e and b are both 0, which gives an empty word.
    return std::string(str.substr(b, e - b));
}

std::string LastString(std::string& str, bool cutfound) {
    size_t e = str.size();
    while (e > 0 && IsBlankChar(str[e - 1])) --e;
    if (e == 0) return std::string();
    size_t b = e;
    while (b > 0 && !IsBlankChar(str[b - 1])) --b;
    std::string word = str.substr(b, e - b);
    // Cuts from the start of the word to the end, so blanks after the word go too: "ab cd " gives
    // "cd" and leaves "ab ".
    if (cutfound) str.erase(b);
    return word;
}

// ---- Searching

int FindInString(std::string_view Source, std::string_view find) {
    if (find.empty()) return -1;
    size_t p = Source.find(find);
    return p == std::string_view::npos ? -1 : static_cast<int>(p) + 1;
}

namespace qvtext {

// Case-insensitive (A to Z) match of `find` at 1-based position `pos`.
static bool MatchesAtNoCase(std::string_view src, std::string_view find, long pos) {
    // Rejects positions where find would stick out of src, so the callers may try window positions
    // beyond the text.
    if (pos < 1 || pos - 1 + static_cast<long>(find.size()) > static_cast<long>(src.size())) return false;
    for (size_t i = 0; i < find.size(); ++i)
        if (LowerAsciiChar(src[static_cast<size_t>(pos - 1) + i]) != LowerAsciiChar(find[i])) return false;
    return true;
}

}  // namespace qvtext

int FindInString(std::string_view Source, std::string_view find, int beg, int last) {
    if (find.empty()) return -1;
    // The number of positions in the window, whichever end is larger. Working in long keeps the
    // subtraction from overflowing int where long is wider.
    long w = std::labs(static_cast<long>(last) - beg) + 1;
    long len = static_cast<long>(find.size());
    if (len > w) return -1;
    long lo = std::min(beg, last);
    // When find is as long as the window just one position is possible, and the comparison is
    // exact. In "abc", "BC" is not found in positions 2 to 3, but in 1 to 3 it is found at 2,
    // since case is ignored there.
    if (len == w) {
        if (lo < 1 || lo - 1 + len > static_cast<long>(Source.size())) return -1;
        return Source.substr(static_cast<size_t>(lo - 1), static_cast<size_t>(len)) == find ? static_cast<int>(lo)
                                                                                               : -1;
    }
    if (beg < last) {
        // p is the first position of a candidate, and its last one, p + len - 1, must not pass
        // last.
        for (long p = beg; p + len - 1 <= last; ++p)
            if (qvtext::MatchesAtNoCase(Source, find, p)) return static_cast<int>(p);
    } else {
        // Going backward, beg and last bound where a match may start, and the highest matching
        // start wins. Equal beg and last never get here: that window holds one character and is
        // settled above.
        for (long p = beg; p >= last; --p)
            if (qvtext::MatchesAtNoCase(Source, find, p)) return static_cast<int>(p);
    }
    return -1;
}

// ---- Padding and joining

std::string AddSubstr(std::string_view dist, std::string_view add, int maxaddlen) {
    std::string r(dist);
    r += add;
    // An add longer than maxaddlen is kept whole. The comparison is made in int, so a negative
    // maxaddlen means no padding; in size_t it would ask for a huge one.
    if (static_cast<int>(add.size()) < maxaddlen) r.append(static_cast<size_t>(maxaddlen) - add.size(), ' ');
    return r;
}

std::string AddSubstrRight(std::string_view dist, std::string_view add, int maxaddlen) {
    std::string r(dist);
    if (static_cast<int>(add.size()) < maxaddlen) r.append(static_cast<size_t>(maxaddlen) - add.size(), ' ');
    r += add;
    return r;
}

std::string AddSpacesToString(std::string_view str, int sumcharscountneeded) {
    std::string r(str);
    // The size test matters: resize alone would cut a text longer than the wanted width.
    if (static_cast<int>(r.size()) < sumcharscountneeded) r.resize(static_cast<size_t>(sumcharscountneeded), ' ');
    return r;
}

std::string InsertSubStrToStr(std::string_view dest, std::string_view add, int minfinalstrlen) {
    std::string r(dest);
    // "ab" and "12" with minfinalstrlen 6 get two blanks and become "ab  12". When pad is 0 or
    // less, add follows dest directly, without a blank between them.
    long pad = static_cast<long>(minfinalstrlen) - static_cast<long>(dest.size()) - static_cast<long>(add.size());
    if (pad > 0) r.append(static_cast<size_t>(pad), ' ');
    r += add;
    return r;
}
