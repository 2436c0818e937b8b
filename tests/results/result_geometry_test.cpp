#include <gtest/gtest.h>

#include <cstring>
#include <utility>

#include "results_test_helpers.h"
#include "results/result_geometry.h"

TEST(SourceReferenceTest, StoredBitForBitInOneItem) {
    TDoubleArray list;
    AddTextLine(list, 1000, 3, 14);
    unsigned char bytes[8];
    double item = list.GetItem(0);
    std::memcpy(bytes, &item, 8);
    const unsigned char expected[8] = {0xE8, 0x03, 0, 0, 3, 0, 14, 0};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(bytes[i], expected[i]) << i;
    TTextLine back = GetTextLine(list, 0);
    EXPECT_EQ(back.linenum, 1000);
    EXPECT_EQ(back.beg, 3);
    EXPECT_EQ(back.last, 14);
}

TEST(GeometrySafeReadTest, NumbersRecordOnlyAfterSuccess) {
    TParserList list;
    restest::Fill(list, {"  E= -76.0123  X", "  E= 1.5D+01   X"});
    TGeometry g(nullptr);
    EXPECT_DOUBLE_EQ(g.SafeReadDoubleSource(list, 0, 5, 13, -1.0), -76.0123);
    EXPECT_EQ(g.sourcelines.fcount, 1);
    // A Fortran exponent letter is not the ordinary conversion.
    EXPECT_DOUBLE_EQ(g.SafeReadDoubleSource(list, 1, 5, 13, -1.0), -1.0);
    EXPECT_EQ(g.sourcelines.fcount, 1);
    double v = 0;
    EXPECT_TRUE(g.SafeReadDoubleSource(list, 0, 5, 13, true, v));
    EXPECT_EQ(GetTextLine(g.sourcelines, 1).last, 16); // whole line
    EXPECT_EQ(g.SafeReadIntegerSource(list, 0, 1, 3, 7), 7);
}

TEST(GeometryConspectTest, MarkerBlocksCopyEveryOccurrence) {
    TParserList list;
    restest::Fill(list, {"x", "MARK a", "1", "2", "y", "MARK b", "3", "4", "MARK c", "5", "6", "z"});
    const std::string strings[] = {"MARK"};
    const int firstchars[] = {1};
    const int linecounts[] = {2};
    TConspectMarkers m{strings, firstchars, linecounts, 1};
    TGeometry g(nullptr);
    int beg = 0, last = 11;
    ASSERT_TRUE(g.SearchConspectE(list, m, beg, last));
    EXPECT_EQ(g.Description.Count(), 9);
    EXPECT_EQ(beg, 1);
    EXPECT_EQ(last, 10);
    EXPECT_EQ(g.sourcelines.fcount, 9);
}

TEST(GeometryConspectTest, BlockPastTheEndCopiesEmptyLines) {
    TParserList list;
    restest::Fill(list, {"x", "MARK", "1"});
    const std::string strings[] = {"MARK"};
    const int firstchars[] = {1};
    const int linecounts[] = {3};
    TGeometry g(nullptr);
    ASSERT_TRUE(g.SearchConspect(list, {strings, firstchars, linecounts, 1}, 0, 2));
    ASSERT_EQ(g.Description.Count(), 4);
    EXPECT_EQ(g.Description.GetString(3), "");
}

TEST(GeometryConspectTest, FromToWithoutEndStringEndsAtLineCountOrListEnd) {
    TParserList list;
    restest::Fill(list, {"START", "a", "b", "c", "d", "e"});
    const std::string strings[] = {"START"};
    const std::string ends[] = {""};
    const int firstchars[] = {1}, endfirst[] = {1}, from[] = {1}, to[] = {3}, back[] = {0};
    for (auto [count, expectlast] : {std::pair{2, 2}, std::pair{40, 5}}) {
        const int linecounts[] = {count};
        TConspectBlocks b{strings, ends, firstchars, endfirst, linecounts, from, to, back, 1};
        TGeometry g(nullptr);
        int beg = 0, last = 5;
        ASSERT_TRUE(g.SearchConspectFromToE(list, b, 0, false, beg, last));
        EXPECT_EQ(beg, 0);
        EXPECT_EQ(last, expectlast);
    }
}

TEST(GeometryConspectTest, FillLinesOncePerGeometryButBeforeEachJobBlock) {
    TParserList list;
    restest::Fill(list, {"START", "a", "", "START", "b", ""});
    const std::string strings[] = {"START"};
    const std::string ends[] = {""};
    const int firstchars[] = {1}, endfirst[] = {1}, counts[] = {5}, from[] = {1}, to[] = {3}, back[] = {1};
    TConspectBlocks b{strings, ends, firstchars, endfirst, counts, from, to, back, 1};
    TGeometry g(nullptr);
    int beg = 0, last = 5;
    ASSERT_TRUE(g.SearchConspectFromToE(list, b, 1, false, beg, last));
    EXPECT_EQ(g.Description.Count(), 1 + 2 + 2);

    TResultData data;
    TJobData* job = data.NewJob();
    beg = 0;
    last = 5;
    ASSERT_TRUE(job->SearchConspectFromToE(list, b, 1, false, beg, last));
    EXPECT_EQ(job->fdescription.Count(), 2 + 2 + 2);
}

TEST(GeometryConspectTest, NoJobSourceWhenContainerSaysSo) {
    TParserList list;
    restest::Fill(list, {"MARK", "a"});
    const std::string strings[] = {"MARK"};
    const int firstchars[] = {1}, counts[] = {1};
    TResultData data;
    data.FDoNotShowSource = true;
    TJobData* job = data.NewJob();
    ASSERT_TRUE(job->SearchConspect(list, {strings, firstchars, counts, 1}, 0, 1));
    EXPECT_EQ(job->fSourceLines.fcount, 0);
    job->AddSourceLine(0, 1, 4);
    EXPECT_EQ(job->fSourceLines.fcount, 0);
    job->fMainGeometry->AddSourceLine(0, 1, 4);
    EXPECT_EQ(job->fMainGeometry->sourcelines.fcount, 1);
}

TEST(GeometryReadTest, OrientationTableLastThreeWords) {
    TParserList list;
    restest::Fill(list, {"h", "h", "h", "h", "h", "  1   6   0   0.0 1.5 -2.25", "  2   1   0   1 2 3"});
    TIntArray atoms;
    atoms.Add(6);
    atoms.Add(1);
    TGeometry g(nullptr);
    g.ReadFromList(list, 0, 6, atoms);
    ASSERT_EQ(g.fcount, 2);
    EXPECT_DOUBLE_EQ(g.GetVect(0).z, -2.25);
    EXPECT_EQ(g.sourcebeg, 5);
    EXPECT_EQ(g.sourcelast, 6);
    TParserList bad;
    restest::Fill(bad, {"h", "h", "h", "h", "h", "  1 6 0 x y z"});
    atoms.SetCount(1);
    EXPECT_THROW(g.ReadFromList(bad, 0, 5, atoms), EQuorvantaError);
}

TEST(GeometryMemoryTest, SmallGeometriesStaySmall) {
    TGeometry g(nullptr);
    for (int i = 0; i < 3; ++i) g.Add(TVect{double(i), 0, 0});
    EXPECT_EQ(g.fcount, 3);
    EXPECT_LT(g.fcapacity, 16); // not a block of a thousand per step
    for (int i = 0; i < 5000; ++i) g.Add(TVect{});
    EXPECT_EQ(g.fcount, 5003);
    EXPECT_DOUBLE_EQ(g.GetVect(2).x, 2.0);
}

// Description lines cost one pointer, and reads make no list even through a non-const object;
// writing makes it, copies copy the lines or their absence, Clear frees them.
TEST(DescriptionLinesTest, ListMadeOnlyByWriting) {
    static_assert(sizeof(TDescriptionLines) == sizeof(void*));
    TDescriptionLines d;
    EXPECT_EQ(d.Count(), 0);
    EXPECT_EQ(d.GetLine(0), "");
    EXPECT_EQ(d.GetText(), "");
    EXPECT_EQ(d.FindCopyFromTo("Energy", 1, 0, 10), -1);
    d.SetString(0, "ignored");
    const TParserList& read = std::as_const(d);
    EXPECT_EQ(read.Count(), 0);
    EXPECT_FALSE(d.Allocated());
    const TDescriptionLines none = d;
    EXPECT_FALSE(none.Allocated());

    d.Add("Energy 1");
    ASSERT_TRUE(d.Allocated());
    TDescriptionLines copy = d;
    copy.SetString(0, "Energy 2");
    EXPECT_EQ(d.GetString(0), "Energy 1");
    EXPECT_EQ(copy.LineView(0), "Energy 2");
    copy = none;
    EXPECT_FALSE(copy.Allocated());

    d.Clear();
    EXPECT_FALSE(d.Allocated());
    TParserList& made = d; // passing it on as a list makes one
    EXPECT_TRUE(d.Allocated());
    EXPECT_EQ(made.Count(), 0);
}
