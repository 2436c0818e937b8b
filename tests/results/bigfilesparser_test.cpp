#include "results/big_file_lines.h"

#include "foundation/simple_helpers.h"
#include "results/parser_list.h"

#include "test_data.h"

#include <array>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// A file of `count` lines "line <k>" (CR LF ends) and its path.
std::string LinesFile(const std::string& name, int count) {
    static const auto dir = qvtest::TempDir("bigfiles");
    const auto p = dir / name;
    std::ofstream f(p, std::ios::binary);
    for (int k = 0; k < count; ++k) f << "line " << k << (k % 5 == 4 ? "  1.5" : "") << "\r\n";
    return p.string();
}

} // namespace

TEST(BigFilesParser, WholeFileBelowTheLimit) {
    const std::string path = LinesFile("small.txt", 20);
    TBigFilesParser whole(path, TBigFilesParser::WholeFileLimit - 1);
    EXPECT_TRUE(whole.SimplyKeepingParserList());
    TBigFilesParser ring(path, TBigFilesParser::WholeFileLimit);
    EXPECT_FALSE(ring.SimplyKeepingParserList());
    std::string s;
    EXPECT_TRUE(whole.GetStr(18, s));
    EXPECT_EQ(s, "line 18");
    EXPECT_FALSE(whole.GetStr(20, s));
    EXPECT_EQ(s, "");
    EXPECT_FALSE(whole.GetStr(-1, s));
}

TEST(BigFilesParser, RingOfThreeThirds) {
    const std::string path = LinesFile("ring.txt", 20);
    TBigFilesParser p(path, TBigFilesParser::WholeFileLimit, 10);
    std::string s;
    // Nine lines are held at once.
    for (int k = 0; k <= 8; ++k) {
        EXPECT_TRUE(p.GetStr(k, s)) << k;
        EXPECT_EQ(s.substr(0, 6 + (k > 9)), "line " + std::to_string(k));
    }
    EXPECT_TRUE(p.GetStr(0, s));
    // Line 9 reads the next third (9..11) over the oldest one (0..2).
    EXPECT_TRUE(p.GetStr(9, s));
    EXPECT_EQ(s, "line 9  1.5");
    EXPECT_FALSE(p.GetStr(2, s));
    EXPECT_TRUE(p.GetStr(11, s));
    EXPECT_TRUE(p.GetStr(3, s));
    EXPECT_EQ(s, "line 3");
    // Past the end of the file: its last third (18..19) has replaced 9..11.
    EXPECT_FALSE(p.GetStr(20, s));
    EXPECT_FALSE(p.GetStr(11, s));
    EXPECT_TRUE(p.GetStr(19, s));
    EXPECT_EQ(s, "line 19  1.5");
    // Once the file is finished nothing more is read: the ring keeps its lines.
    EXPECT_FALSE(p.GetStr(25, s));
    EXPECT_TRUE(p.GetStr(12, s));
    EXPECT_EQ(s, "line 12");
}

TEST(BigFilesParser, SearchesInBothModes) {
    const std::string path = LinesFile("search.txt", 40);
    for (const int64_t size : {int64_t(1000), TBigFilesParser::WholeFileLimit}) {
        TBigFilesParser p(path, size, 12);
        EXPECT_EQ(p.FindCopyFromTo("line 17", 1, 0, TBigFilesParser::ToEnd), 17);
        EXPECT_EQ(p.FindCopyFromTo("line 39", 1, 30, 20), -1);
        const std::array<std::string, 2> marks = {"1.5", "line 3"};
        const std::array<int, 2> cols = {10, 1};
        int found = 9;
        EXPECT_EQ(p.FindCopiesFromTo(marks, cols, 2, 20, TBigFilesParser::ToEnd, found), 24);
        EXPECT_EQ(found, 0);
        EXPECT_EQ(p.FindCopiesFromTo(marks, cols, 2, 30, 33, found), 30);
        EXPECT_EQ(found, 1);
        const TIntArray all = p.FindAllCopiesFromTo("1.5", 10, 30, TBigFilesParser::ToEnd);
        EXPECT_EQ(std::vector<int>(all.begin(), all.end()), (std::vector<int>{34, 39}));
        // Absence of a character; a first line past the end is returned itself.
        EXPECT_EQ(p.FindCharAbsense('l', 1, 35, 39), -1);
        EXPECT_EQ(p.FindCharAbsense('l', 1, 38, 45), 40);
        EXPECT_EQ(p.FindCharAbsense('l', 1, 50, 60), 50);
        // The marker is not found before the end: -1, also for a range past it.
        EXPECT_EQ(p.FindCopyFromTo("line 77", 1, 36, TBigFilesParser::ToEnd), -1);
        // In the ring, lines far behind the furthest read are gone.
        EXPECT_EQ(p.FindCopyFromTo("line 17", 1, 0, 39), size < TBigFilesParser::WholeFileLimit ? 17 : -1);
    }
}

TEST(BigFilesParser, ColumnsThroughTheRing) {
    const std::string path = LinesFile("cols.txt", 30);
    TBigFilesParser p(path, TBigFilesParser::WholeFileLimit, 9);
    const TDoubleArray d = p.ExtractDoubleColumn(24, 24, 10, 3);
    ASSERT_EQ(d.Count(), 1);
    EXPECT_DOUBLE_EQ(d[0], 1.5);
    EXPECT_EQ(p.ExtractDoubleColumn(23, 24, 10, 3).Count(), 0);  // line 23 has no number there
    EXPECT_THROW(p.ExtractCoordsColumn(20, 20, 1, 4, 6, 2, 10, 3), EQuorvantaError);
    const TVectsArray v = p.ExtractCoordsColumn(29, 29, 6, 2, 10, 3, 10, 3);
    ASSERT_EQ(v.Count(), 1);
    EXPECT_DOUBLE_EQ(v[0].x, 29.0);
    EXPECT_DOUBLE_EQ(v[0].z, 1.5);
}

TEST(BigFilesParser, MissingFileRaises) {
    EXPECT_THROW(TBigFilesParser("/nonexistent/x.trj", TBigFilesParser::WholeFileLimit),
                 EQuorvantaError);
}
