// Steps of a job whose frames stay in their file: decoded once when asked for, finished as
// the job's finishing left its steps, and never decoded by the finishing itself.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

#include "molecule/work_molecule.h"
#include "results/frame_store.h"
#include "results_test_helpers.h"

namespace {

// Frame k: two carbon atoms 1.5 A apart along x, moved by k along z; a frame numbered in `broken`
// raises as a file changed since it was read would.
class TCountingFrames : public TFrameDecoder {
public:
    explicit TCountingFrames(std::vector<int>& decoded) : FDecoded(decoded) {}
    std::vector<std::int64_t> broken;
    void Decode(const TFrameRecord& frame, int index, TStepGeometry& step) override {
        FDecoded.push_back(index);
        for (std::int64_t b : broken)
            if (b == frame.offset) throw std::runtime_error("gone");
        const double z = static_cast<double>(frame.offset);
        step.Add(TVect{0, 0, z});
        step.Add(TVect{1.5, 0, z});
        step.Name = "frame " + std::to_string(frame.offset);
    }

private:
    std::vector<int>& FDecoded;
};

struct TFrameJob {
    std::vector<int> decoded;
    TJobData job{nullptr};
    TCountingFrames* frames = nullptr;

    // `energies`: one per frame, NaN for none.
    explicit TFrameJob(const std::vector<double>& energies) {
        auto decoder = std::make_unique<TCountingFrames>(decoded);
        frames = decoder.get();
        auto store = std::make_unique<TFrameStore>(std::move(decoder));
        for (size_t k = 0; k < energies.size(); ++k) {
            store->Add({static_cast<std::int64_t>(k)});
            if (!std::isnan(energies[k])) store->SetLastEnergy(energies[k]);
        }
        job.AttachFrames(std::move(store));
        job.ftype = jtopt;
        job.fatoms.Add(6);
        job.fatoms.Add(6);
    }
};

const double None = std::nan("");

} // namespace

TEST(JobFrames, StepsAreDecodedOnceWhenAskedFor) {
    TFrameJob f({-1.0, -3.0, -2.0, None});
    TJobData& job = f.job;
    ASSERT_EQ(job.GeometriesCount(), 4);
    EXPECT_TRUE(f.decoded.empty());
    TStepGeometry* s2 = job.Step(2);
    EXPECT_EQ(job.Step(2), s2);
    EXPECT_EQ(f.decoded, std::vector<int>{2});
    EXPECT_EQ(s2->Name, "frame 2");
    EXPECT_EQ(s2->GetVect(1).z, 2.0);
    EXPECT_TRUE(s2->FHasEnergy);
    EXPECT_EQ(s2->FEnergy, -2.0);
    EXPECT_FALSE(job.Step(3)->FHasEnergy);
    EXPECT_FALSE(job.Step(3)->FHasEnergy);
    EXPECT_EQ(f.decoded, (std::vector<int>{2, 3}));
}

TEST(JobFrames, FinishingLeavesFramesInTheFileAndTheyDecodeFinished) {
    // Energies on all but the last step, as the eager steps: correct, best is step 1.
    TFrameJob f({-1.0, -3.0, -2.0, None});
    TJobData& job = f.job;
    job.WatchCorrect();
    job.UnderAssignCoords();
    job.Step(0)->CountBonds();
    job.SupplyBonds();
    job.UpdateBestGeometry();
    job.MarkUnreadStepsNames();
    EXPECT_EQ(f.decoded, std::vector<int>{0});
    EXPECT_TRUE(job.fCorrect);
    EXPECT_EQ(job.FBestGeometry, std::optional(1));
    // A later step has orientation 0 and the bonds of the first, as SupplyBonds gives them.
    TStepGeometry& s = *job.Step(3);
    EXPECT_TRUE(s.HasOrient(0));
    ASSERT_EQ(job.Step(0)->BondsCount(), 1);
    EXPECT_EQ(s.BondsCount(), 1);
    EXPECT_EQ(s.FBonds[0], job.Step(0)->FBonds[0]);

    TFrameJob mixed({-1.0, None, -2.0, -4.0});
    mixed.job.WatchCorrect();
    EXPECT_FALSE(mixed.job.fCorrect);
    EXPECT_TRUE(mixed.decoded.empty());
}

TEST(JobFrames, StepsPerceiveTheirOwnBondsWithoutAFirstStepToCopy) {
    TFrameJob f({None, None, None});
    TJobData& job = f.job;
    job.UnderAssignCoords();
    job.SupplyBonds(); // step 0 (asked whether it has bonds) has none: each step perceives its own
    EXPECT_EQ(f.decoded, std::vector<int>{0});
    EXPECT_EQ(job.Step(0)->BondsCount(), 1);
    EXPECT_EQ(job.Step(2)->BondsCount(), 1);
}

TEST(JobFrames, AFrameThatNoLongerReadsGivesMarkedAtomsAtTheOrigin) {
    TFrameJob f({None, None, None});
    f.frames->broken = {1};
    TStepGeometry& s = *f.job.Step(1);
    ASSERT_EQ(s.fcount, 2);
    EXPECT_EQ(s.GetVect(1).x, 0.0);
    EXPECT_TRUE(s.FCoordsReadError);
    EXPECT_EQ(s.Name, CantReadProperlySuffix);
    EXPECT_FALSE(f.job.Step(2)->FCoordsReadError);
}

TEST(JobFrames, ClearDropsTheFrames) {
    TFrameJob f({None, None});
    f.job.Clear();
    EXPECT_EQ(f.job.GeometriesCount(), 0);
    EXPECT_EQ(f.job.FFrames, nullptr);
    f.job.AddStep()->Add(TVect{});
    EXPECT_EQ(f.job.Step(0)->fcount, 1);
}

// Names, energies and one-off looks at a step leave the job's slots empty; a kept step is
// looked at as it is.
TEST(JobFrames, NamesAndLooksKeepNoStep) {
    TFrameJob f({-1.0, -3.0, None, -2.0});
    TJobData& job = f.job;
    job.UnderAssignCoords();
    job.SupplyBonds();
    const bool firstkept = job.StepDecoded(0);
    EXPECT_EQ(job.StepName(2), "frame 2");
    {
        const TPeekedStep look = job.PeekStep(3);
        EXPECT_EQ(look->GetVect(1).z, 3.0);
        EXPECT_TRUE(look->FHasEnergy);
        EXPECT_EQ(look->FEnergy, -2.0);
        EXPECT_TRUE(look->HasOrient(0));
        EXPECT_EQ(look->BondsCount(), 1) << "finished as a kept step is";
    }
    EXPECT_FALSE(job.JobHasExtractedBonds());
    const std::unique_ptr<TAdvMolData> reference = job.CommonOrientReference();
    ASSERT_TRUE(reference);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(job.CommonOrientOf(i, *reference)->AtomsCount(), 2) << i;
    double minenergy = 0;
    int minstep = -1;
    ASSERT_TRUE(job.GetMinOptEnergy(minenergy, minstep));
    EXPECT_EQ(minenergy, -3.0);
    EXPECT_EQ(minstep, 1);
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(job.StepDecoded(i)) << i;
    EXPECT_EQ(job.StepDecoded(0), firstkept);

    TStepGeometry* kept = job.Step(2);
    kept->Name = "renamed";
    EXPECT_EQ(&*job.PeekStep(2), kept);
    EXPECT_EQ(job.StepName(2), "renamed");

    // Looks one after another: a step looked at again is not decoded again while held.
    TLookedSteps looks;
    TStepGeometry& third = looks.Look(job, 3);
    const size_t decodes = f.decoded.size();
    EXPECT_EQ(&looks.Look(job, 3), &third);
    EXPECT_EQ(f.decoded.size(), decodes);
    EXPECT_EQ(&looks.Look(job, 2), kept);
    EXPECT_FALSE(job.StepDecoded(3));
}
