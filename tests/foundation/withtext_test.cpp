#include "foundation/text_helpers.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/simple_helpers.h"

using Lines = std::vector<std::string>;

TEST(WithText, LinesOfAText) {
    EXPECT_EQ(GetStringListFromString("a\r\nb\nc\rd", false), (Lines{"a", "b", "c", "d"}));
    EXPECT_EQ(GetStringListFromString("a\n", false), (Lines{"a"}));
    EXPECT_EQ(GetStringListFromString("a\n\nb", false), (Lines{"a", "", "b"}));
    EXPECT_TRUE(GetStringListFromString("", false).empty());
    EXPECT_EQ(GetStringListFromString(" 1  2\n x\ty ", true), (Lines{"1\t2", "x\ty"}));
}

TEST(WithText, Brackets) {
    EXPECT_EQ(StringWithoutBrackets("b3lyp/6-31g(d) opt(tight)"), "b3lyp/6-31g opt");
    EXPECT_EQ(StringWithoutBrackets("a(b(c)d)e"), "ae");
    EXPECT_EQ(SeekAllStringsInBrackets("R(1,2) A(1,2,3)", 4), (Lines{"1,2", "1,2,3"}));
    EXPECT_EQ(SeekAllStringsInBrackets("(a(b)c)", 4), (Lines{"b"}));
    EXPECT_EQ(SeekAllStringsInBrackets(") x (y)", 4), (Lines{"y"}));
    EXPECT_TRUE(SeekAllStringsInBrackets("(open", 4).empty());
}

TEST(WithText, NumbersIntoColumns) {
    struct Row {
        const char* dest;
        const char* add;
        int pointpos;
        const char* result;
    };
    const Row rows[] = {
        {"", "-1.5", 5, "  -1.5"},        // point on column 5
        {"", "12", 5, "  12"},            // ends on column 4
        {"", "12", -5, "     12"},        // starts on column 6
        {"", "1.25", -5, "   1.25"},      // point on column 5
        {"abcdef", "7.0", 2, "7.0def"},   // overwrites
        {"ab", "3.5", 6, "ab  3.5"},
        {"", "-123456.5", 3, "-123456.5"},  // no room: starts on column 1
    };
    for (const Row& r : rows) EXPECT_EQ(InsertDigitToStr(r.dest, r.add, r.pointpos), r.result) << r.add;

    EXPECT_EQ(IntToStrWithFixedStrSize(7, 3), "007");
    EXPECT_EQ(IntToStrWithFixedStrSize(-5, 3), "0-5");
    EXPECT_EQ(IntToStrWithFixedStrSize(1234, 3), "1234");
    EXPECT_EQ(FloatToStrAddingSpacesForFixedStrSize(1.5, 5), "  1.5");
    EXPECT_EQ(UniformNumberString(7, 120), "  7");
    EXPECT_EQ(BriefFloatToStr(1e-14, 1e-13), "0");
    EXPECT_EQ(BriefFloatToStr(-2.5, 1e-13), "-2.5");
    EXPECT_EQ(format3f(2.0), "2.000");
    EXPECT_EQ(DigNumToFormat(3, true), "# ##0.000");
    EXPECT_EQ(DigNumToFormat(2, false), "# ##0.##");
    EXPECT_EQ(FormatToDigNum("# ##0.000"), 3);
    EXPECT_EQ(FormatToDigNum("0##"), 3);
}

TEST(WithText, NextNameInSeries) {
    struct Row {
        const char* str;
        bool withspace;
        const char* result;
    };
    const Row rows[] = {
        {"", false, "1"},         {"", true, " 1"},          {"Atom", false, "Atom1"},
        {"Atom", true, "Atom 1"}, {"Atom9", false, "Atom10"}, {"Atom9", true, "Atom 10"},
        {"Atom 9", true, "Atom 10"}, {"x007", false, "x8"},   {"41", false, "42"},
    };
    for (const Row& r : rows) EXPECT_EQ(AddNumberToString(r.str, r.withspace), r.result) << r.str;
    EXPECT_THROW(AddNumberToString("a99999999999", false), EQuorvantaError);
}

TEST(WithText, FileNames) {
    EXPECT_EQ(CutFileExt("C:\\data\\mol.opt.log"), "C:\\data\\mol.opt");
    EXPECT_EQ(CutFileExt("noext"), "noext");
    EXPECT_EQ(ExtractFullFileNameWithoutExt("a/b.c/d"), "a/b.c/d");  // a folder "." is no extension
    EXPECT_EQ(ExtractFileExt("a/b.c/d"), "");
    EXPECT_EQ(ExtractFileExt("d.LOG"), ".LOG");
    EXPECT_EQ(AddExt("job", ".gjf"), "job.gjf");
    EXPECT_EQ(AddExt("job.gjf", "out"), "job.gjf");
    EXPECT_EQ(AddExt("a.b/longname", "xyz"), "a.b/longname.xyz");
    EXPECT_EQ(ReplaceExt("mol.xyz", ".out"), "mol.out");
    EXPECT_EQ(ReplaceExt("mol", "out"), "mol.out");
    EXPECT_EQ(AddOrReplaceExt("mol.xyz", "mol2"), "mol.mol2");
    EXPECT_EQ(AddOrReplaceExt("mol.input", "gjf"), "mol.input.gjf");  // "." not among the last four
    EXPECT_EQ(AddOrReplaceExt("a.b", "c"), "a.c");
    // Dotted folders: the name inside them gets the extension.
    struct Case {
        const char* name;
        std::string cut, add, replace, addorreplace;
    };
    const Case dotted[] = {
        {"x.y/a", "x.y/a", "x.y/a.stl", "x.y/a.stl", "x.y/a.stl"},
        {"/home/u/v1.2/run", "/home/u/v1.2/run", "/home/u/v1.2/run.stl", "/home/u/v1.2/run.stl", "/home/u/v1.2/run.stl"},
        {"x.y/a.qvd", "x.y/a", "x.y/a.qvd", "x.y/a.stl", "x.y/a.stl"},
        {"C:\\my.data\\mol", "C:\\my.data\\mol", "C:\\my.data\\mol.stl", "C:\\my.data\\mol.stl",
         "C:\\my.data\\mol.stl"},
    };
    for (const Case& c : dotted) {
        EXPECT_EQ(CutFileExt(c.name), c.cut) << c.name;
        EXPECT_EQ(AddExt(c.name, "stl"), c.add) << c.name;
        EXPECT_EQ(ReplaceExt(c.name, "stl"), c.replace) << c.name;
        EXPECT_EQ(AddOrReplaceExt(c.name, "stl"), c.addorreplace) << c.name;
    }

    EXPECT_EQ(InsertDigitIntoFile("frame.bmp", 7, 250), "frame_007.bmp");
    EXPECT_EQ(InsertDigitIntoFile("frame.bmp", 7, 9), "frame_07.bmp");
    EXPECT_EQ(InsertDigitIntoFile("frame.bmp", 7, 1000), "frame_0007.bmp");
    EXPECT_EQ(InsertDigitIntoFile("my.run/frame", 3, 10), "my.run/frame_03");
    EXPECT_EQ(GetDigitsCountByMaxNumber(1000), 4);
    EXPECT_EQ(GetDigitsCountByMaxNumber(999), 3);
    EXPECT_EQ(GetDigitsCountByMaxNumber(0), 2);
}

TEST(WithText, BatchFileLists) {
    Lines bcf = ConvertFilesListToBCFFile({"a.gjf"}, false);
    EXPECT_EQ(bcf, (Lines{"!", "!user created batch file list", "!start=1", "!", "a.gjf , a.out"}));
    EXPECT_EQ(ConvertFilesListToBCFFile({"a.gjf"}, true), (Lines{"a.gjf , a.out"}));
    EXPECT_EQ(ConvertBCFFileToFilesList(bcf), (Lines{"a.gjf"}));
    EXPECT_EQ(ConvertBCFFileToFilesList({"  ", "b.gjf,b.out", "c.gjf ! note", " d.gjf "}), (Lines{"b.gjf", "d.gjf"}));
    // A list written for inputs whose paths hold blanks reads back the same inputs.
    const Lines blanks{"C:\\My Jobs\\water opt.gjf", "D:\\runs\\b.gjf"};
    EXPECT_EQ(ConvertBCFFileToFilesList(ConvertFilesListToBCFFile(blanks, false)), blanks);
}
