// Every minimised fuzz finding under tests/fixtures/fuzz/<harness>/ replays
// through the same path as the harness that found it (see tools/fuzz). In the
// sanitizer build a finding that is not fixed fails here as it did there.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzztargets.h"
#include "test_data.h"

namespace fs = std::filesystem;

// A finding named slow-* once took seconds or more; it must replay within this limit, far above
// its time now and far below its time then (sanitizer builds included).
constexpr double SlowInputLimitSeconds = 3;

TEST(FuzzReplay, EveryFindingReadsSoundly) {
    qv::GetHeadlessNotifier().quiet = true;
    const fs::path root = fs::path(qvtest::SourceDir()) / "tests" / "fixtures" / "fuzz";
    int replayed = 0;
    for (const auto& dir : fs::directory_iterator(root)) {
        if (!dir.is_directory()) continue;
        const std::string harness = dir.path().filename().string();
        for (const auto& file : fs::directory_iterator(dir.path())) {
            if (!file.is_regular_file() || file.path().filename() == "README.md") continue;
            std::ifstream in(file.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            SCOPED_TRACE(harness + "/" + file.path().filename().string());
            bool known = false;
            const auto start = std::chrono::steady_clock::now();
            EXPECT_NO_THROW(known = qvfuzz::RunInput(harness, bytes.str()));
            const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
            EXPECT_TRUE(known) << "no harness called " << harness;
            if (file.path().filename().string().starts_with("slow-")) {
                EXPECT_LT(took.count(), SlowInputLimitSeconds) << "a slow input is slow again";
            }
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "no fuzz findings under " << root;
}
