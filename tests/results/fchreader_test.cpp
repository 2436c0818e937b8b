#include "results/fchk_sections.h"

#include "results/parser_list.h"

#include "test_data.h"

#include <cstdio>
#include <gtest/gtest.h>

namespace {

// A header line: name in columns 1..43, type at 44, "N=" at 48 for arrays,
// the count or value right-aligned in columns 50..61.
std::string Header(const std::string& name, char type, bool array, const std::string& value) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "%-43s%c   %s%12s", name.c_str(), type, array ? "N=" : "  ",
                  value.c_str());
    return buf;
}

TParserList FchOf(const std::vector<std::string>& lines) {
    TParserList l;
    l.Add("Title line");
    l.Add("SP        RHF                           STO-3G");
    for (const auto& s : lines) l.Add(s);
    return l;
}

} // namespace

TEST(FCHReader, SingleValuesAndTitle) {
    const TParserList l = FchOf({Header("Number of atoms", 'I', false, "3"),
                                 Header("Total Energy", 'R', false, "-7.6E+01")});
    TFCHReader r(l);
    EXPECT_TRUE(r.FCorrect);
    EXPECT_EQ(r.FDescription, std::vector<std::string>{"Title line"});
    EXPECT_EQ(r.FRoute, (std::vector<std::string>{"SP", "RHF", "STO-3G"}));
    ASSERT_EQ(r.SectionsCount(), 2);
    const TFCHSectionRec& n = r.FSections[0];
    EXPECT_EQ(n.name, "Number of atoms");
    EXPECT_FALSE(n.IsRational);
    EXPECT_EQ(n.ItemsCount(), 1);
    ASSERT_EQ(n.IValues.size(), 1u);
    EXPECT_EQ(n.IValues[0], 3);
    EXPECT_EQ(n.sourcebeg, 2);
    EXPECT_EQ(n.sourcelast, 2);
    EXPECT_DOUBLE_EQ(r.FSections[1].RValues.at(0), -76.0);

    TParserList shortRoute;
    shortRoute.Add("t");
    shortRoute.Add("SP RHF");
    EXPECT_TRUE(TFCHReader(shortRoute).FRoute.empty());
}

TEST(FCHReader, ArraysTakeTheirDataLines) {
    const TParserList l = FchOf({
        Header("Seven reals", 'R', true, "7"),
        "  1.00000000E+00  2.00000000E+00  3.00000000E+00  4.00000000E+00  5.00000000E+00",
        "  6.00000000E+00 -7.00000000E+00",
        Header("Six ints", 'I', true, "6"),
        "           1           2           3           4           5           6",
        Header("Nothing", 'I', true, "0"),
        Header("Route", 'C', true, "6"),
        "#p b3lyp/sto-3g guess=read freq=hpmodes geom=allcheck       ",
        "Last line   ",
        Header("After", 'I', false, "42"),
    });
    TFCHReader r(l);
    EXPECT_TRUE(r.FCorrect);
    ASSERT_EQ(r.SectionsCount(), 5);
    EXPECT_EQ(r.FSections[0].sourcelast, 4);
    EXPECT_DOUBLE_EQ(r.FSections[0].RValues.at(6), -7.0);
    EXPECT_EQ(r.FSections[1].sourcelast, 6);
    EXPECT_EQ(r.FSections[1].IValues.at(5), 6);
    EXPECT_EQ(r.FSections[2].ItemsCount(), 0);
    EXPECT_EQ(r.FSections[2].sourcelast, 7);
    // Text arrays hold five 12-character pieces per line.
    EXPECT_EQ(r.FSections[3].sourcelast, 10);
    EXPECT_EQ(r.FSections[3].DigitString.substr(0, 15), "#p b3lyp/sto-3g");
    EXPECT_EQ(r.FSections[4].IValues.at(0), 42);
}

TEST(FCHReader, CutAndBrokenFiles) {
    // Cut inside an array: no values, and the parse ends at the end of the list.
    TFCHReader cut(FchOf({Header("Reals", 'R', true, "12"), " 1.0E+00 2.0E+00"}));
    EXPECT_FALSE(cut.FCorrect);
    ASSERT_EQ(cut.SectionsCount(), 1);
    EXPECT_EQ(cut.FSections[0].sourcelast, 3);
    EXPECT_TRUE(cut.FSections[0].RValues.empty());
    EXPECT_EQ(cut.FSections[0].ItemsCount(), 0);

    // A count far beyond the file allocates nothing.
    TFCHReader huge(FchOf({Header("Reals", 'R', true, "2000000000"), " 1.0E+00"}));
    EXPECT_FALSE(huge.FCorrect);
    EXPECT_TRUE(huge.FSections.at(0).RValues.empty());

    // A count that is no number, or negative, ends the parse.
    for (const char* bad : {"abc", "-5"}) {
        TFCHReader r(FchOf({Header("Ints", 'I', true, bad), Header("Next", 'I', false, "1")}));
        EXPECT_FALSE(r.FCorrect) << bad;
        EXPECT_EQ(r.SectionsCount(), 1) << bad;
    }

    // A blank line is a section with an empty name and an unreadable value.
    TFCHReader blank(FchOf({Header("A", 'I', false, "1"), "", Header("B", 'I', false, "2")}));
    EXPECT_FALSE(blank.FCorrect);
    ASSERT_EQ(blank.SectionsCount(), 3);
    EXPECT_EQ(blank.FSections[1].name, "");
    EXPECT_EQ(blank.FSections[2].IValues.at(0), 2);

    // An unreadable value leaves 0.
    TFCHReader bad(FchOf({Header("Ints", 'I', true, "2"), "           1         x.y"}));
    EXPECT_FALSE(bad.FCorrect);
    EXPECT_EQ(bad.FSections[0].IValues.at(1), 0);
}

TEST(FCHReader, FindSectionRecordsSourceLines) {
    const TParserList l = FchOf({Header("Number of atoms", 'I', false, "3"),
                                 Header("Ints", 'I', true, "7"),
                                 "           1           2           3           4           5           6",
                                 "           7"});
    TFCHReader r(l);
    EXPECT_EQ(r.FindSection("number of atoms"), -1);
    EXPECT_EQ(r.FindSection("Number of"), -1);
    EXPECT_EQ(r.FindSection("Ints"), 1);
    ASSERT_EQ(r.FSourceLines.size(), 3u);
    EXPECT_EQ(r.FSourceLines[0].linenum, 3);
    EXPECT_EQ(r.FSourceLines[2].linenum, 5);
    EXPECT_EQ(r.FSourceLines[2].beg, 1);
    EXPECT_EQ(r.FSourceLines[2].last, 12);
    EXPECT_EQ(r.FindSection("Ints"), 1);
    EXPECT_EQ(r.FSourceLines.size(), 6u);  // recorded again
}

TEST(FCHReader, RealFiles) {
    QV_REQUIRE_TESTDATA("gaussian-fchk/avo1__methane.FChk");
    for (const char* name :
         {"gaussian-fchk/avo1__methane.FChk", "gaussian-fchk/cclib__basicGaussian16--dvb_ir.fchk",
          "gaussian-fchk/iodata__peroxide_irc.fchk",
          "generated/psi4/water_b3lyp_optfreq/water_optfreq.fchk"}) {
        TParserList l;
        l.LoadFromFile(qvtest::TestDataFile(name).string());
        TFCHReader r(l);
        EXPECT_TRUE(r.FCorrect) << name;
        const int atoms = r.FindSection("Number of atoms");
        ASSERT_GE(atoms, 0) << name;
        const int coords = r.FindSection("Current cartesian coordinates");
        ASSERT_GE(coords, 0) << name;
        EXPECT_EQ(r.FSections[size_t(coords)].ItemsCount(), 3 * r.FSections[size_t(atoms)].IValues[0])
            << name;
    }
}

TEST(FCHReader, EveryCutOfARealFileParses) {
    QV_REQUIRE_TESTDATA("gaussian-fchk/avo1__methane.FChk");
    TParserList full;
    full.LoadFromFile(qvtest::TestDataFile("gaussian-fchk/avo1__methane.FChk").string());
    for (int cut = 0; cut < full.Count(); cut += 7) {
        TParserList part;
        for (int i = 0; i < cut; ++i) part.Add(full.GetLine(i));
        TFCHReader r(part);
        for (const TFCHSectionRec& s : r.FSections) {
            EXPECT_LE(s.sourcelast, std::max(part.Count() - 1, 0)) << cut;
            EXPECT_EQ(s.IsRational ? s.RValues.size() : s.IValues.size(), size_t(s.ItemsCount()))
                << cut << " " << s.name;
        }
    }
}
