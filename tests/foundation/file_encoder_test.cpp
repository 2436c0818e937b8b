/*
 * Checks the file that CreateEncodeFile writes: an 8-byte count followed by that many bytes,
 * written under a progress callback that can stop it, or under the shared progress window when no
 * callback is given.
 */
#include "foundation/random_test_file.h"

#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "test_data.h"
#include "foundation/progress_windows.h"

TEST(FileEncoder, LayoutAndStop) {
    auto dir = qvtest::TempDir("simplefuncs_encode");
    auto name = (dir / "t.bin").string();
    std::vector<double> fractions;
    EXPECT_TRUE(CreateEncodeFile(name, 70000, [&](double f) {
        fractions.push_back(f);
        return false;
    }));
    EXPECT_EQ(GetFileSize(name), 70008);
    std::ifstream f(name, std::ios::binary);
    unsigned char head[8];
    f.read(reinterpret_cast<char*>(head), 8);
    std::int64_t count = 0;
    // The count is stored low byte first: 70000 is 112 + 17 * 256 + 1 * 65536.
    for (int i = 7; i >= 0; --i) count = count * 256 + head[i];
    EXPECT_EQ(count, 70000);
    ASSERT_FALSE(fractions.empty());
    EXPECT_EQ(fractions.front(), 0.0);
    EXPECT_LT(fractions.back(), 1.0);

    // Returning true stops the writing, which leaves a shorter file behind.
    EXPECT_FALSE(CreateEncodeFile(name, 70000, [](double f) { return f > 0.01; }));
    EXPECT_LT(GetFileSize(name), 70008);
}

TEST(FileEncoder, UnderTheProgressWindow) {
    auto dir = qvtest::TempDir("fileencoder_window");
    auto name = (dir / "w.bin").string();
    EXPECT_TRUE(CreateEncodeFile(name, 1234));
    EXPECT_EQ(GetFileSize(name), 1242);
    EXPECT_FALSE(OutProcForm().View().Visible());
}
