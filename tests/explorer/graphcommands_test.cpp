// The graph, step-series and trajectory-analysis commands of the results window: what
// they hand to the graph windows and the data table, their refusals, and that none of
// their menu items is a stand-in any more.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "explorer_requests.h"
#include "read_as_opened.h"
#include "test_data.h"
#include "explorer/results_animation.h"
#include "explorer/trajectory_measures.h"
#include "explorer/results_tree.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "foundation/arrays.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "scene/shown_vectors.h"
#include "installed_molecule.h"

namespace {

TJobData* AddWater(TResultData& data, double turn, double energy) {
    TJobData* job = data.NewJob();
    job->ftype = jtsingle;
    job->fname = "Water";
    for (int z : {8, 1, 1}) job->fatoms.Add(z);
    TMainGeometry& g = *job->fMainGeometry;
    TRotMatrix r = ZAxisRotationMatrix(turn);
    for (TVect v : {TVect{0, 0, 0}, TVect{0.96, 0, 0}, TVect{-0.24, 0.93, 0}}) g.Add(RotateVect(v, r));
    g.existing = true;
    g.FHasEnergy = energy != 0;
    g.FEnergy = energy;
    job->UnderAssignCoords();
    job->SupplyBonds();
    return job;
}

struct TGraphCall {
    std::vector<double> x, y;
    std::vector<bool> hasy;
    std::string chart, xname, yname;
    int recount = -1;
    int calls = 0;
};

struct TTwoWaters {
    TTwoWaters(double e1 = -76.4, double e2 = -76.41) {
        InitCurrentMolecule();
        AddWater(data, 0, e1);
        AddWater(data, 1.2, e2);
        data.FShowAsUpNode = true;
        tree.UpdateWithData(0);
        FocusFile();
        TExplorerHooks& h = tree.Hooks;
        qvtest::OnRequest<TCustomGraphRequest>(h, [this](const TCustomGraphRequest& r) {
            call = {};
            for (int i = 0; i < r.X.Count(); ++i) {
                call.x.push_back(r.X[i]);
                call.y.push_back(r.Y[i]);
                call.hasy.push_back(r.HasY[i]);
            }
            call.chart = r.ChartName;
            call.xname = r.XName;
            call.yname = r.YName;
            call.recount = r.RecountType;
            ++calls;
        });
        qvtest::OnRequest<TCustomDataGraphRequest>(h, [this](const TCustomDataGraphRequest& r) {
            call = {};
            for (int i = 0; i < r.X.Count(); ++i) {
                call.x.push_back(r.X[i]);
                call.y.push_back(r.Y[i]);
            }
            call.chart = r.ChartName;
            call.xname = r.XName;
            call.yname = r.YName;
            call.recount = r.RecountEnabled ? 1 : 0;
            ++calls;
        });
        qvtest::OnRequest<TExportTableRequest>(h, [this](const TExportTableRequest& r) {
            table = r.Rows;
            tablecaption = r.Caption;
        });
    }
    void FocusFile() {
        for (TTreeNode* n : tree.Nodes())
            if (n->Data->Kind() == TNodeKind::Result) tree.datatreeChange(n);
    }
    void Select(std::initializer_list<int> nums) {
        CurrentMolecule().DeselectAll();
        for (int a : nums) CurrentMolecule().AddSelected(a, true, false);
    }
    TResultData data;
    TResultDataTree tree{data, CurrentMolecule(), CurPicture(), CurScene()};
    TGraphCall call;
    int calls = 0;
    std::vector<std::vector<std::string>> table;
    std::string tablecaption;
    qv::HeadlessNotifier notes;
    qv::ScopedNotifier scope{notes};
};

} // namespace

TEST(TrajectoryMeasures, AnglesAndDistances) {
    const TVect z{0, 0, 1};
    const TVect n120{0, std::sin(120 * M_PI / 180), std::cos(120 * M_PI / 180)};
    EXPECT_NEAR(PlanesAngleDeg(z, n120), 60, 1e-9);
    EXPECT_NEAR(PlanesAngleDeg(z, TVect{0, 1, 0}), 90, 1e-9);
    EXPECT_NEAR(PlaneVectorAngleDeg(z, TVect{1, 1, 0}), 0, 1e-9);
    EXPECT_NEAR(PlaneVectorAngleDeg(z, TVect{0, 0, -2}), 90, 1e-9);
    EXPECT_NEAR(PlaneVectorAngleDeg(z, TVect{1, 0, 1}), 45, 1e-9);
    EXPECT_NEAR(DirectionsAngleDeg(TVect{1, 0, 0}, TVect{-1, 0, 0}), 180, 1e-9);
    EXPECT_NEAR(PointPlaneDistance(TVect{3, 4, -2}, TVect{1, 1, 0}, TVect{0, 0, 5}), 2, 1e-12);
    EXPECT_NEAR(PointLineDistance(TVect{0, 3, 4}, TVect{7, 0, 0}, TVect{2, 0, 0}), 5, 1e-12);
}

TEST(GraphCommands, PlaneVectorAngleAndAtomDistancesOverATrajectory) {
    TTwoWaters t;
    t.Select({0, 1, 2});
    t.tree.MenuItemClick("AddPlanesBy3AtomsAction", 0);
    t.FocusFile();
    t.Select({0, 1});
    t.tree.MenuItemClick("AddVectorsBy2AtomsAction", 0);
    t.FocusFile();
    ASSERT_TRUE(t.notes.messages.empty()) << t.notes.messages[0].text;
    // The O-H vector lies in the molecular plane: 0 degrees in both steps.
    t.tree.MenuItemClick("TrajGraphPlaneVectAngleAction", 0);
    ASSERT_EQ(t.calls, 1);
    EXPECT_EQ(t.call.chart, "Parameter values in trajectory");
    EXPECT_EQ(t.call.yname, "Angle");
    EXPECT_EQ(t.call.recount, 0);
    ASSERT_EQ(t.call.y.size(), 2u);
    EXPECT_EQ(t.call.x, (std::vector<double>{1, 2}));
    for (double v : t.call.y) EXPECT_NEAR(v, 0, 1e-6);
    // The second hydrogen lies in the plane and 0.93 from the O-H line.
    t.Select({2});
    t.tree.MenuItemClick("TrajGraphPlaneAtomDistAction", 0);
    for (double v : t.call.y) EXPECT_NEAR(v, 0, 1e-6);
    t.tree.MenuItemClick("TrajGraphVectAtomDistAction", 0);
    EXPECT_EQ(t.call.yname, "Distance");
    for (double v : t.call.y) EXPECT_NEAR(v, 0.93, 1e-6);
    // The refusals, with their messages, draw nothing.
    const int before = t.calls;
    const std::pair<const char*, const char*> refusals[] = {
        {"TrajGraphAngle2VectsAction", "The geometries must contain 2 vectors"},
        {"TrajGraphAngle2PlanesAction", "The geometries must contain 2 planes"}};
    for (const auto& [item, text] : refusals) {
        t.notes.messages.clear();
        t.tree.MenuItemClick(item, 0);
        ASSERT_EQ(t.notes.messages.size(), 1u) << item;
        EXPECT_EQ(t.notes.messages[0].text, text);
    }
    t.Select({0, 1});
    t.notes.messages.clear();
    t.tree.MenuItemClick("TrajGraphVectAtomDistAction", 0);
    EXPECT_EQ(t.notes.messages.at(0).text, "The geometries must contain 1 selected atom");
    EXPECT_EQ(t.calls, before);
    // A distance by the selected atoms in each geometry.
    t.tree.MenuItemClick("TrajGraphSelParamAction", 0);
    EXPECT_EQ(t.call.yname, VariName(CurrentMolecule().selected.GetVariOrExcept()));
    for (double v : t.call.y) EXPECT_NEAR(v, 0.96, 1e-6);
}

TEST(GraphCommands, EnergyGraphsMarkMissingEnergiesAndRefuseWithoutThem) {
    TTwoWaters t(-76.4, 0);
    t.tree.MenuItemClick("TrajGraphEnergyAction", 0);
    EXPECT_EQ(t.call.chart, "Energies in trajectory");
    EXPECT_EQ(t.call.recount, 4);
    EXPECT_EQ(t.call.hasy, (std::vector<bool>{true, false}));
    // All loaded structures: every main geometry needs an energy.
    t.tree.MenuItemClick("ResEnergyvsstepN1", 0);
    EXPECT_EQ(t.notes.messages.back().text, "Energies not found in the file!");
    t.tree.MenuItemClick("ResBOMDTotEnergy1", 0);
    EXPECT_EQ(t.notes.messages.back().text, "BOMD energies not found in the file!");
    t.data.Job(1)->fMainGeometry->FHasEnergy = true;
    t.data.Job(1)->fMainGeometry->FEnergy = -76.5;
    t.tree.MenuItemClick("ResEnergyvsstepN1", 0);
    EXPECT_EQ(t.call.chart, "Energies");
    EXPECT_EQ(t.call.x, (std::vector<double>{1, 2}));
    EXPECT_EQ(t.call.y, (std::vector<double>{-76.4, -76.5}));
    EXPECT_EQ(t.call.recount, 1);
}

TEST(GraphCommands, ClusterAndCoordinateTables) {
    TTwoWaters t;
    t.tree.MenuItemClick("TrajClustersAction", 0);
    EXPECT_EQ(t.tablecaption, "Monomers, dimers, trimers, etc.");
    ASSERT_EQ(t.table.size(), 3u);
    EXPECT_EQ(t.table[0], (std::vector<std::string>{"", "1"}));
    EXPECT_EQ(t.table[1], (std::vector<std::string>{"1", "1"}));
    EXPECT_EQ(t.table[2], (std::vector<std::string>{"2", "1"}));
    t.tree.MenuItemClick("TrajCoordsTableAction", 0);
    EXPECT_EQ(t.tablecaption, "Atomic coordinates in trajectory");
    ASSERT_EQ(t.table.size(), 3u);
    ASSERT_EQ(t.table[0].size(), 9u);
    EXPECT_EQ(t.table[0][0], "X1");
    EXPECT_EQ(t.table[0][8], "Z3");
    EXPECT_EQ(t.table[1][3], "0.960000000000");
}

TEST(GraphCommands, StepSeriesSaveThroughTheChosenFile) {
    TTwoWaters t;
    const std::filesystem::path dir = qvtest::TempDir("graphcommands-save");
    const std::string file = (dir / "traj.xyz").string();
    std::string proposed;
    qvtest::OnQuestion<TXyzSaveFileQuestion>(t.tree.Hooks, [&](TXyzSaveFileQuestion& q) {
        proposed = q.DefaultName;
        q.FileName = file;
        return true;
    });
    t.tree.MenuItemClick("SavetrajectorystepsasmultipleXYZfile1", 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    // Two structures of three atoms each, with their energies.
    EXPECT_EQ(text.str().rfind("     3\r\nStep 1: E=-76.4\r\n", 0), 0u);
    EXPECT_NE(text.str().find("     3\r\nStep 2: E=-76.41\r\n"), std::string::npos);
    int lines = 0;
    for (char c : text.str()) lines += c == '\n';
    EXPECT_EQ(lines, 10);
    EXPECT_TRUE(t.notes.messages.empty());
}

TEST(GraphCommands, NoGraphOrTrajectoryItemIsAStandIn) {
    TTwoWaters t;
    std::vector<std::pair<std::string, int>> items;
    std::function<void(const TMenuItemState&)> walk = [&](const TMenuItemState& m) {
        if (m.Items.empty()) items.push_back({m.Name, m.Tag});
        for (const TMenuItemState& i : m.Items) walk(i);
    };
    walk(t.tree.OptConvergencePopup);
    walk(t.tree.ScanGraphPopup);
    walk(t.tree.ResultDataPopup);
    walk(*t.tree.JobToolsPopup.Find("JobTrajAnalysisMenu"));
    for (const char* n : {"Savescananimation1", "SavescanstepsasmultipleXYZfile1", "Showscannedparameteronimage1"})
        items.push_back({n, 0});
    EXPECT_EQ(t.tree.OptConvergencePopup.Find("ProximitytosymmetrypointgroupvsstepN1")->Items.size(), 100u);
    t.Select({0, 1});
    for (const auto& [name, tag] : items) {
        if (name == "ProxPointGroupItem" && tag > 0) continue;
        t.notes.messages.clear();
        EXPECT_NO_THROW(t.tree.MenuItemClick(name, tag)) << name;
        for (const auto& m : t.notes.messages)
            EXPECT_EQ(m.text.find("not available"), std::string::npos) << name << ": " << m.text;
    }
}

// An optimisation whose points between the first and the last hold no structure (Molpro 2012
// writes them to its log file): the trajectory tools and the proximity graph take the points that
// hold one, and say nothing of atoms that differ.
TEST(GraphCommands, PointsWithoutStructuresAreLeftOutOfTrajectoryTools) {
    const char* file = "molpro/cclib__basicMolpro2012--dvb_gopt.out";
    QV_REQUIRE_TESTDATA(file);
    InitCurrentMolecule();
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    qv::ScopedNotifier scope(notes);
    TResultData data;
    const std::string path = qvtest::TestDataFile(file).string();
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_EQ(data.fjobscount, 1);
    ASSERT_EQ(data.Job(0)->GeometriesCount(), 8);
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    TTreeNode* steps = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == TNodeKind::StepsCommon) steps = n;
    ASSERT_NE(steps, nullptr);
    tree.datatreeChange(steps);
    std::vector<std::vector<std::string>> table;
    qvtest::OnRequest<TExportTableRequest>(tree.Hooks, [&](const TExportTableRequest& r) { table = r.Rows; });
    std::vector<double> x;
    qvtest::OnRequest<TCustomDataGraphRequest>(tree.Hooks, [&](const TCustomDataGraphRequest& r) {
        x.clear();
        for (int i = 0; i < r.X.Count(); ++i) x.push_back(r.X[i]);
    });
    qvtest::OnQuestion<TPointGroupQuestion>(tree.Hooks, [](TPointGroupQuestion&) { return true; });
    tree.MenuItemClick("TrajCoordsTableAction", 0);
    EXPECT_TRUE(notes.messages.empty()) << notes.messages.at(0).text;
    ASSERT_EQ(table.size(), 3u);  // the header, the start and the optimised structure
    EXPECT_EQ(table[0].size(), 60u);
    tree.datatreeChange(steps);
    tree.MenuItemClick("ProxPointGroupItem", -1);
    EXPECT_EQ(x, (std::vector<double>{1, 8}));
}

TEST(GraphCommands, AnimationsAndStepSeriesFromTheirMenusOnRealFiles) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log");
    InitCurrentMolecule();
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    qv::ScopedNotifier scope(notes);
    TResultData data;
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log").string();
    data.ReadFromFile(path, WatchFileType(path));
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    TResultAnimation anim(tree);
    tree.Animation = &anim;
    tree.UpdateWithData(0);
    std::vector<std::string> calls;
    qvtest::OnRequest<TOptFramesRequest>(tree.Hooks, [&](const TOptFramesRequest& r) {
        calls.push_back("opt " + std::to_string(r.JobNum) + " " + std::to_string(r.ScanNum));
    });
    qvtest::OnRequest<TScanFramesRequest>(tree.Hooks, [&](const TScanFramesRequest& r) {
        calls.push_back("scan " + std::to_string(r.JobNum));
    });
    qvtest::OnRequest<TTrajFramesRequest>(tree.Hooks, [&](const TTrajFramesRequest&) { calls.push_back("traj"); });
    const std::filesystem::path dir = qvtest::TempDir("graphcommands-series");
    std::string target;
    qvtest::OnQuestion<TXyzSaveFileQuestion>(tree.Hooks, [&](TXyzSaveFileQuestion& q) {
        q.FileName = target;
        return !target.empty();
    });
    std::vector<int> scangraphs;
    qvtest::OnRequest<TScanGraphRequest>(tree.Hooks, [&](const TScanGraphRequest& r) {
        scangraphs.push_back(r.JobNum * 10 + r.GraphType);
    });
    auto first = [&](TNodeKind k) -> TTreeNode* {
        for (TTreeNode* n : tree.Nodes())
            if (n->Data->Kind() == k) return n;
        return nullptr;
    };
    auto lines = [](const std::string& file) {
        std::ifstream in(file);
        int n = 0;
        for (std::string l; std::getline(in, l);) ++n;
        return n;
    };
    // The job node: scan animation, scan steps (the last step of every section) and the scan graph.
    ASSERT_NE(first(TNodeKind::Job), nullptr);
    tree.datatreeChange(first(TNodeKind::Job));
    tree.MenuItemClick("Savescananimation1", 0);
    target = (dir / "scan.xyz").string();
    tree.MenuItemClick("SavescanstepsasmultipleXYZfile1", 0);
    const TJobData& job = *data.Job(0);
    const int natoms = job.fatoms.Count();
    EXPECT_EQ(lines(target), job.fScanCount * (natoms + 2));
    tree.MenuItemClick("Energyvsscanstep1", 0);
    EXPECT_EQ(scangraphs, (std::vector<int>{0}));
    // A section node: its animation and every step of it.
    TTreeNode* section = first(TNodeKind::StepsCommon);
    ASSERT_NE(section, nullptr);
    tree.datatreeChange(section);
    tree.MenuItemClick("Saveanimation1", 0);
    target = (dir / "opt.xyz").string();
    tree.MenuItemClick("SaveoptimizationstepsasmultipleXYZfile1", 0);
    const TScanSectionRec& sec = job.fScanBorders[0];
    EXPECT_EQ(lines(target), (sec.lastgeometry - sec.firstgeometry + 1) * (natoms + 2));
    // The results node: the trajectory animation.
    tree.MenuItemClick("Saveanimation2", 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"scan 0", "opt 0 0", "traj"}));
    for (const auto& m : notes.messages) EXPECT_EQ(m.text.find("not available"), std::string::npos) << m.text;
}

namespace {

// "Save scan steps as multiple XYZ file" of an IRC whose points the output holds no structures of
// (its trajectory file is not beside it) says so, naming the file, and asks for no file name.
TEST(GraphCommands, StepSeriesWithoutStructuresSayWhyAndWriteNothing) {
    InitCurrentMolecule();
    qv::HeadlessNotifier notes;
    notes.quiet = true;
    qv::ScopedNotifier scope(notes);
    const std::filesystem::path dir = qvtest::TempDir("graphcommands-irc-alone");
    std::filesystem::copy_file(qvtest::FixtureFile("orca/irc/hcn_irc.out"), dir / "hcn_irc.out",
                               std::filesystem::copy_options::overwrite_existing);
    TResultData data;
    const std::string path = (dir / "hcn_irc.out").string();
    data.ReadFromFile(path, WatchFileType(path));
    ASSERT_EQ(data.fjobscount, 2);
    TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    int asked = 0;
    qvtest::OnQuestion<TXyzSaveFileQuestion>(tree.Hooks, [&](TXyzSaveFileQuestion& q) {
        ++asked;
        q.FileName = (dir / "saved.xyz").string();
        return true;
    });
    TTreeNode* irc = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (!irc && n->Data->Kind() == TNodeKind::Job && n->Data->fjobnum == 1) irc = n;
    ASSERT_NE(irc, nullptr);
    tree.datatreeChange(irc);
    tree.MenuItemClick("SavescanstepsasmultipleXYZfile1", 0);
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text.rfind("None of these points holds a structure: there is nothing to save.", 0), 0u);
    EXPECT_NE(notes.messages[0].text.find("hcn_irc_IRC_Full_trj.xyz"), std::string::npos) << notes.messages[0].text;
    EXPECT_EQ(asked, 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "saved.xyz"));
}

// The graphs of the scan graph popup (a job) and of a section's convergence popup are offered only
// where their points have values, as the IR spectrum is: the non-relaxed ORCA scan gives energies
// but no gradients ("Max gradient vs scan step" showed "???" on empty axes), the relaxed Gaussian
// scan both; the IRC whose points the output holds no structures of has energies and gradients but
// nothing to measure a parameter on; a dynamics run's steps have energies alone; the frames of a
// trajectory have no energy for the "Energy" graph of the job's trajectory analysis.
TEST(GraphCommands, GraphsAreOfferedWhereTheirPointsHaveValues) {
    QV_REQUIRE_TESTDATA("orca/cclib__basicORCA6.0--dvb_scan_unrelaxed.out");
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log");
    QV_REQUIRE_TESTDATA("gaussian/cclib__dvb_bomd.out");
    InitCurrentMolecule();
    const std::filesystem::path dir = qvtest::TempDir("graphcommands-offered");
    std::filesystem::copy_file(qvtest::FixtureFile("orca/irc/hcn_irc.out"), dir / "hcn_irc.out",
                               std::filesystem::copy_options::overwrite_existing);
    const std::vector<std::string> scan = {"Energyvsscanstep1", "RMSgradientvsscanstep1", "Maxgradientvsscanstep1",
                                           "Energyvsparameterspecifiedbyselectedatoms1",
                                           "Parameterspecifiedbyselectedatomsvsscanstep1", "N3dscangraph1"};
    const std::vector<std::string> section = {"EnergyvsstepN1", "MaxforcevsstepN1", "RMSforcevsstepN1",
                                              "LambdasvsStepN1", "DeltaenergyvsstepN1",
                                              "ProximitytosymmetrypointgroupvsstepN1"};
    const struct {
        std::string file;
        int job;
        std::vector<bool> scan, section;
    } cases[] = {
        {qvtest::TestDataFile("orca/cclib__basicORCA6.0--dvb_scan_unrelaxed.out").string(), 0,
         {true, false, false, true, true, false}, {}},
        {qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log").string(), 0,
         {true, true, true, true, true, false}, {true, true, true, false, false, true}},
        {(dir / "hcn_irc.out").string(), 1, {true, true, true, false, false, false}, {}},
        // A dynamics run: its steps' energies, no gradients.
        {qvtest::TestDataFile("gaussian/cclib__dvb_bomd.out").string(), 0, {false, false, false, false, false, false},
         {true, false, false, false, false, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        TResultData data;
        data.ReadFromFile(c.file, WatchFileType(c.file));
        TResultDataTree tree(data, CurrentMolecule(), CurPicture(), CurScene());
        tree.UpdateWithData(0);
        auto node = [&](TNodeKind kind) -> TTreeNode* {
            for (TTreeNode* n : tree.Nodes())
                if (n->Data->Kind() == kind && n->Data->fjobnum == c.job) return n;
            return nullptr;
        };
        ASSERT_NE(node(TNodeKind::Job), nullptr);
        tree.datatreeChange(node(TNodeKind::Job));
        EXPECT_TRUE(tree.JobToolsPopup.Find("TrajGraphEnergyAction")->Enabled);
        tree.ScanGraphPopupPopup();
        for (size_t i = 0; i < scan.size(); ++i)
            EXPECT_EQ(tree.ScanGraphPopup.Find(scan[i])->Enabled, c.scan[i]) << scan[i];
        if (c.section.empty()) continue;
        ASSERT_NE(node(TNodeKind::StepsCommon), nullptr);
        tree.datatreeChange(node(TNodeKind::StepsCommon));
        tree.OptConvergencePopupPopup();
        for (size_t i = 0; i < section.size(); ++i)
            EXPECT_EQ(tree.OptConvergencePopup.Find(section[i])->Enabled, c.section[i]) << section[i];
    }
    // The energy graph of a job's trajectory analysis: not for the frames of an xtc trajectory,
    // which have none.
    const char* xtc = "generated/gromacs/traj.xtc";
    QV_REQUIRE_TESTDATA(xtc);
    const std::unique_ptr<TResultData> data = qvtest::ReadAsOpened(qvtest::TestDataFile(xtc));
    ASSERT_EQ(data->fjobscount, 1);
    ASSERT_GT(data->Job(0)->GeometriesCount(), 1);
    TResultDataTree tree(*data, CurrentMolecule(), CurPicture(), CurScene());
    tree.UpdateWithData(0);
    TTreeNode* job = nullptr;
    for (TTreeNode* n : tree.Nodes())
        if (n->Data->Kind() == TNodeKind::Job) job = n;
    ASSERT_NE(job, nullptr);
    tree.datatreeChange(job);
    EXPECT_TRUE(tree.JobToolsPopup.Find("JobTrajAnalysisMenu")->Enabled);
    EXPECT_FALSE(tree.JobToolsPopup.Find("TrajGraphEnergyAction")->Enabled);
}

} // namespace
