#pragma once
// Outputs of parallel runs whose lines carry the number of the process that printed them
// ("   0: text", "[0] text", "[1,0]<stdout>:text"), and coordinate tables that another
// process's lines cut into.
#include <optional>
#include <string_view>

class TParserList;

struct TRankLabel {
    int rank = 0;
    // Characters of the label with the one blank that follows it.
    size_t length = 0;
};

// The label that opens the line; nothing when it opens with none.
std::optional<TRankLabel> RankLabelOf(std::string_view line);
// The line without its label.
std::string_view WithoutRankLabel(std::string_view line);
// A line of an "Output coordinates" table: number, tag, charge and three coordinates.
bool IsNumberedCoordinateLine(std::string_view line);

// The lines begline..lastline as one process printed them: labels taken off, lines of other
// processes left out, and lines that cut into a coordinate table dropped. False (and `out`
// untouched) when the lines need none of this.
bool LinesOfOneProcess(const TParserList& in, int begline, int lastline, TParserList& out);
