// The trajectory commands of the results window run on the geometries of the focused node.
#include <gtest/gtest.h>

#include "explorer/results_tree.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "readers/geometry_series.h"
#include "readers/reader_registry.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "scene/shown_vectors.h"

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
    RegisterAllReaders();
    InitCurrentMolecule();
    InstallShownVectors(CurPicture(), CurScene());
    TResultData data;
    AddWater(data, 0);
    AddWater(data, 1.2);
    data.FShowAsUpNode = true;
    TResultDataTree tree(data, CurPicture(), CurScene());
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
    for (int a : {0, 1, 2}) AddSelected(a, true, false);
    for (const char* name : {"AddVectorsBy2AtomsAction", "AddPlanesBy3AtomsAction", "InsertDummiesIntoSelCentersAction",
                             "ClearVectsPlanesAction"}) {
        tree.MenuItemClick(name, 0);
        DeselectAll();
        for (int a : {0, 1, 2}) AddSelected(a, true, false);
    }
    EXPECT_TRUE(notes.messages.empty());
    for (const auto& m : notes.messages) EXPECT_EQ(m.text.find("not available"), std::string::npos) << m.text;
    EXPECT_EQ(data.Job(0)->fatoms.Count(), 4); // the dummy atom in the centre of the selection
    EXPECT_EQ(data.Job(1)->SourceAtoms(0).orientname, "Geometry modified by Quorvanta");
}
