// A job shown in the current molecule.
#include <gtest/gtest.h>

#include <functional>

#include "scene/scene.h"
#include "installed_scene.h"
#include "test_data.h"
#include "molecule/current_molecule.h"
#include "readers/gaussian_reader.h"
#include "results/result_data.h"
#include "results/step_constructions.h"
#include "results/step_geometry.h"
#include "render/draw_frame.h"
#include "scene/shown_vectors.h"
#include "render/camera_lighting.h"
#include "scene/molecule_view.h"
#include "installed_picture.h"
#include "installed_molecule.h"

namespace {
// Reads a test-data file into data, with a fresh current molecule and the scene's vectors, where
// the steps applied from data show their constructions.
void ReadShown(TResultData& data, const char* file) {
    InitCurrentMolecule();
    InstallStepConstructions(CurPicture(), CurScene(), data);
    const std::string path = qvtest::TestDataFile(file).string();
    data.ReadFromFile(path, WatchFileType(path));
}
} // namespace

TEST(JobApply, PosFracMapsIntoTheUnitInterval) {
    EXPECT_DOUBLE_EQ(PosFrac(-0.25), 0.75);
    EXPECT_DOUBLE_EQ(PosFrac(-0.75), 0.25);
    EXPECT_DOUBLE_EQ(PosFrac(-1), 0);
    EXPECT_DOUBLE_EQ(PosFrac(2.5), 0.5);
}

TEST(JobApply, RealOptimisationStepsAndModes) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    TResultData data;
    ReadShown(data, "gaussian/cclib__basicGaussian16--dvb_ir.out");
    ASSERT_GE(data.fjobscount, 1);
    TJobData& job = *data.Job(0);
    // Orientation 3 is never stored: the first stored one is shown.
    ApplyViewRequest(CurPicture(), CurrentMolecule(), job.ApplyMainGeometry(CurrentMolecule(), 3));
    ASSERT_EQ(CurrentMolecule().AtomsCount, job.fatoms.fcount);
    EXPECT_TRUE(job.AtomsAlreadySet(CurrentMolecule()));
    EXPECT_GT(CurrentMolecule().BondsCount, 0);
    const TStepGeometry* main = job.GetMainGeometry();
    const int o = main->HasOrient(0) ? 0 : 1;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) EXPECT_NEAR(CoordsDist(CurrentMolecule().atoms[i]->pos, main->SourceCoords(o).Coords[i]), 0, 1e-12);
    ASSERT_GT(job.FrequenciesCount(), 0);
    const std::vector<TVect> ref = [] {
        std::vector<TVect> p;
        for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) p.push_back(CurrentMolecule().atoms[i]->pos);
        return p;
    }();
    (void)job.ApplyFrequency(CurrentMolecule(), 0, 1, 0.25); // the view requests are checked in EachApplyAsksTheViewForWhatItNeeds
    const TFreqGeometry* mode = job.Mode(0);
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i)
        EXPECT_NEAR(CoordsDist(CurrentMolecule().atoms[i]->pos, SumVects(ref[i], mode->GetVect(i))), 0, 1e-9);
    (void)job.ApplyFrequency(CurrentMolecule(), 0, 1, 0.5);
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) EXPECT_NEAR(CoordsDist(CurrentMolecule().atoms[i]->pos, ref[i]), 0, 1e-9);
    job.StandCheckZeroFreqsCount();
    EXPECT_EQ(job.FZeroFrequenciesCount, 6);
}

// The vectors and planes built on a step show with it in its first orientation, exactly as
// built and in the custom styles; another orientation, or a step without any, shows none.
TEST(JobApply, AStepShowsItsConstructionsInTheFirstOrientationOnly) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    TResultData data;
    ReadShown(data, "gaussian/cclib__basicGaussian16--dvb_ir.out");
    ASSERT_GE(data.fjobscount, 1);
    TJobData& job = *data.Job(0);
    TStepGeometry* main = job.GetMainGeometry();
    ASSERT_TRUE(main->HasOrient(0));
    main->FConstructions = std::make_unique<TStepConstructions>();
    const TConstructionVector built{{0.1, 0.2, 0.3}, {1e-3, 2, 1.0 / 3}};
    main->FConstructions->vectors.push_back(built);
    main->FConstructions->planes.push_back({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    CurScene().ShownVectors.AddLabel({0, 0, 0}, 0.5, "left over");
    CurScene().ShownVectors.FLastAddedPlanesCount = 3;

    ApplyViewRequest(CurPicture(), CurrentMolecule(), job.ApplyMainGeometry(CurrentMolecule(), 0));
    ASSERT_EQ(CurScene().ShownVectors.FVectorsCount, 1);
    const TShownVector& v = CurScene().ShownVectors.Vector(0);
    EXPECT_EQ(v.pos1.x, built.pos1.x);
    EXPECT_EQ(v.vect.x, built.vect.x);
    EXPECT_EQ(v.vect.y, built.vect.y);
    EXPECT_EQ(v.vect.z, built.vect.z) << "the direction as built, not recomputed from its end";
    EXPECT_EQ(v.vecttype, vtcustom);
    EXPECT_FALSE(v.StandardStyle);
    EXPECT_EQ(v.endtype, vetOneArrow);
    ASSERT_EQ(CurScene().ShownVectors.FPlanesCount, 1);
    EXPECT_FALSE(CurScene().ShownVectors.Plane(0).StandardStyle);
    EXPECT_TRUE(CurScene().ShownVectors.Plane(0).surf.transparent == DrawScheme(CurPicture()).SymPlaneTransp);
    EXPECT_EQ(CurScene().ShownVectors.FLabelsCount, 0);
    EXPECT_EQ(CurScene().ShownVectors.FLastAddedPlanesCount, 3) << "showing a step adds no planes of the user's";
    EXPECT_EQ(main->FConstructions->vectors.size(), 1u) << "the step keeps its own";

    int other = 1;
    while (other <= MaxOrient && !main->HasOrient(other)) ++other;
    if (other <= MaxOrient) {
        ApplyViewRequest(CurPicture(), CurrentMolecule(), job.ApplyMainGeometry(CurrentMolecule(), other));
        EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 0) << "orientation " << other;
        EXPECT_EQ(CurScene().ShownVectors.FPlanesCount, 0) << "orientation " << other;
        ApplyViewRequest(CurPicture(), CurrentMolecule(), job.ApplyMainGeometry(CurrentMolecule(), 0));
        EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 1);
    }
    main->FConstructions.reset();
    ApplyViewRequest(CurPicture(), CurrentMolecule(), job.ApplyMainGeometry(CurrentMolecule(), 0));
    EXPECT_EQ(CurScene().ShownVectors.FVectorsCount, 0);
    EXPECT_EQ(CurScene().ShownVectors.FPlanesCount, 0);
}

// What each way of showing a job asks of the view. A Gaussian job prints its orientations on
// axes of their own, so turning to another one fits the view anew; otherwise the view is fitted
// only while it waits for a molecule.
TEST(JobApply, EachApplyAsksTheViewForWhatItNeeds) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    TResultData data;
    ReadShown(data, "gaussian/cclib__basicGaussian16--dvb_ir.out");
    ASSERT_GE(data.fjobscount, 1);
    TJobData& job = *data.Job(0);
    const TStepGeometry* main = job.GetMainGeometry();
    ASSERT_TRUE(main->HasOrient(0));
    int other = 1;
    while (other <= MaxOrient && !main->HasOrient(other)) ++other;
    ASSERT_LE(other, MaxOrient) << "the job prints a second orientation";
    ASSERT_FALSE(job.FSeveralOrientsForFrequencies);
    ASSERT_GT(job.FrequenciesCount(), 0);
    (void)job.ApplyMainGeometry(CurrentMolecule(), 0);

    using R = TViewRequest;
    struct Row {
        const char* name;
        std::function<TViewRequest()> apply;
        R::TFit fit;
    };
    const Row rows[] = {
        {"the same step again", [&] { return job.ApplyMainGeometry(CurrentMolecule(), 0); }, R::fitIfPending},
        {"another orientation", [&] { return job.ApplyMainGeometry(CurrentMolecule(), other); }, R::fitNew},
        {"that orientation again", [&] { return job.ApplyMainGeometry(CurrentMolecule(), other); }, R::fitIfPending},
        {"a mode, turning back to the first orientation", [&] { return job.ApplyFrequency(CurrentMolecule(), 0, 1, 0.25); }, R::fitNew},
        {"the mode's next frame", [&] { return job.ApplyFrequency(CurrentMolecule(), 0, 1, 0.5); }, R::fitNone},
        {"a mode out of range", [&] { return job.ApplyFrequency(CurrentMolecule(), job.FrequenciesCount(), 1, 0.5); }, R::fitNone},
        {"a new molecule", [&] {
             InitCurrentMolecule();
             return job.ApplyMainGeometry(CurrentMolecule(), 0);
         }, R::fitIfPending},
        {"a mode into an empty molecule", [&] {
             InitCurrentMolecule();
             return job.ApplyFrequency(CurrentMolecule(), 0, 1, 0.25);
         }, R::fitNone},
        {"another orientation of a job of another program", [&] {
             data.fType = jftGamess;
             return job.ApplyMainGeometry(CurrentMolecule(), other);
         }, R::fitIfPending},
    };
    for (const Row& r : rows) {
        const TViewRequest v = r.apply();
        EXPECT_EQ(v.fit, r.fit) << r.name;
        EXPECT_EQ(v.kind, R::vrKeep) << r.name;
        EXPECT_EQ(CurrentMolecule().AtomsCount, job.fatoms.fcount) << r.name;
    }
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
    CurrentMolecule().AddAtom(0, 0, 0, 6);
    TStepGeometry* step = job->AddStep();
    const TViewRequest view = job->ApplyGeometry(CurrentMolecule(), step, 0);
    EXPECT_EQ(view.kind, TViewRequest::vrKeep);
    EXPECT_EQ(view.fit, TViewRequest::fitNone) << "nothing is shown to fit";
    EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
}
