#pragma once
// One property from each of a list of output files (or from each job of a file
// marked with a trailing "*"), as a column of numbers for a spreadsheet.
#include <functional>
#include <string>
#include <vector>

#include "foundation/simple_helpers.h"
#include "results/result_data_hooks.h"

class TResultData;

constexpr int ExtractPropsCount = 17;
// The first property that a file marked "*" (one line per job) cannot give.
constexpr int FirstWholeFileOnlyProp = 5;
// Captions of the properties, in combo order.
extern const char* const ExtractPropsCaptions[ExtractPropsCount];

struct TExtractPropsSettings {
    int Property = 0;
    // Property 16: frequencies below the threshold (cm-1) are raised to it.
    bool IncreaseFreqs = false;
    double FreqsThreshold = 100;
};

// The value of one property: of the whole container, or with onejob of job jobnum
// (properties 0 to 4 only). geomnum and jobnum tell where a whole-file value came from.
bool ExtractPropertyFromResData(TResultData& data, const TExtractPropsSettings& settings, double& value,
                                int& geomnum, int& jobnum, bool onejob);

struct TExtractPropsResult {
    std::vector<std::string> Lines;
    // The reason the processing ended before the end of the list (empty otherwise).
    std::string Message;
    bool Stopped = false;
    // The warnings of the files read, for the window to show.
    std::vector<TReadNote> Notes;
};

// Reads every file of the list into a temporary container, one after another, and
// gives one line per file ("-" when missing) or per job for files marked "*". Empty
// lines give no result line. progress(fraction done) returns true to stop. The notes of
// the files are returned (Notes), their special hints left out.
TExtractPropsResult ExtractPropsFromFiles(const std::vector<std::string>& list, const TExtractPropsSettings& settings,
                                          const TPercentOutProc& progress = {});
