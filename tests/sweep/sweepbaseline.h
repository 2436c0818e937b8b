// The sweep's baseline: one row per file of the test-data folder with its
// outcome, the counts of jobs and atoms, the kind and the message's first
// words. A sweep compares its rows with it: a file that read must still read
// the same counts, and no file may fall from read to empty or clear error.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace qvsweep {

struct BaselineRow {
    std::string path; // relative to the swept folder
    std::string outcome;
    int jobs = 0;
    long atoms = 0; // over all jobs
    std::string kind = "-";
    std::string words = "-"; // the message's first words
};

// The first words of a message, with folder names cut off, so the baseline
// does not depend on where the files lie.
std::string MessageWords(const std::string& message);

// Rows by path; false with `error` set when the file cannot be read or a row is malformed.
bool LoadBaseline(const std::string& file, std::map<std::string, BaselineRow>& rows, std::string& error);
// Writes the rows sorted by path, one line per file.
bool WriteBaseline(const std::string& file, std::vector<BaselineRow> rows);

// Lines to print, one per file, for each kind of difference.
struct BaselineReport {
    std::vector<std::string> worse;   // read files that now fail to read or read other counts
    std::vector<std::string> better;  // files that now read (or now give a clear error instead of nothing)
    std::vector<std::string> changed; // same standing, other kind or message
    std::vector<std::string> added;   // files the baseline does not know
    std::vector<std::string> missing; // baseline files no longer in the folder
    bool Fails() const { return !worse.empty() || !missing.empty(); }
};

// Rows whose outcome `isfailure` names (crash, hang ...) are left to the sweep's own failure list.
BaselineReport CompareWithBaseline(const std::map<std::string, BaselineRow>& baseline,
                                   const std::vector<BaselineRow>& now,
                                   const std::function<bool(const std::string&)>& isfailure);

} // namespace qvsweep
