// Files cut short, and files cut or rewritten while they are being loaded: what
// was read, or a clear message, never a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "test_data.h"
#include "results/file_kind.h"
#include "readers/gaussian_reader.h"
#include "results/parser_list.h"
#include "results/result_data.h"

namespace {
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}
} // namespace

// An optimisation log cut at every 23rd byte reads the steps it still holds, or
// says why it shows nothing.
TEST(CutFileTest, OptimisationCutAnywhereReadsWhatItHolds) {
    const std::string whole = ReadBytes(qvtest::FixtureFile("gaussian/opt-4atoms-3steps.log"));
    ASSERT_GT(whole.size(), 5000u);
    const std::filesystem::path cut = qvtest::TempDir("cutfile") / "cut.log";
    int laststeps = 0;
    for (std::size_t at = 0; at < whole.size() + 23; at += 23) {
        const std::size_t n = std::min(at, whole.size());
        WriteBytes(cut, whole.substr(0, n));
        TResultData data;
        ASSERT_NO_THROW(data.ReadFromFile(cut.string(), jftGauss)) << n;
        if (data.fjobscount == 0) {
            EXPECT_FALSE(data.FLoadMessage.empty()) << n;
            continue;
        }
        const int steps = data.Job(0)->GeometriesCount();
        EXPECT_LE(steps, 3) << n;
        EXPECT_GE(steps + 1, laststeps) << n; // a longer piece never reads fewer steps, but for a half-read last one
        laststeps = steps;
    }
    EXPECT_EQ(laststeps, 3);
}

// A big file cut short or rewritten while its lines load: a clear error, no
// crash, and no lines kept (a big file is mapped, so what was read is gone).
TEST(CutFileTest, BigFileChangedWhileItLoads) {
    const std::filesystem::path path = qvtest::TempDir("cutfile-big") / "big.log";
    std::string line(79, 'x');
    line += '\n';
    std::string bytes;
    bytes.reserve(21000000 + line.size());
    while (bytes.size() < 21000000) bytes += line;
    for (int rewrite : {0, 1}) {
        WriteBytes(path, bytes);
        TParserList list;
        bool changed = false;
        try {
            list.LoadFromFile(path.string(), static_cast<std::int64_t>(bytes.size()), [&](double) {
                if (!changed) {
                    if (rewrite) WriteBytes(path, "rewritten\nshort\n");
                    else std::filesystem::resize_file(path, 1000);
                    changed = true;
                }
                return false;
            });
            ADD_FAILURE() << "a file changed while it loaded gave no error; rewrite " << rewrite;
        } catch (const EQuorvantaError& e) {
            EXPECT_NE(std::string(e.what()).find("changed while it was read"), std::string::npos) << e.what();
        }
        EXPECT_TRUE(changed);
        EXPECT_EQ(list.Count(), 0);
    }
}
