// A job whose output ends before the line its program prints at its end is unfinished: not
// correct, named so, with a note on the job and a load message. Each job is judged by its own
// lines; a complete output is read as before.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

// The lines of a file's first `bytes` bytes (the last line as far as it goes).
std::vector<std::string> FirstBytesLines(const std::string& relative, size_t bytes) {
    std::ifstream in(qvtest::TestDataFile(relative), std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(in), {});
    text.resize(std::min(text.size(), bytes));
    std::vector<std::string> lines;
    for (size_t b = 0, e; b < text.size(); b = e + 1) {
        e = std::min(text.find('\n', b), text.size());
        lines.push_back(text.substr(b, e - b));
    }
    return lines;
}

// The lines before the `nth` (1-based) line holding `text`.
std::vector<std::string> LinesBefore(std::vector<std::string> lines, const std::string& text, int nth) {
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos && --nth == 0) {
            lines.resize(i);
            break;
        }
    return lines;
}

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Only job `unfinished` (none: -1) is marked, and the load message names it.
void ExpectUnfinishedJob(const TResultData& data, int unfinished, const std::string& message) {
    for (int i = 0; i < data.fjobscount; ++i) {
        SCOPED_TRACE(data.Job(i)->fname);
        const TJobData& j = *data.Job(i);
        EXPECT_EQ(j.FUnfinished, i == unfinished);
        EXPECT_EQ(EndsWith(j.fname, " (unfinished)"), i == unfinished);
        EXPECT_EQ(j.fname.find("can't read properly"), std::string::npos);
        if (i == unfinished) {
            EXPECT_FALSE(j.fCorrect);
            EXPECT_EQ(j.fdescription.LineView(j.fdescription.Count() - 1), UnfinishedJobNote);
        } else {
            EXPECT_TRUE(j.fCorrect);
        }
    }
    EXPECT_EQ(data.FLoadMessage, message);
}

const std::string Note = std::string(" did not finish. ") + UnfinishedJobNote;

// The first 60,000 bytes of a cation's single point: no SCF energy, no end line.
TEST(UnfinishedJobsTest, TruncatedGaussianOutputIsUnfinishedAndTheWholeOneIsNot) {
    const char* file = "gaussian/cclib__basicGaussian09--dvb_un_sp.log";
    QV_REQUIRE_TESTDATA(file);
    const auto cut = outtest::ReadLines(FirstBytesLines(file, 60000), jftGauss);
    ASSERT_EQ(cut->fjobscount, 1);
    EXPECT_EQ(cut->Job(0)->fname, "Single point (unfinished)");
    ExpectUnfinishedJob(*cut, 0, "The job" + Note);
    const auto whole = outtest::ReadTestData(file);
    ASSERT_EQ(whole->fjobscount, 1);
    EXPECT_EQ(whole->Job(0)->fname, "Single point");
    ExpectUnfinishedJob(*whole, -1, "");
}

// Five jobs: one cut in its middle, or one whose end line is missing while the jobs after it
// ended; the others keep their own state.
TEST(UnfinishedJobsTest, EachGaussianJobIsJudgedByItsOwnLines) {
    const char* file = "gaussian/obabel__methane-pointgroup.g09";
    QV_REQUIRE_TESTDATA(file);
    const std::vector<std::string> lines = outtest::TestDataLines(file);
    const auto lastcut = outtest::ReadLines(LinesBefore(lines, "Normal termination", 5), jftGauss);
    ASSERT_EQ(lastcut->fjobscount, 5);
    ExpectUnfinishedJob(*lastcut, 4, "Job 5 of 5" + Note);
    std::vector<std::string> second = lines;
    second.erase(std::find_if(second.begin(), second.end(), [n = 0](const std::string& l) mutable {
        return l.find("Normal termination") != std::string::npos && ++n == 2;
    }));
    const auto middle = outtest::ReadLines(second, jftGauss);
    ASSERT_EQ(middle->fjobscount, 5);
    ExpectUnfinishedJob(*middle, 1, "Job 2 of 5" + Note);
}

// Outputs cut before the end line of their last job; the whole outputs end. An ORCA run
// prints its end line once: a job that another follows (here the optimisation before its
// IRC path) has ended.
TEST(UnfinishedJobsTest, OutputsCutBeforeTheirEndLine) {
    struct TCase {
        const char* file; // of the test data, or "fixture:" and a fixture
        TJobFileType kind;
        const char* end; // the end line of the last job
        int nth;         // its place among the lines holding it
        int jobs;        // of the cut output
    } cases[] = {
        {"fixture:orca/irc/hcn_irc.out", jftOrca, "****ORCA TERMINATED NORMALLY****", 1, 2},
        {"nwchem/nwchem__carbon_fon.out", jftNWChem, "Task  times  cpu:", 3, 3},
        {"crystal/pycrystal__test08.out", jftCrystal, "EEEEEEEEEE TERMINATION", 1, 1},
        {"orca/cclib__dvb_sp_un.out", jftOrca, "****ORCA TERMINATED NORMALLY****", 1, 1},
        {"jaguar/cclib__basicJaguar8.3--dvb_gopt_ks.out", jftJaguar, " completed on ", 1, 1},
        {"dalton/cclib__basicDALTON-2015--dvb_sp_hf.out", jftDalton, "Total CPU  time used in DALTON:", 1, 1},
        {"dalton/cclib__dvb_dispersion_bp86_d3zero.out", jftDalton, "Total CPU  time used in DALTON:", 1, 1},
        // After the runs that make the atoms (each with its end line and its log).
        {"adf/cclib__basicADF2013.01--dvb_sp.adfout", jftADF, "NORMAL TERMINATION", 6, 1},
        {"gamess-uk/cclib__dvb_sp_hf.out", jftGamessUK, "end of  G A M E S S   program at", 1, 1},
        {"turbomole/dvb_sp/dscf.out", jftTurbomole, ": all done", 1, 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string file = c.file;
        const bool fixture = file.starts_with("fixture:");
        if (!fixture) QV_REQUIRE_TESTDATA(file);
        const std::string path = fixture ? qvtest::FixtureFile(file.substr(8)).string() : qvtest::TestDataFile(file).string();
        const auto cut = outtest::ReadLines(LinesBefore(outtest::FileLines(path), c.end, c.nth), c.kind);
        ASSERT_EQ(cut->fjobscount, c.jobs);
        const std::string n = std::to_string(c.jobs);
        ExpectUnfinishedJob(*cut, c.jobs - 1, (c.jobs == 1 ? "The job" : "Job " + n + " of " + n) + Note);
        const auto whole = outtest::ReadPath(path);
        ASSERT_EQ(whole->fjobscount, c.jobs);
        ExpectUnfinishedJob(*whole, -1, "");
    }
}

} // namespace
