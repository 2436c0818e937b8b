// A job shown in the current molecule.
#include <gtest/gtest.h>

#include "TestData.h"
#include "molecule/current_molecule.h"
#include "readers/gaussian_reader.h"
#include "results/result_data.h"
#include "scene/shown_vectors.h"
#include "render/camera_lighting.h"

TEST(JobApply, PosFracMapsIntoTheUnitInterval) {
    EXPECT_DOUBLE_EQ(PosFrac(-0.25), 0.75);
    EXPECT_DOUBLE_EQ(PosFrac(-0.75), 0.25);
    EXPECT_DOUBLE_EQ(PosFrac(-1), 0);
    EXPECT_DOUBLE_EQ(PosFrac(2.5), 0.5);
}

TEST(JobApply, RealOptimisationStepsAndModes) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    RegisterGaussianReaders();
    InitCurrentMolecule();
    InstallShownVectors();
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_ir.out").string();
    TResultData data;
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_GE(data.fjobscount, 1);
    TJobData& job = *data.Job(0);
    // Orientation 3 is never stored: the first stored one is shown.
    ApplyViewRequest(job.ApplyMainGeometry(3));
    ASSERT_EQ(AtomsCount, job.fatoms.fcount);
    EXPECT_TRUE(job.AtomsAlreadySet());
    EXPECT_GT(BondsCount, 0);
    const TStepGeometry* main = job.GetMainGeometry();
    const int o = main->HasOrient(0) ? 0 : 1;
    for (int i = 0; i < AtomsCount; ++i) EXPECT_NEAR(CoordsDist(atoms[i]->pos, main->SourceCoords(o).Coords[i]), 0, 1e-12);
    ASSERT_GT(job.FFrequenciesCount, 0);
    const std::vector<TVect> ref = [] {
        std::vector<TVect> p;
        for (int i = 0; i < AtomsCount; ++i) p.push_back(atoms[i]->pos);
        return p;
    }();
    job.ApplyFrequency(0, 1, 0.25);
    const TFreqGeometry* mode = job.Mode(0);
    for (int i = 0; i < AtomsCount; ++i)
        EXPECT_NEAR(CoordsDist(atoms[i]->pos, SumVects(ref[i], mode->GetVect(i))), 0, 1e-9);
    job.ApplyFrequency(0, 1, 0.5);
    for (int i = 0; i < AtomsCount; ++i) EXPECT_NEAR(CoordsDist(atoms[i]->pos, ref[i]), 0, 1e-9);
    job.StandCheckZeroFreqsCount();
    EXPECT_EQ(job.FZeroFrequenciesCount, 6);
}

TEST(JobApply, ZeroFrequencyCountsAndEmptyGeometry) {
    TResultData data;
    TJobData* job = data.NewJob();
    job->StandCheckZeroFreqsCount();
    EXPECT_EQ(job->FZeroFrequenciesCount, 0);
    job->fatoms.Add(8);
    job->fatoms.Add(8);
    job->StandCheckZeroFreqsCount();
    EXPECT_EQ(job->FZeroFrequenciesCount, 5);
    // A step with no coordinates in any orientation empties the picture.
    InitCurrentMolecule();
    AddAtom(0, 0, 0, 6);
    TStepGeometry* step = job->AddStep();
    ApplyViewRequest(job->ApplyGeometry(step, 0));
    EXPECT_EQ(AtomsCount, 0);
}
