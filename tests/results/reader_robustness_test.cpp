// Scrambled texts through the container's own readers: whatever the input,
// loading ends with jobs or nothing, never a crash or an exception.
#include <gtest/gtest.h>

#include <random>

#include "gamess_test_helpers.h"
#include "results_test_helpers.h"
#include "readers/gamess_reader.h"
#include "readers/gaussian_reader.h"

namespace {
const char* const Pieces[] = {"[Job 1]",        "[Job abstract]", "[Text]",    "[/Text]",      "[Charge: -1]",
                              "[Multiplicity: 2]", "[Geometry]",  "[Geometry N 1]", "[Initial geometry]",
                              "[Final geometry]", "[Energy: -1]", "[Dipole: 1.0     2     x]", "[Geometry abstract]",
                              "[/geometry]",    "[Frequencies]",  "[Mode]",    "[/Mode]",      "[Frequency 12.5]",
                              "[Cartesian displacememts]", "[Freq abstract]", "[/Job]", "3", "-5", "2147483647",
                              "8 0.0 0.0 0.0",  "-1 0 0 0",       "200 1 2 3", "0.1     0.2     0.3", "",
                              "Computational data saved by Quorvanta build 816", "--link1--", " $data", " $end",
                              " $efrag", "%coord", "%end", "tv 1.0 0.0 0.0", "C 0.0 0.0 0.0", "units=bohr",
                              "atomic_positions", "X 1,5 2.5 3.5"};

TParserList RandomList(std::mt19937& rng, int lines) {
    TParserList list;
    std::uniform_int_distribution<size_t> pick(0, std::size(Pieces) - 1);
    list.Add("Computational data saved by Quorvanta build 816");
    for (int i = 0; i < lines; ++i) list.Add(Pieces[pick(rng)]);
    return list;
}
} // namespace

TEST(ReaderRobustnessTest, ScrambledQvdAndInputTexts) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 400; ++round) {
        const TParserList list = RandomList(rng, 10 + round % 90);
        for (TJobFileType kind : {jftQuorvantaData, jftStandInp}) {
            TResultData data;
            ASSERT_NO_THROW(data.AddFromList(list, kind, 0, list.Count() - 1)) << round;
            for (int i = 0; i < data.fjobscount; ++i) {
                const TJobData& job = *data.Job(i);
                EXPECT_EQ(job.fjobnum, i);
                for (int a = 0; a < job.fatoms.fcount; ++a) {
                    EXPECT_GE(job.fatoms.GetItem(a), 0);
                    EXPECT_LE(job.fatoms.GetItem(a), 105);
                }
            }
            ASSERT_NO_THROW(data.QvdText(816));
        }
    }
}

// An atomic number outside the element table (a damaged file) becomes a dummy atom in the reader
// itself, and the job says it was not read properly; bond perception never sees the number.
TEST(ReaderRobustnessTest, AtomicNumbersOutsideTheTableBecomeDummies) {
    using gamtest::Line;
    using gamtest::Num;
    const std::string dashes = " ---------------------------------------------------------------------";
    const std::string gamcharge = Line({{12, "CHARGE         X                   Y                   Z"}});
    struct Case {
        const char* name;
        TJobListReader reader;
        std::vector<std::string> lines;
        int orient;              // the orientation whose atoms hold the dummies
        std::vector<int> dummies; // their indexes there
    };
    const auto fch = [](TJobData& job, const TParserList& l, int, int) { ReadGaussFCH(job, l); };
    const auto freqchk = [](TJobData& job, const TParserList& l, int, int) { ReadGaussFreqChk(job, l); };
    const Case cases[] = {
        {"Gaussian orientation rows",
         ReadFromGaussList,
         {" #p hf/sto-3g", " ----", " Charge =  0 Multiplicity = 1", "                         Standard orientation:", dashes,
          " Center     Atomic      Atomic             Coordinates (Angstroms)",
          " Number     Number       Type             X           Y           Z", dashes,
          "      1          8           0        0.000000    0.000000    0.000000",
          "      2         -1           0        0.000000    0.000000    0.900000",
          "      3        200           0        0.000000    0.900000    0.000000", dashes,
          " SCF Done:  E(RHF) =  -75.0     A.U. after    1 cycles"},
         0,
         {1, 2}},
        {"frequency-check rows",
         freqchk,
         {" Center     Atomic                   Coordinates (Angstroms)",
          " Number     Number              X              Y              Z", dashes,
          "    1          8             0.000000    0.000000    0.000000",
          "    2         -1             0.000000    0.000000    0.900000",
          "    3        200             0.000000    0.900000    0.000000", dashes},
         0,
         {1, 2}},
        {"checkpoint atomic numbers",
         fch,
         {"water", "SP        RHF                                                         STO-3G",
          "Number of atoms                            I                3",
          "Atomic numbers                             I   N=           3", "           8          -1         200",
          "Current cartesian coordinates              R   N=           9",
          "  0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00",
          "  1.70000000E+00  0.00000000E+00  1.70000000E+00  0.00000000E+00"},
         0,
         {1, 2}},
        {"GAMESS nuclear charges",
         ReadFromGamessList,
         {" ATOM      ATOMIC                      COORDINATES (BOHR)", gamcharge,
          " O           8.0     0.0000000000        0.0000000000        0.0000000000",
          " H         200.0     1.8000000000        0.0000000000        0.0000000000",
          " H          -1.0     0.0000000000        1.8000000000        0.0000000000", ""},
         0,
         {1, 2}},
        {"GAMESS EFP charges",
         ReadFromGamessList,
         {" ATOM      ATOMIC                      COORDINATES (BOHR)", gamcharge,
          " O           8.0     0.0000000000        0.0000000000        0.0000000000", "",
          Line({{19, "MULTIPOLE COORDINATES, ELECTRONIC AND NUCLEAR CHARGES"}}), "",
          Line({{2, "O1"}, Num(14, "1.000"), Num(29, "2.000"), Num(44, "3.000"), Num(68, "200.0")}),
          Line({{2, "H2"}, Num(14, "1.500"), Num(29, "2.500"), Num(44, "3.500"), Num(68, "1.0")}), ""},
         1,
         {0}},
        {"GAMESS-UK nuclear charges",
         ReadFromGamessUKList,
         {Line({{41, "molecular geometry"}}), Line({{41, "******************"}}),
          Line({{10, "*"}, {15, "o"}, Num(26, "8.0"), Num(31, "0.0000000"), Num(46, "0.0000000"), Num(61, "0.0000000")}),
          Line({{10, "*"}, {15, "h"}, Num(26, "200.0"), Num(31, "1.8000000"), Num(46, "0.0000000"), Num(61, "0.0000000")}),
          Line({{10, "*****************************"}})},
         0,
         {1}},
        {"GAMESS punch nuclear charges",
         ReadGamessPunch,
         {" $DATA", "title", "C1       0", "O           8.0      0.0  0.0  0.0", "", "H         200.0      0.9  0.0  0.0", "",
          " $END"},
         0,
         {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TParserList l = gamtest::List(c.lines);
        TResultData data;
        TJobData& job = *data.NewJob();
        ASSERT_NO_THROW(c.reader(job, l, 0, l.Count() - 1));
        for (int o = MinOrient; o <= MaxOrient; ++o)
            for (int a = 0; a < job.SourceAtoms(o).atoms.fcount; ++a)
                EXPECT_TRUE(IsTableElement(job.SourceAtoms(o).atoms.GetItem(a))) << o << " " << a;
        for (int a = 0; a < job.fatoms.fcount; ++a) EXPECT_TRUE(IsTableElement(job.fatoms.GetItem(a))) << a;
        const TIntArray& atoms = job.SourceAtoms(c.orient).atoms;
        for (int a : c.dummies) {
            ASSERT_LT(a, atoms.fcount);
            EXPECT_EQ(atoms.GetItem(a), atDummy);
        }
        EXPECT_FALSE(job.fCorrect);
        const std::string suffix = " (can't read properly)";
        EXPECT_TRUE(job.fname.size() > suffix.size() && job.fname.ends_with(suffix)) << job.fname;
    }
}
