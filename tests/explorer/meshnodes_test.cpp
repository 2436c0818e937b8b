// Mesh files in the results tree: the cavity node shows its OFF mesh, a geometry node
// its STL triangles, and atoms can be loaded beside a mesh.
#include <gtest/gtest.h>

#include <fstream>
#include <utility>
#include <vector>

#include "explorer_requests.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "test_data.h"
#include "explorer/results_tree.h"
#include "molecule/current_molecule.h"
#include "results/result_data.h"
#include "scene/isosurface_figures.h"
#include "installed_picture.h"
#include "installed_molecule.h"

namespace {

std::string FixturePath(const std::string& name) {
    return std::string(qvtest::SourceDir()) + "/tests/fixtures/structfiles/" + name;
}

TTreeNode* FirstOf(TResultDataTree& tree, TNodeKind kind) {
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == kind) return n;
    return nullptr;
}

TEST(MeshNodesTest, CavityNodeShowsTheOffMeshAndTakesAtoms) {
    InitCurrentMolecule();
    TResultData data;
    const std::string path = FixturePath("tetra.off");
    data.ReadFromFile(path, WatchFileType(path));
    TResultDataTree tree{data, CurrentMolecule(), CurPicture(), CurScene()};
    tree.UpdateWithData();
    TTreeNode* cav = FirstOf(tree, TNodeKind::Cav);
    ASSERT_NE(cav, nullptr);
    tree.datatreeChange(cav);
    EXPECT_TRUE(tree.OffCtl.LoadCavAtomsFromFile.Enabled);
    tree.OffCtl.ShowCavityButton.Checked = true;
    tree.ShowCavityButtonClick();
    EXPECT_TRUE(CurScene().IsoData.Enabled);
    EXPECT_TRUE(CurScene().IsoData.FCavSurf);
    EXPECT_EQ(CurScene().IsoData.FTrCount, 4);
    EXPECT_EQ(CurScene().IsoData.FLCount, 12); // the edges of every face
    tree.OffCtl.ShowCavityButton.Checked = false;
    tree.ShowCavityButtonClick();
    EXPECT_FALSE(CurScene().IsoData.Enabled);

    const auto dir = qvtest::TempDir("cav-atoms");
    const std::string xyz = (dir / "atoms.xyz").string();
    std::ofstream(xyz) << "2\n\nO 0 0 0\nH 0.96 0 0\n";
    std::string offered;
    auto offer = [&](const std::string& answer) {
        qvtest::OnQuestion<TAtomsFileQuestion>(tree.Hooks, [&offered, answer](TAtomsFileQuestion& q) {
            offered = q.DefaultName;
            q.FileName = answer;
            return !answer.empty();
        });
    };
    offer(xyz);
    tree.LoadCavAtomsFromFileClick();
    EXPECT_EQ(offered.substr(offered.size() - 9), "tetra.xyz");
    // The extension is the file name's own: a "." of a folder is none.
    const std::string mesh = data.fFileName;
    for (const auto& [name, want] : std::vector<std::pair<std::string, std::string>>{
             {"/runs/v1.2/cavity", "/runs/v1.2/cavity.xyz"}, {"/runs/v1.2/cav.off", "/runs/v1.2/cav.xyz"}}) {
        data.fFileName = name;
        tree.OffCtl.LoadCavAtomsFromFile.Enabled = true;
        offer(std::string());
        tree.LoadCavAtomsFromFileClick();
        EXPECT_EQ(offered, want);
    }
    data.fFileName = mesh;
    offer(xyz);
    tree.LoadCavAtomsFromFileClick();
    EXPECT_EQ(data.Job(0)->fatoms.fcount, 2);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 2);
    EXPECT_FALSE(tree.OffCtl.LoadCavAtomsFromFile.Enabled);
    CurScene().IsoData.FullClear();
}

TEST(MeshNodesTest, GeometryNodeShowsStlTriangles) {
    InitCurrentMolecule();
    TResultData data;
    const auto dir = qvtest::TempDir("stl-node");
    const std::string path = (dir / "one.stl").string();
    std::ofstream(path) << "solid s\nfacet normal 0 0 1\nouter loop\nvertex 0.0 0.0 0.0\nvertex 10.0 0.0 0.0\n"
                           "vertex 0.0 10.0 0.0\nendloop\nendfacet\nendsolid s\n";
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_EQ(data.fjobscount, 1) << data.FLoadMessage;
    TResultDataTree tree{data, CurrentMolecule(), CurPicture(), CurScene()};
    tree.UpdateWithData();
    TTreeNode* g = FirstOf(tree, TNodeKind::Main);
    ASSERT_NE(g, nullptr);
    tree.datatreeChange(g);
    EXPECT_TRUE(CurScene().IsoData.Enabled);
    EXPECT_EQ(CurScene().IsoData.FTrCount, 1);
    EXPECT_NEAR(CurScene().IsoData.GetPos(1).x, 1.0, 1e-12); // 10 mm at 10 mm per angstrom
    CurScene().IsoData.FullClear();
}

} // namespace
