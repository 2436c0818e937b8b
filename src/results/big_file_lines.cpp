// Line access to big files through a ring of three thirds.
#include "results/big_file_lines.h"

#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"
#include "results/line_match.h"
#include "results/file_lines.h"
#include "results/parser_list.h"

#include <algorithm>
#include <cstring>

TBigFilesParser::TBigFilesParser(const std::string& filename, int64_t filesize,
                                 int64_t maxlinescountinbuff) {
    if (filesize < WholeFileLimit) {
        FParserList = std::make_unique<TParserList>();
        FParserList->LoadFromFile(filename, filesize);
        return;
    }
    // A file has no more lines than bytes, so its size also bounds the line count. With the
    // default of 10000000 lines each third gets 3333333.
    int64_t bufsize = std::min(maxlinescountinbuff, filesize + 10);
    FLines = std::make_unique<TFileLines>(filename);
    // Each third holds at least one line, so reading always moves on.
    FThirdSize = std::max<int64_t>(bufsize / 3 * 3, 3) / 3;
    // Fills the whole ring up front; once the file has ended the remaining calls return at once.
    for (int k = 0; k < 3; ++k) AddLinesThirdSection();
}

// Defined here because the header only declares TParserList and TFileLines, which the unique_ptrs
// must see complete to delete.
TBigFilesParser::~TBigFilesParser() = default;

// Reads the next lines into the oldest third, so its former lines are lost for good and views into
// it become invalid. The thirds are used in the order 0, 1, 2, 0, starting from -1.
void TBigFilesParser::AddLinesThirdSection() {
    if (FFileFinished) return;
    FLastSectionFilled = (FLastSectionFilled + 1) % 3;
    if (FLastSectionFilled == 0 && FLastReadLineInFile >= 0) FSectionsFilledFrom2 = true;
    TRingThird& third = FThirds[size_t(FLastSectionFilled)];
    third.bytes.clear();
    third.ends.clear();
    third.firstline = FLastReadLineInFile + 1;
    std::string line;
    for (int64_t k = 0; k < FThirdSize; ++k) {
        if (!FLines->Next(line)) {
            // The third stays partly filled, or empty when the file ended exactly at the border of
            // the one before.
            FFileFinished = true;
            break;
        }
        ++FLastReadLineInFile;
        third.bytes += line;
        third.ends.push_back(third.bytes.size());
    }
    // The oldest third still holding lines starts the buffered range.
    FFirstSortedLineNum = -1;
    for (const TRingThird& t : FThirds)
        if (t.Count() > 0 && (FFirstSortedLineNum < 0 || t.firstline < FFirstSortedLineNum))
            FFirstSortedLineNum = t.firstline;
}

int64_t TBigFilesParser::BufferedCount() const {
    if (FFirstSortedLineNum < 0) return 0;
    // Buffered lines are consecutive, so the borders give the count: first 100 and last 399 make
    // 300.
    return FLastReadLineInFile - FFirstSortedLineNum + 1;
}

// In ring mode a fetch may read on through the file, dropping thirds on the way, so callers should
// ask for lines in rising order.
bool TBigFilesParser::GetLine(int64_t index, std::string_view& res) {
    res = {};
    if (FParserList) {
        if (index < 0 || index >= FParserList->Count()) return false;
        res = FParserList->LineView(int(index));
        return true;
    }
    // The file is only read forward: a line before the buffered range cannot come back.
    if (index < 0 || FFirstSortedLineNum < 0 || index < FFirstSortedLineNum) return false;
    while (FFirstSortedLineNum + BufferedCount() - 1 < index) {
        if (FFileFinished) return false;
        AddLinesThirdSection();
    }
    for (const TRingThird& t : FThirds)
        if (t.Count() > 0 && index >= t.firstline && index < t.firstline + t.Count()) {
            res = t.Line(index - t.firstline);
            return true;
        }
    return false;
}

// On failure res is emptied, not left as it was, because GetLine clears the view first.
bool TBigFilesParser::GetStr(int64_t index, std::string& res) {
    std::string_view v;
    const bool ok = GetLine(index, v);
    res.assign(v);
    return ok;
}

// In ring mode a search moves the ring along, so after a long or failed one the lines near begline
// may no longer be fetchable.
int64_t TBigFilesParser::FindCopyFromTo(std::string_view S, int firstchar, int64_t begline,
                                        int64_t lastline) {
    std::string_view line;
    for (int64_t i = begline; i <= lastline; ++i) {
        // Also ends a search with lastline at ToEnd: the fetch past the last line fails long
        // before i could overflow.
        if (!GetLine(i, line)) return -1;
        if (LineHoldsAt(line, S, firstchar)) return i;
    }
    return -1;
}

int64_t TBigFilesParser::FindCopiesFromTo(std::span<const std::string> strings,
                                          std::span<const int> firstchars, int strcount,
                                          int64_t begline, int64_t lastline, int& foundnum) {
    foundnum = -1;
    // The shortest of the three lengths counts, and a negative strcount means no markers.
    const size_t n = std::min({size_t(std::max(strcount, 0)), strings.size(), firstchars.size()});
    std::vector<TColumnMarker> markers;
    markers.reserve(n);
    for (size_t i = 0; i < n; ++i) markers.push_back({strings[i], firstchars[i]});
    const TMarkerSet set(markers);
    std::string_view line;
    for (int64_t i = begline; i <= lastline; ++i) {
        if (!GetLine(i, line)) return -1;
        const int m = set.Match(line);
        if (m >= 0) {
            // The index in the marker set equals the index in strings, since the markers were
            // added in that order.
            foundnum = m;
            return i;
        }
    }
    return -1;
}

TIntArray TBigFilesParser::FindAllCopiesFromTo(std::string_view str, int firstchar,
                                               int64_t begline, int64_t lastline) {
    TIntArray res;
    res.SetCapacity(50);
    for (int64_t from = begline;;) {
        const int64_t found = FindCopyFromTo(str, firstchar, from, lastline);
        if (found < 0) break;
        res.Add(int(found));
        // Goes on below the hit, so each line is reported once and the loop ends when the search
        // returns -1.
        from = found + 1;
    }
    return res;
}

int64_t TBigFilesParser::FindCharAbsense(char ch, int charindex, int64_t begline,
                                         int64_t lastline) {
    std::string_view line;
    // Asked before the loop so that a begline that cannot be fetched is returned even when
    // lastline lies before it.
    if (!GetLine(begline, line)) return begline;
    for (int64_t i = begline; i <= lastline; ++i) {
        if (!GetLine(i, line)) return i;
        if (charindex < 1 || line.size() < size_t(charindex) || line[size_t(charindex - 1)] != ch)
            return i;
    }
    return -1;
}

namespace bigfiles_detail {

// Cuts by a column counted from 1 and shortens the cut at the line's end: column 3 with count 10
// of "abcdef" gives "cdef".
std::string_view Columns(std::string_view line, int firstcol, int count) {
    if (firstcol < 1 || count <= 0) return {};
    const size_t b = size_t(firstcol - 1);
    if (b >= line.size()) return {};
    return line.substr(b, std::min(size_t(count), line.size() - b));
}

} // namespace bigfiles_detail

TDoubleArray TBigFilesParser::ExtractDoubleColumn(int64_t begline, int64_t lastline, int begchar,
                                                  int charcount) {
    TDoubleArray res;
    // The arrays are indexed by int, so a longer range, such as one up to ToEnd, gives an empty
    // result.
    if (lastline < begline || lastline - begline >= INT32_MAX) return res;
    // Zeros stand for the lines after the first one that cannot be fetched.
    res.SetZeroValues(int(lastline - begline + 1));
    std::string_view line;
    for (int64_t i = begline; i <= lastline; ++i) {
        if (!GetLine(i, line)) break;
        double v = 0;
        if (!TryStrToFloat(bigfiles_detail::Columns(line, begchar, charcount), v)) {
            res.Clear();
            break;
        }
        res[int(i - begline)] = v;
    }
    return res;
}

TVectsArray TBigFilesParser::ExtractCoordsColumn(int64_t begline, int64_t lastline, int begcharx,
                                                 int charcountx, int begchary, int charcounty,
                                                 int begcharz, int charcountz) {
    using bigfiles_detail::Columns;
    TVectsArray res;
    if (lastline < begline || lastline - begline >= INT32_MAX) return res;
    res.SetCount(int(lastline - begline + 1));
    std::string_view line;
    for (int64_t i = begline; i <= lastline; ++i) {
        if (!GetLine(i, line)) break;
        // The three views point into the line just fetched, so all are converted before the next
        // GetLine, which may refill the third they lie in.
        res[int(i - begline)] = TVect{StrToFloat(CuttenStringView(Columns(line, begcharx, charcountx))),
                                      StrToFloat(CuttenStringView(Columns(line, begchary, charcounty))),
                                      StrToFloat(CuttenStringView(Columns(line, begcharz, charcountz)))};
    }
    return res;
}
