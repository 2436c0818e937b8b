// The sweep catches a crashing, a looping and a memory-hungry reader, a .qvd
// round trip that differs and a wrong conversion, and passes files that read
// or fail with a clear message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::map<std::string, std::string> OutcomesByFile(const fs::path& tsv) {
    std::map<std::string, std::string> res;
    std::ifstream in(tsv);
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::istringstream row(line);
        std::string cols[6];
        for (auto& c : cols) std::getline(row, c, '\t');
        res[cols[0]] = cols[5];
    }
    return res;
}

} // namespace

TEST(SweepSelfTest, SortsEveryOutcomeAndFailsOnFaults) {
    const fs::path dir = fs::temp_directory_path() / ("qvsweep-selftest-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const fs::path files = dir / "files";
    fs::create_directories(files / "sub");
    const std::map<std::string, std::string> contents{{"good.xyz", "1\n\nH 0 0 0\n"},
                                                   {"sub/crash.log", "CRASH\n"},
                                                   {"hang.log", "HANG\n"},
                                                   {"blowup.log", "BLOWUP\n"},
                                                   {"error.log", "ERROR\n"},
                                                   {"differ.log", "DIFFER\n"},
                                                   {"badconvert.log", "BADCONVERT\n"}};
    for (const auto& [name, text] : contents) std::ofstream(files / name) << text;
    const fs::path tsv = dir / "table.tsv";
    const std::string cmd = std::string("env -u QV_CORPUS_DIR ") + QV_SWEEP + " --dump " + QV_FAKEDUMP +
                            " --convert " + QV_FAKEDUMP + " --out " + tsv.string() + " -j 3 --no-as-limit --time-base 3 --time-per-mb 0" +
                            " --mem-base 128 --mem-factor 0 " + files.string() + " > " + (dir / "log").string();
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 1);
    const auto outcomes = OutcomesByFile(tsv);
    EXPECT_EQ(outcomes.at("good.xyz"), "read");
    EXPECT_EQ(outcomes.at("sub/crash.log"), "crash");
    EXPECT_EQ(outcomes.at("hang.log"), "hang");
    EXPECT_EQ(outcomes.at("blowup.log"), "blow-up");
    EXPECT_EQ(outcomes.at("error.log"), "clear-error");
    EXPECT_EQ(outcomes.at("differ.log"), "qvd-differs");
    EXPECT_EQ(outcomes.at("badconvert.log"), "convert-wrong");
    std::ifstream log(dir / "log");
    std::string summary;
    std::getline(log, summary);
    EXPECT_NE(summary.find("7 files"), std::string::npos) << summary;
    EXPECT_NE(summary.find("1 crashes, 1 hangs, 1 blow-ups"), std::string::npos) << summary;
    fs::remove_all(dir);
}

TEST(SweepSelfTest, MissingFolderSkips) {
    const std::string cmd = std::string("env -u QV_CORPUS_DIR ") + QV_SWEEP + " --dump " + QV_FAKEDUMP +
                            " /nonexistent/qv-sweep-folder > /dev/null";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 77);
}
