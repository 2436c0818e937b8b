#include "results/parser_list.h"
#include "results/reading_stop.h"

#include "foundation/read_threads.h"
#include "foundation/simple_helpers.h"

#include <array>
#include <gtest/gtest.h>

namespace {

TParserList ListOf(std::initializer_list<std::string_view> lines) {
    TParserList l;
    for (std::string_view s : lines) l.Add(s);
    return l;
}

std::vector<int> Items(const TIntArray& a) { return std::vector<int>(a.begin(), a.end()); }

} // namespace

TEST(ParserList, FindCopyFromToColumnsAndBorders) {
    TParserList l;
    for (int i = 0; i < 500; ++i) l.Add("nothing here at all, not even close to the marker");
    // Far border beyond the list: only the list's lines are searched.
    EXPECT_EQ(l.FindCopyFromTo("Standard", 26, 0, 1000000), -1);
    l.SetString(300, std::string(24, ' ') + "Standard orientation");  // column 25
    EXPECT_EQ(l.FindCopyFromTo("Standard", 26, 0, 1000000), -1);
    l.SetString(400, std::string(25, ' ') + "Standard");  // exactly firstchar + length - 1 long
    EXPECT_EQ(l.FindCopyFromTo("Standard", 26, -5, 1000000), 400);
    EXPECT_EQ(l.FindCopyFromTo("Standard", 26, 401, 499), -1);
    EXPECT_EQ(l.FindCopyFromTo("Standard", 26, 450, 10), -1);  // forward only
    EXPECT_EQ(TParserList().FindCopyFromTo("x", 1, 0, 10), -1);
    EXPECT_EQ(l.FindCopyFromTo("", 1, 0, 10), -1);
}

TEST(ParserList, FindCopyFromToUDDirections) {
    TParserList l;
    for (int i = 0; i < 50; ++i) l.Add(i % 10 == 0 ? " mark" : " other");
    EXPECT_EQ(l.FindCopyFromToUD("mark", 2, 50, 10), -1);  // begline past the end
    EXPECT_EQ(l.FindCopyFromToUD("mark", 2, 10, 50), -1);  // lastline past the end
    EXPECT_EQ(l.FindCopyFromToUD("mark", 2, 40, 10), 40);
    EXPECT_EQ(l.FindCopyFromToUD("mark", 2, 39, 10), 30);  // upward: largest index first
    EXPECT_EQ(l.FindCopyFromToUD("mark", 2, 11, 35), 20);
    EXPECT_EQ(l.FindCopyFromToUD("mark", 2, -7, 5), 0);
}

TEST(ParserList, MarkerFamilies) {
    const TParserList l = ListOf({" Alpha 1", "  beta", " ALPHA 2", "  gamma", " Alpha 3", "  beta"});
    EXPECT_EQ(l.FindAnyCaseCopyFromTo("alpha", 2, 1, 5), 2);
    EXPECT_EQ(Items(l.FindAllCopiesFromTo("Alpha", 2, -1, 99)), (std::vector<int>{0, 4}));
    EXPECT_TRUE(Items(l.FindAllCopiesFromTo("delta", 2, 0, 5)).empty());

    const std::array<std::string_view, 3> marks = {"gamma", "beta", "Alpha"};
    const std::array<int, 3> cols = {3, 3, 2};
    int found = 7;
    EXPECT_EQ(l.FindCopiesFromTo(marks, cols, 3, 0, 5, found), 0);
    EXPECT_EQ(found, 2);
    EXPECT_EQ(l.FindCopiesFromTo(marks, cols, 2, 0, 5, found), 1);  // only the first two markers
    EXPECT_EQ(found, 1);
    EXPECT_EQ(l.FindCopiesFromTo(marks, cols, 2, 5, 1, found), -1);  // forward only
    EXPECT_EQ(found, -1);
    EXPECT_EQ(l.FindCopiesFromToUD(marks, cols, 2, 5, 1, found), 5);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(l.FindCopiesFromToUD(marks, cols, 3, 3, 0, found), 3);
    EXPECT_EQ(found, 0);

    TIntArray nums;
    EXPECT_EQ(Items(l.FindAllCopiesFromTo(marks, cols, 3, 0, 5, nums)),
              (std::vector<int>{0, 1, 3, 4, 5}));
    EXPECT_EQ(Items(nums), (std::vector<int>{2, 1, 0, 2, 1}));

    found = 7;
    EXPECT_EQ(Items(l.FindSameCopiesFromTo(marks, cols, 2, 0, 5, found)), (std::vector<int>{1, 5}));
    EXPECT_EQ(found, 1);
    found = 7;
    EXPECT_TRUE(Items(l.FindSameCopiesFromTo(marks, cols, 1, 4, 5, found)).empty());
    EXPECT_EQ(found, 7);  // untouched when nothing was found
}

TEST(ParserList, PrefilterNeverRejectsAMatch) {
    // Markers of different lengths and columns: the shared columns are 4 and 5.
    const TParserList l = ListOf({"xxxABCDE", "xxABCD", "xxxxxQ", "    Z", "abcdefgh"});
    const std::array<std::string_view, 3> marks = {"ABCDE", "ABC", "xQ"};
    const std::array<int, 3> cols = {4, 3, 5};
    int found = -1;
    EXPECT_EQ(l.FindCopiesFromTo(marks, cols, 3, 1, 4, found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(l.FindCopiesFromTo(marks, cols, 3, 2, 4, found), 2);
    EXPECT_EQ(found, 2);
    // Markers that share no column: no tables, every marker is tried.
    const std::array<std::string_view, 2> far = {"ab", "gh"};
    const std::array<int, 2> farcols = {1, 7};
    EXPECT_EQ(l.FindCopiesFromTo(far, farcols, 2, 0, 4, found), 4);
    EXPECT_EQ(found, 0);
    // 8-bit characters in markers.
    const TParserList eight = ListOf({"  \xB0" "C", "  \xE9t\xE9"});
    EXPECT_EQ(eight.FindCopiesFromTo({{"\xE9t\xE9", 3}, {"\xB0" "C", 3}}, 0, 1, found), 0);
    EXPECT_EQ(found, 1);
}

TEST(ParserList, WholeAndTrimmedLines) {
    const TParserList l =
        ListOf({"loop_", "  _atom_site_aniso_label", "   ", " _atom_site_label\t", "x", "loop_"});
    EXPECT_EQ(l.FindFromTo("loop_", 1, 99), 5);
    EXPECT_EQ(l.FindFromToUD("loop_", 4, 0), 0);
    EXPECT_EQ(l.FindCutten("_atom_site_label", 0, 5), 3);
    EXPECT_EQ(l.FindCutten("", 0, 5), -1);  // blank lines never match
    EXPECT_EQ(l.FindCuttenUD("_atom_site_aniso_label", 5, 0), 1);
    EXPECT_EQ(l.FindCuttenFirst("_atom_site_a", 0, 5), 1);
    const std::array<std::string_view, 2> cif = {"_atom_site_label", "_atom_site_aniso_label"};
    int found = 7;
    EXPECT_EQ(l.FindCuttenStrings(cif, 2, 0, 5, found), 1);
    EXPECT_EQ(found, 1);
    EXPECT_EQ(l.FindCuttenStrings(cif, 2, 2, 5, found), 3);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(l.FindCuttenStrings(cif, 2, 5, 0, found), -1);
    EXPECT_EQ(found, -1);
    EXPECT_EQ(l.getcuttenstring(3), "_atom_site_label");
}

TEST(ParserList, TextAnywhereAndCharacters) {
    const TParserList l = ListOf({"xaaab", "Hello World", "", "a.b.c", "end;"});
    EXPECT_EQ(l.FindCopyFromToInAnyPosition("aab", 0, 4), 0);  // inside a longer partial match
    EXPECT_EQ(l.FindCopyFromToInAnyPosition("World", 2, 4), -1);
    EXPECT_EQ(l.FindSubString("World", 4, 0), 1);
    EXPECT_EQ(l.FindSubString("", 0, 4), -1);
    int line = -1, pos = -1;
    EXPECT_TRUE(l.FindString("world", line, pos, false, 0, 100));
    EXPECT_EQ(line, 1);
    EXPECT_EQ(pos, 7);
    EXPECT_FALSE(l.FindString("world", line, pos, true, 0, 100));
    EXPECT_TRUE(l.FindString("a", line, pos, true, 100, 0));  // upward, far border clamped
    EXPECT_EQ(line, 3);
    EXPECT_FALSE(TParserList().FindString("a", line, pos, true, 0, 1));

    int charpos = 0;
    EXPECT_EQ(l.FindChar('.', 0, 4, charpos), 3);
    EXPECT_EQ(charpos, 2);
    EXPECT_EQ(l.FindChar('o', 4, 0), 1);
    EXPECT_EQ(l.FindLastChar(';', 0, 4), 4);
    EXPECT_EQ(l.FindLastChar('d', 4, 0), 1);
    EXPECT_EQ(l.FindCharAbsenseInAnyPosition('a', 0, 4), 1);
    EXPECT_EQ(l.FindCharAbsenseInAnyPositionOrMax('\x01', 0, 4), 0);
    EXPECT_EQ(ListOf({"a", "ab"}).FindCharAbsenseInAnyPositionOrMax('a', 0, 9), 10);

    TParserList words;
    words.Add("b3lyp");
    EXPECT_TRUE(words.ContainsSubString("ub3lyp"));
    TParserList longer;
    longer.Add("ub3lyp2");
    longer.Add("");
    EXPECT_FALSE(longer.ContainsSubString("ub3lyp"));
}

TEST(ParserList, CharacterAbsenceAndBlankLines) {
    TParserList l;
    for (int i = 0; i < 12; ++i) l.Add(i >= 3 && i <= 9 ? "     1.000   2.000" : "x");
    // Column 15 holds "." on lines 3..9 (the second number's point).
    EXPECT_EQ(l.FindCharAbsense('.', 15, 3, 9), -1);
    EXPECT_EQ(l.FindCharAbsenseSafe('.', 15, 3, 9), 10);
    EXPECT_EQ(l.FindCharAbsense('.', 15, 3, 100), 10);
    EXPECT_EQ(l.FindCharAbsense('.', 40, 3, 9), 3);  // a short line counts as absence

    TParserList seven;
    for (int i = 0; i < 7; ++i) seven.Add(i == 2 ? " \t " : "text");
    EXPECT_EQ(seven.FindFreeString(5, 10), 7);  // past the end reads as blank
    EXPECT_EQ(seven.FindFreeString(0, 10), 2);
    EXPECT_EQ(seven.FindFreeStringUD(10, 0), 2);
    EXPECT_EQ(seven.FindFreeStringUD(3, 10), -1);

    TParserList tail = ListOf({"a", "", "b", " ", "\t", ""});
    tail.CutLastFreeStrings();
    EXPECT_EQ(tail.Count(), 3);
    EXPECT_EQ(tail.GetLine(2), "b");
}

TEST(ParserList, NumberColumns) {
    const TParserList l = ListOf({"  x=  1.50", "  x=   abc", "  x= -2.25"});
    EXPECT_EQ(l.ExtractDoubleColumn(0, 2, 5, 6).Count(), 0);
    const TDoubleArray safe = l.SafeExtractDoubleColumn(0, 2, 5, 6);
    ASSERT_EQ(safe.Count(), 3);
    EXPECT_DOUBLE_EQ(safe[0], 1.5);
    EXPECT_DOUBLE_EQ(safe[1], 0.0);
    EXPECT_DOUBLE_EQ(safe[2], -2.25);
    const TDoubleArray good = l.ExtractDoubleColumn(2, 2, 5, 6);
    ASSERT_EQ(good.Count(), 1);
    EXPECT_DOUBLE_EQ(good[0], -2.25);

    double res = 0;
    int line = -5;
    EXPECT_TRUE(l.SearchPropValueFromTo("x=", 3, 5, 6, res, line, 2, 9));
    EXPECT_EQ(line, 2);
    EXPECT_DOUBLE_EQ(res, -2.25);
    EXPECT_FALSE(l.SearchPropValueFromTo("x=", 3, 5, 6, res, line, 1, 1));
    EXPECT_EQ(line, 1);  // set even though the text is no number
    line = -5;
    EXPECT_FALSE(l.SearchPropValueFromTo("y=", 3, 5, 6, res, line, 0, 2));
    EXPECT_EQ(line, -5);
    EXPECT_TRUE(l.SearchPropValueFromToUD("x=", 3, 5, 6, res, line, 2, 0));
    EXPECT_EQ(line, 2);

    const TParserList xyz = ListOf({"C    0.000    1.000   -1.500", "H    0.100    x       2.000"});
    const TVectsArray v = xyz.ExtractCoordsColumn(0, 0, 4, 9, 13, 9, 22, 9);
    ASSERT_EQ(v.Count(), 1);
    EXPECT_DOUBLE_EQ(v[0].z, -1.5);
    EXPECT_THROW(xyz.ExtractCoordsColumn(0, 1, 4, 9, 13, 9, 22, 9), EQuorvantaError);
    const TVectsArray sv = xyz.SafeExtractCoordsColumn(0, 1, 4, 9, 13, 9, 22, 9);
    ASSERT_EQ(sv.Count(), 2);
    EXPECT_DOUBLE_EQ(sv[1].y, 0.0);
    EXPECT_DOUBLE_EQ(sv[1].z, 2.0);
    const TVectsArray bp = xyz.ExtractCoordsColumnByPoints(0, 0, 2, 0, 1);
    EXPECT_DOUBLE_EQ(bp[0].x, -1.5);
    EXPECT_DOUBLE_EQ(bp[0].z, 1.0);
    const TVectsArray ff =
        ListOf({"1 2 3", "4 5 6", "7 8", "9 10 11"}).ExtractCoordsColumnFreeFormat(0, 3);
    ASSERT_EQ(ff.Count(), 2);
    EXPECT_DOUBLE_EQ(ff[1].z, 6.0);
}

TEST(ParserList, DigitStrips) {
    const TParserList l = ListOf({"head", " 1.0 2.0 3.0", "4.0  5.0", "6.0 7.0", "8.0"});
    const TDoubleArray d = l.ReadDigitStrips(1, 4);
    ASSERT_EQ(d.Count(), 5);  // whole lines are taken
    EXPECT_DOUBLE_EQ(d[4], 5.0);
    EXPECT_THROW(l.ReadDigitStrips(0, 2), EQuorvantaError);   // "head" is no number
    EXPECT_THROW(l.ReadDigitStrips(3, 10), EQuorvantaError);  // the list ends first

    TParserList out;
    TDoubleArray vals;
    for (double x : {1.0, -2.5, 3.25, 4.0, 5.5}) vals.Add(x);
    out.AddDigitsStrip("%.2f", 7, vals, 2);
    ASSERT_EQ(out.Count(), 3);
    EXPECT_EQ(out.GetLine(0), "   1.00  -2.50");
    EXPECT_EQ(out.GetLine(2), "   5.50");
    TIntArray ints;
    for (int x : {1, 22, 333}) ints.Add(x);
    out.AddIntDigitsStrip(4, 3, ints);
    EXPECT_EQ(out.GetLine(3), "   1  22 333");
    out.AddStrings({"p", "q"});
    EXPECT_EQ(out.Count(), 6);
}

TEST(ParserList, TextSizeAndLineStart) {
    const TParserList l = ListOf({"ab", ""});
    EXPECT_EQ(l.GetTextSize(), 6);
    EXPECT_EQ(l.FindLineBeg(0), 1);
    EXPECT_EQ(l.FindLineBeg(1), 5);
}

TEST(ParserList, BorderClamping) {
    const TParserList l = ListOf({"a", "b", "c"});
    int b = -4, e = 9;
    l.VerifySearchBorders(b, e);
    EXPECT_EQ(b, 0);
    EXPECT_EQ(e, 2);
    b = 7, e = -3;
    l.VerifySearchBordersUD(b, e);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(e, 0);
    b = 7, e = -3;
    l.VerifySearchBorders(b, e);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(e, -3);
}

// A long search hears the Stop of the reading between parts of 65,536 lines, in
// both directions; a short one never polls it, and without a Stop it finds as before.
TEST(ParserList, LongSearchesHearTheStopOfTheReading) {
    TParserList l;
    for (int i = 0; i < 140000; ++i) l.Add(i == 139000 ? " mark" : " other");
    int polls = 0;
    l.SetReadingStop(TReadingStop([&polls] { return ++polls > 1; }));
    EXPECT_THROW(l.FindCopyFromTo("mark", 2, 0, l.Count() - 1), EReadingStopped);
    polls = 0;
    EXPECT_THROW(l.FindAllCopiesFromTo("mark", 2, 0, l.Count() - 1), EReadingStopped);
    polls = 0;
    EXPECT_THROW(l.FindCopyFromToUD("nowhere", 2, l.Count() - 1, 0), EReadingStopped);
    polls = 0;
    EXPECT_EQ(l.FindCopyFromTo("mark", 2, 100000, l.Count() - 1), 139000);
    EXPECT_EQ(polls, 0);
    l.SetReadingStop(TReadingStop([] { return false; }));
    EXPECT_EQ(l.FindCopyFromTo("mark", 2, 0, l.Count() - 1), 139000);
    EXPECT_EQ(Items(l.FindAllCopiesFromTo("mark", 2, 0, l.Count() - 1)), std::vector<int>{139000});
}

// Long searches run on several threads in parts of lines; whatever the parts,
// they find what one thread finds: the first hit downward, the last upward, every
// hit in order, and the marker each hit holds.
TEST(ParserList, SearchesOnThreadsFindWhatOneThreadFinds) {
    TParserList l;
    const int n = 200003;
    for (int i = 0; i < n; ++i) l.Add(" other line");
    // Markers beside every multiple of 16,384 lines (and of 65,536), the first and last line.
    for (int k = 16384; k < n; k += 16384)
        for (int d : {-1, 0}) l.SetString(k + d, (k / 16384) % 2 ? "   mark A@" : "  Standard orientation:");
    l.SetString(0, " mark B");
    l.SetString(n - 1, "   mark A@");
    const int before = ReadThreads();
    const auto run = [&](int threads) {
        SetReadThreads(threads);
        std::vector<std::vector<int>> r;
        for (int from : {0, 1, 16383, 16385, 70000}) {
            int which = -1;
            r.push_back({l.FindCopyFromTo("mark A", 4, from, n - 1), l.FindCutten("Standard orientation:", from, n + 5),
                         l.FindCopiesFromTo({{"nothing", 2}, {"mark B", 2}, {"mark A", 4}}, from, n - 1, which), which,
                         l.FindLastChar('@', n - 1 - from, 0), l.FindLastChar('@', n - 2 - from, 16384)});
            static const std::string_view cutten[2] = {"Input orientation:", "Standard orientation:"};
            r.push_back({l.FindCuttenStrings(cutten, 2, from, n - 1, which), which});
            TIntArray nums;
            r.push_back(Items(l.FindAllCopiesFromTo("mark A", 4, from, n - 1)));
            r.push_back(Items(l.FindAllCopiesFromTo(TMarkerSet(std::initializer_list<TColumnMarker>{
                                                        {"mark A", 4}, {"Standard", 3}}), from, 150000, nums)));
            r.push_back(Items(nums));
            r.push_back(Items(l.FindAllCutten("Standard orientation:", from, n - 1)));
            static const std::string_view same[2] = {"mark B", "mark A"};
            static const int samecols[2] = {2, 4};
            r.push_back(Items(l.FindSameCopiesFromTo(same, samecols, 2, from, n - 1, which)));
            r.push_back({which});
        }
        return r;
    };
    const auto one = run(1);
    const auto four = run(4);
    SetReadThreads(before);
    EXPECT_EQ(one, four);
    EXPECT_EQ(one[0][0], 16383);            // the first of a pair across a part border
    EXPECT_EQ(one[0][4], n - 1);            // upward: the last line
    EXPECT_EQ(one[0][5], 16384 * 11);       // upward to a border
    EXPECT_EQ(one[2].size(), 2u * 6 + 1);   // every "mark A", each once
}
