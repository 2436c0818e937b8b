#include <gtest/gtest.h>

#include "results/gaussian_keywords.h"

TEST(KeywordTablesTest, FragmentsMatchInsideWords) {
    EXPECT_EQ(MethodsStrings().Count(), 23);
    EXPECT_EQ(BasisesStrings().Count(), 13);
    EXPECT_EQ(KeywordsStrings().Count(), 19);
    EXPECT_TRUE(MethodsStrings().ContainsSubString("b3lyp/6-31g(d)"));
    EXPECT_TRUE(BasisesStrings().ContainsSubString("b3lyp/6-31g(d)"));
    EXPECT_TRUE(KeywordsStrings().ContainsSubString("reoptimize"));
    EXPECT_STREQ(AtomPropHeaders[4].text, "Atomic charges with hydrogens summed into heavy atoms");
    EXPECT_STREQ(AtomPropHeaders[14].text, "qwertyiuop");
    for (const auto& h : AtomPropHeaders) EXPECT_EQ(h.column, 2);
}

TEST(ArcLinesTest, PositionsAndTheLengthLimit) {
    TArcLines arc;
    EXPECT_EQ(arc.AddWithPos("HF=-76.02", 120, 5), 0);
    TTextLine t = arc.GetLine(0);
    EXPECT_EQ(t.linenum, 120);
    EXPECT_EQ(t.beg, 5);
    EXPECT_EQ(t.last, 13);
    EXPECT_EQ(arc.AddWithPos(std::string(1001, 'x'), 121, 1), -1);
    EXPECT_EQ(arc.Count(), 1);
    arc.TryDisposeLine(0);
    EXPECT_FALSE(arc.HasLinePos(0));
    arc.Clear();
    EXPECT_EQ(arc.Count(), 0);
}
