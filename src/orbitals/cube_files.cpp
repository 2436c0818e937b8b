/*
 * Turns Gaussian cube text into grid jobs and grids back into cube text. Reading runs from
 * AddCubesFromList through ReadHeader, which finds the count line and fills a THeader, to size
 * checks and then to one job per orbital, whose values ReadPointsFromListSection picks out of the
 * shared value section. Writing uses WriteCube for a single grid and AllCubesText for several on a
 * common layout; both share AppendHeader and CubeValueField. Lengths are bohr in the text and
 * angstrom in memory. A header that cannot be used makes Fail throw, and the message ends up as a
 * reason noted in the container.
 */
#include "orbitals/cube_files.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <sstream>

#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "orbitals/volume_grid.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/file_kind_registry.h"
#include "results/parser_list.h"

namespace cubetext {

// Readers multiply by this factor and AppendHeader by the one below. The two must stay reciprocal,
// or a grid that is written and read back shifts and changes its step.
constexpr double AngstromPerBohr = 0.529177249;
constexpr double BohrPerAngstrom = 1.8897259885789232;

// Tries the word as it stands and repairs the exponent only when from_chars stops early. On false
// v may already hold the part that did convert, so callers set their own zero.
bool ParseCubeNumber(std::string_view w, double& v) {
    while (!w.empty() && IsBlankChar(w.front())) w.remove_prefix(1);
    while (!w.empty() && IsBlankChar(w.back())) w.remove_suffix(1);
    // from_chars takes a leading minus but rejects a plus.
    if (!w.empty() && w.front() == '+') w.remove_prefix(1);
    if (w.empty()) return false;
    const char* b = w.data();
    const char* e = b + w.size();
    auto r = std::from_chars(b, e, v);
    if (r.ec == std::errc() && r.ptr == e) return true;
    if (r.ec != std::errc() && r.ec != std::errc::result_out_of_range) return false;
    // A number outside the range of double, such as 1.0E-400, counts as a readable zero and not as
    // an error.
    if (r.ec == std::errc::result_out_of_range) {
        v = 0;
        return true;
    }
    // A "D" exponent or a Fortran exponent without its letter.
    std::string s(w);
    // from_chars stopped before the end without an error, so this index lies inside the word and
    // is that of the first character it could not use.
    size_t at = size_t(r.ptr - b);
    if (s[at] == 'D' || s[at] == 'd') {
        s[at] = 'E';
    } else if ((s[at] == '-' || s[at] == '+') && at > 0 && IsDigitChar(s[at - 1])) {
        // In "1.000000-120" the first pass stops at index 8, the minus, and the word becomes
        // "1.000000E-120". The digit required before the sign keeps other text from being
        // repaired.
        s.insert(at, 1, 'E');
    } else {
        return false;
    }
    auto r2 = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r2.ec == std::errc::result_out_of_range) {
        v = 0;
        return true;
    }
    // The whole word has to be used up: "1.5D" becomes "1.5E", of which only "1.5" converts, so it
    // is refused.
    return r2.ec == std::errc() && r2.ptr == s.data() + s.size();
}

// Splits at blanks first and then inside each piece where two numbers touch. The words are views
// into line, so they hold only as long as its text does.
void SplitValueWords(std::string_view line, std::vector<std::string_view>& words) {
    words.clear();
    size_t i = 0;
    const size_t n = line.size();
    while (i < n) {
        while (i < n && IsBlankChar(line[i])) ++i;
        if (i >= n) break;
        size_t j = i;
        while (j < n && !IsBlankChar(line[j])) ++j;
        // Cut where a sign follows a digit and a number with a point follows it.
        size_t start = i;
        for (size_t k = i + 1; k < j; ++k) {
            // A sign after "E" belongs to the exponent and is passed over, because the character
            // before it is no digit.
            if ((line[k] == '-' || line[k] == '+') && IsDigitChar(line[k - 1])) {
                size_t m = k + 1;
                bool point = false;
                // Looks ahead to the next sign for a decimal point. In "-1.2E-02-3.4E-02" the run
                // "3.4E" has one, so a new number starts there; in "1.000000-120" the run "120"
                // has none and stays as an exponent.
                while (m < j && line[m] != '-' && line[m] != '+') {
                    if (line[m] == '.') point = true;
                    ++m;
                }
                if (point) {
                    words.push_back(line.substr(start, k - start));
                    start = k;
                }
            }
        }
        words.push_back(line.substr(start, j - start));
        i = j;
    }
}

std::string CubeValueField(double v) {
    // Two exponent digits keep the field's leading blank.
    if (!std::isfinite(v) || std::fabs(v) < 1e-99) v = 0;
    // The limit lies below 9.999995E+99 because rounding to five decimals would lift larger values
    // to 1.00000E+100, whose third exponent digit widens the field.
    v = std::clamp(v, -9.99994e99, 9.99994e99);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 5);
    std::string s(buf, r.ptr);
    if (const size_t e = s.find('e'); e != std::string::npos) s[e] = 'E';
    // A negative value has 12 characters and gets one blank, a positive one has 11 and gets two.
    // The fixed width of 13 is what column readers such as ReadCubeFromList count on.
    if (s.size() < 13) s.insert(0, 13 - s.size(), ' ');
    return s;
}

// Places a number so that its decimal point lands on the 1-based column.
void PlaceAtPoint(std::string& line, std::string_view text, int pointcol) {
    // Text without a point is placed as if the point followed its last character. For "-1.234567"
    // at column 11 the point is at index 2, so the text starts at index 8 and a line of five
    // characters gets three blanks.
    const size_t p = text.find('.');
    const long start = long(pointcol - 1) - long(p == std::string_view::npos ? text.size() : p);
    // When the line already reaches past the start, the text is appended directly: nothing is cut,
    // but the columns shift to the right.
    if (start > long(line.size())) line.append(size_t(start) - line.size(), ' ');
    line.append(text);
}

// Right-aligns the integer so that its last digit falls on the 1-based endcol. The flag matters
// only for zero, which std::to_string writes without the sign that marks an orbital list.
void PlaceInt(std::string& line, int v, int endcol, bool negative = false) {
    const std::string t = negative && v == 0 ? "-0" : std::to_string(v);
    const long start = long(endcol) - long(t.size());
    if (start > long(line.size())) line.append(size_t(start) - line.size(), ' ');
    line += t;
}

std::string Fixed6(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.6f", v);
    return b;
}

// Lines 3 to 6 and the atom lines of both writers.
void AppendHeader(std::string& out, const TSurfGeometry& g, int atomcount, bool orbitallist) {
    std::string l;
    // A multi-orbital file announces its orbital list by the sign, also without atoms ("-0").
    PlaceInt(l, orbitallist ? -atomcount : atomcount, 5, orbitallist);
    PlaceAtPoint(l, Fixed6(g.fxbeg * BohrPerAngstrom), 11);
    PlaceAtPoint(l, Fixed6(g.fybeg * BohrPerAngstrom), 23);
    PlaceAtPoint(l, Fixed6(g.fzbeg * BohrPerAngstrom), 35);
    out += l + "\r\n";
    const int counts[3] = {g.fcountx, g.fcounty, g.fcountz};
    const double steps[3] = {g.fxstep, g.fystep, g.fzstep};
    for (int a = 0; a < 3; ++a) {
        l.clear();
        PlaceInt(l, counts[a], 5);
        // A grid holds a single step per axis, so the step goes on the diagonal and the other two
        // components are zero.
        for (int c = 0; c < 3; ++c)
            PlaceAtPoint(l, c == a ? Fixed6(steps[a] * BohrPerAngstrom) : std::string("0.000000"), 11 + 12 * c);
        out += l + "\r\n";
    }
    for (int i = 0; i < g.fcount && i < g.FAtomsPointers.fcount; ++i) {
        l.clear();
        const int el = g.FAtomsPointers[i];
        PlaceInt(l, el, 5);
        // The second field repeats the element number as a decimal, so oxygen gives 8 and
        // 8.000000. ReadHeader skips this field when reading.
        PlaceAtPoint(l, Fixed6(el), 11);
        const TVect& p = g[i];
        PlaceAtPoint(l, Fixed6(p.x * BohrPerAngstrom), 23);
        PlaceAtPoint(l, Fixed6(p.y * BohrPerAngstrom), 35);
        PlaceAtPoint(l, Fixed6(p.z * BohrPerAngstrom), 47);
        out += l + "\r\n";
    }
}

// Takes the shorter of the coordinate and element lists, the same bound as the atom loop in
// AppendHeader, so that the announced count and the lines agree.
int AtomLinesOf(const TSurfGeometry& g) { return std::min(g.fcount, g.FAtomsPointers.fcount); }

} // namespace cubetext

namespace cubereader {

using cubetext::AngstromPerBohr;

// The count line: exactly four words, an integer and three numbers (a fifth
// field "1" ending in column 46 dropped).
bool StringHasFourDigits(std::string_view line) {
    if (line.size() >= 46 && line[45] == '1') line = line.substr(0, 45);
    const auto w = SeekStringViews(line, 5);
    if (w.size() != 4) return false;
    int n;
    double d;
    if (!TryStrToInt(w[0], n)) return false;
    for (int i = 1; i < 4; ++i)
        if (!TryStrToFloat(w[i], d)) return false;
    return true;
}

// Tells a line of values from a line of orbital numbers: it needs at least five decimal points,
// the first of them within the first five characters. Words without a point must still convert as
// numbers.
bool LineIsDataSection(std::string_view line) {
    int points = 0;
    for (char c : line)
        if (c == '.') ++points;
    if (points < 5) return false;
    if (line.substr(0, 5).find('.') == std::string_view::npos) return false;
    for (std::string_view w : SeekStringViews(line, 8)) {
        if (w.find('.') != std::string_view::npos) continue;
        double d;
        if (!cubetext::ParseCubeNumber(w, d)) return false;
    }
    return true;
}

// Raises the message naming the 1-based line.
[[noreturn]] void Fail(const std::string& what, int line) {
    throw EQuorvantaError(what + " (line " + std::to_string(line + 1) + ").");
}

int IntWord(std::string_view w, int line) {
    int v;
    if (!TryStrToInt(w, v)) Fail("'" + std::string(w) + "' is not a valid integer value", line);
    return v;
}

double FloatWord(std::string_view w, int line) {
    double v;
    if (!TryStrToFloat(w, v)) Fail("'" + std::string(w) + "' is not a valid floating point value", line);
    return v;
}

// What ReadHeader learned about the file. Line indexes are 0-based, origin, steps and coords are
// already in angstrom, and orbitals keeps the numbers as the file writes them.
struct THeader {
    int countline = 0;
    std::string name;
    int atomcount = 0;
    bool orbitallist = false;
    double origin[3] = {};
    int counts[3] = {};
    double steps[3] = {};
    // Set when an axis has a component off its own direction. The grid is then still read with the
    // diagonal steps, and its jobs are flagged with a read error.
    bool skewed = false;
    std::vector<int> elements;
    std::vector<TVect> coords;
    std::vector<int> orbitals;
    int firstvalue = 0;
};

// Reads in file order: count line, three axes, atoms, and the orbital list when the count line
// announces one. A missing or unreadable field throws through Fail with its line, leaving h partly
// filled.
void ReadHeader(const TParserList& list, int begline, int lastline, THeader& h) {
    h.countline = -1;
    for (int i = begline; i <= lastline && i < list.Count(); ++i)
        if (StringHasFourDigits(list.LineView(i))) {
            h.countline = i;
            break;
        }
    // With no line of the right shape, the third line is taken, after two title lines. The checks
    // below then report what is wrong with it.
    if (h.countline < 0) h.countline = begline + 2;
    const int cl = h.countline;
    h.name = CuttenString(list.LineView(cl - 1));
    // Names over 28 characters are cut to 26 plus two dots, which makes 28 again.
    if (h.name.size() > 28) h.name = h.name.substr(0, 26) + "..";
    auto words = SeekStringViews(list.LineView(cl), 6);
    if (words.size() < 4) Fail("The cube header has no atom count and origin", cl);
    const int n = IntWord(words[0], cl);
    // The sign is tested on the text as well, since "-0" converts to plain zero but still
    // announces an orbital list in a file without atoms.
    h.orbitallist = n < 0 || words[0].front() == '-';
    h.atomcount = std::abs(n);
    for (int a = 0; a < 3; ++a) h.origin[a] = FloatWord(words[size_t(a) + 1], cl) * AngstromPerBohr;
    for (int a = 0; a < 3; ++a) {
        const int line = cl + 1 + a;
        words = SeekStringViews(list.LineView(line), 6);
        if (words.size() < 4) Fail("The cube header has no axis " + std::to_string(a + 1), line);
        h.counts[a] = IntWord(words[0], line);
        if (h.counts[a] < 0) Fail("The cube file has a negative number of points", line);
        for (int c = 0; c < 3; ++c) {
            const double v = FloatWord(words[size_t(c) + 1], line);
            if (c == a)
                h.steps[a] = v * AngstromPerBohr;
            else if (std::fabs(v) > 1e-10)
                h.skewed = true;
        }
    }
    const int firstatom = cl + 4;
    // Checked before the loop, so that a huge atom count in a short file fails here and not after
    // reading past the section.
    if (firstatom + h.atomcount - 1 > lastline && h.atomcount > 0) Fail("The cube file ends in its atom lines", lastline);
    for (int i = 0; i < h.atomcount; ++i) {
        const int line = firstatom + i;
        words = SeekStringViews(list.LineView(line), 6);
        if (words.size() < 5) Fail("An atom line of the cube has fewer than five fields", line);
        // The elements and coordinates grow together, one entry per atom line. Field 1, the
        // charge, is not used.
        h.elements.push_back(IntWord(words[0], line));
        h.coords.push_back({FloatWord(words[2], line) * AngstromPerBohr, FloatWord(words[3], line) * AngstromPerBohr,
                            FloatWord(words[4], line) * AngstromPerBohr});
    }
    const int afteratoms = firstatom + h.atomcount;
    h.firstvalue = afteratoms;
    if (!h.orbitallist) return;
    // The orbital count and numbers, up to the first value line.
    int declared = -1;
    for (int i = afteratoms; i < list.Count(); ++i) {
        const std::string_view line = list.LineView(i);
        // Tested before the shape of the line, so a value line with fewer than five numbers is
        // accepted once the declared orbitals are complete.
        if (declared >= 0 && int(h.orbitals.size()) >= declared) {
            h.firstvalue = i;
            return;
        }
        if (LineIsDataSection(line)) {
            h.firstvalue = i;
            return;
        }
        for (std::string_view w : SeekStringViews(line, 16)) {
            const int v = IntWord(w, i);
            // The first integer is the number of orbitals and the later ones are their numbers,
            // across line ends: "2 5 6" declares two and stores 5 and 6.
            if (declared < 0)
                declared = v;
            else
                h.orbitals.push_back(v);
        }
    }
    // No value line: the values begin after the atoms.
    h.firstvalue = afteratoms;
}

} // namespace cubereader

// Fills the grid with orbital curorb (0-based) of orbcount. SetCubeCoords must have sized the grid
// before. A single orbital is read word by word, while interleaved ones are located by line and
// column, so that each orbital can be picked without reading the others.
void TSurfGeometry::ReadPointsFromListSection(const TParserList& list, int begline, int curorb, int orbcount) {
    const int nx = fcountx, ny = fcounty, nz = fcountz;
    if (orbcount != 1 || curorb != 0) {
        // Fixed columns measured on the first value line.
        const std::string_view first = list.LineView(begline);
        const size_t p1 = first.find('.');
        const size_t p2 = p1 == std::string_view::npos ? p1 : first.find('.', p1 + 1);
        // The distance between the first two points is the field width, 13 when there are not two.
        // A field starts two columns left of its point, where the sign stands: a point in column 4
        // gives column 2.
        const int width = p2 != std::string_view::npos ? int(p2 - p1) : 13;
        const int firstcol = p1 != std::string_view::npos ? int(p1) + 1 - 2 : 2;  // 1-based
        // Each x, y column of the grid starts on a new line, so the division rounds up per column.
        // Two orbitals with 80 points along z make 160 values on 27 lines.
        const int L = (orbcount * nz - 1) / 6 + 1;
        for (int i = 0; i < nx; ++i)
            for (int j = 0; j < ny; ++j) {
                double* col = Column(i, j);
                const long block = long(begline) + long(L) * (long(j) + long(ny) * i);
                for (int k = 0; k < nz; ++k) {
                    // Orbitals change fastest, then z. For curorb 1 of 2 and k = 5, d is 11: the
                    // second line of the block, sixth field.
                    const int d = curorb + orbcount * k;
                    const long line = block + d / 6;
                    double v = 0;
                    // A line beyond the end of the list gives zero, so a cut-off file still fills
                    // the column.
                    if (line < list.Count()) {
                        const std::string_view l = list.LineView(int(line));
                        const long start = long(d % 6) * width + firstcol - 1;
                        if (start >= 0 && size_t(start) < l.size())
                            if (!cubetext::ParseCubeNumber(l.substr(size_t(start), size_t(width)), v)) v = 0;
                    }
                    col[k] = v;
                }
            }
    } else {
        // Free format: the words in order, x outermost, z innermost.
        double* out = fValues.data();
        const size_t total = fValues.size();
        size_t n = 0;
        std::vector<std::string_view> words;
        for (int line = begline; line < list.Count() && n < total; ++line) {
            cubetext::SplitValueWords(list.LineView(line), words);
            for (std::string_view w : words) {
                if (n >= total) break;
                double v;
                // An unreadable word takes its place as zero; skipping it would move the values
                // after it to wrong points.
                out[n++] = cubetext::ParseCubeNumber(w, v) ? v : 0.0;
            }
        }
    }
    // Comes last because the extremes depend on the values just stored.
    SetMinMax();
}

void TSurfGeometry::ReadFromList(const TParserList& list, int begline, int lastline, const TIntArray& atoms) {
    (void)lastline;
    ReadCubeFromList(list, begline, atoms.fcount);
}

// Here begline is the count line itself, not a title. The upper 16 bits of orbinfo give the number
// of interleaved orbitals (at least 1) and the lower 16 the 0-based position: 0x00030001 is the
// second of three. The atoms must already be in the geometry, since fcount is used to step over
// their lines.
void TSurfGeometry::ReadCubeFromList(const TParserList& list, int begline, int orbinfo) {
    const int count = std::max(1, orbinfo >> 16), pos = orbinfo & 0xFFFF;
    auto w = SeekStringViews(list.LineView(begline), 6);
    if (w.size() < 4) return;
    const double au = cubetext::AngstromPerBohr;
    fxbeg = cubereader::FloatWord(w[1], begline) * au;
    fybeg = cubereader::FloatWord(w[2], begline) * au;
    fzbeg = cubereader::FloatWord(w[3], begline) * au;
    int n[3];
    double s[3];
    for (int a = 0; a < 3; ++a) {
        w = SeekStringViews(list.LineView(begline + 1 + a), 6);
        if (w.size() < 4) return;
        n[a] = cubereader::IntWord(w[0], begline + 1 + a);
        s[a] = cubereader::FloatWord(w[size_t(a) + 1], begline + 1 + a) * au;
    }
    fxstep = s[0];
    fystep = s[1];
    fzstep = s[2];
    SetCubeCount(n[0], n[1], n[2]);
    // Lines of 52 characters or fewer after the atoms are passed over. Four fields of 13 make
    // exactly 52, so the first value line has to be longer than four fields.
    int first = begline + 4 + fcount;
    while (first < list.Count() && list.LineView(first).size() <= 52) ++first;
    if (first >= list.Count()) return;
    const int L = (n[2] * count - 1) / 6 + 1;
    for (int i = 0; i < n[0]; ++i)
        for (int j = 0; j < n[1]; ++j) {
            const long block = long(first) + long(L) * (long(j) + long(n[1]) * i);
            for (int k = 0; k < n[2]; ++k) {
                const int a = k * count + pos;
                const long line = block + a / 6;
                double v = 0;
                if (line < list.Count()) {
                    const std::string_view l = list.LineView(int(line));
                    // Unlike ReadPointsFromListSection, the width is fixed at 13 and counted from
                    // the start of the line.
                    const size_t start = size_t(a % 6) * 13;
                    if (start < l.size() && !cubetext::ParseCubeNumber(l.substr(start, 13), v)) v = 0;
                }
                V(i, j, k) = v;
            }
        }
    SetMinMax();
}

// The header and size checks throw before the first NewJob, so a file refused by them leaves no
// half-built job behind.
void AddCubesFromList(TResultData& data, const TParserList& list, int begline, int lastline) {
    using namespace cubereader;
    THeader h;
    try {
        ReadHeader(list, begline, lastline, h);
        std::vector<int> entries = h.orbitals;
        // The entry -1 stands for a file without orbital numbers: it still gives one grid, without
        // an MO number or a suffix to its name.
        if (entries.empty()) entries.push_back(-1);
        // Every grid of the file must fit before any is made.
        std::string message;
        // The number of orbitals is folded into the x count, so the limit applies to the grids
        // together. The last character of the message is dropped because Fail adds its own ending.
        if (!GridSizeFits(std::int64_t(h.counts[0]) * std::int64_t(entries.size()), h.counts[1], h.counts[2], message))
            Fail(message.substr(0, message.size() - 1), h.countline + 1);
        // Each value takes a character and a separator at least: a grid the rest of the file
        // cannot hold is refused before it is made.
        const double values = double(h.counts[0]) * double(entries.size()) * double(h.counts[1]) * double(h.counts[2]);
        const std::int64_t chars = list.CharsFromTo(h.firstvalue, lastline);
        // The extra 1 is for the last value, which needs no separator: 11 characters can hold six
        // one-digit values, and 11 / 2 + 1 is 6.
        if (values > double(chars / 2 + 1))
            Fail("The grid of " + std::to_string(h.counts[0]) + " x " + std::to_string(h.counts[1]) + " x " +
                     std::to_string(h.counts[2]) + " points holds more values than the " + std::to_string(chars) +
                     " characters after its header",
                 h.countline + 1);
        const int orbcount = int(entries.size());
        if (orbcount > 0xFFFF) Fail("The cube file lists too many orbitals", h.countline + 4 + h.atomcount);
        for (int e = 0; e < orbcount; ++e) {
            TJobData& job = *data.NewJob();
            for (int i = begline; i < h.countline; ++i) job.fdescription.Add(list.LineView(i));
            job.ftype = jtcube;
            auto g = std::make_unique<TSurfGeometry>(&job);
            for (size_t a = 0; a < h.elements.size(); ++a) {
                job.fatoms.Add(job.ElementOrDummy(h.elements[a]));
                g->Add(h.coords[a]);
            }
            // Must come before the values are read, because ReadPointsFromListSection takes its
            // counts and storage from the grid.
            g->SetCubeCoords(h.origin[0], h.origin[1], h.origin[2], h.steps[0], h.steps[1], h.steps[2], h.counts[0],
                             h.counts[1], h.counts[2]);
            g->ReadPointsFromListSection(list, h.firstvalue, e, orbcount);
            g->Tag = e;
            g->FAtomsPointers.Assign(job.fatoms);
            g->sourcebeg = 0;
            g->sourcelast = list.Count() - 1;
            g->existing = true;
            if (entries[size_t(e)] >= 0) {
                g->FHasMONum = true;
                // The file counts orbitals from 1 and FMONum from 0, so orbital 5 is stored as 4.
                g->FMONum = entries[size_t(e)] - 1;
            }
            // After the move g is empty, so the steps below reach the grid through the job.
            job.fMainGeometry = std::move(g);
            if (h.skewed) job.FSignificantReadError = true;
            job.WatchCorrect();
            job.UnderAssignCoords();
            job.SupplyBonds();
            job.fname = entries[size_t(e)] < 0 ? h.name : h.name + " (" + std::to_string(entries[size_t(e)]) + ")";
            // Done before the name is copied to the geometry, so that both carry the error text.
            job.AddReadErrorStringToName();
            job.fMainGeometry->Description.Clear();
            for (int i = 0; i < job.fdescription.Count(); ++i) job.fMainGeometry->Description.Add(job.fdescription.LineView(i));
            job.fMainGeometry->Name = job.fname;
        }
    } catch (const EQuorvantaError& e) {
        data.NoteNothingReadReason(e.what());
    }
}

void AddCubesFromList(TResultData& data, const TParserList& list) {
    // Two titles, the count line, three axes and one atom already make seven lines, which leaves
    // none for values.
    if (list.Count() <= 7) return;
    AddCubesFromList(data, list, 0, list.Count() - 1);
}

void AddCubesFromFile(TResultData& data, const std::string& filename) {
    TParserList list;
    list.LoadFromFile(filename);
    AddCubesFromList(data, list);
}

// Writes z fastest, six values to a line, with a new line for each x, y column. The second title
// becomes the grid's name when ReadHeader reads the file back.
void TSurfGeometry::WriteCube(std::ostream& o) const {
    std::string out;
    out += "Cube file generated by Quorvanta program\r\nOrbital\r\n";
    cubetext::AppendHeader(out, *this, cubetext::AtomLinesOf(*this), false);
    std::string line;
    for (int i = 0; i < fcountx; ++i)
        for (int j = 0; j < fcounty; ++j) {
            const double* col = Column(i, j);
            for (int k = 0; k < fcountz; k += 6) {
                line.clear();
                for (int m = 0; m < 6 && k + m < fcountz; ++m) line += cubetext::CubeValueField(col[k + m]);
                out += line;
                out += "\r\n";
            }
            // Hands the text over in pieces of about 1 MiB, so a large grid is not held as text in
            // full.
            if (out.size() > (1u << 20)) {
                o.write(out.data(), std::streamsize(out.size()));
                out.clear();
            }
        }
    o.write(out.data(), std::streamsize(out.size()));
}

std::string TSurfGeometry::CubeText() const {
    std::ostringstream o;
    WriteCube(o);
    return o.str();
}

void TSurfGeometry::SaveCubeToFile(const std::string& filename) const {
    SafeSaveFile(filename, [this](std::ostream& o) { WriteCube(o); });
}

// The first grid found sets the layout and supplies the atoms and header. Another grid joins if
// its point counts are equal and its origin agrees within 1e-4 on each axis; otherwise its job
// name goes to leftout.
std::string AllCubesText(const TResultData& data, std::vector<std::string>& leftout) {
    leftout.clear();
    std::vector<const TSurfGeometry*> grids;
    for (int i = 0; i < data.fjobscount; ++i) {
        const TJobData& job = *data.Job(i);
        if (job.ftype != jtcube) continue;
        const auto* g = dynamic_cast<const TSurfGeometry*>(job.fMainGeometry.get());
        if (!g) continue;
        if (!grids.empty()) {
            const TSurfGeometry& f = *grids[0];
            if (g->fcountx != f.fcountx || g->fcounty != f.fcounty || g->fcountz != f.fcountz ||
                std::fabs(g->fxbeg - f.fxbeg) > 1e-4 || std::fabs(g->fybeg - f.fybeg) > 1e-4 ||
                std::fabs(g->fzbeg - f.fzbeg) > 1e-4) {
                leftout.push_back(job.fname);
                continue;
            }
        }
        grids.push_back(g);
    }
    std::string out;
    if (grids.empty()) return out;
    const TSurfGeometry& f = *grids[0];
    out += " " + data.fName + "\r\n SCF molecular orbitals\r\n";
    cubetext::AppendHeader(out, f, cubetext::AtomLinesOf(f), true);
    std::string line;
    char b[16];
    std::snprintf(b, sizeof b, "%5d", int(grids.size()));
    line = b;
    // Starts at 1 because the orbital count takes the first of 15 places: the first line has room
    // for 14 orbital numbers, later ones for 15.
    int onthisline = 1;
    for (const TSurfGeometry* g : grids) {
        if (onthisline == 15) {
            out += line + "\r\n";
            line.clear();
            onthisline = 0;
        }
        std::snprintf(b, sizeof b, "%5d", g->Tag + 1);
        line += b;
        ++onthisline;
    }
    out += line + "\r\n";
    const size_t n = grids.size();
    for (int i = 0; i < f.fcountx; ++i)
        for (int j = 0; j < f.fcounty; ++j) {
            line.clear();
            // The counter runs on across z and restarts for each x, y column, matching the block
            // length used in ReadPointsFromListSection. Two grids with four z points give lines of
            // 6 and 2 values.
            int m = 0;
            for (int k = 0; k < f.fcountz; ++k)
                for (size_t q = 0; q < n; ++q) {
                    line += cubetext::CubeValueField(grids[q]->V(i, j, k));
                    if (++m == 6) {
                        out += line + "\r\n";
                        line.clear();
                        m = 0;
                    }
                }
            if (m > 0) out += line + "\r\n";
        }
    return out;
}

std::vector<std::string> SaveAllCubesToFile(const TResultData& data, const std::string& filename) {
    std::vector<std::string> leftout;
    const std::string text = AllCubesText(data, leftout);
    SafeSaveBytes(filename, text);
    return leftout;
}

namespace {

// ".cube", ".cub" and the other names that begin so.
std::optional<TJobFileType> CubeByName(const TFileToRecognise& file) {
    // compare looks at no more than four characters, so a shorter or empty extension simply does
    // not match.
    return file.Ext().compare(0, 4, ".cub") == 0 ? std::optional(jftCube) : std::nullopt;
}

} // namespace

// The seven-line limit applies when the reader is given a whole list; a cube section inside a
// longer list goes straight to AddCubesFromList, which reports its own errors.
TFileKind CubeFileKind() {
    return {.kind = jftCube,
            .recognition = {{1100, CubeByName, {".cube", ".cub"}}},
            .containerReader = [](TResultData& data, const TParserList& list, int begline, int lastline) {
                // A whole file of 7 lines or fewer holds no grid.
                if (begline == 0 && lastline == list.Count() - 1 && list.Count() <= 7) return;
                AddCubesFromList(data, list, begline, lastline);
            }};
}
