// The trajectory tools over geometries of one or several jobs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "test_data.h"
#include "foundation/simple_helpers.h"
#include "molecule/work_molecule.h"
#include "molecule/superposition_rmsd.h"
#include "readers/geometry_series.h"
#include "results/job_data.h"
#include "results/main_geometry.h"
#include "results/parser_list.h"
#include "results/result_data.h"
#include "results/step_constructions.h"
#include "results/step_geometry.h"

namespace {

void Fill(TStepGeometry& g, double shift) {
    g.Add(TVect{shift, 0, 0});
    g.Add(TVect{shift + 0.74, 0, 0});
    g.existing = true;
}

// An optimisation of H2 with a start geometry, three steps and a final geometry.
TJobData* AddOptJob(TResultData& data) {
    TJobData* job = data.NewJob();
    job->ftype = jtopt;
    job->fatoms.Add(1);
    job->fatoms.Add(1);
    Fill(*job->fStartGeometry, -1);
    for (double s : {0.0, 0.5, 1.5}) Fill(*job->AddStep(), s);
    Fill(*job->fMainGeometry, 2);
    job->UnderAssignCoords();
    return job;
}

TJobData* AddSingleJob(TResultData& data, double shift) {
    TJobData* job = data.NewJob();
    job->ftype = jtsingle;
    job->fatoms.Add(1);
    job->fatoms.Add(1);
    Fill(*job->fMainGeometry, shift);
    job->UnderAssignCoords();
    return job;
}

} // namespace

// The refusals of the trajectory tools come back in words for the window to show.
TEST(GeomsTrajectory, AnalysisRefusalsAreSaidToTheCaller) {
    TResultData data;
    TJobData* first = AddSingleJob(data, 0);
    TJobData* second = AddSingleJob(data, 1);
    std::string refusal = "unchanged";
    EXPECT_FALSE(TGeomsTrajectory(data).StandardCheckForTrajAnalysis(&refusal));
    EXPECT_EQ(refusal, "unchanged"); // an empty set is refused without words

    TGeomsTrajectory t(data);
    t.Add(first->fMainGeometry.get());
    t.Add(second->fMainGeometry.get());
    first->SourceAtoms(0).orientname = "Input orientation";
    first->FCurOrient = 1;
    EXPECT_FALSE(t.StandardCheckForTrajAnalysis(&refusal));
    EXPECT_EQ(refusal, "For trajectory analysis, the Input orientation must be set.");

    first->FCurOrient = 0;
    second->fatoms.SetItem(1, 8);
    second->UnderAssignCoords();
    EXPECT_FALSE(t.StandardCheckForTrajAnalysis(&refusal));
    EXPECT_EQ(refusal, "The set of geometries does not contain equal types of atoms");

    second->fatoms.SetItem(1, 1);
    second->UnderAssignCoords();
    EXPECT_TRUE(t.StandardCheckForTrajAnalysis(&refusal));
    EXPECT_EQ(refusal, "");
}

TEST(GeomsTrajectory, ExpansionConsistencyAndDummies) {
    TResultData data;
    TJobData* opt = AddOptJob(data);
    TGeomsTrajectory t(data);
    for (int i = 0; i < 3; ++i) t.Add(opt->Step(i));
    t.ExpandForAllGeomsInJobs();
    ASSERT_EQ(t.Count(), 5);
    EXPECT_EQ(t.Item(0), opt->fStartGeometry.get());
    EXPECT_EQ(t.Item(1), opt->fMainGeometry.get());
    EXPECT_EQ(t.Item(2), opt->Step(0));
    EXPECT_EQ(t.Item(4), opt->Step(2));
    EXPECT_TRUE(t.StandardCheckForTrajAnalysis());

    // Final geometries of single points are not expanded.
    TResultData singles;
    TGeomsTrajectory s(singles);
    for (int i = 0; i < 4; ++i) s.Add(AddSingleJob(singles, i)->fMainGeometry.get());
    s.ExpandForAllGeomsInJobs();
    EXPECT_EQ(s.Count(), 4);
    EXPECT_EQ(s.GetUniqueJobDataNums().size(), 4u);

    // A vector on every item gives two dummy atoms at its ends.
    for (int i = 0; i < t.Count(); ++i) {
        TStepGeometry& g = *t.Item(i);
        g.FConstructions = std::make_unique<TStepConstructions>();
        g.FConstructions->vectors.push_back({TVect{0, 1, 0}, TVect{0, 0, 2}});
    }
    t.Add2DummyAtomsToEachByVect();
    EXPECT_EQ(opt->fatoms.Count(), 4);
    EXPECT_EQ(opt->fatoms[2], 0);
    EXPECT_EQ(opt->FCurOrient, 0);
    EXPECT_EQ(opt->SourceAtoms(0).orientname, "Geometry modified by Quorvanta");
    EXPECT_TRUE(opt->FCustomOrientSet);
    std::unique_ptr<TAdvMolData> m = t.GetAdvMolData(3);
    ASSERT_EQ(m->FAtomsCount, 4);
    EXPECT_NEAR(m->FAtoms[3].Pos.z, 2, 1e-12);
    EXPECT_TRUE(t.IsConsistent());

    // Different atoms are refused.
    TGeomsTrajectory mixed(data);
    mixed.Add(opt->Step(0));
    mixed.Add(singles.Job(0)->fMainGeometry.get());
    EXPECT_FALSE(mixed.IsConsistent());
}

TEST(GeomsTrajectory, VelocitiesAndForcesFromCoordinates) {
    TResultData data;
    TGeomsTrajectory t(data);
    t.Add(AddSingleJob(data, 0)->fMainGeometry.get());
    t.Add(AddSingleJob(data, 0.25)->fMainGeometry.get());
    t.ComputeVelocitiesAndForcesByCoords();
    const TGradientsRec& g0 = t.Item(0)->FGradients;
    ASSERT_EQ(g0.GradsCount, 2);
    EXPECT_EQ(g0.GradNames[0], "Computed velocity");
    EXPECT_EQ(g0.GradNames[1], "Computed force");
    EXPECT_NEAR(g0.Grads[0][0].x, 0.25, 1e-12);  // P1 - P0
    EXPECT_NEAR(g0.Grads[1][0].x, -0.25, 1e-12); // P0 - P1
    EXPECT_TRUE(g0.ShowGradsAsVectsByDef);
    const TGradientsRec& g1 = t.Item(1)->FGradients;
    EXPECT_NEAR(g1.Grads[0][1].x, 0, 1e-12);
    EXPECT_NEAR(g1.Grads[1][1].x, 0, 1e-12);
    t.ComputeVelocitiesAndForcesByCoords();
    EXPECT_EQ(t.Item(0)->FGradients.GradsCount, 4);
    try {
        t.ComputeVelocitiesAndForcesByCoords();
        FAIL() << "a third run must be refused";
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Error, array exceeded.");
    }
}

TEST(GeomsTrajectory, CommonOrientationOfRealOptimisationStepsRemovesTheirRotation) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    TParserList list;
    list.LoadFromFile(qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_gopt.out").string());
    TResultData data;
    data.AddFromList(list, jftGauss, 0, list.Count() - 1);
    ASSERT_GE(data.fjobscount, 1);
    TJobData* job = data.Job(0);
    ASSERT_GE(job->GeometriesCount(), 3);
    job->SetOrient(0);
    // The smallest RMSD of every step from the first, found by the comparer on the steps as read.
    std::vector<double> best;
    {
        std::unique_ptr<TAdvMolData> m0(job->Step(0)->GetMolData_WithoutBonds());
        for (int i = 0; i < job->GeometriesCount(); ++i) {
            std::unique_ptr<TAdvMolData> mi(job->Step(i)->GetMolData_WithoutBonds());
            TComparer c;
            c.AddStructure(*m0);
            c.AddStructure(*mi);
            c.InitWeights();
            double r = 0;
            TTranslation t;
            ASSERT_TRUE(c.CompareStructures(0, 1, r, t));
            best.push_back(r);
        }
    }
    // Turn every step by its own angle, as if each had been printed in another frame.
    for (int i = 0; i < job->GeometriesCount(); ++i) {
        TSourceCoordsRec& sc = job->Step(i)->SourceCoords(0);
        TRotMatrix r = AxisRotationMatrix(TVect{0.2, 1, 0.3}, 0.4 * (i + 1));
        for (TVect& v : sc.Coords) v = SumVects(RotateVect(v, r), TVect{double(i), 0, 0});
        job->Step(i)->FOrientNotApplied = true;
    }
    job->SetOrient(0);
    TGeomsTrajectory t(data);
    for (int i = 0; i < job->GeometriesCount(); ++i) t.Add(job->Step(i));
    ASSERT_TRUE(t.StandardCheckForTrajAnalysis());
    t.SetCommonOrientForAllGeoms({});
    std::unique_ptr<TAdvMolData> first = t.GetAdvMolData(0);
    for (int i = 1; i < t.Count(); ++i) {
        std::unique_ptr<TAdvMolData> m = t.GetAdvMolData(i);
        // Only the change of shape is left.
        EXPECT_NEAR(std::sqrt(first->GetRMSD2ToMolData(*m)), best[i], 1e-6) << i;
        EXPECT_GT(best[i], 0);
    }
    EXPECT_EQ(job->SourceAtoms(0).orientname, "Geometry modified by Quorvanta");
}
