// The sweep catches a crashing, a looping and a memory-hungry reader, a .qvd
// round trip that differs and a wrong conversion, passes files that read, fail
// with a clear message or read no atoms, and holds the outcomes to a baseline.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "sweepbaseline.h"

namespace fs = std::filesystem;

namespace {

// Splits at each tab and keeps empty cells in the middle, so "a\t\tb" gives three columns. An
// empty line gives none, and an empty cell after a last tab is dropped, so "a\t" gives one.
std::vector<std::string> TabColumns(const std::string& line) {
    std::vector<std::string> cols;
    std::istringstream row(line);
    std::string c;
    while (std::getline(row, c, '\t')) cols.push_back(c);
    return cols;
}

// Maps the first column of each table row to its outcome cell. The outcome column is found by its
// header, so it may move, but the file's path has to stay in the first column.
std::map<std::string, std::string> OutcomesByFile(const fs::path& tsv) {
    std::map<std::string, std::string> res;
    std::ifstream in(tsv);
    std::string line;
    std::getline(in, line);
    const auto header = TabColumns(line);
    // Without a column of that name the index equals the header's size, and rows no longer than
    // the header are then left out below.
    const size_t outcome = size_t(std::find(header.begin(), header.end(), "outcome") - header.begin());
    while (std::getline(in, line)) {
        const auto cols = TabColumns(line);
        // The bound check also makes sure that cols[0] exists, so a blank or short line is
        // skipped. Its file is then absent from the map, and a lookup with at() throws and fails
        // the test.
        if (outcome < cols.size()) res[cols[0]] = cols[outcome];
    }
    return res;
}

// The sweep with the fake dump over `files`; its exit code, its output in `log`.
int RunSweep(const fs::path& files, const std::string& extra, const fs::path& log, const std::string& env = "") {
    // The -u options take the three variables out of the caller's environment before `env` sets
    // its own, so a test gives the same result on a CI machine as at a desk. The fake dump also
    // plays the converter. Both output streams go to `log`, which each run overwrites, so a test
    // that sweeps several times sees only the last run there.
    const std::string cmd = "env -u QV_CORPUS_DIR -u QV_TESTDATA_DIR -u CI " + env + " " + QV_SWEEP + " --dump " +
                            QV_FAKEDUMP + " --convert " + QV_FAKEDUMP +
                            " -j 3 --no-as-limit --time-base 3 --time-per-mb 0 --mem-base 128 --mem-factor 0 " + extra +
                            " " + files.string() + " > " + log.string() + " 2>&1";
    // std::system returns a wait status, not an exit code. The code is only defined after a normal
    // exit; otherwise -1 is returned, which equals none of the codes the tests expect.
    const int rc = std::system(cmd.c_str());
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

// A file that cannot be opened reads as an empty string, so a search in it finds nothing and the
// expectation fails.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The process id keeps test processes that run side by side apart, and `name` keeps the tests of
// one process apart. The folder is removed first because a test that stops early at an ASSERT
// leaves its files behind, and an old file would add a row to the sweep.
fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("qvsweep-selftest-" + std::to_string(::getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The defaults for `words` and `kind` are equal in all rows, so two rows differ only in what a
// case sets on purpose.
qvsweep::BaselineRow Row(const std::string& path, const std::string& outcome, int jobs, long atoms,
                         const std::string& words = "-", const std::string& kind = "jftGauss") {
    qvsweep::BaselineRow r;
    r.path = path;
    r.outcome = outcome;
    r.jobs = jobs;
    r.atoms = atoms;
    r.kind = kind;
    r.words = words;
    return r;
}

} // namespace

// One sweep over nine files, each made to end in a different outcome, so a mix-up of two outcomes
// shows in the table. The exit code is 1 although some of the files are fine, since a single fault
// is enough to fail the sweep.
TEST(SweepSelfTest, SortsEveryOutcomeAndFailsOnFaults) {
    const fs::path dir = FreshDir("outcomes");
    const fs::path files = dir / "files";
    // Creates `files` as well, as the parent of `sub`. The subfolder shows that the sweep descends
    // and names files relative to the swept folder, as in "sub/crash.log".
    fs::create_directories(files / "sub");
    const std::map<std::string, std::string> contents{{"good.xyz", "1\n\nH 0 0 0\n"},
                                                   {"sub/crash.log", "CRASH\n"},
                                                   {"hang.log", "HANG\n"},
                                                   {"blowup.log", "BLOWUP\n"},
                                                   {"error.log", "ERROR\n"},
                                                   {"empty.com", "EMPTY\n"},
                                                   {"said.com", "EMPTYSAID\n"},
                                                   {"differ.log", "DIFFER\n"},
                                                   {"badconvert.log", "BADCONVERT\n"}};
    // Each stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the sweep starts.
    for (const auto& [name, text] : contents) std::ofstream(files / name) << text;
    const fs::path tsv = dir / "table.tsv";
    EXPECT_EQ(RunSweep(files, "--out " + tsv.string(), dir / "log"), 1);
    const auto outcomes = OutcomesByFile(tsv);
    EXPECT_EQ(outcomes.at("good.xyz"), "read");
    EXPECT_EQ(outcomes.at("sub/crash.log"), "crash");
    EXPECT_EQ(outcomes.at("hang.log"), "hang");
    EXPECT_EQ(outcomes.at("blowup.log"), "blow-up");
    EXPECT_EQ(outcomes.at("error.log"), "clear-error");
    EXPECT_EQ(outcomes.at("empty.com"), "silent-empty");
    EXPECT_EQ(outcomes.at("said.com"), "empty");
    EXPECT_EQ(outcomes.at("differ.log"), "qvd-differs");
    EXPECT_EQ(outcomes.at("badconvert.log"), "convert-wrong");
    std::ifstream log(dir / "log");
    std::string summary;
    // The summary has to be the first line of the output; later lines are not looked at.
    std::getline(log, summary);
    EXPECT_NE(summary.find("9 files"), std::string::npos) << summary;
    // These seven counts cover seven of the nine files. The other two, differ.log and
    // badconvert.log, are checked only through the table above.
    EXPECT_NE(summary.find("1 read, 1 clear errors, 1 empty, 1 silent empty, 1 crashes, 1 hangs, 1 blow-ups"),
              std::string::npos)
        << summary;
    fs::remove_all(dir);
}

// A missing folder skips, but fails under CI with the folder named.
TEST(SweepSelfTest, MissingFolderSkipsButFailsUnderCI) {
    const fs::path dir = FreshDir("missing");
    const fs::path missing = "/nonexistent/qv-sweep-folder";
    // 77 stands for a skipped sweep, distinct from 0 for success and 1 for failure. CI=false below
    // has to count like an unset variable.
    EXPECT_EQ(RunSweep(missing, "", dir / "log"), 77);
    EXPECT_EQ(RunSweep(missing, "", dir / "log", "CI=false"), 77);
    EXPECT_EQ(RunSweep(missing, "", dir / "log", "CI=true"), 1);
    // The log holds the output of the CI=true run, the last of the three.
    EXPECT_NE(ReadAll(dir / "log").find("sweep FAILED: the test-data folder " + missing.string() + " does not exist"),
              std::string::npos)
        << ReadAll(dir / "log");
    fs::remove_all(dir);
}

// One command writes the baseline, sorted; the next sweep holds to it, and a
// file that read and now reads nothing fails the sweep.
TEST(SweepSelfTest, WrittenBaselineHoldsAndCatchesAFileThatStoppedReading) {
    const fs::path dir = FreshDir("baseline");
    const fs::path files = dir / "files";
    fs::create_directories(files);
    // The files are not created in path order, so the sorted rows expected below do not come from
    // the order of creation alone.
    std::ofstream(files / "b.xyz") << "1\n\nH 0 0 0\n";
    std::ofstream(files / "a.log") << "ERROR\n";
    std::ofstream(files / "c.com") << "EMPTYSAID\n";
    const fs::path baseline = dir / "baseline.tsv";
    // An ASSERT, since everything after it needs the written baseline. The code is 0 because a
    // clear error and an empty file with a message are no faults.
    ASSERT_EQ(RunSweep(files, "--write-baseline " + baseline.string(), dir / "log"), 0) << ReadAll(dir / "log");
    std::vector<std::string> rows;
    std::ifstream in(baseline);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') rows.push_back(line);
    // The comment lines are already filtered out. A refused file has 0 jobs, 0 atoms and "-" as
    // its kind, while a file without a message has "-" in the last column.
    EXPECT_EQ(rows, (std::vector<std::string>{"a.log\tclear-error\t0\t0\t-\terror: Cannot read the file.",
                                              "b.xyz\tread\t1\t1\tjftxyz\t-",
                                              "c.com\tempty\t1\t0\tjftStandInp\tThe Z-matrix of this input is not read."}));
    EXPECT_EQ(RunSweep(files, "--baseline " + baseline.string(), dir / "log"), 0) << ReadAll(dir / "log");
    EXPECT_NE(ReadAll(dir / "log").find("0 worse, 0 better, 0 changed, 0 new, 0 missing"), std::string::npos);
    // The reader now refuses b.xyz.
    std::ofstream(files / "b.xyz") << "EMPTYSAID\n";
    // b.xyz was overwritten, so its outcome drops from read to empty. The sweep has no fault of
    // its own here, and the 1 comes from the comparison alone.
    EXPECT_EQ(RunSweep(files, "--baseline " + baseline.string(), dir / "log"), 1);
    const std::string log = ReadAll(dir / "log");
    EXPECT_NE(log.find("1 worse"), std::string::npos) << log;
    EXPECT_NE(log.find("b.xyz: was read (1 jobs, 1 atoms), now empty (1 jobs, 0 atoms)"), std::string::npos) << log;
    // QV_CORPUS_DIR sweeps another folder without the baseline.
    EXPECT_EQ(RunSweep(dir / "none", "--baseline " + baseline.string(), dir / "log", "QV_CORPUS_DIR=" + files.string()),
              0)
        << ReadAll(dir / "log");
    fs::remove_all(dir);
}

TEST(SweepBaseline, ComparesEachFileWithItsRow) {
    // Stands in for the sweep's own test for faults: every outcome but these three is a failure,
    // so "crash" is one.
    const auto failure = [](const std::string& o) { return o != "read" && o != "clear-error" && o != "empty"; };
    // The five numbers are the expected sizes of the report's lists, in the order the checks below
    // use. A case with all zeros expects no line at all.
    struct Case {
        const char* what;
        std::vector<qvsweep::BaselineRow> was, now;
        size_t worse, better, changed, added, missing;
    };
    const Case cases[] = {
        {"same", {Row("a", "read", 1, 3)}, {Row("a", "read", 1, 3)}, 0, 0, 0, 0, 0},
        {"read to error", {Row("a", "read", 1, 3)}, {Row("a", "clear-error", 0, 0, "Cannot")}, 1, 0, 0, 0, 0},
        {"read to empty", {Row("a", "read", 1, 3)}, {Row("a", "empty", 1, 0)}, 1, 0, 0, 0, 0},
        {"error to empty", {Row("a", "clear-error", 0, 0)}, {Row("a", "empty", 2, 0)}, 1, 0, 0, 0, 0},
        {"other atoms", {Row("a", "read", 1, 3)}, {Row("a", "read", 1, 4)}, 1, 0, 0, 0, 0},
        {"other jobs", {Row("a", "read", 1, 3)}, {Row("a", "read", 2, 3)}, 1, 0, 0, 0, 0},
        {"empty with other jobs", {Row("a", "empty", 1, 0)}, {Row("a", "empty", 2, 0)}, 1, 0, 0, 0, 0},
        {"error to read", {Row("a", "clear-error", 0, 0)}, {Row("a", "read", 1, 3)}, 0, 1, 0, 0, 0},
        {"empty to error", {Row("a", "empty", 1, 0)}, {Row("a", "clear-error", 0, 0)}, 0, 1, 0, 0, 0},
        {"other message", {Row("a", "clear-error", 0, 0, "Old")}, {Row("a", "clear-error", 0, 0, "New")}, 0, 0, 1, 0, 0},
        {"other kind", {Row("a", "read", 1, 3, "-", "jftGauss")}, {Row("a", "read", 1, 3, "-", "jftFCH")}, 0, 0, 1, 0, 0},
        {"new file", {}, {Row("a", "read", 1, 3)}, 0, 0, 0, 1, 0},
        {"gone file", {Row("a", "read", 1, 3)}, {}, 0, 0, 0, 0, 1},
        {"crash is the sweep's own failure", {Row("a", "read", 1, 3)}, {Row("a", "crash", 0, 0)}, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        std::map<std::string, qvsweep::BaselineRow> was;
        // Keyed by path, the same form LoadBaseline produces.
        for (const auto& r : c.was) was[r.path] = r;
        const auto rep = qvsweep::CompareWithBaseline(was, c.now, failure);
        EXPECT_EQ(rep.worse.size(), c.worse) << c.what;
        EXPECT_EQ(rep.better.size(), c.better) << c.what;
        EXPECT_EQ(rep.changed.size(), c.changed) << c.what;
        EXPECT_EQ(rep.added.size(), c.added) << c.what;
        EXPECT_EQ(rep.missing.size(), c.missing) << c.what;
        // Only worse and missing files fail the comparison. A new file, a better outcome or
        // another message is reported but passes, and so does the crash case, which is left to the
        // sweep itself.
        EXPECT_EQ(rep.Fails(), c.worse + c.missing > 0) << c.what;
    }
}

// The quote before the folder stays and the path is cut up to its last slash, so the closing quote
// and full stop survive too. Of ten words the first eight remain, and an empty message becomes
// "-", the value a row has by default.
TEST(SweepBaseline, MessageWordsDropFoldersAndStopAfterEightWords) {
    EXPECT_EQ(qvsweep::MessageWords("Cannot open file \"/work/shared/testdata/x/y.out\"."),
              "Cannot open file \"y.out\".");
    EXPECT_EQ(qvsweep::MessageWords("one two three four five six seven eight nine ten"),
              "one two three four five six seven eight");
    EXPECT_EQ(qvsweep::MessageWords(""), "-");
}
