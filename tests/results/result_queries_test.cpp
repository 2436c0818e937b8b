#include <gtest/gtest.h>

#include <cmath>

#include "results_test_helpers.h"

namespace {
TJobData* JobWithMain(TResultData& data) {
    TJobData* job = data.NewJob();
    job->fatoms.Add(1);
    job->fMainGeometry->Add(TVect{});
    job->fMainGeometry->WatchExisting();
    return job;
}
} // namespace

TEST(ContainerQueriesTest, NamesDipolesAndSizes) {
    TResultData data;
    std::string msg;
    EXPECT_TRUE(data.GetOrbitalsErrorString(msg));
    EXPECT_EQ(msg, "No computation file loaded.");
    EXPECT_EQ(data.GetTotalTrajectorySize(), 0);
    EXPECT_FALSE(data.HasBOMDResDataJobs());

    data.fFileName = "/some/folder/water.log";
    TJobData* job = JobWithMain(data);
    EXPECT_EQ(data.GetJobName(0), "water.log");
    EXPECT_EQ(data.GetTotalTrajectorySize(), 0);
    job->fMainGeometry->FHasDipole = true;
    job->fMainGeometry->FDipole = {3, 4, 0};
    double v = 0;
    int num = -1;
    ASSERT_TRUE(data.FindDipole(3, v, num));
    EXPECT_DOUBLE_EQ(v, 5.0);
    EXPECT_EQ(num, 0);
    EXPECT_TRUE(data.GetOrbitalsErrorString(msg));
    EXPECT_EQ(msg, "Could not read orbitals from the file.");

    JobWithMain(data);
    EXPECT_EQ(data.GetJobName(0), "water.log job 1");
    EXPECT_EQ(data.GetTotalTrajectorySize(), 2);
}

TEST(ContainerQueriesTest, BomdLooksAtTheFirstElevenJobs) {
    TResultData data;
    for (int i = 0; i < 20; ++i) {
        TJobData* job = JobWithMain(data);
        job->fMainGeometry->FHasBOMDKinPotEnergy = i < 11;
    }
    EXPECT_TRUE(data.HasBOMDResDataJobs());
    data.Job(10)->fMainGeometry->FHasBOMDKinPotEnergy = false;
    EXPECT_FALSE(data.HasBOMDResDataJobs());
}

TEST(ContainerQueriesTest, MinimumEnergiesAndMOTables) {
    TResultData data;
    double e = 0;
    int job = -1, step = -1;
    EXPECT_FALSE(data.FindMinOptEnergy(e, job, step));
    TJobData* single = JobWithMain(data);
    single->fMainGeometry->FHasEnergy = true;
    single->fMainGeometry->FEnergy = -1.5;
    ASSERT_TRUE(data.FindMinOptEnergy(e, job, step));
    EXPECT_EQ(step, -1);
    TJobData* opt = data.NewJob();
    opt->ftype = jtopt;
    for (double en : {-1.0, -3.0, -2.0}) restest::AddStepWithAtom(*opt, 0, true, en);
    ASSERT_TRUE(data.FindMinOptEnergy(e, job, step));
    EXPECT_DOUBLE_EQ(e, -3.0);
    EXPECT_EQ(job, 1);
    EXPECT_EQ(step, 1);
    opt->Step(2)->SetMOEnergiesCount(3, 0);
    opt->Step(2)->FMOEnergies->Name = "MO energies";
    auto tables = data.GetAllGeomsWithEnergies();
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0].second, opt->Step(2));
}
