#include "results/damaged_lines.h"


#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "results/job_data.h"
#include "results/parser_list.h"

void NoteDamagedLine(TJobData& job, int line, std::string_view text) {
    job.FSignificantReadError = true;
    if (job.FDamagedLinesCount++ > 0) return;
    std::string shown(CuttenStringView(text));
    if (shown.size() > 80) shown = shown.substr(0, 77) + "...";
    job.FDamagedLineNote = "Line " + std::to_string(line + 1) + " could not be read (\"" + shown + "\")";
}

void NoteDamagedLine(TJobData& job, const TParserList& list, int line) {
    NoteDamagedLine(job, line, line >= 0 && line < list.Count() ? list.LineView(line) : std::string_view());
}

std::string DamagedLinesMessage(const TJobData& job) {
    if (job.FDamagedLinesCount == 0) return {};
    std::string m = job.FDamagedLineNote;
    if (job.FDamagedLinesCount > 1) m += " nor could " + std::to_string(job.FDamagedLinesCount - 1) + " more";
    return m + "; the rest of the file was read.";
}

std::string UnreadCellMessage(const TJobData& job) {
    return job.FDamagedLineNote + ": a number of the cell does not convert, so the atoms cannot be placed.";
}

bool TryFloatWords(std::string_view a, std::string_view b, std::string_view c, double& x, double& y, double& z) {
    return TryStrToFloatStd(CuttenStringView(a), x) && TryStrToFloatStd(CuttenStringView(b), y) &&
           TryStrToFloatStd(CuttenStringView(c), z);
}
