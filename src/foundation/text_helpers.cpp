/*
 * Splits texts into lines and bracketed pieces, writes numbers into columns, counts up numbered
 * names, edits file extensions and converts file lists to and from batch lines. The column
 * functions share DigitStartColumn, so the test for free space and the placement agree on where a
 * number starts. The extension functions find their point through ExtDot and FileNameStart or
 * apply FileNameStart themselves, which keeps a "." in a folder name from counting as an
 * extension.
 */
#include "foundation/text_helpers.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"

// ---- Pieces

std::vector<std::string> GetStringListFromString(std::string_view str, bool usespacesasseparators) {
    std::vector<std::string> r;
    size_t i = 0, n = str.size();
    while (i < n) {
        size_t b = i;
        while (i < n && str[i] != '\r' && str[i] != '\n') ++i;
        std::string_view line = str.substr(b, i - b);
        if (i < n) {
            // A "\r\n" pair is one line break. Without this step it would add an empty line after
            // each line of such a text.
            if (str[i] == '\r' && i + 1 < n && str[i + 1] == '\n') ++i;
            // The break is consumed with its line, so one at the very end adds no item, while
            // empty lines inside stay: "a\n\nb\n" gives "a", "" and "b".
            ++i;
        }
        if (usespacesasseparators) {
            std::string joined;
            for (std::string_view w : SeekStringViews(line)) {
                // Words are never empty, so joined is empty just before the first one and no tab
                // leads the line. A line of blanks becomes an empty item.
                if (!joined.empty()) joined.push_back('\t');
                joined += w;
            }
            r.push_back(std::move(joined));
        } else {
            r.emplace_back(line);
        }
    }
    return r;
}

std::vector<std::string> SeekAllStringsInBrackets(std::string_view str, int defaultcount) {
    std::vector<std::string> r;
    r.reserve(static_cast<size_t>(std::max(defaultcount, 0)));
    size_t open = std::string_view::npos;
    for (size_t i = 0; i < str.size(); ++i) {
        if (str[i] == '(') {
            // A later "(" replaces an earlier open one, so the innermost pair is taken: "(a(b)c)"
            // gives "b", and its last ")" finds nothing open.
            open = i;
        } else if (str[i] == ')' && open != std::string_view::npos) {
            r.emplace_back(str.substr(open + 1, i - open - 1));
            open = std::string_view::npos;
        }
    }
    return r;
}

std::string StringWithoutBrackets(std::string_view Source) {
    std::string r;
    // Characters are kept at depth 0 and the brackets themselves are dropped: "a(b(c)d)e" gives
    // "ae".
    long depth = 0;
    for (char c : Source) {
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (depth == 0) r.push_back(c);
    }
    return r;
}

// ---- Numbers written as text

namespace texthelpers_detail {
// The 1-based column a number text placed by its point starts on (InsertDigitToStr).
long DigitStartColumn(std::string_view add, int pointpos) {
    const long len = static_cast<long>(add.size());
    const size_t dot = add.find('.');
    long start;
    if (pointpos >= 0) {
        // The point lands on column pointpos: "12.5" for column 6 starts on 4. A number without a
        // point ends just before that column, so "12" also starts on 4.
        start = dot != std::string_view::npos ? pointpos - static_cast<long>(dot) : pointpos - len;
    } else {
        long c = -static_cast<long>(pointpos);
        // A negative pointpos names the same column, but a number without a point starts just
        // after it: "12" with -6 starts on column 7.
        start = dot != std::string_view::npos ? c - static_cast<long>(dot) : c + 1;
    }
    // A number too long for the room on its left starts on column 1, and its point then misses the
    // wanted column.
    return start < 1 ? 1 : start;
}
} // namespace texthelpers_detail

std::string InsertDigitToStr(std::string_view dest, std::string_view add, int pointpos) {
    const long start = texthelpers_detail::DigitStartColumn(add, pointpos);
    std::string r(dest);
    size_t end = static_cast<size_t>(start - 1) + add.size();
    // Grows a short line with blanks so that the copy below stays inside r. Characters of dest in
    // the columns of the number are overwritten.
    if (r.size() < end) r.resize(end, ' ');
    std::copy(add.begin(), add.end(), r.begin() + (start - 1));
    return r;
}

std::string InsertDigitApart(std::string_view dest, std::string_view add, int pointpos) {
    // Blanks at the end of dest are free space, so the occupied part ends at its last other
    // character.
    const size_t last = dest.find_last_not_of(' ');
    const long used = last == std::string_view::npos ? 0 : static_cast<long>(last) + 1;
    // One column must stay blank between text and number. After "abc" a start on column 5 is
    // accepted; a start on 4 would touch the text, so the number is appended after one blank, out
    // of its column.
    if (used == 0 || texthelpers_detail::DigitStartColumn(add, pointpos) > used + 1)
        return InsertDigitToStr(dest, add, pointpos);
    std::string r(dest.substr(0, static_cast<size_t>(used)));
    r += ' ';
    r += add;
    return r;
}

std::string IntToStrWithFixedStrSize(int val, int minstrlen) {
    std::string s = std::to_string(val);
    if (static_cast<int>(s.size()) < minstrlen) s.insert(0, static_cast<size_t>(minstrlen) - s.size(), '0');
    return s;
}

std::string FloatToStrAddingSpacesForFixedStrSize(double val, int minstrlen) {
    std::string s = FloatToStr(val);
    if (static_cast<int>(s.size()) < minstrlen) s.insert(0, static_cast<size_t>(minstrlen) - s.size(), ' ');
    return s;
}

std::string UniformNumberString(int num, int maxnum) {
    std::string s = std::to_string(num);
    // The width is that of maxnum written out, so numbers up to it line up on the right: 7 with
    // maxnum 120 gets two blanks in front.
    size_t w = std::to_string(maxnum).size();
    if (s.size() < w) s.insert(0, w - s.size(), ' ');
    return s;
}

std::string BriefFloatToStr(double value, double minthreshold) {
    if (std::fabs(value) < minthreshold) return "0";
    return FloatToStr(value);
}

std::string format3f(double val) { return Format("%.3f", {val}); }

std::string DigNumToFormat(int dignum, bool withzeros) {
    // The point is written even without decimals, which lets FormatToDigNum read the count back: 2
    // with zeros gives "# ##0.00" and back 2, and 0 gives "# ##0." and back 0.
    std::string s = "# ##0.";
    if (dignum > 0) s.append(static_cast<size_t>(dignum), withzeros ? '0' : '#');
    return s;
}

int FormatToDigNum(std::string_view form) {
    size_t dot = form.rfind('.');
    // Without a point the whole format is counted, so "00" gives 2.
    std::string_view tail = dot == std::string_view::npos ? form : form.substr(dot + 1);
    return static_cast<int>(std::count_if(tail.begin(), tail.end(), [](char c) { return c == '0' || c == '#'; }));
}

std::string AddNumberToString(std::string_view str, bool withspace) {
    if (str.empty()) return withspace ? " 1" : "1";
    if (!IsDigitChar(str.back())) return std::string(str) + (withspace ? " 1" : "1");
    // Takes the whole run of digits at the end, so that "item19" goes on to "item20" and not to
    // "item110".
    size_t b = str.size();
    while (b > 0 && IsDigitChar(str[b - 1])) --b;
    std::string_view run = str.substr(b);
    int value = 0;
    if (!TryStrToIntStd(run, value))
        throw EQuorvantaError("'" + std::string(run) + "' is not a valid integer value");
    std::string r(str.substr(0, b));
    // Separates name and number without doubling a blank that is there already: "item9" becomes
    // "item 10". A text of digits alone gets a leading blank, in line with the " 1" given for an
    // empty text.
    if (withspace && (r.empty() || r.back() != ' ')) r.push_back(' ');
    // The number that follows the largest Integer does not fit either.
    if (value == INT_MAX) throw EQuorvantaError("'" + std::string(run) + "' is not a valid integer value");
    // The number is written anew from its value, so leading zeros of the old one are not kept.
    r += std::to_string(value + 1);
    return r;
}

// ---- File names

namespace qvtext {

// `ext` without anything up to and including its first ".".
static std::string_view BareExt(std::string_view ext) {
    // Lets callers pass "out", ".out" or "*.out" alike. The first point counts, so ".tar.gz" gives
    // "tar.gz".
    size_t dot = ext.find('.');
    return dot == std::string_view::npos ? ext : ext.substr(dot + 1);
}

// Where the file name begins: after the last "/" or "\" (0 without folders).
static size_t FileNameStart(std::string_view path) {
    const size_t delim = path.find_last_of("/\\");
    return delim == std::string_view::npos ? 0 : delim + 1;
}

// The last "." of the file name at or after `from`; npos when none.
static size_t ExtDot(std::string_view path, size_t from) {
    const size_t dot = path.rfind('.');
    // Testing the last point is enough: when it lies in a folder name, as in "a.b/c", the file
    // name after it has none.
    return dot != std::string_view::npos && dot >= std::max(from, FileNameStart(path)) ? dot : std::string_view::npos;
}

}  // namespace qvtext

std::string CutFileExt(std::string_view Name) {
    const size_t dot = qvtext::ExtDot(Name, 0);
    return std::string(dot == std::string_view::npos ? Name : Name.substr(0, dot));
}

std::string ExtractFullFileNameWithoutExt(std::string_view filename) { return CutFileExt(filename); }

std::string ExtractFileExt(std::string_view filename) {
    const size_t dot = qvtext::ExtDot(filename, 0);
    return dot == std::string_view::npos ? std::string() : std::string(filename.substr(dot));
}

std::string AddExt(std::string_view Name, std::string_view ext) {
    // A point counts as an extension within the last six characters of the file name, so "1.5
    // water" still gets one added while "data.mol" stays as it is. The size test keeps the
    // unsigned subtraction from wrapping.
    const size_t from = std::max(Name.size() < 7 ? 0 : Name.size() - 6, qvtext::FileNameStart(Name));
    if (Name.find('.', from) != std::string_view::npos) return std::string(Name);
    std::string r(Name);
    r.push_back('.');
    r += qvtext::BareExt(ext);
    return r;
}

std::string ReplaceExt(std::string_view Name, std::string_view ext) {
    // The extension is replaced whatever its length; a name without one simply gets the new one.
    std::string r = CutFileExt(Name);
    r.push_back('.');
    r += qvtext::BareExt(ext);
    return r;
}

std::string AddOrReplaceExt(std::string_view Name, std::string_view ext) {
    // Looks at the last four characters, so extensions of up to three letters are replaced: with
    // "out", "a.mol" becomes "a.out" but "a.html" becomes "a.html.out".
    const size_t dot = qvtext::ExtDot(Name, Name.size() < 5 ? 0 : Name.size() - 4);
    std::string r(Name);
    if (dot != std::string_view::npos) r.erase(dot);
    r.push_back('.');
    r += qvtext::BareExt(ext);
    return r;
}

int GetDigitsCountByMaxNumber(int maxnumber) {
    // Counted on the decimal text: ln(1000)/ln(10) falls just below 3 in doubles.
    int digits = maxnumber > 0 ? static_cast<int>(std::to_string(maxnumber).size()) : 1;
    // At least two digits, so a series up to 7 is numbered with two and one up to 1000 with four.
    return std::max(2, digits);
}

std::string InsertDigitIntoFile(std::string_view filename, int number, int maxnumber) {
    // The extension is cut where it is taken from, so a "." in a folder name
    // never cuts the path of a name without extension.
    std::string ext = ExtractFileExt(filename);
    std::string r(filename.substr(0, filename.size() - ext.size()));
    r.push_back('_');
    // The digit count fills the "*" and so comes before the number. "run.out" with number 3 of 120
    // becomes "run_003.out".
    r += Format("%.*d", {GetDigitsCountByMaxNumber(maxnumber), number});
    r += ext;
    return r;
}

// ---- Batch file lists

std::vector<std::string> ConvertFilesListToBCFFile(const std::vector<std::string>& fileslist, bool onlynamessection) {
    std::vector<std::string> r;
    r.reserve(fileslist.size() + 4);
    if (!onlynamessection) {
        r.emplace_back("!");
        r.emplace_back("!user created batch file list");
        r.emplace_back("!start=1");
        r.emplace_back("!");
    }
    // Input and output name share a line: "a.mol" gives "a.mol , a.out". ConvertBCFFileToFilesList
    // relies on the comma to split them again.
    for (const std::string& f : fileslist) r.push_back(f + " , " + ReplaceExt(f, ".out"));
    return r;
}

std::vector<std::string> ConvertBCFFileToFilesList(const std::vector<std::string>& bcffile) {
    std::vector<std::string> r;
    for (const std::string& line : bcffile)
        if (StringFilled(line) && line.find('!') == std::string::npos) {
            // The input name runs to the comma before the output name; it may hold blanks.
            const std::string_view v(line);
            // Without a comma find gives npos and the whole line is the name. Trimming removes the
            // blank that ConvertFilesListToBCFFile puts before the comma; its header lines never
            // get here because each holds a "!".
            r.push_back(CuttenString(v.substr(0, v.find(','))));
        }
    return r;
}
