#pragma once
// Damaged lines of structure files: a line whose numbers do not convert marks its job
// " (can't read properly)" and is passed over; the rest of the file is read. The first
// such line is named in the load message.
#include <string>
#include <string_view>
#include <vector>

class TJobData;
class TParserList;

// Marks the job and remembers the line (0-based in the list) when it is the first.
void NoteDamagedLine(TJobData& job, const TParserList& list, int line);
void NoteDamagedLine(TJobData& job, int line, std::string_view text);

// Notes every damaged line (0-based in the list) on a job already finished and marks its name.
void MarkDamagedJob(TJobData& job, const TParserList& list, const std::vector<int>& lines);

// The load message for a job with damaged lines; empty without any.
std::string DamagedLinesMessage(const TJobData& job);
// The same message for damaged lines (0-based in the list) read without a job.
std::string DamagedLinesMessage(const TParserList& list, const std::vector<int>& lines);

// The reason a crystal gives no structure when its cell line is damaged (noted before).
std::string UnreadCellMessage(const TJobData& job);

// Numbers of a line that may be damaged: false when any does not convert.
bool TryFloatWords(std::string_view a, std::string_view b, std::string_view c, double& x, double& y, double& z);
