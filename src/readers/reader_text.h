#pragma once
// Line searches the ORCA and NWChem readers share on top of TParserList and
// the column helpers of the results core.
#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <string>
#include <string_view>

#include "foundation/text_basic.h"
#include "foundation/text_numbers.h"
#include "results/gamess_columns.h"
#include "results/job_data.h"
#include "results/gaussian_columns.h"
#include "results/parser_list.h"
#include "results/step_geometry.h"

namespace readertext {

// First line of from..to (forward only) that contains ch anywhere; -1 when none.
inline int FirstContaining(const TParserList& list, char ch, int from, int to) {
    if (from < 0) from = 0;
    to = std::min(to, list.Count() - 1);
    if (from > to) return -1;
    return list.FindChar(ch, from, to);
}

// A reader's lines: markers are searched up to its last line.
struct TLinesView {
    const TParserList& list;
    int lastline;

    TLinesView(const TParserList& l, int e) : list(l), lastline(std::min(e, l.Count() - 1)) {}
    std::string_view Line(int i) const { return list.LineView(i); }
    int Find(std::string_view s, int col, int from, int to) const {
        return list.FindCopyFromTo(s, col, from, std::min(to, lastline));
    }
};

// The finishing sequence of a program's job: which structures exist, whether the
// job was read correctly, shared coordinates, bonds and the name of its kind.
inline void FinishProgramJob(TJobData& job) {
    job.fStartGeometry->WatchExisting();
    job.fMainGeometry->WatchExisting();
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.fname = JobTypeNames[job.ftype];
    job.AddReadErrorStringToName();
}

// Runs a step reader on one structure. A number that must convert and does not
// empties that structure only and marks the job, which reads on. True when the
// structure has coordinates (its own or those of its standard orientation).
template <class F>
bool ReadStepGuarded(TJobData& job, TStepGeometry& step, F&& read) {
    job.PollReadingStop();
    try {
        read();
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        step.Clear();
        job.FSignificantReadError = true;
        if (job.FNothingReadReason.empty()) job.FNothingReadReason = std::string("The file could not be read: ") + e.what();
        return false;
    }
    return step.fcount > 0 || step.SourceCoords(0).Existing;
}

// Removes the job's last step (one that read nothing).
inline void DropLastStep(TJobData& job) {
    if (!job.fGeometries.empty()) job.fGeometries.pop_back();
}

// The first word after the first `marker` of the line, as a number; false without either.
inline bool NumberAfter(std::string_view line, std::string_view marker, double& v) {
    const size_t at = line.find(marker);
    if (at == std::string_view::npos) return false;
    const std::string_view word = GetSubStringViewByNumInString(line.substr(at + marker.size()), 0);
    return !word.empty() && TryStrToFloat(word, v);
}

// The first word after the first `marker` of the line as a whole number ("1", "-2", "0.00");
// none without either, or when the number is not whole.
inline std::optional<int> WholeNumberAfter(std::string_view line, std::string_view marker) {
    double v = 0;
    if (!NumberAfter(line, marker, v) || v != std::round(v) || std::fabs(v) > 1e6) return std::nullopt;
    return static_cast<int>(v);
}

// The charge and multiplicity of the first lines of begline..lastline holding `charge` and
// `mult` at their columns, each the whole number after its marker; none without both.
inline std::optional<TChargeMultRec> ChargeMultAfter(const TParserList& list, TColumnMarker charge,
                                                     TColumnMarker mult, int begline, int lastline) {
    lastline = std::min(lastline, list.Count() - 1);
    const int c = list.FindCopyFromTo(charge.text, charge.firstchar, begline, lastline);
    const int m = list.FindCopyFromTo(mult.text, mult.firstchar, begline, lastline);
    if (c < 0 || m < 0) return std::nullopt;
    const std::optional<int> cv = WholeNumberAfter(list.LineView(c), charge.text);
    const std::optional<int> mv = WholeNumberAfter(list.LineView(m), mult.text);
    if (!cv || !mv || *mv < 1) return std::nullopt;
    return TChargeMultRec{*cv, *mv};
}

// Whether the character at 1-based column col is "." (the fixed-column tables of periodic codes).
inline bool PointAt(std::string_view line, int col) { return gausstext::Ch(line, col) == '.'; }

} // namespace readertext
