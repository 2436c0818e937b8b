// The results window docked into the main window: opening a file shows it,
// clicking nodes fills the description and Source views.
#include "mainwindow/ui/MainForm.h"
#include "MainFormFixture.h"

#include "../MainWindowTestHelpers.h"
#include "explorer/ui/withresultdata_form.h"
#include "mainwindow/ui/ResultsDock_u.h"
#include "platform/Notifier.h"
#include "results/resultdata_u.h"

#include <QApplication>
#include <QDockWidget>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

class ResultsDockTest : public ::testing::Test {
protected:
    void SetUp() override {
        form = mwtest::ShowFreshMainForm();
    }
    void TearDown() override {
        form.reset();
        ResultData->Clear();
        qv::GetHeadlessNotifier().quiet = false;
    }
    mwtest::UserDirScope scope{"resultsdock_user"};
    std::unique_ptr<TMainForm> form;
};

int MarkedLines(const TMainWindowCore& core) {
    int n = 0;
    for (bool b : core.FTempSourceListSelLines) n += b;
    return n;
}

} // namespace

TEST_F(ResultsDockTest, OpeningAFileDocksTheTreeAndNodesFillTheViews) {
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    Tresultdataform* dock = resultdataform();
    ASSERT_NE(dock, nullptr);
    QDockWidget* panel = form->ResultsDock()->ResultDataPanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(dock->Dock(), panel);
    EXPECT_EQ(form->dockWidgetArea(panel), Qt::LeftDockWidgetArea);
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile("gaussian/obabel__methane-pointgroup.g09").string()));
    QApplication::processEvents();
    EXPECT_TRUE(panel->isVisible());
    EXPECT_TRUE(dock->IsDocked());
    EXPECT_EQ(dock->datatree()->topLevelItemCount(), ResultData->fjobscount);
    // The first job is focused: its description and source lines are shown.
    EXPECT_EQ(dock->Tree.GetCurJobNum(), 0);
    EXPECT_FALSE(form->ConspectMemo()->toPlainText().isEmpty());
    // A step: its structure, description and source lines.
    TTreeNode* step = dock->Tree.fJobsNodes[0]->Children[0]->Children[0];
    dock->ClickNode(step);
    EXPECT_EQ(dock->Tree.Selected, step);
    EXPECT_EQ(AtomsCount, 5);
    const auto* g = static_cast<TStepNodeData*>(step->Data)->FGeom;
    QStringList want;
    for (int i = 0; i < g->Description.Count(); ++i) want << QString::fromStdString(std::string(g->Description.LineView(i)));
    EXPECT_EQ(form->ConspectMemo()->toPlainText(), want.join('\n'));
    EXPECT_GT(MarkedLines(form->Core), 0);
    EXPECT_TRUE(form->Core.FTempSourceListSelLines[static_cast<size_t>(g->sourcebeg >= 0 ? g->sourcebeg : 0)] ||
                g->sourcelines.Count() > 0);
    // Clearing empties the tree before the results go.
    form->Core.ClearCommand();
    EXPECT_EQ(dock->Tree.NodesCount(), 0);
    EXPECT_EQ(dock->datatree()->topLevelItemCount(), 0);
    EXPECT_EQ(dock->Tree.selectednode, nullptr);
}
