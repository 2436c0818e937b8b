// Cube nodes and the cube panel headless: the map-other list and colouring,
// the contour steps, kept surfaces and their limit, the legend, the column
// import and export, the plane kept between presses, and refusals of texts
// that are no numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "explorer_requests.h"
#include "explorer/results_tree.h"
#include "molecule/current_molecule.h"
#include "orbitals/volume_grid.h"
#include "platform/notifier.h"
#include "render/draw_frame.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "scene/isosurface_figures.h"
#include "scene/overlay_objects.h"
#include "scene/color_scale_legend.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "installed_picture.h"
#include "installed_molecule.h"

namespace cubenodestest {

// A grid job of n^3 points from -1 to 1 with the given values.
TSurfGeometry& AddGrid(TResultData& data, int n, const std::string& name, const std::function<double(const TVect&)>& f) {
    TJobData& job = *data.NewJob();
    job.ftype = jtcube;
    job.fname = name;
    auto g = std::make_unique<TSurfGeometry>(&job);
    const double step = 2.0 / (n - 1);
    g->SetCubeCoords(-1, -1, -1, step, step, step, n, n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            for (int k = 0; k < n; ++k) g->V(i, j, k) = f({-1 + i * step, -1 + j * step, -1 + k * step});
    g->Name = name;
    g->existing = true;
    TSurfGeometry& r = *g;
    job.fMainGeometry = std::move(g);
    return r;
}

double Sphere(const TVect& p) { return 0.6 - std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z); }

TTreeNode* CubeNode(TResultDataTree& tree, int index) {
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == TNodeKind::Surf && index-- == 0) return n;
    return nullptr;
}

struct TCubesFixture : ::testing::Test {
    TResultData data;
    std::unique_ptr<TResultDataTree> tree;
    qv::HeadlessNotifier& notes = qv::GetHeadlessNotifier();

    void SetUp() override {
        InitCurrentMolecule();
        ClearKeptIsoData(CurScene());
        ClearObjects(CurPicture(), CurScene());
        AddGrid(data, 21, "first", Sphere);
        AddGrid(data, 21, "second", [](const TVect& p) { return p.z; });
        tree = std::make_unique<TResultDataTree>(data, CurrentMolecule(), CurPicture(), CurScene());
        tree->UpdateWithData();
        tree->datatreeChange(CubeNode(*tree, 0));
        notes.quiet = true;
        notes.Clear();
    }
    void TearDown() override {
        tree.reset();
        CurScene().IsoData.FullClear();
        ClearKeptIsoData(CurScene());
        ClearObjects(CurPicture(), CurScene());
    }
    void Press(TCheckState& b, void (TResultDataTree::*handler)(), bool down = true) {
        b.Checked = down;
        (tree.get()->*handler)();
    }
};

} // namespace cubenodestest

using namespace cubenodestest;

TEST_F(TCubesFixture, FocusFillsThePanelAndMapOtherColoursByTheSecondCube) {
    TSurfPanelControls& c = tree->SurfCtl;
    EXPECT_TRUE(tree->Panels.surfpanel);
    EXPECT_TRUE(c.OtherCubsCombo.Enabled);
    EXPECT_EQ(c.OtherCubsCombo.Items, (std::vector<std::string>{"", "2"}));
    EXPECT_TRUE(c.LoadAtomsButton.Enabled); // written without atoms
    Press(c.ShowSurfaceButton, &TResultDataTree::ShowSurfaceButtonClick);
    ASSERT_GT(CurScene().IsoData.FCount, 0);
    EXPECT_TRUE(CurScene().IsoData.commoncolor);
    c.OtherCubsCombo.ItemIndex = 1;
    tree->OtherCubsComboChange();
    EXPECT_FALSE(CurScene().IsoData.commoncolor);
    // The colours follow cube 2's value z between -0.1 and 0.1.
    DefineColorsRangeBySurfaces(CurPicture(), DrawScheme(CurPicture()).isostyle.mapsurfaces);
    for (int i = 0; i < CurScene().IsoData.FCount; i += 41) {
        const TIsoDataPoint& p = CurScene().IsoData.FPoints[size_t(i)];
        const fColor want = ColorFromPreDefinedRange(CurPicture(), (p.pos.z + 0.1) / 0.2);
        ASSERT_NEAR(p.col.red, want.red, 1e-9);
        ASSERT_NEAR(p.col.blue, want.blue, 1e-9);
    }
    // A number that names no cube draws nothing.
    c.OtherCubsText = "7";
    tree->DoubleSignedButtonClick();
    EXPECT_EQ(CurScene().IsoData.FCount, 0);
    // On the second cube, the list offers the first; leaving a cube removes the mesh.
    tree->datatreeChange(CubeNode(*tree, 1));
    EXPECT_EQ(c.OtherCubsCombo.Items, (std::vector<std::string>{"", "1"}));
    EXPECT_TRUE(c.OtherCubsText.empty());
    EXPECT_TRUE(c.ShowSurfaceButton.Checked); // the display stays on and is drawn for the new cube
    EXPECT_GT(CurScene().IsoData.FCount, 0);
    tree->selectednode->LostFocus();
    EXPECT_FALSE(tree->Panels.surfpanel);
    EXPECT_FALSE(CurScene().IsoData.Enabled);
    EXPECT_EQ(CurScene().IsoData.FCount, 0);
}

TEST_F(TCubesFixture, ContourSteps) {
    TSurfPanelControls& c = tree->SurfCtl;
    for (int i = 0; i < 5; ++i) tree->SpeedButton6Click();
    EXPECT_EQ(c.surfvaledit.Text, "0.248832");
    tree->SpeedButton7Click();
    EXPECT_EQ(c.surfvaledit.Text, "0.207360");
    c.surfvaledit.Text = "abc";
    tree->SpeedButton6Click();
    EXPECT_EQ(c.surfvaledit.Text, "abc");
    EXPECT_TRUE(notes.messages.empty());
    // Shown surfaces follow the step.
    c.surfvaledit.Text = "0.1";
    Press(c.ShowSurfaceButton, &TResultDataTree::ShowSurfaceButtonClick);
    const int before = CurScene().IsoData.FCount;
    c.surfvaledit.Text = "0.5";
    tree->SpeedButton6Click();
    EXPECT_LT(CurScene().IsoData.FCount, before);
}

TEST_F(TCubesFixture, TextsThatAreNoNumbersLeaveTheSurface) {
    TSurfPanelControls& c = tree->SurfCtl;
    Press(c.ShowSurfaceButton, &TResultDataTree::ShowSurfaceButtonClick);
    const int count = CurScene().IsoData.FCount;
    ASSERT_GT(count, 0);
    struct TCase {
        TLineEditState* edit;
        void (TResultDataTree::*handler)();
        bool mapped;
    } cases[] = {{&c.surfvaledit, &TResultDataTree::surfvaleditKeyDown, false},
                 {&c.MinValEdit, &TResultDataTree::MinValEditKeyDown, true}};
    for (const TCase& k : cases) {
        c.OtherCubsText = k.mapped ? "2" : "";
        const std::string old = k.edit->Text;
        k.edit->Text = "0,1x";
        notes.Clear();
        (tree.get()->*k.handler)();
        ASSERT_EQ(notes.messages.size(), 1u);
        EXPECT_EQ(notes.messages[0].text, "'0,1x' is not a valid floating point value");
        EXPECT_EQ(CurScene().IsoData.FCount, count);
        k.edit->Text = old;
    }
}

TEST_F(TCubesFixture, KeptSurfacesUpToTheirLimit) {
    TSurfPanelControls& c = tree->SurfCtl;
    Press(c.ShowSurfaceButton, &TResultDataTree::ShowSurfaceButtonClick);
    const int count = CurScene().IsoData.FCount;
    EXPECT_TRUE(tree->SpeedButton1Click());
    EXPECT_EQ(OtherIsoDataCount(CurScene()), 1);
    EXPECT_EQ(KeptIsoData(CurScene(), 0)->FCount, count);
    EXPECT_FALSE(c.ShowSurfaceButton.Checked);
    EXPECT_FALSE(CurScene().IsoData.Enabled);
    for (int i = 1; i < MaxKeptIsoData; ++i) ASSERT_TRUE(tree->SpeedButton1Click());
    notes.Clear();
    EXPECT_FALSE(tree->SpeedButton1Click());
    EXPECT_EQ(OtherIsoDataCount(CurScene()), MaxKeptIsoData);
    ASSERT_EQ(notes.messages.size(), 1u);
    tree->SpeedButton4Click();
    EXPECT_EQ(OtherIsoDataCount(CurScene()), 0);
}

TEST_F(TCubesFixture, LegendIsAddedOnceAndRemoved) {
    TSurfPanelControls& c = tree->SurfCtl;
    CurPicture().ImageWidth = 400;
    CurPicture().ImageHeight = 300;
    int hooks = 0;
    tree->Hooks.LegendAdded = [&] { ++hooks; };
    Press(c.DrawMapButton, &TResultDataTree::DrawMapButtonClick);
    Press(c.DrawMapButton, &TResultDataTree::DrawMapButtonClick);
    ASSERT_EQ(CurScene().ObjectsCount, 3); // the legend and its two value labels
    EXPECT_EQ(hooks, 1);
    const auto* legend = dynamic_cast<TPutingColorMap*>(CurScene().Objects[0]);
    ASSERT_NE(legend, nullptr);
    EXPECT_EQ(legend->Fpos1.x, 140);
    EXPECT_EQ(legend->Fpos1.y, 30);
    EXPECT_EQ(legend->Fpos2.x, 260);
    EXPECT_EQ(legend->Fpos2.y, 60);
    Press(c.DrawMapButton, &TResultDataTree::DrawMapButtonClick, false);
    EXPECT_EQ(CurScene().ObjectsCount, 0);
}

TEST_F(TCubesFixture, ColumnExportAndImport) {
    const std::vector<double> values = tree->ExportCubeColumn();
    ASSERT_EQ(values.size(), 21u * 21 * 21);
    // x outermost, z innermost.
    EXPECT_NEAR(values[1], Sphere({-1, -1, -0.9}), 1e-12);
    EXPECT_NEAR(values[21 * 21], Sphere({-0.9, -1, -1}), 1e-12);
    std::vector<double> short_(values.begin(), values.end() - 1);
    EXPECT_FALSE(tree->ImportCubeColumn(short_));
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "The number of points in the table differs from the number of points in current cube.");
    EXPECT_DOUBLE_EQ(static_cast<TSurfNodeData*>(tree->selectednode)->Grid()->fValues[1], values[1]);
    std::vector<double> doubled = values;
    for (double& v : doubled) v *= 2;
    EXPECT_TRUE(tree->ImportCubeColumn(doubled));
    const TSurfGeometry& g = *static_cast<const TSurfGeometry*>(data.Job(0)->fMainGeometry.get());
    EXPECT_DOUBLE_EQ(g.fValues[5], 2 * values[5]);
}

TEST_F(TCubesFixture, MappedPlaneAndSpheresButtons) {
    TSurfPanelControls& c = tree->SurfCtl;
    TSurfGeometry* g = static_cast<TSurfNodeData*>(tree->selectednode)->Grid();
    Press(c.ShowPlaneButton, &TResultDataTree::ShowPlaneButtonClick);
    ASSERT_GT(CurScene().IsoData.FCount, 0);
    const TSurfGeometry* aux = g->FFiguresCube.get();
    Press(c.ShowPlaneButton, &TResultDataTree::ShowPlaneButtonClick, false);
    EXPECT_EQ(CurScene().IsoData.FCount, 0);
    tree->FPlanePos = {0, 0, 0.3};
    Press(c.ShowPlaneButton, &TResultDataTree::ShowPlaneButtonClick);
    EXPECT_EQ(g->FFiguresCube.get(), aux); // moved along its normal: the distances stay
    EXPECT_NEAR(CurScene().IsoData.FPoints[0].pos.z, 0.3, 1e-9);
    // The spheres release the plane and enable their scale.
    EXPECT_FALSE(c.BearScaleCombo.Enabled);
    Press(c.ShowBearButton, &TResultDataTree::ShowBearButtonClick);
    EXPECT_TRUE(c.BearScaleCombo.Enabled);
    EXPECT_FALSE(c.ShowPlaneButton.Checked);
    Press(c.ShowBearButton, &TResultDataTree::ShowBearButtonClick, false);
    EXPECT_FALSE(c.BearScaleCombo.Enabled);
}

TEST_F(TCubesFixture, OrbitalCommandsNeedTheirPieces) {
    // No geometry node is selected: nothing happens.
    int calls = 0;
    qvtest::OnRequest<TRenderOrbitalsRequest>(tree->Hooks, [&](const TRenderOrbitalsRequest&) { ++calls; });
    tree->MenuItemClick("RenderOrbitalsItem", 0);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(notes.messages.empty());
}
