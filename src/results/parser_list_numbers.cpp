// Number columns of the line list, and building and measuring it.
#include "results/parser_list.h"
#include "results/parser_list_detail.h"

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_basic.h"

#include <algorithm>
#include <functional>
#include <memory>

namespace parserlist_detail {

// The numbers taken from a line.
inline int NumberCount(const std::unique_ptr<TDoubleArray>& v) { return v ? v->Count() : 0; }
// Dereferences without a check, so k must lie below NumberCount(v), which also answers 0 for a
// null pointer.
inline double NumberAt(const std::unique_ptr<TDoubleArray>& v, int k) { return (*v)[k]; }

} // namespace parserlist_detail

// ---- Numbers

TDoubleArray TParserList::ExtractDoubleColumn(int begline, int lastline, int begchar,
                                              int charcount) const {
    TDoubleArray res;
    if (lastline < begline) return res;
    res.SetCount(lastline - begline + 1);
    for (int i = begline; i <= lastline; ++i) {
        double v = 0;
        if (!TryStrToFloat(parserlist_detail::Columns(GetLine(i), begchar, charcount), v)) {
            // One unreadable field discards the whole column, so a result that isn't empty has a
            // number read from each line of the range. A reversed range gives the same empty
            // array.
            res.Clear();
            return res;
        }
        res[i - begline] = v;
    }
    return res;
}

// Keeps one element per line whatever the fields hold: 0 is handed over as the fallback value,
// where ExtractDoubleColumn gives up on the whole column.
TDoubleArray TParserList::SafeExtractDoubleColumn(int begline, int lastline, int begchar,
                                                  int charcount) const {
    TDoubleArray res;
    if (lastline < begline) return res;
    res.SetCount(lastline - begline + 1);
    for (int i = begline; i <= lastline; ++i)
        res[i - begline] =
            SafeStrToFloat(parserlist_detail::Columns(GetLine(i), begchar, charcount), 0);
    return res;
}

// Gives one point per line of the inclusive range, each coordinate cut from its own fixed field.
// Starting columns count from 1: begcharx 11 with charcountx 10 takes the characters at indexes 10
// to 19, or fewer when the line ends sooner.
TVectsArray TParserList::ExtractCoordsColumn(int begline, int lastline, int begcharx,
                                             int charcountx, int begchary, int charcounty,
                                             int begcharz, int charcountz) const {
    using parserlist_detail::Columns;
    TVectsArray res;
    if (lastline < begline) return res;
    res.SetCapacity(lastline - begline + 1);
    for (int i = begline; i <= lastline; ++i) {
        const std::string_view l = GetLine(i);
        res.Add(TVect{StrToFloat(CuttenStringView(Columns(l, begcharx, charcountx))),
                      StrToFloat(CuttenStringView(Columns(l, begchary, charcounty))),
                      StrToFloat(CuttenStringView(Columns(l, begcharz, charcountz)))});
    }
    return res;
}

// Same fields as ExtractCoordsColumn, but each coordinate is converted on its own with 0 as the
// fallback, so one bad field doesn't cost the other two.
TVectsArray TParserList::SafeExtractCoordsColumn(int begline, int lastline, int begcharx,
                                                 int charcountx, int begchary, int charcounty,
                                                 int begcharz, int charcountz) const {
    using parserlist_detail::Columns;
    TVectsArray res;
    if (lastline < begline) return res;
    res.SetCapacity(lastline - begline + 1);
    for (int i = begline; i <= lastline; ++i) {
        const std::string_view l = GetLine(i);
        res.Add(TVect{SafeStrToFloat(Columns(l, begcharx, charcountx), 0),
                      SafeStrToFloat(Columns(l, begchary, charcounty), 0),
                      SafeStrToFloat(Columns(l, begcharz, charcountz), 0)});
    }
    return res;
}

TVectsArray TParserList::ExtractCoordsColumnByPoints(int begline, int lastline, int xpointnum,
                                                     int ypointnum, int zpointnum) const {
    TVectsArray res;
    if (lastline < begline) return res;
    res.SetCapacity(lastline - begline + 1);
    for (int i = begline; i <= lastline; ++i) {
        const auto v = ExtractFloatDigitsFromStringByPoint(GetLine(i));
        // The point numbers are indexes from 0 into the numbers found in the line. An index below
        // 0 or past the last number gives 0.0, so a line with too few numbers still adds a point
        // and the result keeps one entry per line.
        auto at = [&](int k) {
            return k >= 0 && k < parserlist_detail::NumberCount(v) ? parserlist_detail::NumberAt(v, k)
                                                                   : 0.0;
        };
        res.Add(TVect{at(xpointnum), at(ypointnum), at(zpointnum)});
    }
    return res;
}

// Reads a table whose length isn't known beforehand: the first line that doesn't hold exactly
// three numbers ends it, and the points gathered so far are returned. The caller learns the number
// of lines read from the size of the result.
TVectsArray TParserList::ExtractCoordsColumnFreeFormat(int begline, int lastline) const {
    TVectsArray res;
    for (int i = begline; i <= lastline; ++i) {
        TVect p;
        try {
            const auto v = ExtractFloatDigitsFromStringFreeFormat(GetLine(i));
            if (parserlist_detail::NumberCount(v) != 3) break;
            using parserlist_detail::NumberAt;
            p = TVect{NumberAt(v, 0), NumberAt(v, 1), NumberAt(v, 2)};
        } catch (const EQuorvantaError&) {
            // A conversion error counts as the end of the table, just like a wrong number of
            // values, and isn't passed on.
            break;
        }
        res.Add(p);
    }
    return res;
}

TDoubleArray TParserList::ReadDigitStrips(int begline, int DigitsCount) const {
    TDoubleArray res;
    if (DigitsCount > 0) res.SetCapacity(DigitsCount);
    // The count is tested between lines, so the last line is taken whole: asking for 5 numbers
    // from lines of 3 returns 6. Lines without words add nothing and are passed over, and a
    // begline below 0 starts at the first line.
    for (int i = std::max(begline, 0); res.Count() < DigitsCount; ++i) {
        if (i >= Count())
            throw EQuorvantaError("Not enough numbers after line " + std::to_string(begline + 1));
        for (std::string_view w : SeekStringViews(GetLine(i))) res.Add(StrToFloat(w));
    }
    return res;
}

// ---- Building and measuring

void TParserList::AddStrings(const std::vector<std::string>& strlist) {
    for (const std::string& s : strlist) Add(s);
}

namespace parserlist_detail {

// Lays out count entries, linedigscount to a line, each padded on the left to diglen characters.
// Seven entries at three to a line give lines of 3, 3 and 1. An entry longer than diglen is
// written whole, which shifts the rest of its line.
void AddStrip(TParserList& list, int count, int diglen, int linedigscount,
              const std::function<std::string(int)>& text) {
    std::string line;
    int onLine = 0;
    for (int k = 0; k < count; ++k) {
        const std::string t = text(k);
        if (int(t.size()) < diglen) line.append(size_t(diglen) - t.size(), ' ');
        line += t;
        // The counter is raised before the test, so a linedigscount of 0 or less puts each entry
        // on a line of its own.
        if (++onLine >= linedigscount) {
            list.Add(line);
            line.clear();
            onLine = 0;
        }
    }
    // Writes the last, partly filled line. After a full line the buffer is empty, so no blank line
    // follows.
    if (!line.empty()) list.Add(line);
}

} // namespace parserlist_detail

void TParserList::AddDigitsStrip(std::string_view digformat, int diglen,
                                 const TDoubleArray& values, int linedigscount) {
    parserlist_detail::AddStrip(*this, values.Count(), diglen, linedigscount, [&](int k) {
        return Format(digformat, {values[k]});
    });
}

void TParserList::AddIntDigitsStrip(int diglen, int linedigscount, const TIntArray& values) {
    parserlist_detail::AddStrip(*this, values.Count(), diglen, linedigscount,
                                [&](int k) { return std::to_string(values[k]); });
}

std::string TParserList::getcuttenstring(int index) const {
    return std::string(CuttenStringView(GetLine(index)));
}

// Counts two characters for the line end after each line, the last one included: lines of 3 and 0
// characters give 7.
int64_t TParserList::GetTextSize() const {
    int64_t size = 0;
    for (int i = 0; i < Count(); ++i) size += int64_t(GetLine(i).size()) + 2;
    return size;
}

int64_t TParserList::FindLineBeg(int linenum) const {
    int64_t pos = 1;
    for (int i = 0; i < linenum; ++i) pos += int64_t(GetLine(i).size()) + 2;
    return pos;
}
