// The results tree follows Undo and Redo: the node a snapshot's structure was shown from becomes the
// selected node again, on the snapshot's structure, or the tree selects nothing and says so.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/results_tree.h"
#include "explorer_requests.h"
#include "installed_molecule.h"
#include "installed_picture.h"
#include "installed_scene.h"
#include "molecule/current_molecule.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "test_data.h"

namespace resultstreeundo {

// The optimisation and the modes of one ORCA job.
constexpr const char* Caffeine = "orca/avo1__koffein_orca.out";

struct TTreeOnFile {
    TResultData data;
    TResultDataTree tree{data, CurrentMolecule(), CurPicture(), CurScene()};
    std::vector<std::string> status;

    explicit TTreeOnFile(const std::string& relative) {
        InitCurrentMolecule();
        const std::string path = qvtest::TestDataFile(relative).string();
        data.ReadFromFile(path, WatchFileType(path));
        qvtest::OnRequest<TStatusTextRequest>(tree.Hooks, [this](const TStatusTextRequest& r) {
            if (r.Appended) status.push_back(r.Text);
        });
        tree.UpdateWithData(0);
    }
    TTreeNode* Node(const std::string& text) const {
        for (TTreeNode* n : tree.Nodes())
            if (n->Text == text) return n;
        return nullptr;
    }
    TCoordLog& Log() const { return CurrentMolecule().CurMolState.MolLog; }
    // Edit > Undo or Redo as the main window runs it, then the tree follows the history.
    void Undo() {
        ASSERT_TRUE(Log().GoToPrevCoord());
        Log().ApplyCurCoord(CurrentMolecule());
        tree.FollowUndoHistory();
    }
    void Redo() {
        ASSERT_TRUE(Log().GoToNextCoord());
        Log().ApplyCurCoord(CurrentMolecule());
        tree.FollowUndoHistory();
    }
};

// r(11-8) of the structure shown.
double R11_8() { return CurrentMolecule().AtomsRange(10, 7); }

} // namespace resultstreeundo

using resultstreeundo::TTreeOnFile;

// Step 1, then step 6: Undo selects step 1 on step 1's structure and Redo step 6, each without a
// snapshot of its own (the redo list stays); Undo as far as the open selects the job's node.
TEST(ResultsTreeUndo, UndoAndRedoSelectTheStepTheirStructureWasShownFrom) {
    QV_REQUIRE_TESTDATA(resultstreeundo::Caffeine);
    TTreeOnFile f(resultstreeundo::Caffeine);
    TTreeNode* job = f.tree.fJobsNodes[0];
    TTreeNode* step1 = f.Node("1: E=-679.8885262");
    TTreeNode* step6 = f.Node("6: E=-679.9168605");
    ASSERT_NE(step1, nullptr);
    ASSERT_NE(step6, nullptr);
    f.tree.datatreeChange(step1);
    const double step1r = resultstreeundo::R11_8();
    f.tree.datatreeChange(step6);
    EXPECT_NEAR(resultstreeundo::R11_8(), 1.22666, 1e-5);
    EXPECT_NEAR(step1r, 1.23793, 1e-5);
    const int snapshots = f.Log().FCoordsCount;
    f.Undo();
    EXPECT_EQ(f.tree.Selected, step1);
    EXPECT_EQ(f.tree.selectednode, step1->Data);
    EXPECT_NEAR(resultstreeundo::R11_8(), step1r, 1e-9);
    EXPECT_TRUE(f.tree.Panels.chargespanel);
    EXPECT_EQ(f.Log().FCoordsCount, snapshots) << "the step's geometry is not applied again";
    EXPECT_TRUE(f.Log().NextCoordAvailable());
    f.Redo();
    EXPECT_EQ(f.tree.Selected, step6);
    EXPECT_NEAR(resultstreeundo::R11_8(), 1.22666, 1e-5);
    f.Undo();
    f.Undo();
    EXPECT_EQ(f.tree.Selected, job);
    EXPECT_EQ(f.tree.selectednode, job->Data);
    EXPECT_EQ(f.data.SelectedJob, 0);
    EXPECT_TRUE(f.status.empty()) << "every structure has its node";
}

// An edit keeps the node of the structure it changed; a new snapshot moves nothing, so a mode
// chosen after the step stays selected until Undo brings the step's structure back.
TEST(ResultsTreeUndo, AnEditKeepsItsNodeAndANewSnapshotMovesNothing) {
    QV_REQUIRE_TESTDATA(resultstreeundo::Caffeine);
    TTreeOnFile f(resultstreeundo::Caffeine);
    TTreeNode* step6 = f.Node("6: E=-679.9168605");
    TTreeNode* mode7 = f.Node("7: Frequency 25.6");
    ASSERT_NE(mode7, nullptr);
    f.tree.datatreeChange(step6);
    f.tree.datatreeChange(mode7);
    TMolecule& mol = CurrentMolecule();
    mol.RemoveAtom(mol.AtomsCount - 1);
    mol.AtomsChanged(true, "Delete selected");
    f.tree.FollowUndoHistory();
    EXPECT_EQ(f.tree.Selected, mode7);
    f.Undo();
    EXPECT_EQ(f.tree.Selected, step6);
    EXPECT_EQ(mol.AtomsCount, 24);
    f.Redo();
    EXPECT_EQ(f.tree.Selected, step6) << "the edited structure is step 6's";
    EXPECT_EQ(mol.AtomsCount, 23);
}

// The labels are the snapshot's: the node left does not write back the labels it kept while it
// showed atomic charges, and the node chosen shows its own charges on the structure.
TEST(ResultsTreeUndo, TheNodeLeftPutsNoLabelsOnTheSnapshotsStructure) {
    QV_REQUIRE_TESTDATA(resultstreeundo::Caffeine);
    TTreeOnFile f(resultstreeundo::Caffeine);
    TTreeNode* step1 = f.Node("1: E=-679.8885262");
    TTreeNode* step2 = f.Node("2: E=-679.9100288");
    TMolecule& mol = CurrentMolecule();
    f.tree.datatreeChange(step1);
    // A label set after step 1's snapshot, which step 2 keeps while it shows its values.
    mol.atoms[0]->caption.ftext = "X";
    f.tree.Charges.ShowPropsCheck.Checked = true;
    f.tree.datatreeChange(step2);
    ASSERT_TRUE(f.tree.Charges.PropsCombo.HasItem());
    ASSERT_NE(mol.atoms[0]->caption.ftext, "X");
    f.Undo();
    EXPECT_EQ(f.tree.Selected, step1);
    ASSERT_FALSE(static_cast<TMainNodeData*>(step1->Data)->fOldCaptions.empty()) << "step 1 shows its values";
    EXPECT_EQ(static_cast<TMainNodeData*>(step1->Data)->fOldCaptions[0], "") << "the snapshot's label";
    f.tree.Charges.ShowPropsCheck.Checked = false;
    f.tree.PropsComboClick();
    EXPECT_EQ(mol.atoms[0]->caption.ftext, "");
}

// A structure of no node of these results: the one read before the tree was filled, and one of a
// job deleted since. The tree selects nothing, its views and the status line say so.
TEST(ResultsTreeUndo, AStructureOfNoNodeClearsTheChoiceWithANote) {
    QV_REQUIRE_TESTDATA(resultstreeundo::Caffeine);
    {
        SCOPED_TRACE("a snapshot without a node");
        TTreeOnFile f(resultstreeundo::Caffeine);
        TMolecule& mol = CurrentMolecule();
        f.Log().Clear();
        mol.AtomsChanged(true, "Text to coord");
        f.tree.datatreeChange(f.Node("Optimized geometry"));
        f.Undo();
        EXPECT_EQ(f.tree.Selected, nullptr);
        EXPECT_EQ(f.tree.selectednode, nullptr);
        EXPECT_EQ(f.data.SelectedJob, -1);
        EXPECT_FALSE(f.tree.Panels.chargespanel);
        EXPECT_EQ(f.status, std::vector<std::string>{"No node of the results tree shows this structure."});
        EXPECT_EQ(f.tree.Views.Description, f.status);
        EXPECT_EQ(f.tree.Views.SourceRefs, nullptr);
        f.Redo();
        EXPECT_EQ(f.tree.Selected, f.Node("Optimized geometry"));
    }
    {
        SCOPED_TRACE("a node whose job is gone");
        TTreeOnFile f(resultstreeundo::Caffeine);
        const std::string path = qvtest::TestDataFile(resultstreeundo::Caffeine).string();
        f.data.AddFromFile(path, WatchFileType(path));
        f.tree.UpdateWithData(1);
        f.tree.datatreeChange(f.tree.fJobsNodes[1]->Children[1]);
        ASSERT_TRUE(f.tree.DeleteSelectedJob());
        ASSERT_EQ(f.tree.Selected, f.tree.fJobsNodes[0]);
        f.Undo();
        EXPECT_EQ(f.tree.Selected, nullptr);
        EXPECT_EQ(f.status.size(), 1u);
    }
}
