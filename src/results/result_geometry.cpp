#include "results/result_geometry.h"

#include <cstring>
#include <span>
#include <vector>

#include "foundation/text_basic.h"
#include "results/big_file_lines.h"
#include "results/reader_numbers.h"

double TextLineToItem(const TTextLine& line) {
    unsigned char bytes[8];
    std::uint32_t n = static_cast<std::uint32_t>(line.linenum);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<unsigned char>(n >> (8 * i));
    bytes[4] = static_cast<unsigned char>(line.beg & 0xFF);
    bytes[5] = static_cast<unsigned char>(line.beg >> 8);
    bytes[6] = static_cast<unsigned char>(line.last & 0xFF);
    bytes[7] = static_cast<unsigned char>(line.last >> 8);
    double item;
    std::memcpy(&item, bytes, 8);
    return item;
}

TTextLine ItemToTextLine(double item) {
    unsigned char bytes[8];
    std::memcpy(bytes, &item, 8);
    TTextLine line;
    std::uint32_t n = 0;
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(bytes[i]) << (8 * i);
    line.linenum = static_cast<int>(n);
    line.beg = static_cast<std::uint16_t>(bytes[4] | (bytes[5] << 8));
    line.last = static_cast<std::uint16_t>(bytes[6] | (bytes[7] << 8));
    return line;
}

static std::uint16_t GeomClampColumn(int c) {
    if (c < 0) return 0;
    if (c > 65535) return 65535;
    return static_cast<std::uint16_t>(c);
}

void AddTextLine(TDoubleArray& list, int linenum, int beg, int last) {
    TTextLine t;
    t.linenum = linenum;
    t.beg = GeomClampColumn(beg);
    t.last = GeomClampColumn(last);
    list.Add(TextLineToItem(t));
}

TTextLine GetTextLine(const TDoubleArray& list, int index) { return ItemToTextLine(list.GetItem(index)); }

namespace conspect {

static void CopyLines(const TParserList& list, int from, int to, TParserList& description, TDoubleArray* sources) {
    for (int l = from; l <= to; ++l) {
        std::string s(list.GetLine(l)); // beyond the list: an empty line
        description.Add(s);
        if (sources) AddTextLine(*sources, l, 1, static_cast<int>(s.size()));
    }
}

bool CopyMarkerBlocks(const TParserList& list, const TConspectMarkers& m, int begline, int lastline,
                      TParserList& description, TDoubleArray* sources, int& firstfound, int& lastcopied) {
    firstfound = -1;
    lastcopied = -1;
    if (m.strcount <= 0) return false;
    int cur = begline;
    while (true) {
        int foundnum = -1;
        int found = list.FindCopiesFromTo(std::span<const std::string>(m.strings, static_cast<size_t>(m.strcount)),
                                           std::span<const int>(m.firstchars, static_cast<size_t>(m.strcount)), m.strcount, cur,
                                           lastline, foundnum);
        if (found < 0 || foundnum < 0) break;
        int last = found + m.linecounts[foundnum];
        CopyLines(list, found, last, description, sources);
        if (firstfound == -1) firstfound = found;
        lastcopied = last;
        cur = last + 1;
        if (cur <= found) break; // a negative line count must not loop
    }
    return firstfound != -1;
}

bool CopyFromToBlocks(const TParserList& list, const TConspectBlocks& b, int begline, int lastline,
                      int conspectfillstrings, bool fillbeforeeach, bool findonlyone, TParserList& description,
                      TDoubleArray* sources, int& firstfound, int& lastcopied) {
    firstfound = -1;
    lastcopied = -1;
    if (b.strcount <= 0) return false;
    int cur = begline;
    bool filled = false;
    const int lastindex = list.Count() - 1;
    while (true) {
        int i = -1;
        int bl = list.FindCopiesFromTo(std::span<const std::string>(b.strings, static_cast<size_t>(b.strcount)),
                                        std::span<const int>(b.firstchars, static_cast<size_t>(b.strcount)), b.strcount, cur,
                                        lastline, i);
        if (bl < 0 || i < 0) break;
        int e;
        if (!b.endstrings[i].empty())
            e = list.FindCopyFromTo(b.endstrings[i], b.endfirstchars[i], bl + b.searchfrom[i], bl + b.searchto[i]);
        else
            e = list.FindFreeStringUD(bl + b.searchfrom[i], bl + b.searchto[i]);
        int end;
        if (e == -1) {
            end = bl + b.linecounts[i];
            if (end > lastindex) end = lastindex;
        } else {
            end = e - b.backoffs[i];
        }
        if (fillbeforeeach || !filled) {
            for (int k = 0; k < conspectfillstrings; ++k) description.Add("");
            filled = true;
        }
        if (end >= bl) CopyLines(list, bl, end, description, sources);
        if (firstfound == -1) firstfound = bl;
        lastcopied = end;
        if (findonlyone) break;
        cur = (end >= bl ? end : bl) + 1;
    }
    if (firstfound == -1) return false;
    return true;
}

} // namespace conspect

TGeometry::TGeometry(TJobData* parent) : FParentJob(parent) {}

TGeometry::~TGeometry() = default;

void TGeometry::Clear() {
    TVectsArray::Clear();
    Name.clear();
    Description.Clear();
    sourcelines.Clear();
    Tag = 0;
}

void TGeometry::ReadFromList(const TParserList& list, int begline, int /*lastline*/, const TIntArray& atoms) {
    Clear();
    const int n = atoms.fcount;
    sourcebeg = begline + 5;
    sourcelast = begline + n + 4;
    for (int k = 0; k < n; ++k) {
        const int l = begline + 5 + k;
        std::string s(list.GetLine(l));
        const std::vector<std::string_view> words = SeekStringViews(s);
        TVect v{};
        if (words.size() < 3 || !resnum::TryStrictFloat(words[words.size() - 3], v.x) ||
            !resnum::TryStrictFloat(words[words.size() - 2], v.y) ||
            !resnum::TryStrictFloat(words[words.size() - 1], v.z))
            throw EQuorvantaError("'" + s + "' is not a valid coordinate line");
        Add(v);
        AddSourceLine(l, list);
    }
}

void TGeometry::AddSourceLine(int linenum, int beg, int last) { AddTextLine(sourcelines, linenum, beg, last); }

void TGeometry::AddSourceLine(int linenum, const TParserList& list) {
    AddTextLine(sourcelines, linenum, 1, static_cast<int>(list.GetLine(linenum).size()));
}

void TGeometry::AddSourceLineStrip(const TParserList& list, int begline, int lastline) {
    if (begline < 0) begline = 0;
    if (lastline > list.Count() - 1) lastline = list.Count() - 1;
    // Sized once: a step of a long trajectory keeps a few lines, not a grown block.
    if (lastline >= begline && sourcelines.fcapacity < sourcelines.fcount + (lastline - begline + 1))
        sourcelines.SetCapacity(sourcelines.fcount + (lastline - begline + 1));
    for (int l = begline; l <= lastline; ++l) AddSourceLine(l, list);
}

void TGeometry::AddSourceSection(const TParserList& /*list*/, int linebeg, int linelast, int charbeg,
                                 int charlast) {
    for (int l = linebeg; l <= linelast; ++l) AddSourceLine(l, charbeg, charlast);
}

double TGeometry::SafeReadDoubleSource(const TParserList& list, int linenum, int beg, int last,
                                       double falsevalue) {
    double v;
    if (!resnum::TryStrictFloat(resnum::Columns(list.GetLine(linenum), beg, last), v)) return falsevalue;
    AddSourceLine(linenum, beg, last);
    return v;
}

int TGeometry::SafeReadIntegerSource(const TParserList& list, int linenum, int beg, int last, int falsevalue) {
    int v;
    if (!resnum::TryStrictInt(resnum::Columns(list.GetLine(linenum), beg, last), v)) return falsevalue;
    AddSourceLine(linenum, beg, last);
    return v;
}

bool TGeometry::SafeReadDoubleSource(const TParserList& list, int linenum, int beg, int last,
                                     bool fulllinesource, double& resval) {
    double v;
    if (!resnum::TryStrictFloat(resnum::Columns(list.GetLine(linenum), beg, last), v)) return false;
    resval = v;
    if (fulllinesource)
        AddSourceLine(linenum, list);
    else
        AddSourceLine(linenum, beg, last);
    return true;
}

bool TGeometry::SearchConspectE(const TParserList& list, const TConspectMarkers& markers, int& begline,
                                int& lastline) {
    int first, last;
    if (!conspect::CopyMarkerBlocks(list, markers, begline, lastline, Description, &sourcelines, first, last))
        return false;
    begline = first;
    lastline = last;
    return true;
}

bool TGeometry::SearchConspect(const TParserList& list, const TConspectMarkers& markers, int begline,
                               int lastline) {
    return SearchConspectE(list, markers, begline, lastline);
}

bool TGeometry::SearchConspectFromToE(const TParserList& list, const TConspectBlocks& blocks,
                                      int conspectfillstrings, bool findonlyone, int& begline, int& lastline) {
    int first, last;
    if (!conspect::CopyFromToBlocks(list, blocks, begline, lastline, conspectfillstrings, false, findonlyone,
                                    Description, &sourcelines, first, last))
        return false;
    begline = first;
    lastline = last;
    return true;
}

bool TGeometry::SearchConspectE(TBigFilesParser& parser, const TConspectMarkers& markers, std::int64_t& begline,
                                std::int64_t& lastline) {
    if (markers.strcount <= 0) return false;
    const bool withsource = parser.SimplyKeepingParserList();
    std::int64_t first = -1, lastcopied = -1, cur = begline;
    std::string line;
    while (true) {
        int foundnum = -1;
        const std::int64_t found = parser.FindCopiesFromTo(
            std::span<const std::string>(markers.strings, static_cast<size_t>(markers.strcount)),
            std::span<const int>(markers.firstchars, static_cast<size_t>(markers.strcount)), markers.strcount, cur,
            lastline, foundnum);
        if (found < 0 || foundnum < 0) break;
        const std::int64_t last = found + markers.linecounts[foundnum];
        for (std::int64_t l = found; l <= last; ++l) {
            if (!parser.GetStr(l, line)) line.clear(); // past the end: an empty line
            Description.Add(line);
            if (withsource) AddSourceLine(static_cast<int>(l), 1, static_cast<int>(line.size()));
        }
        if (first == -1) first = found;
        lastcopied = last;
        cur = last + 1;
        if (cur <= found) break;
    }
    if (first == -1) return false;
    begline = first;
    lastline = lastcopied;
    return true;
}

bool TGeometry::SearchConspect(TBigFilesParser& parser, const TConspectMarkers& markers, std::int64_t begline,
                               std::int64_t lastline) {
    return SearchConspectE(parser, markers, begline, lastline);
}
