/*
 * Checks the exact RTF text built from a list of lines and a set of selected ranges. Build runs
 * the function under test and gathers its text, the first and last selected line and the per-line
 * flags into one value. Expected documents are put together from the constant head and tail with
 * the body between them, so a test spells out only what varies.
 */
#include "foundation/rich_text.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Lines = std::vector<std::string>;

const std::string kHead =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fnil MS Sans Serif;}{\\f1\\froman\\fcharset2 Symbol;}"
    "{\\f2\\fswiss\\fcharset1 MS Sans Serif;}{\\f3\\fmodern\\fcharset204{\\*\\fname Courier New;}Courier New Cyr;}\r\n"
    "{\\f4\\fmodern\\fcharset204{\\*\\fname Courier New;}Courier New Cyr;}}\r\n"
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue200;}\r\n"
    "\\deflang1033\\pard\\plain\\f3\\fs16\r\n";
const std::string kTail = "\\par }\r\n";
const std::string kOpen = "\\plain\\f3\\fs16\\cf1\\b\\i ";
// \plain resets the character formatting, which ends colour, bold and italic together; font and
// size must then be set again.
const std::string kClose = "\\plain\\f3\\fs16 ";

// Lines count from 0, characters from 1, and last is included: Range(0, 3, 5) on "0123456" selects
// "234". Positions are cast to 16 bits, so they must fit in 0 to 65535.
TTextLine Range(int line, int beg, int last) {
    TTextLine t;
    t.linenum = line;
    t.beg = static_cast<std::uint16_t>(beg);
    t.last = static_cast<std::uint16_t>(last);
    return t;
}

struct Built {
    std::string rtf;
    // 99 is a value no test expects, so an output that is never assigned shows up.
    int selbeg = 99, sellast = 99;
    std::vector<bool> flags;
};

Built Build(const Lines& lines, const std::vector<TTextLine>& ranges) {
    Built b;
    std::unique_ptr<TBoolArray> flags;
    b.rtf = BuildRichTextWithSelection(TRichTextLines::Of(lines), ranges, static_cast<int>(ranges.size()), b.selbeg,
                                       b.sellast, true, flags);
    // The flags exist only because true is passed above; with false the pointer stays null.
    for (int i = 0; i < flags->Count(); ++i) b.flags.push_back(flags->GetItem(i));
    return b;
}

}  // namespace

TEST(RichText, NoRangesGivesThePlainDocument) {
    Built b = Build({"a{b}", "x\\y"}, {});
    EXPECT_EQ(b.rtf, kHead + "a\\{b\\}\r\n\\par x\\\\y\r\n" + kTail);
    EXPECT_EQ(b.selbeg, 0);
    // A first line of 0 with a last line of -1 is the empty selection.
    EXPECT_EQ(b.sellast, -1);
    EXPECT_EQ(b.flags, (std::vector<bool>{false, false}));
}

TEST(RichText, RangesAreHighlighted) {
    struct Row {
        Lines lines;
        std::vector<TTextLine> ranges;
        std::string body;
    };
    const Row rows[] = {
        {{"0123456"}, {Range(0, 3, 5)}, "01" + kOpen + "234" + kClose + "56\r\n"},
        {{"x\\y"}, {Range(0, 3, 3)}, "x\\\\" + kOpen + "y" + kClose + "\r\n"},       // the escape stays outside
        {{"abcdef"}, {Range(0, 1, 2), Range(0, 4, 5)}, "abc" + kOpen + "de" + kClose + "f\r\n"},  // later wins
        {{"abc"}, {Range(0, 2, 40)}, "a" + kOpen + "bc" + kClose + "\r\n"},            // past the end
        {{"abc"}, {Range(7, 1, 2)}, "abc\r\n"},                                        // no such line
    };
    for (const Row& r : rows) {
        Built b = Build(r.lines, r.ranges);
        EXPECT_EQ(b.rtf, kHead + r.body + kTail) << r.body;
    }
}

TEST(RichText, OneRunAcrossALineBreak) {
    Lines lines = {"l0", "l1", "l2", "l3", "xyz", "pq", "after"};
    Built b = Build(lines, {Range(5, 1, 1), Range(4, 2, 3)});
    EXPECT_EQ(b.rtf, kHead + "l0\r\n\\par l1\r\n\\par l2\r\n\\par l3\r\n\\par x" + kOpen + "yz\r\n\\par p" + kClose +
                         "q\r\n\\par after\r\n" + kTail);
    EXPECT_EQ(b.selbeg, 4);
    EXPECT_EQ(b.sellast, 5);
    EXPECT_EQ(b.flags, (std::vector<bool>{false, false, false, false, true, true, false}));
}

TEST(RichText, LineListsAndMemoText) {
    TEAnsiStringList l;
    l.SetText("a\nb");
    EXPECT_EQ(BuildMemoText(TRichTextLines::Of(l)), "a\r\nb\r\n");
    int selbeg = 0, sellast = 0;
    std::unique_ptr<TBoolArray> flags;
    std::vector<TTextLine> ranges = {Range(1, 1, 1)};
    // The count, not the size of the vector, decides how many ranges are used.
    std::string rtf = BuildRichTextWithSelection(TRichTextLines::Of(l), ranges, 0, selbeg, sellast, false, flags);
    EXPECT_EQ(rtf, kHead + "a\r\n\\par b\r\n" + kTail);  // a count of 0 uses no range
    EXPECT_EQ(flags, nullptr);
}
