#include "foundation/text_basic.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

using Words = std::vector<std::string>;

TEST(WithTextSimple, Trimming) {
    EXPECT_EQ(CuttenString(" \t ab c \r\n"), "ab c");
    EXPECT_EQ(CuttenString("   "), "");
    bool found = true;
    EXPECT_EQ(CuttenString("\x01\x02", found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(CuttenString(" x ", found), "x");
    EXPECT_TRUE(found);
    std::string s = "\tkeep me  ";
    CutLeftRightDelays(s);
    EXPECT_EQ(s, "keep me");
    EXPECT_EQ(CutAllDelaysInString(" a b\tc\n"), "abc");
    EXPECT_TRUE(StringFilled("  x"));
    EXPECT_FALSE(StringFilled(" \t\r\n"));
    EXPECT_FALSE(StringFilled(""));
    // Only the chosen characters: other control characters stay.
    EXPECT_EQ(CuttenStringOf(" \t\x01" "a b\r\t ", " \t"), "\x01" "a b\r");
    EXPECT_EQ(CuttenStringOf("\r\n x\r\n", " \t\r\n"), "x");
    EXPECT_EQ(CuttenStringOf(" \t ", " \t"), "");
    EXPECT_EQ(CuttenStringOf("", " "), "");
}

TEST(WithTextSimple, Characters) {
    EXPECT_EQ(ReplaceCharsInString("a,b,c", ',', ';'), "a;b;c");
    std::string s = "1,5";
    ReplaceCharsInStringV(s, ',', '.');
    EXPECT_EQ(s, "1.5");
    EXPECT_EQ(CharsCountInString("a-b-c", '-'), 2);
    EXPECT_EQ(SeparatorsCountInString("", '-'), 0);
    EXPECT_EQ(FindChar("abc", 'c'), 3);
    EXPECT_EQ(FindChar("abc", 'x'), -1);
    EXPECT_TRUE(OneCharInString("-----", '-'));
    EXPECT_FALSE(OneCharInString("--x--", '-'));
    EXPECT_TRUE(OneCharInString("", '-'));

    std::string f = "abcdef";
    FillString(f, 2, 4, '*');
    EXPECT_EQ(f, "a***ef");
    FillString(f, 5, 99, '#');  // last clipped to the length
    EXPECT_EQ(f, "a***##");
    FillString(f, 4, 3, '!');   // last < First: nothing
    EXPECT_EQ(f, "a***##");
    std::string e;
    FillString(e, 1, 3, 'x');
    EXPECT_EQ(e, "");
}

TEST(WithTextSimple, Words) {
    EXPECT_EQ(SeekStrings("  a  bb\tc "), (Words{"a", "bb", "c"}));
    EXPECT_EQ(SeekStrings("a,,b", ',', 4), (Words{"a", "b"}));
    EXPECT_EQ(SeekStrings(" a b ,c", ',', 4), (Words{" a b ", "c"}));
    EXPECT_TRUE(SeekStrings("   ").empty());
    EXPECT_EQ(SeekPathStrings("C:\\data\\\\mol.log"), (Words{"C:", "data", "mol.log"}));
    EXPECT_EQ(GetSubStringByNumInString(" x  y z", 1), "y");
    EXPECT_EQ(GetSubStringByNumInString(" x  y z", 3), "");
    EXPECT_EQ(GetSubStringByNumInString(" x  y z", -1), "");
    EXPECT_EQ(StringsCountInString(" x  y z "), 3);
    EXPECT_EQ(StrCountInString("", 5), 0);
    ASSERT_EQ(SeekStringViews("p q").size(), 2u);
    // Words as stream extraction reads them: control characters other than its white space
    // belong to a word, where SeekStrings would split at them.
    EXPECT_EQ(SeekStringsSeparatedBy(" a\x01" "b\v\fc\r\n", kStreamBlanks), (Words{"a\x01" "b", "c"}));
    EXPECT_EQ(SeekStrings(" a\x01" "b"), (Words{"a", "b"}));
    EXPECT_EQ(SeekStringsSeparatedBy(std::string("x\0y z", 5), kStreamBlanks), (Words{std::string("x\0y", 3), "z"}));
    EXPECT_TRUE(SeekStringsSeparatedBy(" \t\n", kStreamBlanks).empty());
    EXPECT_EQ(SeekStringsSeparatedBy("a-b,,c", "-,"), (Words{"a", "b", "c"}));
}

TEST(WithTextSimple, PiecesKeepEmptyOnes) {
    EXPECT_EQ(SplitAtAnyOf("H,C,,O", ","), (Words{"H", "C", "", "O"}));
    EXPECT_EQ(SplitAtAnyOf("1-2,3", "-,"), (Words{"1", "2", "3"}));
    EXPECT_EQ(SplitAtAnyOf("", ","), (Words{""}));
    EXPECT_EQ(SplitAtAnyOf(",", ","), (Words{"", ""}));
    EXPECT_EQ(SplitAtAnyOf("abc", ","), (Words{"abc"}));
}

TEST(WithTextSimple, FirstAndLastWordWithCut) {
    std::string s = "  x1 y2";
    EXPECT_EQ(FirstString(s, true), "x1");
    EXPECT_EQ(s, " y2");
    std::string t = "x1 y2  ";
    EXPECT_EQ(LastString(t, true), "y2");
    EXPECT_EQ(t, "x1 ");
    std::string u = "a b";
    EXPECT_EQ(FirstString(u, false), "a");
    EXPECT_EQ(u, "a b");
    std::string blank = "   ";
    EXPECT_EQ(FirstString(blank, true), "");
    EXPECT_EQ(LastString(blank, true), "");
    EXPECT_EQ(FirstString(std::string_view(" one two ")), "one");
    EXPECT_EQ(LastString(std::string_view(" one two ")), "two");
}

TEST(WithTextSimple, Searching) {
    EXPECT_EQ(FindInString("abcabc", "bc"), 2);
    EXPECT_EQ(FindInString("abcabc", "BC"), -1);  // the plain search keeps case
    EXPECT_EQ(FindInString("abc", ""), -1);

    struct Row {
        const char* src;
        const char* find;
        int beg, last, result;
    };
    const Row rows[] = {
        {"abcabc", "BC", 1, 6, 2},   // case ignored inside a wider window
        {"abcabc", "bc", 6, 1, 5},   // backward: the match that starts last
        {"xxab", "ab", 1, 4, 3},     // a match ending on the last position counts
        {"abcabc", "bc", 3, 6, 5},
        {"abcabc", "bc", 1, 2, -1},  // window as long as find: exact compare at 1
        {"abcabc", "ab", 1, 2, 1},
        {"abcabc", "AB", 1, 2, -1},  // equal length: case counts
        {"abc", "abcd", 1, 3, -1},   // longer than the window
        {"abcabc", "", 1, 6, -1},
        {"abc", "bc", 1, 10, 2},     // window beyond the text
        {"abc", "zz", 9, 1, -1},
    };
    for (const Row& r : rows)
        EXPECT_EQ(FindInString(r.src, r.find, r.beg, r.last), r.result)
            << r.src << " / " << r.find << " " << r.beg << ".." << r.last;
}

TEST(WithTextSimple, Padding) {
    EXPECT_EQ(AddSubstr("ab", "c", 3), "abc  ");
    EXPECT_EQ(AddSubstr("ab", "cdef", 3), "abcdef");
    EXPECT_EQ(AddSubstrRight("ab", "c", 3), "ab  c");
    EXPECT_EQ(AddSpacesToString("x", 3), "x  ");
    EXPECT_EQ(AddSpacesToString("xyzw", 3), "xyzw");
    EXPECT_EQ(InsertSubStrToStr("ab", "cd", 6), "ab  cd");
    EXPECT_EQ(InsertSubStrToStr("abcde", "fg", 6), "abcdefg");
}
