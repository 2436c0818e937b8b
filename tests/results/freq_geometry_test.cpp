#include <gtest/gtest.h>

#include "results_test_helpers.h"

namespace {
// A Gaussian frequency block of three modes for the given atom rows.
void FillBlock(TParserList& list, const std::vector<std::string>& atomrows) {
    restest::Fill(list, {"                      1                      2                      3",
                         "                     A1                     B2                     A1",
                         " Frequencies --   1234.5678              1600.1234              3700.0000",
                         " Red. masses --      1.0800                 1.0800                 1.0400",
                         " Frc consts  --      0.9000                 1.6000                 8.5000",
                         " IR Inten    --     12.3400                 0.0000                 4.5600",
                         "  Atom  AN      X      Y      Z        X      Y      Z        X      Y      Z"});
    for (const auto& r : atomrows) list.Add(r);
    list.Add("");
}
} // namespace

TEST(GaussModeTest, ReadsColumnsNamesAndValues) {
    TParserList list;
    FillBlock(list, {"     1   8     0.00   0.00   0.07     0.00   0.07   0.00     0.00   0.00  -0.05",
                     "     2   1     0.00   0.42  -0.56     0.00  -0.57   0.42     0.00   0.58   0.40"});
    TIntArray atoms;
    atoms.Add(8);
    atoms.Add(1);
    TJobData job(nullptr);
    TFreqGeometry m(&job);
    int used = 0;
    m.ReadFreqsFromGaussList(list, 0, list.Count() - 1, atoms, 0, used);
    EXPECT_EQ(used, 2);
    EXPECT_EQ(m.Name, "Frequency 1234.57 (A1)");
    EXPECT_TRUE(m.FIRInten.has_value());
    EXPECT_DOUBLE_EQ(m.FIRInten.value(), 12.34);
    EXPECT_DOUBLE_EQ(m.GetVect(1).z, -0.56);

    TFreqGeometry third(&job);
    third.ReadFreqsFromGaussList(list, 0, list.Count() - 1, atoms, 2, used);
    EXPECT_DOUBLE_EQ(third.GetVect(1).x, 0.0);
    EXPECT_DOUBLE_EQ(third.GetVect(1).y, 0.58);
    EXPECT_DOUBLE_EQ(third.GetVect(1).z, 0.40);
    EXPECT_EQ(third.FSym, "A1");
    EXPECT_FALSE(job.FSignificantReadError);
}

TEST(GaussModeTest, DummyAndFrozenAtomsGetZeroVectors) {
    TParserList list;
    FillBlock(list, {"     1   8     0.10   0.20   0.30     0.00   0.00   0.00     0.00   0.00   0.00",
                     "     3   1     0.40   0.50   0.60     0.00   0.00   0.00     0.00   0.00   0.00"});
    TIntArray dummy;
    for (int e : {8, 0, 1}) dummy.Add(e);
    TJobData job(nullptr);
    TFreqGeometry m(&job);
    int used = 0;
    m.ReadFreqsFromGaussList(list, 0, list.Count() - 1, dummy, 0, used);
    ASSERT_EQ(m.fcount, 3);
    EXPECT_DOUBLE_EQ(m.GetVect(1).x, 0.0);
    EXPECT_DOUBLE_EQ(m.GetVect(2).z, 0.60);
    EXPECT_EQ(used, 2);

    // Frozen atoms leave a gap in the numbering and blank rows.
    TParserList frozen;
    FillBlock(frozen, {"     1   8     0.10   0.20   0.30     0.00   0.00   0.00     0.00   0.00   0.00",
                       "     3   1     0.40   0.50   0.60     0.00   0.00   0.00     0.00   0.00   0.00"});
    TIntArray three;
    for (int e : {8, 1, 1}) three.Add(e);
    TFreqGeometry f(&job);
    f.ReadFreqsFromGaussList(frozen, 0, frozen.Count() - 1, three, 0, used);
    ASSERT_EQ(f.fcount, 3);
    EXPECT_DOUBLE_EQ(f.GetVect(1).x, 0.0);
    EXPECT_DOUBLE_EQ(f.GetVect(2).x, 0.40);
    EXPECT_FALSE(job.FSignificantReadError);
}
