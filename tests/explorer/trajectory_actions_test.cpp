// The trajectory commands of the results window run on the geometries of the focused node.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "explorer_requests.h"
#include "explorer/results_tree.h"
#include "foundation/arrays.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "readers/geometry_series.h"
#include "readers/own_road_readers.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "scene/shown_vectors.h"
#include "results/step_constructions.h"
#include "test_data.h"
#include "installed_molecule.h"

namespace {
TJobData* AddWater(TResultData& data, double turn) {
    TJobData* job = data.NewJob();
    job->ftype = jtsingle;
    job->fname = "Water";
    for (int z : {8, 1, 1}) job->fatoms.Add(z);
    TMainGeometry& g = *job->fMainGeometry;
    TRotMatrix r = ZAxisRotationMatrix(turn);
    for (TVect v : {TVect{0, 0, 0}, TVect{0.96, 0, 0}, TVect{-0.24, 0.93, 0}}) g.Add(RotateVect(v, r));
    g.existing = true;
    job->UnderAssignCoords();
    return job;
}
} // namespace

TEST(TrajectoryActions, EveryCommandRunsOnTheFileNodesGeometries) {
    InitCurrentMolecule();
    TResultData data;
    AddWater(data, 0);
    AddWater(data, 1.2);
    data.FShowAsUpNode = true;
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    TTreeNode* file = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == TNodeKind::Result) file = n;
    ASSERT_NE(file, nullptr);
    tree.datatreeChange(file);
    std::unique_ptr<TGeomsTrajectory> t = tree.GetCurTrajectoryForSelNode();
    ASSERT_TRUE(t);
    ASSERT_EQ(t->Count(), 2);

    qv::HeadlessNotifier notes;
    qv::ScopedNotifier scope(notes);
    tree.MenuItemClick("SetCommonOrientAction", 0);
    // The second water now lies on the first.
    EXPECT_NEAR(data.Job(1)->fMainGeometry->GetVect(1).x, data.Job(0)->fMainGeometry->GetVect(1).x, 1e-6);
    EXPECT_NEAR(data.Job(1)->fMainGeometry->GetVect(2).y, data.Job(0)->fMainGeometry->GetVect(2).y, 1e-6);
    // The tree was rebuilt: focus the new file node.
    file = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == TNodeKind::Result) file = n;
    ASSERT_NE(file, nullptr);
    tree.datatreeChange(file);
    for (int a : {0, 1, 2}) CurrentMolecule().AddSelected(a, true, false);
    for (const char* name : {"AddVectorsBy2AtomsAction", "AddPlanesBy3AtomsAction", "InsertDummiesIntoSelCentersAction",
                             "ClearVectsPlanesAction"}) {
        tree.MenuItemClick(name, 0);
        CurrentMolecule().DeselectAll();
        for (int a : {0, 1, 2}) CurrentMolecule().AddSelected(a, true, false);
    }
    EXPECT_TRUE(notes.messages.empty());
    for (const auto& m : notes.messages) EXPECT_EQ(m.text.find("not available"), std::string::npos) << m.text;
    EXPECT_EQ(data.Job(0)->fatoms.Count(), 4); // the dummy atom in the centre of the selection
    EXPECT_EQ(data.Job(1)->SourceAtoms(0).orientname, "Geometry modified by Quorvanta");
}

// The trajectory graphs and tables look at the frames of a trajectory left in its file without
// its job keeping them; a command that changes every step has them kept.
TEST(TrajectoryActions, LookingLeavesTheFramesInTheirFile) {
    InitCurrentMolecule();
    const std::filesystem::path file = qvtest::TempDir("looked") / "stretching.xyz";
    {
        std::ofstream f(file);
        for (int k = 0; k < 30; ++k) f << "2\nframe " << k << "\nH 0 0 0\nH 0 0 " << 0.7 + 0.01 * k << "\n";
    }
    TResultData data;
    ASSERT_TRUE(ReadOwnRoadKindWhole(data, file.string(), WatchFileType(file.string()), {}));
    TJobData& job = *data.Job(0);
    ASSERT_NE(job.FFrames, nullptr);
    ASSERT_EQ(job.GeometriesCount(), 30);
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    std::vector<double> graph;
    std::vector<std::vector<std::string>> table;
    qvtest::OnRequest<TCustomGraphRequest>(tree.Hooks,
                                           [&](const TCustomGraphRequest& r) { graph.assign(r.Y.begin(), r.Y.end()); });
    qvtest::OnRequest<TExportTableRequest>(tree.Hooks, [&](const TExportTableRequest& r) { table = r.Rows; });
    tree.UpdateWithData();
    TTreeNode* section = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (!section && n->Data->Kind() == TNodeKind::StepsCommon) section = n;
    ASSERT_NE(section, nullptr);
    tree.datatreeChange(section);
    std::vector<bool> keptbefore;
    for (int i = 0; i < 30; ++i) keptbefore.push_back(job.StepDecoded(i));
    CurrentMolecule().DeselectAll();
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().AddSelected(1, true, false);

    qv::HeadlessNotifier notes;
    qv::ScopedNotifier scope(notes);
    tree.MenuItemClick("TrajGraphSelParamAction", 0);
    ASSERT_EQ(graph.size(), 30u);
    for (int k : {0, 17, 29}) EXPECT_NEAR(graph[static_cast<size_t>(k)], 0.7 + 0.01 * k, 1e-6) << k;
    tree.MenuItemClick("TrajCoordsTableAction", 0);
    ASSERT_EQ(table.size(), 31u);
    EXPECT_NEAR(std::stod(table[18][5]) - std::stod(table[18][2]), 0.87, 1e-9);
    tree.MenuItemClick("TrajClustersAction", 0);
    EXPECT_EQ(table.size(), 31u);
    tree.MenuItemClick("ClearVectsPlanesAction", 0);
    EXPECT_TRUE(notes.messages.empty());
    for (int i = 0; i < 30; ++i) EXPECT_EQ(job.StepDecoded(i), keptbefore[static_cast<size_t>(i)]) << "frame " << i;

    tree.datatreeChange(section);
    CurrentMolecule().DeselectAll();
    CurrentMolecule().AddSelected(0, true, false);
    CurrentMolecule().AddSelected(1, true, false);
    tree.MenuItemClick("AddVectorsBy2AtomsAction", 0);
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(job.StepDecoded(i)) << "frame " << i;
        ASSERT_TRUE(job.Step(i)->FConstructions);
        EXPECT_EQ(job.Step(i)->FConstructions->vectors.size(), 1u);
    }
}
