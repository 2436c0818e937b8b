#include <gtest/gtest.h>

#include "results_test_helpers.h"
#include "test_data.h"
#include "molecule/current_molecule.h"

TEST(StandInpTest, LinkStepsGiveNumberedJobs) {
    TParserList list;
    restest::Fill(list, {"%chk=a", "# opt", "", "title", "", "0 1", "C 0.0 0.0 0.0", "H 0.0 0.0 1.09", "",
                         "--Link1--", "# freq geom=check", "", "t", "", "0 1", "", "--link1--", "# sp", "", "t", "",
                         "0 1", "O 0.0 0.0 0.0", ""});
    TResultData data;
    data.AddFromList(list, jftStandInp, 0, list.Count() - 1);
    ASSERT_EQ(data.fjobscount, 3);
    EXPECT_EQ(data.Job(0)->fname, "Job 1");
    EXPECT_EQ(data.Job(0)->fatoms.fcount, 2);
    EXPECT_DOUBLE_EQ(data.Job(0)->fMainGeometry->GetVect(1).z, 1.09);
    EXPECT_EQ(data.Job(1)->fname, "Input"); // no coordinate range in this section
    EXPECT_EQ(data.Job(1)->fMainGeometry->Name, "Job 2 (no Cartesian coordinates printed)");
    EXPECT_EQ(data.Job(2)->fatoms.GetItem(0), 8);
}

TEST(StandInpTest, GamessDataAndEfragInBohr) {
    TParserList list;
    restest::Fill(list, {" $CONTRL RUNTYP=ENERGY $END", " $DATA", "title", "C1", "O 8.0 0.0 0.0 1.0", " $END",
                         " $EFRAG COORD=CART UNITS=BOHR", "FRAGNAME=H2ODFT", "O1 0.0 0.0 2.0", " $END"});
    TResultData data;
    data.AddFromList(list, jftStandInp, 0, list.Count() - 1);
    ASSERT_EQ(data.fjobscount, 2);
    EXPECT_NEAR(data.Job(0)->fMainGeometry->GetVect(0).z, 0.529177249, 1e-12);
    EXPECT_EQ(data.Job(1)->fname, "EFP atoms");
    EXPECT_NEAR(data.Job(1)->fMainGeometry->GetVect(0).z, 2 * 0.529177249, 1e-12);
}

TEST(StandInpTest, TranslationVectorsAndCoordinateLines) {
    struct Case {
        std::vector<std::string> lines;
        int atoms;
        bool cell;
    };
    const std::vector<Case> cases = {
        {{"C 0.0 0.0 0.0", "Tv 2.5 0.0 0.0", "TV 0.0 2.5 0.0", "tv 0.0 0.0 2.5"}, 1, true},
        {{"C 0.0 0.0 0.0", "tv 2.5 0.0 0.0", "tv 0.0 2.5 0.0"}, 1, false},
        // Integer coordinates are coordinates ("O 0 0 0" of NWChem and ORCA inputs).
        {{"C 0 0 0"}, 1, false},
        {{"C 0 0", "1 2 3 4"}, 0, false},
        {{"C 0.0 0,0 0.0"}, 1, false},
    };
    for (const Case& c : cases) {
        TParserList list;
        for (const auto& l : c.lines) list.Add(l);
        TResultData data;
        data.AddFromList(list, jftStandInp, 0, list.Count() - 1);
        ASSERT_EQ(data.fjobscount, 1);
        const TJobData& job = *data.Job(0);
        if (c.atoms == 0) {
            EXPECT_EQ(job.fname, "Input") << c.lines[0];
            EXPECT_FALSE(job.fCorrect);
        } else {
            EXPECT_EQ(job.fatoms.fcount, c.atoms) << c.lines[0];
        }
        EXPECT_EQ(job.fMainGeometry->FHasCrystalData, c.cell) << c.lines.size();
    }
}

// Read as the program reads it: a coord block gives x, y, z and then the element.
TEST(StandInpTest, CoordBlockWithoutEndReachesTheEnd) {
    TParserList list;
    restest::Fill(list, {"! B3LYP", "%coord", "  0.0 0.0 0.0 C", "  0.0 0.0 1.0 H"});
    TResultData data;
    data.AddFromList(list, jftStandInp, 0, list.Count() - 1);
    ASSERT_EQ(data.fjobscount, 1);
    EXPECT_EQ(data.Job(0)->fatoms.fcount, 2);
    EXPECT_EQ(data.Job(0)->fMainGeometry->sourcelines.fcount, 3);
}

TEST(StandInpTest, RealInputFilesReadAsJobStructures) {
    struct Case {
        const char* file;
        int atoms;
    };
    for (const Case& c : {Case{"inputs/cclib__GAMESS--basicGAMESS-US2018--dvb_sp.inp", 20},
                          Case{"inputs/cclib__ORCA--basicORCA5.0--dvb_sp.inp", 20},
                          Case{"inputs/cclib__basicNWChem6.0--dvb_sp_ks.nw", 20},
                          Case{"inputs/cclib__basicNWChem7.0--dvb_sp_ks.in", 20},
                          Case{"inputs/iodata__water_multi_link.com", 3}}) {
        QV_REQUIRE_TESTDATA(c.file);
        const std::string path = qvtest::TestDataFile(c.file).string();
        ASSERT_EQ(WatchFileType(path), jftStandInp) << c.file;
        TResultData data;
        data.ReadFromFile(path, jftStandInp);
        ASSERT_EQ(data.fjobscount, 1) << c.file;
        EXPECT_EQ(data.Job(0)->fname, "Job 1") << c.file;
        EXPECT_EQ(data.Job(0)->fatoms.fcount, c.atoms) << c.file;
        EXPECT_TRUE(data.Job(0)->fCorrect) << c.file;
        EXPECT_GT(data.Job(0)->fMainGeometry->BondsCount(), 0) << c.file;
    }
}

TEST(SimpleJobsTest, EmptySceneGivesOneEmptyMoleculeJob) {
    TResultData data;
    data.NewJob();
    const TMolecule empty;
    data.UpdateFromCurrentMol(empty);
    ASSERT_EQ(data.fjobscount, 1);
    EXPECT_EQ(data.Job(0)->fname, "Molecule");
    EXPECT_EQ(data.Job(0)->fatoms.fcount, 0);
}
