// The results window offscreen: the tree mirrors the model, clicks focus nodes,
// panels and controls follow, and docking keeps the selected node.
#include <filesystem>
#include "real_input.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QMainWindow>
#include <QMenu>
#include <QToolButton>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <algorithm>

#include "explorer_requests.h"
#include "test_data.h"
#include "explorer/ui/results_tree_window.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "render/picture.h"
#include "installed_picture.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/shown_vectors.h"
#include "installed_molecule.h"

namespace {

class ResultsWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InitCurrentMolecule();
        qv::GetHeadlessNotifier().quiet = true;
        main.resize(1000, 700);
        dock = new QDockWidget("Data Explorer", &main);
        form = new Tresultdataform(data, CurrentMolecule(), CurPicture(), CurScene());
        dock->setWidget(form);
        form->AttachToDock(dock);
        main.addDockWidget(Qt::LeftDockWidgetArea, dock);
        main.show();
    }
    void TearDown() override { qv::GetHeadlessNotifier().quiet = false; }
    bool Read(const char* rel) {
        const std::string path = qvtest::TestDataFile(rel).string();
        data.ReadFromFile(path, WatchFileType(path));
        return data.fjobscount > 0;
    }
    TTreeNode* Node(const std::string& text) {
        for (TTreeNode* n : form->Tree.Nodes())
            if (n->Text == text) return n;
        return nullptr;
    }
    TResultData data;
    QMainWindow main;
    QDockWidget* dock = nullptr;
    Tresultdataform* form = nullptr;
};

} // namespace

TEST_F(ResultsWindowTest, TreeMirrorsTheModelAndClicksFocusNodes) {
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    ASSERT_TRUE(Read("gaussian/obabel__methane-pointgroup.g09"));
    dock->hide();
    CurrentMolecule().Changes = {};
    form->UpdateWithDataCheckingWindows(0);
    EXPECT_TRUE(dock->isVisible());
    QTreeWidget* t = form->datatree();
    ASSERT_EQ(t->topLevelItemCount(), data.fjobscount);
    EXPECT_EQ(t->topLevelItem(0)->text(0), "Job 1 : Optimization");
    EXPECT_EQ(t->topLevelItem(0)->child(0)->text(0), "Optimization steps");
    EXPECT_EQ(t->currentItem(), t->topLevelItem(0)); // the job is focused after the build
    EXPECT_TRUE(form->Panel("JobPanel")->isVisible());
    EXPECT_TRUE(CurrentMolecule().Changes.Views); // the main window's views are asked to follow
    // Clicking the optimised structure of job 1 puts it into the picture and shows the geometry panel.
    TTreeNode* opt = Node("Optimized geometry");
    ASSERT_NE(opt, nullptr);
    CurrentMolecule().Changes = {};
    form->ClickNode(opt);
    EXPECT_EQ(form->Tree.Selected, opt);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 5);
    EXPECT_TRUE(form->Panel("chargespanel")->isVisible());
    EXPECT_FALSE(form->Panel("JobPanel")->isVisible());
    EXPECT_FALSE(form->Tree.Views.Description.empty());
    EXPECT_GT(form->Tree.Views.SourceLast, form->Tree.Views.SourceBeg);
    // "Show atomic properties" shows the first property (the charges) with three decimals.
    ASSERT_TRUE(form->ShowPropsCheck()->isEnabled());
    form->ShowPropsCheck()->click();
    EXPECT_TRUE(form->PropsCombo()->isEnabled());
    EXPECT_EQ(form->PropsCombo()->currentText(), "Total atomic charges");
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "-0.437");
    // A mode node: the mode panel, the captions go back.
    form->ClickNode(form->Tree.fJobsNodes[1]->Children[1]);
    EXPECT_TRUE(form->Panel("FreqPanel")->isVisible());
    EXPECT_FALSE(form->Panel("chargespanel")->isVisible());
    EXPECT_EQ(CurrentMolecule().atoms[0]->caption.ftext, "");
    EXPECT_TRUE(form->ShowPropsCheck()->isChecked()); // the tick stays with the window
}

// Every node of the model has one item under its parent's item, in the model's order, with
// its text, expansion and the style's icon of its kind; a rebuild gives the same tree.
TEST_F(ResultsWindowTest, EveryNodeHasItsItemInOrderWithItsTextAndIcon) {
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    ASSERT_TRUE(Read("gaussian/obabel__methane-pointgroup.g09"));
    QStyle* st = QApplication::style();
    const QStyle::StandardPixmap kinds[] = {QStyle::SP_FileIcon, QStyle::SP_ArrowRight, QStyle::SP_DirIcon,
                                            QStyle::SP_BrowserReload, QStyle::SP_FileDialogDetailedView};
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        form->UpdateWithData(0);
        QTreeWidget* t = form->datatree();
        int items = 0, steps = 0;
        for (const TTreeNode* n : form->Tree.Nodes()) {
            QTreeWidgetItem* item = form->ItemOf(n);
            ASSERT_NE(item, nullptr) << n->Text;
            ++items;
            steps += n->ImageIndex == niStep;
            EXPECT_EQ(item->text(0).toStdString(), n->Text);
            EXPECT_EQ(item->isExpanded(), n->Expanded) << n->Text;
            if (n->Parent) {
                const auto& sib = n->Parent->Children;
                EXPECT_EQ(item->parent(), form->ItemOf(n->Parent)) << n->Text;
                EXPECT_EQ(item->parent()->indexOfChild(item), std::find(sib.begin(), sib.end(), n) - sib.begin());
            } else {
                EXPECT_EQ(item->parent(), nullptr);
                EXPECT_GE(t->indexOfTopLevelItem(item), 0);
            }
            const QImage want = st->standardIcon(kinds[std::clamp(n->ImageIndex, 0, 4)]).pixmap(16).toImage();
            EXPECT_EQ(item->icon(0).pixmap(16).toImage(), want) << n->Text;
        }
        // No item beyond the nodes: the items of the view, counted through the view.
        int shown = 0;
        for (QTreeWidgetItemIterator it(t); *it; ++it) ++shown;
        EXPECT_EQ(shown, items);
        EXPECT_GT(steps, 1);
    }
}

TEST_F(ResultsWindowTest, ToolsMenuFollowsTheGeometryAndOpensThePropertiesTable) {
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    ASSERT_TRUE(Read("gaussian/obabel__methane-pointgroup.g09"));
    form->UpdateWithData(0);
    form->ClickNode(Node("Optimized geometry"));
    ASSERT_TRUE(form->ToolsButton()->isEnabled());
    QMenu* menu = form->BuildPopup(form->Tree.ToolsPopup);
    QAction* table = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == "Show atomic properties table") table = a;
    ASSERT_NE(table, nullptr);
    ASSERT_NE(table->menu(), nullptr);
    ASSERT_FALSE(table->menu()->actions().isEmpty());
    EXPECT_EQ(table->menu()->actions()[0]->text(), "Total atomic charges");
    qv::HeadlessNotifier notes;
    qv::ScopedNotifier scope(notes);
    std::string opened;
    const TExplorerHooks kept = form->Tree.Hooks;
    qvtest::OnRequest<TAtomicPropsRequest>(form->Tree.Hooks, [&](const TAtomicPropsRequest& r) {
        opened = std::to_string(r.PropNum) + (r.IsNMR ? " nmr" : "");
    });
    EXPECT_TRUE(qvtest::Choose(table->menu()->actions()[0]));
    EXPECT_TRUE(notes.messages.empty());
    EXPECT_EQ(opened, "0");
    form->Tree.Hooks = kept;
    delete menu;
}

TEST_F(ResultsWindowTest, DockingOutAndBackKeepsTheSelectedNode) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    ASSERT_TRUE(Read("gaussian/cclib__basicGaussian16--dvb_gopt.out"));
    form->UpdateWithData(0);
    TTreeNode* step = nullptr;
    for (TTreeNode* n : form->Tree.Nodes())
        if (n->Data->Kind() == TNodeKind::Step) step = n;
    ASSERT_NE(step, nullptr);
    form->ClickNode(step);
    const int index = form->Tree.AbsoluteIndex(form->Tree.Selected);
    EXPECT_TRUE(form->IsDocked());
    dock->setFloating(true);
    QApplication::processEvents();
    EXPECT_FALSE(form->IsDocked());
    EXPECT_EQ(form->Tree.AbsoluteIndex(form->Tree.Selected), index);
    EXPECT_EQ(form->datatree()->currentItem(), form->ItemOf(form->Tree.Selected));
    EXPECT_TRUE(form->Panel("chargespanel")->isVisible());
    EXPECT_FALSE(form->FStartedDocking);
    dock->setFloating(false);
    QApplication::processEvents();
    EXPECT_TRUE(form->IsDocked());
    EXPECT_EQ(form->Tree.AbsoluteIndex(form->Tree.Selected), index);
    // Closing the panel takes the node's displays back.
    dock->close();
    EXPECT_FALSE(form->Panel("chargespanel")->isVisible());
}

// A trajectory read from a multi-structure XYZ file: the window is captioned with the file's
// name, as a GROMACS trajectory's is, and so is its upper node.
TEST_F(ResultsWindowTest, MultiStructureFilesAreCaptionedWithTheirFileName) {
    // A multi-structure XYZ trajectory (one job of many steps) and a GROMACS file of two frames
    // (a job each, under one upper node).
    for (const char* rel : {"xyz/chemfiles__trajectory.xyz", "gromacs-gro/iodata__water2.gro"}) {
        SCOPED_TRACE(rel);
        QV_REQUIRE_TESTDATA(rel);
        ASSERT_TRUE(Read(rel));
        ASSERT_TRUE(data.fjobscount > 1 || data.Job(0)->GeometriesCount() > 1);
        form->UpdateWithDataCheckingWindows(0);
        const std::string name = std::filesystem::path(rel).filename().string();
        EXPECT_EQ(form->windowTitle().toStdString(), name);
        EXPECT_EQ(dock->windowTitle().toStdString(), name);
    }
}
