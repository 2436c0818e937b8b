// The results window docked into the main window: opening a file shows it,
// clicking nodes fills the description and Source views.
#include "mainwindow/ui/main_form.h"

#include <filesystem>
#include <fstream>
#include "main_form_fixture.h"

#include "../main_window_test_helpers.h"
#include "charts/ui/chart_dialogs.h"
#include "explorer/ui/results_tree_window.h"
#include "foundation/ui/small_dialogs.h"
#include "mainwindow/ui/results_dock.h"
#include "platform/notifier.h"
#include "results/missing_structure.h"
#include "results/result_data.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDockWidget>
#include <QFileDialog>
#include <QTimer>
#include <QLabel>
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
    EXPECT_EQ(dock->datatree()->topLevelItemCount(), form->Core.Doc.Results.fjobscount);
    // The first job is focused: its description and source lines are shown.
    EXPECT_EQ(dock->Tree.GetCurJobNum(), 0);
    EXPECT_FALSE(form->ConspectMemo()->toPlainText().isEmpty());
    // A step: its structure, description and source lines.
    TTreeNode* step = dock->Tree.fJobsNodes[0]->Children[0]->Children[0];
    dock->ClickNode(step);
    QApplication::processEvents(); // the main window takes what the click changed
    EXPECT_EQ(dock->Tree.Selected, step);
    EXPECT_EQ(CurrentMolecule().AtomsCount, 5);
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

// An IRC point whose structure the output does not hold (the trajectory file it names is not
// beside it) shows nothing, not the transition state shown before it; the status line and the
// point's description say where the structures would be. With the file beside the output the
// point shows its own structure.
TEST_F(ResultsDockTest, AnIrcPointWithoutItsStructureShowsNothingAndSaysWhy) {
    const std::filesystem::path dir = qvtest::TempDir("resultsdock-irc");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(qvtest::FixtureFile("orca/irc/hcn_irc.out"), dir / "hcn_irc.out");
    Tresultdataform* dock = resultdataform();
    ASSERT_NE(dock, nullptr);
    for (const bool beside : {false, true}) {
        SCOPED_TRACE(beside ? "trajectory beside the output" : "no trajectory");
        if (beside)
            std::filesystem::copy_file(qvtest::FixtureFile("orca/irc/hcn_irc_IRC_Full_trj.xyz"),
                                       dir / "hcn_irc_IRC_Full_trj.xyz");
        ASSERT_TRUE(form->Core.OpenFile((dir / "hcn_irc.out").string()));
        QApplication::processEvents();
        ASSERT_EQ(form->Core.Doc.Results.fjobscount, 2);
        // The transition state the optimisation ended at.
        TTreeNode* ts = nullptr;
        for (TTreeNode* n : dock->Tree.fJobsNodes[0]->Children)
            if (n->Data->Kind() == TNodeKind::Main) ts = n;
        ASSERT_NE(ts, nullptr);
        dock->ClickNode(ts);
        QApplication::processEvents();
        ASSERT_EQ(CurrentMolecule().AtomsCount, 3);
        const QImage tsframe = form->Picture()->Frame().copy();
        ASSERT_GT(mwtest::NonBackground(tsframe), 100);
        // The first point of the path.
        TTreeNode* point = dock->Tree.fJobsNodes[1]->Children[0];
        ASSERT_EQ(point->Data->Kind(), TNodeKind::Step);
        dock->ClickNode(point);
        QApplication::processEvents();
        const TStepGeometry& g = *form->Core.Doc.Results.Job(1)->Step(0);
        if (beside) {
            EXPECT_EQ(CurrentMolecule().AtomsCount, 3);
            EXPECT_GT(mwtest::NonBackground(form->Picture()->Frame()), 100);
            EXPECT_NE(form->Picture()->Frame(), tsframe) << "the point's own structure";
            EXPECT_EQ(form->ConspectMemo()->toPlainText().indexOf(QString::fromUtf8(NoStructureNote.data(), NoStructureNote.size())), -1);
        } else {
            EXPECT_EQ(CurrentMolecule().AtomsCount, 0);
            EXPECT_EQ(mwtest::NonBackground(form->Picture()->Frame()), 0) << "nothing stands for the point";
            EXPECT_EQ(form->StatusLabel()->text().toStdString(), NoStructureText(g));
            EXPECT_NE(form->StatusLabel()->text().indexOf("hcn_irc_IRC_Full_trj.xyz"), -1);
            EXPECT_NE(form->ConspectMemo()->toPlainText().indexOf(QString::fromStdString(NoStructureText(g))), -1);
        }
    }
    std::filesystem::remove_all(dir);
}

// The main window sizes the dock it owns: its width whenever it shows docked, whatever the user
// made it before; floating, the main window's height.
TEST_F(ResultsDockTest, TheMainWindowSizesItsResultsDock) {
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    form->resize(1200, 800);
    QDockWidget* panel = form->ResultsDock()->ResultDataPanel();
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile("gaussian/obabel__methane-pointgroup.g09").string()));
    QApplication::processEvents();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->width(), ResultsDockWidth);
    form->resizeDocks({panel}, {150}, Qt::Horizontal);
    QApplication::processEvents();
    ASSERT_EQ(panel->width(), 150);
    panel->hide();
    panel->show();
    QApplication::processEvents();
    EXPECT_EQ(panel->width(), ResultsDockWidth) << "shown again at its width";
    panel->setFloating(true);
    QApplication::processEvents();
    EXPECT_EQ(panel->height(), form->height());
    form->resizeDocks({panel}, {150}, Qt::Horizontal);
    panel->setFloating(false);
    QApplication::processEvents();
    EXPECT_TRUE(resultdataform()->IsDocked());
    EXPECT_EQ(panel->width(), ResultsDockWidth) << "docked again at its width";
}

// The tree's requests open the main window's windows by their type; a question the main window
// offers no chooser for is refused.
TEST_F(ResultsDockTest, TreeRequestsOpenTheWindowsOfTheirType) {
    Tresultdataform* w = resultdataform();
    ASSERT_NE(w, nullptr);
    const TResultDataTree& tree = w->Tree;
    EXPECT_TRUE(tree.OpenWindow(TStatusTextRequest{"Transl. vector: [1;0;0]"}));
    EXPECT_EQ(form->StatusLabel()->text(), "Transl. vector: [1;0;0]");
    EXPECT_TRUE(tree.OpenWindow(TSimpleTextRequest{{"first", "second"}, "Excited states analysis."}));
    TSimpeTextShowForm& text = SimpeTextShowForm();
    EXPECT_TRUE(text.isVisible());
    EXPECT_EQ(text.windowTitle(), "Excited states analysis.");
    text.close();
    EXPECT_TRUE(tree.OpenWindow(TExportTableRequest{{{"N", "Energy"}, {"1", "-76.4"}}, "Energies"}));
    TExportDataForm& table = ExportDataForm();
    EXPECT_TRUE(table.isVisible());
    EXPECT_EQ(table.windowTitle(), "Energies");
    EXPECT_EQ(table.OriginGrid1->Cells(1, 1), "-76.4");
    table.close();
}

// "Load atoms from file" of a cavity node asks for the file in the open dialog; cancelling it
// leaves the question unanswered.
TEST_F(ResultsDockTest, CavityAtomsFileIsChosenInTheOpenDialog) {
    const TResultDataTree& tree = resultdataform()->Tree;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "qv_cavity_atoms";
    std::filesystem::create_directories(dir);
    const std::string chosen = (dir / "cavity.xyz").string();
    { std::ofstream(chosen) << "1\n\nO 0 0 0\n"; }
    for (const bool accept : {true, false}) {
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr) << "the open dialog shows";
            if (!accept) return d->reject();
            d->selectFile(QString::fromStdString(chosen));
            static_cast<QDialog*>(d)->accept();
        });
        TAtomsFileQuestion file{chosen, {}};
        EXPECT_EQ(tree.Ask(file), accept);
        EXPECT_EQ(file.FileName, accept ? chosen : std::string());
    }
    std::filesystem::remove_all(dir);
}

#include "foundation/progress_windows.h"
#include "platform/event_pump.h"
#include "installed_molecule.h"

#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

TEST_F(ResultsDockTest, FloatingExplorerRefusesToDeleteAJobDuringALongRun) {
    QV_REQUIRE_TESTDATA("gaussian/obabel__methane-pointgroup.g09");
    Tresultdataform* dock = resultdataform();
    ASSERT_TRUE(form->Core.OpenFile(qvtest::TestDataFile("gaussian/obabel__methane-pointgroup.g09").string()));
    dock->Dock()->setFloating(true);
    QApplication::processEvents();
    ASSERT_FALSE(dock->IsDocked());
    ASSERT_NE(dock->window(), form.get()) << "the explorer is a window of its own, out of the main window's input block";
    dock->ClickNode(dock->Tree.fJobsNodes[0]);
    const int jobs = form->Core.Doc.Results.fjobscount;
    ASSERT_GT(jobs, 0);

    // The tree's context menu and its "Delete" item, chosen as the user would.
    auto deleteFromContextMenu = [&](bool& chosen) {
        QTimer::singleShot(0, dock, [&chosen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* a : menu->actions())
                if (a->text() == "Delete selected item from data tree") {
                    menu->setActiveAction(a);
                    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                    QApplication::sendEvent(menu, &enter);
                    chosen = true;
                }
            if (!chosen) menu->close();
        });
        emit dock->datatree()->customContextMenuRequested(QPoint(5, 5));
    };

    bool chosen = false;
    QTimer::singleShot(0, dock, [&] { deleteFromContextMenu(chosen); });
    TOutProcForm& run = OutProcForm(); // a long run: the busy guard is held while it pumps events
    run.Prepare("Long fake run");
    // The run goes on until the menu's item was chosen (a guard of a minute).
    const QDeadlineTimer guard(60000);
    for (int i = 0; !chosen && !guard.hasExpired(); ++i) {
        run.OutProc(i % 20 / 20.0);
        QApplication::processEvents();
    }
    ASSERT_TRUE(chosen);
    EXPECT_EQ(form->Core.Doc.Results.fjobscount, jobs) << "the job in use is kept";
    EXPECT_EQ(dock->datatree()->topLevelItemCount(), jobs);
    EXPECT_NE(dock->Tree.selectednode, nullptr);
    const auto& msgs = qv::GetHeadlessNotifier().messages;
    ASSERT_FALSE(msgs.empty());
    EXPECT_EQ(msgs.back().text, qv::BusyGuard::RefusalText());
    run.Finish();

    // Once the run has ended, the same command deletes.
    chosen = false;
    deleteFromContextMenu(chosen);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(form->Core.Doc.Results.fjobscount, jobs - 1);
}
