/*
 * Turns lines whose numbers do not convert into marks on a job and one sentence for the load
 * message. NoteDamagedLine keeps the text of the first line it is given and afterwards only
 * counts, so the order of calls decides which line is quoted. DamagedLinesMessage joins that note
 * with the count.
 */
#include "results/damaged_lines.h"

#include <algorithm>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "results/job_data.h"
#include "results/parser_list.h"

namespace damaged {

std::string LineNote(int line, std::string_view text) {
    std::string shown(CuttenStringView(text));
    // At most 80 characters are shown: 77 of the text and three dots.
    if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
    return "Line " + std::to_string(line + 1) + " could not be read (\"" + shown + "\")";
}

std::string Message(std::string note, int count) {
    // The count includes the line already quoted, so 3 gives "nor could 2 more".
    if (count > 1) note += " nor could " + std::to_string(count - 1) + " more";
    return note + "; the rest of the file was read.";
}

std::string_view LineText(const TParserList& list, int line) {
    // A line number outside the list is quoted as empty text.
    return line >= 0 && line < list.Count() ? list.LineView(line) : std::string_view();
}

} // namespace damaged

void NoteDamagedLine(TJobData& job, int line, std::string_view text) {
    job.FSignificantReadError = true;
    if (job.FDamagedLines) {
        ++job.FDamagedLines->Count;
        return;
    }
    job.FDamagedLines = TDamagedLinesRec{damaged::LineNote(line, text), 1};
}

void NoteDamagedLine(TJobData& job, const TParserList& list, int line) {
    NoteDamagedLine(job, line, damaged::LineText(list, line));
}

void MarkDamagedJob(TJobData& job, const TParserList& list, const std::vector<int>& lines) {
    if (lines.empty()) return;
    // Lines noted on the job earlier keep their place as the first.
    for (int l : lines) NoteDamagedLine(job, list, l);
    job.fCorrect = false;
    job.AddReadErrorStringToName();
}

std::string DamagedLinesMessage(const TJobData& job) {
    if (!job.FDamagedLines) return {};
    return damaged::Message(job.FDamagedLines->FirstNote, job.FDamagedLines->Count);
}

std::string DamagedLinesMessage(const TParserList& list, const std::vector<int>& lines) {
    if (lines.empty()) return {};
    // The lines may come in any order, so the lowest number is looked for.
    const int first = *std::min_element(lines.begin(), lines.end());
    return damaged::Message(damaged::LineNote(first, damaged::LineText(list, first)), static_cast<int>(lines.size()));
}

std::string UnreadCellMessage(const TJobData& job) {
    const std::string note = job.FDamagedLines ? job.FDamagedLines->FirstNote : std::string();
    return note + ": a number of the cell does not convert, so the atoms cannot be placed.";
}

bool TryFloatWords(std::string_view a, std::string_view b, std::string_view c, double& x, double& y, double& z) {
    // Stops at the first text that fails, leaving the later outputs untouched.
    return TryStrToFloatStd(CuttenStringView(a), x) && TryStrToFloatStd(CuttenStringView(b), y) &&
           TryStrToFloatStd(CuttenStringView(c), z);
}
