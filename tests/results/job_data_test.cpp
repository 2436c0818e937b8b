#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "results_test_helpers.h"

TEST(JobDataTest, NewJobTakesContainerCountMinusOne) {
    TResultData data;
    data.NewJob();
    data.NewJob();
    TJobData* third = data.NewJob();
    EXPECT_EQ(third->fjobnum, 2);
    EXPECT_EQ(third->FOrientsCount, 2);
}

TEST(JobDataTest, StepAndModeSlotsGrowWithTheirCountsAndKeepThem) {
    // A job of a few steps and modes holds a few slots, not thousands of empty ones.
    TJobData job(nullptr);
    job.AddStep()->FEnergy = 0;
    job.AddMode()->FFreq = 0;
    EXPECT_LT(job.fGeometries.capacity(), 16u);
    EXPECT_LT(job.FFrequencies.capacity(), 16u);
    // Steps and modes added one by one, past several reallocations, keep the earlier ones.
    std::vector<TStepGeometry*> steps{job.Step(0)};
    for (int i = 1; i < 3000; ++i) {
        TStepGeometry* g = job.AddStep();
        g->FEnergy = i;
        steps.push_back(g);
        job.AddMode()->FFreq = 10.0 * i;
    }
    ASSERT_EQ(job.GeometriesCount(), 3000);
    ASSERT_EQ(job.FrequenciesCount(), 3000);
    ASSERT_GE(job.fGeometries.size(), 3000u);
    ASSERT_GE(job.FFrequencies.size(), 3000u);
    for (int i = 0; i < 3000; ++i) {
        ASSERT_EQ(job.Step(i), steps[static_cast<size_t>(i)]);
        EXPECT_EQ(job.Step(i)->FEnergy, i);
        EXPECT_EQ(job.Mode(i)->Freq(), 10.0 * i);
    }
    // A dropped last step makes room for the next one.
    job.fGeometries.pop_back();
    job.AddStep()->FEnergy = -1;
    EXPECT_EQ(job.GeometriesCount(), 3000);
    EXPECT_EQ(job.Step(2999)->FEnergy, -1);
    EXPECT_EQ(job.Step(2998)->FEnergy, 2998);
    // A slot filled directly after GrowGeometries (grids) is kept too.
    job.GrowGeometries();
    job.fGeometries[3000] = std::make_unique<TStepGeometry>(&job);
    EXPECT_NE(job.Step(3000), nullptr);
}

TEST(JobDataTest, StepCapacityReservesWithoutAddingSteps) {
    TJobData job(nullptr);
    job.SetGeometriesCapacity(500);
    EXPECT_GE(job.fGeometries.capacity(), 500u);
    EXPECT_EQ(job.GeometriesCount(), 0);
    const auto* slots = job.fGeometries.data();
    for (int i = 0; i < 500; ++i) job.AddStep()->FEnergy = i;
    EXPECT_EQ(job.fGeometries.data(), slots); // no reallocation on the way
    EXPECT_EQ(job.Step(499)->FEnergy, 499);
    job.SetGeometriesCapacity(10); // below the count: the steps stay
    EXPECT_EQ(job.GeometriesCount(), 500);
    EXPECT_EQ(job.Step(0)->FEnergy, 0);
    // Clear empties the steps and modes; new ones start again from the first slot.
    job.AddMode();
    job.Clear();
    EXPECT_EQ(job.GeometriesCount(), 0);
    EXPECT_EQ(job.FrequenciesCount(), 0);
    job.AddStep()->FEnergy = 7;
    EXPECT_EQ(job.Step(0)->FEnergy, 7);
}

TEST(JobDataTest, ScanSlotsGrowWithTheSectionsAndKeepThem) {
    // One optimisation section holds one slot, not thousands of empty ones.
    TJobData job(nullptr);
    job.SetStandScanBorders();
    EXPECT_EQ(job.fScanCount, 1);
    EXPECT_EQ(job.fScanBorders.size(), 1u);
    EXPECT_EQ(job.fScanData.size(), 1u);
    EXPECT_EQ(job.fScanBorders[0].name, "Optimization steps");
    // Sections added one by one keep the earlier ones; data slots keep pace with the borders.
    for (int s = 1; s < 300; ++s) {
        job.GrowScanSteps();
        job.fScanBorders[static_cast<size_t>(s)].firstgeometry = s;
        job.fScanData[static_cast<size_t>(s)].Energy = s;
    }
    ASSERT_EQ(job.fScanCount, 300);
    ASSERT_GE(job.fScanBorders.size(), 300u);
    ASSERT_EQ(job.fScanData.size(), job.fScanBorders.size());
    for (int s = 1; s < 300; ++s) {
        EXPECT_EQ(job.fScanBorders[static_cast<size_t>(s)].firstgeometry, s);
        EXPECT_EQ(job.fScanData[static_cast<size_t>(s)].Energy, s);
    }
    // A lowered count keeps the slots and their contents.
    job.SetScanCount(2);
    job.SetScanCount(5);
    EXPECT_EQ(job.fScanBorders[4].firstgeometry, 4);
    job.SetScanCount(-1);
    EXPECT_EQ(job.fScanCount, 0);
}

TEST(JobDataTest, MainGeometryFallsBackToStepsOrStart) {
    TJobData job(nullptr);
    job.ftype = jtopt;
    job.fStartGeometry->Add(TVect{});
    job.fStartGeometry->WatchExisting();
    EXPECT_EQ(job.GetMainGeometry(), job.fStartGeometry.get());
    TStepGeometry* last = nullptr;
    for (int i = 0; i < 3; ++i) last = restest::AddStepWithAtom(job, i, true, -1.0 - i);
    EXPECT_EQ(job.GetMainGeometry(), last);
    job.fMainGeometry->Add(TVect{});
    job.fMainGeometry->WatchExisting();
    EXPECT_EQ(job.GetMainGeometry(), job.fMainGeometry.get());
}

TEST(JobDataTest, EnergyFromArchiveHighestMethodFirst) {
    TJobData job(nullptr);
    for (int i = 0; i < 15; ++i) job.FArcLines.Add("Version=x");
    job.FArcLines.Add("HF=-76.0");
    job.FArcLines.Add("MP2=-76.2");
    job.FArcLines.Add("RMSD=1.e-9");
    job.fMainGeometry->Add(TVect{});
    job.fMainGeometry->WatchExisting();
    job.fMainGeometry->FHasEnergy = true;
    job.fMainGeometry->FEnergy = -75.5;
    double e = 0;
    ASSERT_TRUE(job.GetEnergy(e));
    EXPECT_DOUBLE_EQ(e, -76.2);
    job.ftype = jtscan;
    ASSERT_TRUE(job.GetEnergy(e));
    EXPECT_DOUBLE_EQ(e, -75.5);
}

TEST(JobDataTest, EnergyFromArchiveIsTheHighestLevelOfTheory) {
    struct Case {
        std::initializer_list<const char*> fields;
        double energy;
    };
    const Case cases[] = {
        {{"HF=-75.9", "MP2=-76.1", "MP3=-76.12", "MP4D=-76.16", "MP4DQ=-76.14", "MP4SDQ=-76.15", "CCSD=-76.17",
          "CCSD(T)=-76.18"},
         -76.18},
        {{"HF=-75.9", "MP2=-76.1", "MP3=-76.12", "MP4D=-76.16", "MP4DQ=-76.14", "MP4SDQ=-76.15", "MP4SDTQ=-76.155"},
         -76.155},
        {{"HF=-75.9", "MP2=-76.1", "MP3=-76.12", "MP4D=-76.16", "MP4DQ=-76.14", "MP4SDQ=-76.15"}, -76.15},
        {{"HF=-75.9", "MP2=-76.1", "MP4SDQ=-76.15", "QCISD=-76.17", "QCISD(T)=-76.18"}, -76.18},
        {{"HF=-75.9", "MP2=-76.1", "MP3=-76.12", "MP4SDQ=-76.15", "CCSD=-76.17"}, -76.17},
    };
    for (const Case& c : cases) {
        TJobData job(nullptr);
        for (int i = 0; i < 15; ++i) job.FArcLines.Add("Version=x");
        for (const char* f : c.fields) job.FArcLines.Add(f);
        job.FArcLines.Add("RMSD=1.e-9");
        double e = 0;
        ASSERT_TRUE(job.GetEnergy(e));
        EXPECT_DOUBLE_EQ(e, c.energy) << *(c.fields.end() - 1);
    }
}

TEST(JobDataTest, MinOptEnergyFirstOfEqualMinima) {
    TJobData job(nullptr);
    job.ftype = jtopt;
    for (double en : {-1.0, -2.0, -2.0}) restest::AddStepWithAtom(job, 0, true, en);
    double e = 0;
    int step = -1;
    ASSERT_TRUE(job.GetMinOptEnergy(e, step));
    EXPECT_DOUBLE_EQ(e, -2.0);
    EXPECT_EQ(step, 1);
}

TEST(JobDataTest, OrientationsAndBomd) {
    TResultData data;
    data.fType = jftGauss;
    TJobData* job = data.NewJob();
    EXPECT_FALSE(job->ApplyOrient(2));
    EXPECT_EQ(job->FCurOrient, 0);
    job->ftype = jtBOMD;
    job->SourceAtoms(0).existing = true;
    job->SourceAtoms(1).existing = true;
    EXPECT_EQ(job->GetMostCommonOrient(), 1);
    job->ftype = jtopt;
    EXPECT_EQ(job->GetMostCommonOrient(), 0);
    job->SetScanCount(1);
    job->fScanBorders[0].firstgeometry = 0;
    job->fScanBorders[0].lastgeometry = -1;
    EXPECT_FALSE(job->HasBomdData(0));
}

TEST(JobDataTest, ClearKeepsOrientationListsExceptForScans) {
    for (auto [type, kept] : {std::pair{jtopt, true}, std::pair{jtscan, false}}) {
        TJobData job(nullptr);
        job.ftype = type;
        job.SourceAtoms(1).atoms.Add(6);
        job.SourceAtoms(1).existing = true;
        job.Clear();
        EXPECT_EQ(job.SourceAtoms(1).existing, kept) << type;
        EXPECT_EQ(job.SourceAtoms(1).atoms.fcount, kept ? 1 : 0) << type;
    }
}


TEST(JobDataTest, CommonOrientationsThroughTheComparer) {
    TJobData job(nullptr);
    job.ftype = jtopt;
    job.fatoms.Add(1);
    job.fatoms.Add(1);
    for (double shift : {0.0, 1.0}) {
        TStepGeometry* s = job.AddStep();
        s->Add(TVect{shift, 0, 0});
        s->Add(TVect{shift + 0.74, 0, 0});
    }
    job.UnderAssignCoords();
    job.SetCommonOrients();
    const std::unique_ptr<TAdvMolData> reference = job.CommonOrientReference();
    EXPECT_TRUE(job.FCustomOrientSet);
    EXPECT_EQ(job.SourceAtoms(0).orientname, "Orientation set by Quorvanta");
    // Both steps end centred on the origin.
    EXPECT_NEAR(job.Step(1)->SourceCoords(0).Coords[0].x, -0.37, 1e-9);
    EXPECT_NEAR(job.Step(1)->GetVect(0).x, -0.37, 1e-9); // applied again
    ASSERT_TRUE(reference);
    EXPECT_EQ(job.CommonOrientOf(0, *reference)->FAtomsCount, 2);
}
