#include "results/job_splitting.h"

#include <algorithm>

#include "foundation/text_basic.h"
#include "results/parser_list.h"
#include "results/result_data.h"

std::vector<int> AllLinesWith(const TParserList& list, const std::string& marker, int col, int beg, int last) {
    std::vector<int> res;
    int cur = beg;
    while (true) {
        int l = list.FindCopyFromTo(marker, col, cur, last);
        if (l < 0) break;
        res.push_back(l);
        cur = l + 1;
    }
    return res;
}

std::vector<int> AllLinesWithAny(const TParserList& list, const std::vector<std::pair<std::string, int>>& markers,
                                 int beg, int last) {
    std::vector<int> res;
    for (const auto& m : markers) {
        auto v = AllLinesWith(list, m.first, m.second, beg, last);
        res.insert(res.end(), v.begin(), v.end());
    }
    std::sort(res.begin(), res.end());
    res.erase(std::unique(res.begin(), res.end()), res.end());
    return res;
}

void SplitByStarts(TResultData& data, const TParserList& list, const std::vector<int>& starts, int lastline,
                   TJobListReader reader) {
    for (size_t i = 0; i < starts.size(); ++i) {
        int to = i + 1 < starts.size() ? starts[i + 1] - 1 : lastline;
        data.ReadNewJob(reader, list, starts[i], to);
    }
}

void SplitAtMarkerLines(TResultData& data, const TParserList& list, int begline, int lastline, TJobListReader reader,
                        const std::vector<std::pair<std::string, int>>& markers) {
    const int start = data.fjobscount;
    auto starts = AllLinesWithAny(list, markers, begline, lastline);
    if (starts.empty()) starts.push_back(0);
    SplitByStarts(data, list, starts, list.Count() - 1, reader);
    DropOnlyEmptyJob(data, start);
}

void SplitRecords(TResultData& data, const TParserList& list, const std::vector<int>& marks, int begline,
                  int lastline, bool markstarts, TJobListReader reader) {
    std::vector<std::pair<int, int>> records;
    if (markstarts) {
        for (size_t i = 0; i < marks.size(); ++i)
            records.emplace_back(marks[i], i + 1 < marks.size() ? marks[i + 1] - 1 : lastline);
    } else {
        int from = begline;
        for (int m : marks) {
            records.emplace_back(from, m);
            from = m + 1;
        }
        if (from <= lastline) {
            bool text = false;
            for (int l = from; l <= lastline && !text; ++l) text = StringFilled(list.LineView(l));
            if (text) records.emplace_back(from, lastline);
        }
    }
    for (const auto& [from, to] : records) {
        TJobData* job = data.ReadNewJob(reader, list, from, to);
        if (!job->JobHasAnything()) {
            data.NoteNothingReadReason(job->FNothingReadReason);
            data.DropLastJob();
        }
    }
}

bool HoldsEndLine(const TParserList& list, std::initializer_list<TColumnMarker> ends, int begline, int lastline) {
    int num = -1;
    return list.FindCopiesFromToUD(ends, lastline, begline, num) >= 0;
}

void DropOnlyEmptyJob(TResultData& data, int start) {
    if (data.fjobscount - start == 1 && !data.Job(data.fjobscount - 1)->JobHasAnything()) data.DropLastJob();
}

void KeepMisreadLastJobMarked(TResultData& data, int start) {
    if (data.fjobscount <= start) return;
    TJobData* job = data.Job(data.fjobscount - 1);
    // An unfinished job keeps its own mark; its reader marked what it misread.
    if (job->fCorrect || job->FUnfinished) return;
    if (!job->JobHasAnything()) {
        data.DropLastJob();
        return;
    }
    const std::string suffix = CantReadProperlySuffix;
    if (job->fname.size() < suffix.size() ||
        job->fname.compare(job->fname.size() - suffix.size(), suffix.size(), suffix) != 0)
        job->fname += suffix;
}

void ReadWholeListKeep(TResultData& data, const TParserList& list, int, int, TJobListReader reader) {
    data.ReadNewJob(reader, list, 0, list.Count() - 1);
}

void ReadWholeListDropEmpty(TResultData& data, const TParserList& list, int, int, TJobListReader reader) {
    const int start = data.fjobscount;
    data.ReadNewJob(reader, list, 0, list.Count() - 1);
    DropOnlyEmptyJob(data, start);
}

void ReadRangeKeep(TResultData& data, const TParserList& list, int begline, int lastline, TJobListReader reader) {
    data.ReadNewJob(reader, list, begline, lastline);
}

void ReadRangeKeepMisread(TResultData& data, const TParserList& list, int begline, int lastline,
                          TJobListReader reader) {
    const int start = data.fjobscount;
    data.ReadNewJob(reader, list, begline, lastline);
    KeepMisreadLastJobMarked(data, start);
}

void ReadWholeListKeepMisread(TResultData& data, const TParserList& list, int, int, TJobListReader reader) {
    const int start = data.fjobscount;
    data.ReadNewJob(reader, list, 0, list.Count() - 1);
    KeepMisreadLastJobMarked(data, start);
}
