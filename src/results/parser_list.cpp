// Searches of the line list.
#include "results/parser_list.h"
#include "results/parser_list_detail.h"

#include "foundation/number_format.h"
#include "foundation/read_threads.h"
#include "foundation/task_pool.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace parserlist_detail {

// Lines outside the list are empty; a test that never holds on an empty line
// may skip them, which keeps every search linear in the lines it can match.
inline void LimitToList(int count, int& from, int& to) {
    // A range with nothing inside the list comes out with from > to, which the loops take as
    // empty. For 10 lines, -3..20 becomes 0..9; for an empty list, 0..5 becomes 0..-1.
    from = std::max(from, 0);
    to = std::min(to, count - 1);
}

// A long search gives back, part by part, the pages of the lines it has passed
// in a mapped file (see TEAnsiStringList::ReleaseLines), so that one search over
// a huge file does not keep all of it in memory, and polls the Stop of the
// reading once a part.
class TPassedLines {
public:
    static constexpr int kPart = 65536;
    // Whether pages can be released is asked once here, since At runs for every line of a search.
    TPassedLines(const TParserList& list, int from)
        : list_(list), release_(list.HasReleasablePages()), from_(from), next_(After(from)) {}
    void At(int i) {
        if (i >= next_) [[unlikely]] {
            if (release_) list_.ReleaseLines(from_, i - 1);
            from_ = i;
            next_ = After(i);
            list_.PollReadingStop();
        }
    }
    // The same for a search upward from `from` (its constructor's line).
    void AtUpward(int i) {
        if (i <= from_ - kPart) [[unlikely]] {
            if (release_) list_.ReleaseLines(i + 1, from_);
            from_ = i;
            list_.PollReadingStop();
        }
    }

private:
    // Near the top of the int range the sum would overflow, so the limit stays at INT32_MAX. A
    // negative start is counted from 0.
    static int After(int i) { return i < INT32_MAX - kPart ? std::max(i, 0) + kPart : INT32_MAX; }
    const TParserList& list_;
    bool release_;
    int from_;
    int next_;
};

// First index from `beg` towards `last` (upward when beg > last and
// `either`) whose line satisfies `test`; only lines inside the list are tried.
template <class Test>
int ScanLines(const TParserList& list, int beg, int last, bool either, Test test) {
    // The test runs on the calling thread, line by line, and stops at the first hit. A caller's
    // test may therefore leave the match position in a captured variable, as FindString and
    // FindChar do; the threaded searches do not allow that.
    const int count = list.Count();
    if (beg <= last) {
        int from = beg, to = last;
        LimitToList(count, from, to);
        TPassedLines passed(list, from);
        for (int i = from; i <= to; ++i) {
            passed.At(i);
            if (test(list.GetLine(i))) return i;
        }
        return -1;
    }
    // For a search that only goes forward, beg > last is an empty range and not a request to go
    // upward.
    if (!either) return -1;
    // The bounds are swapped so that LimitToList gets them in rising order; the loop then starts
    // from the higher one.
    int from = last, to = beg;
    LimitToList(count, from, to);
    TPassedLines passed(list, to);
    for (int i = to; i >= from; --i) {
        passed.AtUpward(i);
        if (test(list.GetLine(i))) return i;
    }
    return -1;
}

// Long forward searches run on ReadThreads() threads in parts of kThreadPart
// lines, taken in order. Each part gives back the pages that TPassedLines would;
// the Stop of the reading is polled on the calling thread before each of its
// parts. Tests run on several threads at once, so they must not write anything.
constexpr int kThreadPart = 16384;
// Ranges shorter than this are searched on the calling thread.
constexpr int kThreadedRange = 4 * kThreadPart;

// Needs at least 65536 lines and more than one reading thread. The searches below also rely on
// this length when they take off a first part without checking that it fits.
inline bool SearchOnThreads(int from, int to) {
    return to - from + 1 >= kThreadedRange && ReadThreads() > 1;
}

// Calls part(first, last) for each of `parts` parts, the lines range(p) gives,
// on the reading threads; a part that skip(first, last) turns down is not searched.
template <class Range, class Part, class Skip>
void ForEachPartOnThreads(const TParserList& list, int parts, const Range& range, const Part& part, const Skip& skip) {
    const std::thread::id caller = std::this_thread::get_id();
    const bool release = list.HasReleasablePages();
    std::atomic<bool> stopped{false};
    list.PollReadingStop();
    RunParallelTasks(parts, ReadThreads(), [&](int p) {
        const auto [first, last] = range(p);
        // Relaxed reads are enough: a thread that sees an old value of stopped searches one part
        // more than needed, and the result stays right.
        if (stopped.load(std::memory_order_relaxed) || skip(first, last)) return;
        if (std::this_thread::get_id() == caller) {
            try {
                list.PollReadingStop();
            } catch (...) {
                // The flag makes the other threads drop the parts they have not begun, while the
                // exception goes on to end the search.
                stopped = true;
                throw;
            }
        }
        part(first, last);
        // The lines are given back only after part has finished with them, so part must keep line
        // numbers and not views of the text.
        if (release) list.ReleaseLines(first, last);
    });
    list.PollReadingStop();  // the other threads may have taken every part
}

// First line of from..to (inside the list) that satisfies test, or -1.
template <class Test>
int FirstLineOf(const TParserList& list, int from, int to, const Test& test) {
    if (!SearchOnThreads(from, to)) return ScanLines(list, from, to, false, test);
    // Markers are often near the start: the first part is searched here alone.
    const int head = ScanLines(list, from, from + kThreadPart - 1, false, test);
    if (head >= 0) return head;
    const int rest = from + kThreadPart;
    // INT32_MAX stands for no hit, so that a real line number is lower and replaces it.
    std::atomic<int> found{INT32_MAX};
    ForEachPartOnThreads(list, (to - rest) / kThreadPart + 1, [&](int p) {
        const int first = rest + p * kThreadPart;
        return std::pair<int, int>(first, std::min(to, first + kThreadPart - 1));
    }, [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            if (test(list.GetLine(i))) {
                // Lowers found to i unless it is already lower. When another thread changes it in
                // between, the failed exchange reloads f and the comparison is made again: with
                // 40000 stored, a hit at 20000 replaces it and one at 50000 does not.
                for (int f = found.load(); i < f && !found.compare_exchange_weak(f, i);) {
                }
                return;
            }
    }, [&](int first, int) { return first > found.load(std::memory_order_relaxed); });
    // Only parts that start beyond a known hit were skipped. The parts before it were all
    // searched, so the result is the lowest line whatever order the threads finished in.
    return found.load() == INT32_MAX ? -1 : found.load();
}

// Last line of from..to (inside the list) that satisfies test, searched upward
// from `to`, or -1.
template <class Test>
int LastLineOf(const TParserList& list, int from, int to, const Test& test) {
    // An empty range must be caught here: ScanLines gets the bounds as (to, from) and would take
    // to < from as a forward search.
    if (from > to) return -1;
    if (!SearchOnThreads(from, to)) return ScanLines(list, to, from, true, test);
    const int head = ScanLines(list, to, to - kThreadPart + 1, true, test);
    if (head >= 0) return head;
    // The mirror image of FirstLineOf: part 0 is the highest. For 0..65535 the head was
    // 49152..65535, so rest is 49151 and part 0 covers 32768..49151. The lowest part is cut at
    // from.
    const int rest = to - kThreadPart;
    std::atomic<int> found{-1};
    ForEachPartOnThreads(list, (rest - from) / kThreadPart + 1, [&](int p) {
        const int last = rest - p * kThreadPart;
        return std::pair<int, int>(std::max(from, last - kThreadPart + 1), last);
    }, [&](int first, int last) {
        for (int i = last; i >= first; --i)
            if (test(list.GetLine(i))) {
                // Raises found to i unless a higher hit is already there; -1 stands for none.
                for (int f = found.load(); i > f && !found.compare_exchange_weak(f, i);) {
                }
                return;
            }
    }, [&](int, int last) { return last < found.load(std::memory_order_relaxed); });
    return found.load();
}

// Every line of from..to (inside the list) for which match gives a value of 0
// or more, ascending, with that value.
template <class Match>
void AllLinesOf(const TParserList& list, int from, int to, const Match& match, TIntArray& lines, TIntArray* values) {
    const auto add = [&](int i, int m) {
        lines.Add(i);
        if (values) values->Add(m);
    };
    if (!SearchOnThreads(from, to)) {
        TPassedLines passed(list, from);
        for (int i = from; i <= to; ++i) {
            passed.At(i);
            const int m = match(list.GetLine(i));
            if (m >= 0) add(i, m);
        }
        return;
    }
    const int parts = (to - from) / kThreadPart + 1;
    // Each part has its own vector, written by the one thread that searches it, so no lock is
    // needed.
    std::vector<std::vector<std::pair<int, int>>> hits(static_cast<size_t>(parts));
    ForEachPartOnThreads(list, parts, [&](int p) {
        const int first = from + p * kThreadPart;
        return std::pair<int, int>(first, std::min(to, first + kThreadPart - 1));
    }, [&](int first, int last) {
        // The part number is recovered from its first line: with from = 100, first = 32868 gives
        // 32768 / 16384 = 2.
        auto& out = hits[static_cast<size_t>((first - from) / kThreadPart)];
        for (int i = first; i <= last; ++i) {
            const int m = match(list.GetLine(i));
            if (m >= 0) out.emplace_back(i, m);
        }
    }, [](int, int) { return false; });
    // Joining in part order gives ascending lines, even though the parts may finish in another
    // order.
    for (const auto& part : hits)
        for (const auto& [i, m] : part) add(i, m);
}

// Only the line is lowered, so s has to be given in lower case; firstchar is 1-based.
inline bool HoldsAtAnyCase(std::string_view line, std::string_view s, int firstchar) {
    if (s.empty() || firstchar < 1) return false;
    const size_t beg = size_t(firstchar) - 1;
    if (line.size() < beg + s.size()) return false;
    // Comparing the two end characters first rejects most lines without entering the loop.
    if (LowerAsciiChar(line[beg]) != s.front() ||
        LowerAsciiChar(line[beg + s.size() - 1]) != s.back())
        return false;
    for (size_t k = 0; k < s.size(); ++k)
        if (LowerAsciiChar(line[beg + k]) != s[k]) return false;
    return true;
}

// CuttenStringView(line) == s for a non-empty s, trimming only lines whose
// first character after the leading blanks is the first of s.
inline bool CuttenEquals(std::string_view line, std::string_view s) {
    if (line.size() < s.size()) return false;
    size_t b = 0;
    while (b < line.size() && IsBlankChar(line[b])) ++b;
    // The length test comes first because it also proves that line[b] exists: s is not empty, so
    // at least one character is left after the blanks.
    if (line.size() - b < s.size() || line[b] != s.front()) return false;
    return CuttenStringView(line.substr(b)) == s;
}

// An empty line counts as blank, and so does a line number outside the list, which reads as empty.
inline bool IsBlankLine(std::string_view line) {
    for (char c : line)
        if (!IsBlankChar(c)) return false;
    return true;
}

// Gives a 0-based offset in the line, or npos. The text looked for must already be in lower case,
// which spares lowering it again for each line.
inline size_t FindLower(std::string_view line, std::string_view lowerstr) {
    if (lowerstr.empty() || line.size() < lowerstr.size()) return std::string_view::npos;
    for (size_t p = 0; p + lowerstr.size() <= line.size(); ++p) {
        size_t k = 0;
        while (k < lowerstr.size() && LowerAsciiChar(line[p + k]) == lowerstr[k]) ++k;
        if (k == lowerstr.size()) return p;
    }
    return std::string_view::npos;
}

inline std::string LowerAscii(std::string_view s) {
    std::string r(s);
    for (char& c : r) c = LowerAsciiChar(c);
    return r;
}

template <class Str>
TMarkerSet MakeMarkerSet(std::span<const Str> strings, std::span<const int> firstchars,
                         int strcount) {
    // The shortest of the three lengths is used, so a count that is too large cannot read past
    // either array. A count of 5 with 3 strings and 4 columns gives 3 markers; a negative count
    // gives none.
    const size_t n = std::min({size_t(std::max(strcount, 0)), strings.size(), firstchars.size()});
    std::vector<TColumnMarker> markers;
    markers.reserve(n);
    // The caller's order is kept, so that a marker number can index the caller's arrays, as
    // FindSameCopiesFromTo does.
    for (size_t i = 0; i < n; ++i) markers.push_back({std::string_view(strings[i]), firstchars[i]});
    return TMarkerSet(markers);
}

} // namespace parserlist_detail

// Each end is limited only on its own side: a begline past the end stays there, and the range is
// then empty. The order of the two is not changed.
void TParserList::VerifySearchBorders(int& begline, int& lastline) const {
    if (begline < 0) begline = 0;
    if (lastline >= Count()) lastline = Count() - 1;
}

// For searches in either direction, begline > lastline means upward, so both ends are pulled
// inside the list. With 100 lines, a start at 500 becomes 99. An empty list gives -1 and 0, which
// ScanLines reduces to nothing.
void TParserList::VerifySearchBordersUD(int& begline, int& lastline) const {
    VerifySearchBorders(begline, lastline);
    if (lastline < 0) lastline = 0;
    if (begline >= Count()) begline = Count() - 1;
}

// ---- One marker at a column

std::int64_t TParserList::CharsFromTo(int begline, int lastline) const {
    std::int64_t n = 0;
    // One is added per line for its line end, so the lines "ab" and "" count 4. The sum is 64-bit
    // because a large file can exceed an int.
    for (int l = std::max(begline, 0); l <= lastline && l < Count(); ++l) n += std::int64_t(LineView(l).size()) + 1;
    return n;
}

int TParserList::FindCopyFromTo(std::string_view S, int firstchar, int begline,
                                int lastline) const {
    VerifySearchBorders(begline, lastline);
    // An empty text or a column below 1 finds nothing; without this, front() and the offset below
    // would be invalid.
    if (S.empty() || firstchar < 1) return -1;
    const size_t beg = size_t(firstchar) - 1;
    const size_t last = beg + S.size() - 1;
    const char first = S.front(), lastc = S.back();
    return parserlist_detail::FirstLineOf(*this, begline, lastline, [&](std::string_view line) {
        // The length test must come first, as it makes both character reads and memcmp stay inside
        // the line. For "Atom" at column 2, beg is 1 and last is 4, so the line needs at least 5
        // characters.
        return line.size() > last && line[beg] == first && line[last] == lastc &&
               std::memcmp(line.data() + beg, S.data(), S.size()) == 0;
    });
}

int TParserList::FindCopyFromToUD(std::string_view S, int firstchar, int begline,
                                  int lastline) const {
    // An end past the list gives no result. VerifySearchBordersUD would otherwise move it to the
    // last line and the search would run over a range that was not asked for.
    if (begline > Count() - 1 || lastline > Count() - 1) return -1;
    VerifySearchBordersUD(begline, lastline);
    return parserlist_detail::ScanLines(*this, begline, lastline, true,
                     [&](std::string_view line) { return LineHoldsAt(line, S, firstchar); });
}

int TParserList::FindAnyCaseCopyFromTo(std::string_view S, int firstchar, int begline,
                                       int lastline) const {
    VerifySearchBorders(begline, lastline);
    return parserlist_detail::ScanLines(*this, begline, lastline, false, [&](std::string_view line) {
        return parserlist_detail::HoldsAtAnyCase(line, S, firstchar);
    });
}

TIntArray TParserList::FindAllCopiesFromTo(std::string_view str, int firstchar, int begline,
                                           int lastline) const {
    TIntArray res;
    res.SetCapacity(50);
    VerifySearchBorders(begline, lastline);
    // Has to precede the match, which reads the first and last characters of str.
    if (str.empty() || firstchar < 1) return res;
    const size_t beg = size_t(firstchar) - 1;
    const size_t last = beg + str.size() - 1;
    parserlist_detail::AllLinesOf(*this, begline, lastline, [&](std::string_view line) {
        return line.size() > last && line[beg] == str.front() && line[last] == str.back() &&
                       std::memcmp(line.data() + beg, str.data(), str.size()) == 0
                   ? 0
                   : -1;
    }, res, nullptr);
    return res;
}

bool TParserList::SearchPropValueFromTo(std::string_view str, int begchar, int valbegchar,
                                        int valcharcount, double& res, int& linenum,
                                        int begline, int lastline) const {
    const int found = FindCopyFromTo(str, begchar, begline, lastline);
    if (found < 0) return false;
    // Set as soon as the marker is found, so a false result can still come with a new linenum when
    // the columns there do not hold a number.
    linenum = found;
    return TryStrToFloat(parserlist_detail::Columns(GetLine(found), valbegchar, valcharcount), res);
}

bool TParserList::SearchPropValueFromToUD(std::string_view str, int begchar, int valbegchar,
                                          int valcharcount, double& res, int& linenum,
                                          int begline, int lastline) const {
    // As in SearchPropValueFromTo, but begline > lastline searches upward and gives the hit
    // nearest to begline.
    const int found = FindCopyFromToUD(str, begchar, begline, lastline);
    if (found < 0) return false;
    linenum = found;
    return TryStrToFloat(parserlist_detail::Columns(GetLine(found), valbegchar, valcharcount), res);
}

// ---- Several markers

int TParserList::SearchMarkers(const TMarkerSet& markers, int begline, int lastline,
                               int& foundnum, bool eitherdirection) const {
    foundnum = -1;
    VerifySearchBorders(begline, lastline);
    const auto holds = [&](std::string_view l) { return markers.Match(l) >= 0; };
    // Forward ranges may use the reading threads; a reversed one goes to ScanLines, which finds
    // nothing in it unless eitherdirection is set.
    const int found = begline <= lastline ? parserlist_detail::FirstLineOf(*this, begline, lastline, holds)
                                          : parserlist_detail::ScanLines(*this, begline, lastline, eitherdirection, holds);
    // The line is matched a second time to learn which marker it holds, because a test that runs
    // on several threads must not store that number itself.
    if (found >= 0) foundnum = markers.Match(GetLine(found));
    return found;
}

int TParserList::FindCopiesFromTo(std::span<const std::string_view> strings,
                                  std::span<const int> firstchars, int strcount, int begline,
                                  int lastline, int& foundnum) const {
    return SearchMarkers(parserlist_detail::MakeMarkerSet(strings, firstchars, strcount), begline,
                         lastline, foundnum, false);
}

int TParserList::FindCopiesFromTo(std::span<const std::string> strings,
                                  std::span<const int> firstchars, int strcount, int begline,
                                  int lastline, int& foundnum) const {
    return SearchMarkers(parserlist_detail::MakeMarkerSet(strings, firstchars, strcount), begline,
                         lastline, foundnum, false);
}

int TParserList::FindCopiesFromTo(std::initializer_list<TColumnMarker> markers, int begline,
                                  int lastline, int& foundnum) const {
    return SearchMarkers(TMarkerSet(std::span<const TColumnMarker>(markers.begin(), markers.size())),
                         begline, lastline, foundnum, false);
}

int TParserList::FindCopiesFromTo(const TMarkerSet& markers, int begline, int lastline,
                                  int& foundnum) const {
    return SearchMarkers(markers, begline, lastline, foundnum, false);
}

int TParserList::FindCopiesFromToUD(std::span<const std::string_view> strings,
                                    std::span<const int> firstchars, int strcount, int begline,
                                    int lastline, int& foundnum) const {
    return SearchMarkers(parserlist_detail::MakeMarkerSet(strings, firstchars, strcount), begline,
                         lastline, foundnum, true);
}

int TParserList::FindCopiesFromToUD(std::initializer_list<TColumnMarker> markers, int begline,
                                    int lastline, int& foundnum) const {
    return SearchMarkers(TMarkerSet(std::span<const TColumnMarker>(markers.begin(), markers.size())),
                         begline, lastline, foundnum, true);
}

int TParserList::FindCopiesFromToUD(const TMarkerSet& markers, int begline, int lastline,
                                    int& foundnum) const {
    return SearchMarkers(markers, begline, lastline, foundnum, true);
}

TIntArray TParserList::FindAllCopiesFromTo(const TMarkerSet& markers, int begline, int lastline,
                                           TIntArray& nums) const {
    TIntArray res;
    res.SetCapacity(200);
    // Old contents are dropped so that nums stays parallel to the result: nums[k] is the marker
    // found on line res[k].
    nums = TIntArray();
    nums.SetCapacity(200);
    VerifySearchBorders(begline, lastline);
    parserlist_detail::AllLinesOf(*this, begline, lastline, [&](std::string_view l) { return markers.Match(l); }, res,
                                  &nums);
    return res;
}

TIntArray TParserList::FindAllCopiesFromTo(std::span<const std::string_view> strings,
                                           std::span<const int> firstchars, int strcount,
                                           int begline, int lastline, TIntArray& nums) const {
    return FindAllCopiesFromTo(parserlist_detail::MakeMarkerSet(strings, firstchars, strcount),
                               begline, lastline, nums);
}

TIntArray TParserList::FindSameCopiesFromTo(std::span<const std::string_view> strings,
                                            std::span<const int> firstchars, int strcount,
                                            int begline, int lastline, int& foundnum) const {
    TIntArray res;
    res.SetCapacity(20);
    int which = -1;
    const int first = FindCopiesFromTo(strings, firstchars, strcount, begline, lastline, which);
    // Nothing found leaves foundnum as the caller had it, since the search wrote to a local
    // variable.
    if (first < 0) return res;
    foundnum = which;
    res.Add(first);
    const std::string_view marker = strings[size_t(which)];
    const int column = firstchars[size_t(which)];
    // FindCopiesFromTo limited only its own copies of the borders, and AllLinesOf expects a range
    // inside the list.
    VerifySearchBorders(begline, lastline);
    parserlist_detail::AllLinesOf(*this, first + 1, lastline, [&](std::string_view l) {
        return LineHoldsAt(l, marker, column) ? 0 : -1;
    }, res, nullptr);
    return res;
}

// ---- Whole and trimmed lines

int TParserList::FindFromTo(std::string_view S, int begline, int lastline) const {
    VerifySearchBorders(begline, lastline);
    if (begline > lastline) return -1;
    // The line must equal S in full, blanks included. An empty S is allowed and finds the first
    // empty line.
    for (int i = begline; i <= lastline; ++i)
        if (GetLine(i) == S) return i;
    return -1;
}

int TParserList::FindFromToUD(std::string_view S, int begline, int lastline) const {
    // Ends outside the list are moved to its nearest line here, whereas FindCopyFromToUD gives up
    // when one lies past the end.
    VerifySearchBordersUD(begline, lastline);
    return parserlist_detail::ScanLines(*this, begline, lastline, true, [&](std::string_view l) { return l == S; });
}

int TParserList::FindCutten(std::string_view s, int begline, int lastline) const {
    VerifySearchBorders(begline, lastline);
    // CuttenEquals reads the first character of s, so an empty text has to be turned away before
    // the search.
    if (s.empty()) return -1;
    return parserlist_detail::FirstLineOf(*this, begline, lastline,
                                          [&](std::string_view l) { return parserlist_detail::CuttenEquals(l, s); });
}

TIntArray TParserList::FindAllCutten(std::string_view s, int begline, int lastline) const {
    TIntArray res;
    VerifySearchBorders(begline, lastline);
    if (s.empty()) return res;
    parserlist_detail::AllLinesOf(*this, begline, lastline, [&](std::string_view l) {
        return parserlist_detail::CuttenEquals(l, s) ? 0 : -1;
    }, res, nullptr);
    return res;
}

int TParserList::FindCuttenUD(std::string_view s, int begline, int lastline) const {
    VerifySearchBordersUD(begline, lastline);
    if (s.empty()) return -1;
    return parserlist_detail::ScanLines(*this, begline, lastline, true,
                     [&](std::string_view l) { return parserlist_detail::CuttenEquals(l, s); });
}

int TParserList::FindCuttenFirst(std::string_view s, int begline, int lastline) const {
    VerifySearchBorders(begline, lastline);
    return parserlist_detail::ScanLines(*this, begline, lastline, false, [&](std::string_view l) {
        // Only leading blanks are skipped and the rest of the line may be anything. An empty s
        // therefore matches the first line of the range.
        size_t b = 0;
        while (b < l.size() && IsBlankChar(l[b])) ++b;
        return l.substr(b).starts_with(s);
    });
}

int TParserList::FindCuttenStrings(std::span<const std::string_view> strings, int strcount,
                                   int begline, int lastline, int& foundnum) const {
    foundnum = -1;
    VerifySearchBorders(begline, lastline);
    const size_t n = std::min(size_t(std::max(strcount, 0)), strings.size());
    // First characters of the markers, marked once for the whole search.
    std::array<bool, 256> firsts{};
    // Length of the shortest marker that is not empty; shorter lines are rejected before any
    // trimming.
    size_t minlen = SIZE_MAX;
    for (size_t k = 0; k < n; ++k) {
        if (strings[k].empty()) continue;
        firsts[uint8_t(strings[k].front())] = true;
        minlen = std::min(minlen, strings[k].size());
    }
    // No usable marker was given. Past this point minlen is at least 1, which is what makes
    // t.front() below valid.
    if (minlen == SIZE_MAX) return -1;
    const auto which = [&](std::string_view line) {
        if (line.size() < minlen) return -1;
        const std::string_view t = CuttenStringView(line);
        if (t.size() < minlen || !firsts[uint8_t(t.front())]) return -1;
        // When two markers are equal, the lower number is reported.
        for (size_t k = 0; k < n; ++k)
            if (!strings[k].empty() && t == strings[k]) return int(k);
        return -1;
    };
    const int found = parserlist_detail::FirstLineOf(*this, begline, lastline,
                                                     [&](std::string_view l) { return which(l) >= 0; });
    // The test only tells whether a line fits, as it may run on several threads, so the marker
    // number is worked out again for the one line found.
    if (found >= 0) foundnum = which(GetLine(found));
    return found;
}

// ---- Text anywhere

int TParserList::FindCopyFromToInAnyPosition(std::string_view S, int begline,
                                             int lastline) const {
    VerifySearchBorders(begline, lastline);
    if (S.empty()) return -1;
    return parserlist_detail::ScanLines(*this, begline, lastline, false, [&](std::string_view l) {
        return l.size() >= S.size() && l.find(S) != std::string_view::npos;
    });
}

int TParserList::FindSubString(std::string_view str, int firstindex, int lastindex) const {
    if (str.empty()) return -1;
    // A firstindex above lastindex searches upward. The borders need no check here, since
    // ScanLines cuts them to the list.
    return parserlist_detail::ScanLines(*this, firstindex, lastindex, true,
                     [&](std::string_view l) { return l.find(str) != std::string_view::npos; });
}

bool TParserList::FindString(std::string_view str, int& linenum, int& strpos, bool watchcase,
                             int firstindex, int lastindex) const {
    if (Count() == 0 || str.empty()) return false;
    // Lowered once for the whole search, as FindLower expects; not needed when case matters.
    const std::string lower = watchcase ? std::string() : parserlist_detail::LowerAscii(str);
    size_t pos = std::string_view::npos;
    const int found = parserlist_detail::ScanLines(*this, firstindex, lastindex, true, [&](std::string_view l) {
        // Writing pos from the test works only because ScanLines stays on this thread and stops at
        // the hit, so the last value written belongs to the line found.
        pos = watchcase ? l.find(str) : parserlist_detail::FindLower(l, lower);
        return pos != std::string_view::npos;
    });
    if (found < 0) return false;
    linenum = found;
    // Positions are given 1-based: a match at the very start of the line is 1.
    strpos = int(pos) + 1;
    return true;
}

bool TParserList::ContainsSubString(std::string_view str) const {
    for (int i = 0; i < Count(); ++i) {
        const std::string_view l = GetLine(i);
        // The search is the other way round: it asks whether some line of the list occurs inside
        // str. A line "CH" gives true for "CH3OH". Empty lines are passed over because they occur
        // in any text.
        if (!l.empty() && str.find(l) != std::string_view::npos) return true;
    }
    return false;
}

// ---- Single characters

int TParserList::FindChar(char ch, int firstindex, int lastindex) const {
    int pos = 0;
    return FindChar(ch, firstindex, lastindex, pos);
}

int TParserList::FindChar(char ch, int firstindex, int lastindex, int& charpos) const {
    size_t pos = std::string_view::npos;
    const int found = parserlist_detail::ScanLines(*this, firstindex, lastindex, true, [&](std::string_view l) {
        pos = l.find(ch);
        return pos != std::string_view::npos;
    });
    // The 1-based position is written only on a hit; otherwise charpos keeps its value.
    if (found >= 0) charpos = int(pos) + 1;
    return found;
}

int TParserList::FindLastChar(char ch, int begline, int lastline) const {
    const auto holds = [&](std::string_view l) { return !l.empty() && l.back() == ch; };
    if (begline <= lastline) return parserlist_detail::ScanLines(*this, begline, lastline, true, holds);
    // An upward search can run on the threads. LastLineOf wants its bounds rising and inside the
    // list, hence the swap and the limit.
    int from = lastline, to = begline;
    parserlist_detail::LimitToList(Count(), from, to);
    return parserlist_detail::LastLineOf(*this, from, to, holds);
}

int TParserList::FindCharAbsense(char ch, int charindex, int begline, int lastline) const {
    if (lastline > Count() - 1) lastline = Count() - 1;
    for (int i = begline; i <= lastline; ++i) {
        const std::string_view l = GetLine(i);
        // A line too short to have that column counts as lacking the character, so the search also
        // ends at a blank line. A charindex below 1 returns begline at once if the range is not
        // empty.
        if (charindex < 1 || l.size() < size_t(charindex) || l[size_t(charindex - 1)] != ch)
            return i;
    }
    return -1;
}

int TParserList::FindCharAbsenseSafe(char ch, int charindex, int begline, int lastline) const {
    const int found = FindCharAbsense(ch, charindex, begline, lastline);
    // When the character is there throughout, this gives the line after the range, so the result
    // can serve as an exclusive end: lastline 20 gives 21. It is based on the caller's lastline,
    // not on the one cut to the list.
    return found < 0 ? lastline + 1 : found;
}

int TParserList::FindCharAbsenseInAnyPosition(char ch, int begline, int lastline) const {
    if (lastline > Count() - 1) lastline = Count() - 1;
    for (int i = begline; i <= lastline; ++i)
        if (GetLine(i).find(ch) == std::string_view::npos) return i;
    return -1;
}

int TParserList::FindCharAbsenseInAnyPositionOrMax(char ch, int begline, int lastline) const {
    const int found = FindCharAbsenseInAnyPosition(ch, begline, lastline);
    // As in FindCharAbsenseSafe, no hit gives the line after the range instead of -1.
    return found < 0 ? lastline + 1 : found;
}

// ---- Blank lines

int TParserList::FindFreeString(int firstindex, int lastindex) const {
    // The range is not cut to the list, and lines past the end read as blank. With 10 lines and
    // none of them blank, a search of 5..20 returns 10.
    for (int i = firstindex; i <= lastindex; ++i)
        if (parserlist_detail::IsBlankLine(GetLine(i))) return i;
    return -1;
}

int TParserList::FindFreeStringUD(int firstindex, int lastindex) const {
    // Both ends are cut to the last line, so that, unlike in FindFreeString, the empty lines past
    // the end are not reported as a blank one.
    firstindex = std::min(firstindex, Count() - 1);
    lastindex = std::min(lastindex, Count() - 1);
    if (firstindex <= lastindex) {
        for (int i = firstindex; i <= lastindex; ++i)
            if (parserlist_detail::IsBlankLine(GetLine(i))) return i;
        return -1;
    }
    for (int i = firstindex; i >= lastindex; --i)
        if (parserlist_detail::IsBlankLine(GetLine(i))) return i;
    return -1;
}

// Deleting from the end leaves the numbers of the remaining lines unchanged. The test of Count()
// ends the loop when every line was blank.
void TParserList::CutLastFreeStrings() {
    while (Count() > 0 && parserlist_detail::IsBlankLine(GetLine(Count() - 1))) Delete(Count() - 1);
}
