/*
 * Reduces the output of a parallel run to the lines of one process. LinesOfOneProcess first has
 * MainRank choose the process, judging by the labels that RankLabelOf finds, and copies that
 * process's lines without their labels into a list of its own. IntruderLines then marks foreign
 * lines inside coordinate tables, in that copy or, when no process was chosen, in the input
 * itself. Both steps recognise table lines with IsNumberedCoordinateLine. The functions share no
 * state beyond their arguments.
 */
#include "results/rank_labels.h"

#include <algorithm>
#include <map>
#include <vector>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "results/parser_list.h"

namespace ranklabels {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Digits from pos on (at most 6); the position after them, or npos when none.
size_t ReadNumber(std::string_view s, size_t pos, int& value) {
    size_t p = pos;
    value = 0;
    while (p < s.size() && p - pos < 6 && IsDigit(s[p])) value = value * 10 + (s[p++] - '0');
    // A seventh digit refuses the number instead of cutting it, so values end at 999999 and can't
    // overflow an int.
    return p == pos || (p < s.size() && IsDigit(s[p])) ? std::string_view::npos : p;
}

// Skips one blank at most, so the indentation of the printed text survives and fixed columns still
// fit.
size_t WithBlank(std::string_view s, size_t p) { return p < s.size() && s[p] == ' ' ? p + 1 : p; }

// "[1,0]<stdout>:" or "[0] ".
std::optional<TRankLabel> BracketLabel(std::string_view s) {
    // The caller has already seen the opening bracket, so reading starts at index 1. For "[0]
    // text" the label is 4 characters long.
    int first = 0, second = 0;
    size_t p = ReadNumber(s, 1, first);
    if (p == std::string_view::npos || p >= s.size()) return std::nullopt;
    if (s[p] == ']') return TRankLabel{first, WithBlank(s, p + 1)};
    if (s[p] != ',') return std::nullopt;
    p = ReadNumber(s, p + 1, second);
    if (p == std::string_view::npos) return std::nullopt;
    // In "[1,0]<stdout>:" the second number is the rank and the first is dropped; the label is 14
    // characters long. A tail of any other form means no label.
    for (std::string_view tail : {"]<stdout>:", "]<stderr>:"})
        if (s.substr(p, tail.size()) == tail) return TRankLabel{second, p + tail.size()};
    return std::nullopt;
}

int Fields(std::string_view line, std::vector<std::string_view>& out) {
    out = SeekStringViews(line);
    return static_cast<int>(out.size());
}

bool IsNumber(std::string_view f) {
    double v = 0;
    return TryStrToFloat(f, v);
}

} // namespace ranklabels

std::optional<TRankLabel> RankLabelOf(std::string_view line) {
    using namespace ranklabels;
    if (!line.empty() && line[0] == '[') return BracketLabel(line);
    // Allows up to eight blanks before the number. In "   0: text" the number is at index 3 and
    // the colon at 4, so with the blank after it the label has length 6.
    size_t p = 0;
    while (p < line.size() && p < 8 && line[p] == ' ') ++p;
    int rank = 0;
    const size_t end = ReadNumber(line, p, rank);
    if (end == std::string_view::npos || end >= line.size() || line[end] != ':') return std::nullopt;
    return TRankLabel{rank, WithBlank(line, end + 1)};
}

std::string_view WithoutRankLabel(std::string_view line) {
    const auto label = RankLabelOf(line);
    return label ? line.substr(label->length) : line;
}

bool IsNumberedCoordinateLine(std::string_view line) {
    using namespace ranklabels;
    std::vector<std::string_view> f;
    if (Fields(line, f) != 6) return false;
    int number = 0;
    // The first field must be digits throughout, so "12a" fails, and the second must not be a
    // number, which keeps out plain rows of six numbers.
    if (ReadNumber(f[0], 0, number) != f[0].size() || IsNumber(f[1])) return false;
    for (size_t k = 2; k < f.size(); ++k)
        if (!IsNumber(f[k])) return false;
    return true;
}

namespace ranklabels {

// The process whose lines are kept: the one that prints the first labelled coordinate
// line, else the one that prints the most lines (the lowest number among equals). -1 when
// the labels are too few to be a parallel run's.
int MainRank(const TParserList& in, int begline, int lastline) {
    std::map<int, int> counts;
    int filled = 0;
    for (int l = begline; l <= lastline; ++l) {
        const std::string_view s = in.LineView(l);
        if (CuttenStringView(s).empty()) continue;
        ++filled;
        const auto label = RankLabelOf(s);
        if (!label) continue;
        // A labelled coordinate line settles the choice at once, whatever the counts so far.
        if (IsNumberedCoordinateLine(s.substr(label->length))) return label->rank;
        ++counts[label->rank];
    }
    int labelled = 0, best = -1, bestcount = 0;
    for (const auto& [rank, count] : counts) {
        labelled += count;
        // The map runs through ranks in rising order, so the strict comparison keeps the lowest
        // rank among equals.
        if (count > bestcount) best = rank, bestcount = count;
    }
    // At least half of the lines that aren't blank must carry a label: 5 of 10 are enough, 4 are
    // not.
    return labelled * 2 >= filled && labelled > 0 ? best : -1;
}

// Lines that cut into a coordinate table between two of its lines.
std::vector<bool> IntruderLines(const TParserList& list) {
    std::vector<bool> drop(static_cast<size_t>(list.Count()), false);
    const int last = list.Count() - 1;
    for (int h = list.FindCopyFromTo("Output coordinates in", 2, 0, last); h >= 0;
         h = list.FindCopyFromTo("Output coordinates in", 2, h + 1, last)) {
        const int start = list.FindCopyFromTo(".", 29, h + 1, std::min(h + 7, last));
        if (start < 0) continue;
        for (int l = start + 1; l <= last; ++l) {
            const std::string_view s = list.LineView(l);
            if (IsNumberedCoordinateLine(s)) continue;
            // A blank line ends the table only where the next row was due; within a run of foreign
            // lines it is dropped with them.
            if (CuttenStringView(s).empty()) break;
            int next = l + 1;
            while (next <= std::min(l + 3, last) && !IsNumberedCoordinateLine(list.LineView(next))) ++next;
            // When no table line follows within three lines, the table is over and nothing is
            // dropped. Foreign lines at 50 and 51 before a row at 52 are both marked, and the loop
            // goes on at 53.
            if (next > std::min(l + 3, last)) break;
            for (int k = l; k < next; ++k) drop[static_cast<size_t>(k)] = true;
            l = next;
        }
    }
    return drop;
}

} // namespace ranklabels

bool LinesOfOneProcess(const TParserList& in, int begline, int lastline, TParserList& out) {
    using namespace ranklabels;
    const int rank = MainRank(in, begline, lastline);
    TParserList own;
    const TParserList* lines = &in;
    int from = begline, to = lastline;
    if (rank >= 0) {
        for (int l = begline; l <= lastline; ++l) {
            const std::string_view s = in.LineView(l);
            const auto label = RankLabelOf(s);
            // Lines without a label are kept, since nothing tells which process printed them.
            if (!label) own.Add(std::string(s));
            else if (label->rank == rank) own.Add(std::string(s.substr(label->length)));
        }
        lines = &own;
        from = 0;
        to = own.Count() - 1;
    }
    // Marks are indexed like the list in use, which is the copy once a process has been chosen, so
    // from and to must refer to that same list.
    const std::vector<bool> drop = IntruderLines(*lines);
    const bool intruders = std::find(drop.begin(), drop.end(), true) != drop.end();
    if (rank < 0 && !intruders) return false;
    out.Clear();
    for (int l = from; l <= to; ++l)
        if (!drop[static_cast<size_t>(l)]) out.Add(std::string(lines->LineView(l)));
    return true;
}
