#pragma once
// Helpers of the readers' job splitting (TFileKind::split): marker lines that start or
// end jobs, reading each range into a new job, and the rules that drop empty jobs.
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "results/file_kind_registry.h"

class TParserList;
class TResultData;

// Every line of beg..last holding `marker` at column `col`, in order.
std::vector<int> AllLinesWith(const TParserList& list, const std::string& marker, int col, int beg, int last);
// The same for several (marker, column) pairs, merged in line order.
std::vector<int> AllLinesWithAny(const TParserList& list, const std::vector<std::pair<std::string, int>>& markers,
                                 int beg, int last);

// One job from each start to the line before the next start (the last one up to lastline).
void SplitByStarts(TResultData& data, const TParserList& list, const std::vector<int>& starts, int lastline,
                   TJobListReader reader);
// One job from each line holding a marker (from line 0 when none does) up to the line before
// the next, the last one up to the end of the list; the only job is dropped when empty.
void SplitAtMarkerLines(TResultData& data, const TParserList& list, int begline, int lastline, TJobListReader reader,
                        const std::vector<std::pair<std::string, int>>& markers);
// Records marked by their first lines (markstarts) or by their last lines; lines outside
// every record are read only when they hold text. A record that gives nothing is dropped.
void SplitRecords(TResultData& data, const TParserList& list, const std::vector<int>& marks, int begline,
                  int lastline, bool markstarts, TJobListReader reader);

// Whether begline..lastline hold one of a program's end lines (TFileKind::jobEnded), searched
// from the last line up.
bool HoldsEndLine(const TParserList& list, std::initializer_list<TColumnMarker> ends, int begline, int lastline);

// Drop rules after reading, given the job count before the file was read (`start`).
// The only job of the file, when it holds nothing.
void DropOnlyEmptyJob(TResultData& data, int start);
// A last job that is not read correctly stays when it holds a structure (marked as not
// read properly); only a job with nothing is dropped.
void KeepMisreadLastJobMarked(TResultData& data, int start);

// Splitters shared by several kinds.
// One job over the whole list, kept even when empty.
void ReadWholeListKeep(TResultData& data, const TParserList& list, int begline, int lastline, TJobListReader reader);
// One job over the whole list; the only job is dropped when empty.
void ReadWholeListDropEmpty(TResultData& data, const TParserList& list, int begline, int lastline,
                            TJobListReader reader);
// One job over the range, kept even when empty (its reader's message says why).
void ReadRangeKeep(TResultData& data, const TParserList& list, int begline, int lastline, TJobListReader reader);
// One job over the range, a misread one kept marked (KeepMisreadLastJobMarked).
void ReadRangeKeepMisread(TResultData& data, const TParserList& list, int begline, int lastline,
                          TJobListReader reader);
// The same over the whole list.
void ReadWholeListKeepMisread(TResultData& data, const TParserList& list, int begline, int lastline,
                              TJobListReader reader);
