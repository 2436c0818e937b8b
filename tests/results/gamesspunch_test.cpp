// GAMESS punch files on small excerpts: "$DATA" groups with and without symmetry.
#include <gtest/gtest.h>

#include "gamess_test_helpers.h"
#include "readers/gamess_reader.h"
#include "results/result_data.h"

TEST(GamessPunchTest, DataGroupsWithAndWithoutSymmetryGiveOneAtomPerRecord) {
    const std::vector<std::string> c1 = {" $DATA", "title", "C1       0", "O           8.0      0.0  0.0  0.0",
                                         "   STO     3", "", "H           1.0      0.9  0.0  0.0", "   STO     3", "",
                                         " $END"};
    const std::vector<std::string> cnv = {" $DATA", "title", "CNV      2", "", "O           8.0      0.0  0.0  0.0",
                                          "   STO     3", "", "H           1.0      0.9  0.0  0.0", "   STO     3", "",
                                          " $END"};
    for (const auto* lines : {&c1, &cnv}) {
        TParserList l = gamtest::List(*lines);
        TResultData data;
        TJobData& job = *data.NewJob();
        ReadGamessPunch(job, l, 0, l.Count() - 1);
        EXPECT_EQ(job.fname, "Single point (PUNCH)");
        ASSERT_EQ(job.fatoms.fcount, 2);
        EXPECT_EQ(job.fatoms.GetItem(0), 8);
        EXPECT_EQ(job.fMainGeometry->fcount, 2);
        EXPECT_DOUBLE_EQ(job.fMainGeometry->GetVect(1).x, 0.9);
        EXPECT_EQ(job.fMainGeometry->Name, "Single point geometry");
        EXPECT_EQ(job.SourceAtoms(0).orientname, "Symmetry unique atoms (ANGS)");
    }
}

TEST(GamessPunchTest, StepWithoutEnergyKeepsItsCoordinates) {
    using gamtest::Line;
    using gamtest::Num;
    TParserList l = gamtest::List({" $DATA", "title", "C1       0", "H           1.0      0.0  0.0  0.0", "", " $END",
                                   Line({{22, "DATA FROM NSERCH=   0"}}),
                                   " COORDINATES OF SYMMETRY UNIQUE ATOMS (ANGS)", "   ATOM   CHARGE       X",
                                   Line({{2, "H"}, Num(21, "0.5000000000"), Num(36, "0.0000000000"), Num(51, "0.0000000000")}),
                                   ""});
    TResultData data;
    TJobData& job = *data.NewJob();
    ReadGamessPunch(job, l, 0, l.Count() - 1);
    EXPECT_EQ(job.fname, "Optimization (PUNCH)");
    ASSERT_EQ(job.GeometriesCount(), 1);
    EXPECT_FALSE(job.Step(0)->FHasEnergy);
    EXPECT_DOUBLE_EQ(job.Step(0)->GetVect(0).x, 0.5);
    EXPECT_FALSE(job.fMainGeometry->existing);
}
