// Views that follow the document, tried as a chemist uses them: a frames window of a file replaced
// by another, the status line after the Coord view, the Coord bar's Set, the steps panel's Tools
// after a step animation, the mode panel's button after Undo and Redo, and the caption of files
// opened together.
#include "atoms_in_picture.h"
#include "derived_views_check.h"
#include "fresh_frame.h"
#include "main_form_fixture.h"

#include "charts/ui/scan_graph_form.h"
#include "explorer/results_animation.h"
#include "explorer/ui/animation_panels.h"
#include "explorer/ui/results_tree_window.h"
#include "mainwindow/ui/animation_frames_window.h"
#include "mainwindow/ui/animation_parameter_forms.h"
#include "mainwindow/ui/picture_widget.h"
#include "modal_answers.h"
#include "molecule/current_molecule.h"
#include "results/result_data.h"
#include "test_data.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace viewsfollow {

constexpr const char* OptSteps = "gaussian/opt-4atoms-3steps.log";
constexpr const char* G2Water = "gaussian/g2-water.log";
constexpr const char* G3Water = "gaussian/g3-water.log";
constexpr const char* Methane = "gaussian/avo1__methane.g03"; // an optimisation and its modes

class ViewsFollowDocumentTest : public ::testing::Test {
protected:
    void SetUp() override { form = mwtest::ShowFreshMainForm(QSize(1100, 760)); }
    void TearDown() override {
        form.reset();
        qv::GetHeadlessNotifier().quiet = false;
    }
    void Open(const std::filesystem::path& file) {
        ASSERT_TRUE(form->Core.OpenFile(file.string()));
        mwtest::Settle();
        window = resultdataform();
        ASSERT_NE(window, nullptr);
        tree = window->datatree();
    }
    void OpenFixture(const char* name) { Open(qvtest::FixtureFile(name)); }
    QTreeWidgetItem* Item(const QString& text) const {
        const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.front() : nullptr;
    }
    QTreeWidgetItem* ItemStarting(const QString& text) const {
        const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchStartsWith | Qt::MatchRecursive);
        return found.empty() ? nullptr : found.front();
    }
    // A press and a release on the item, as a person clicks it.
    void Click(QTreeWidgetItem* item) {
        ASSERT_NE(item, nullptr);
        tree->scrollToItem(item);
        const QPoint at = tree->visualItemRect(item).center();
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // A click on the atom where the picture shows it.
    void ClickAtom(int atom) {
        const TVPos v = CountVPos(form->Core.Picture, CurrentMolecule().atoms[static_cast<std::size_t>(atom)]->pos);
        QTest::mouseClick(form->Picture(), Qt::LeftButton, {},
                          QPoint(static_cast<int>(v.vx), form->Picture()->height() - 1 - static_cast<int>(v.vy)));
        mwtest::Settle();
    }
    // The tree's highlighted item is the node the explorer holds as chosen.
    std::string ChoiceDifference() const {
        QTreeWidgetItem* highlighted = tree->currentItem();
        const TNodeData* chosen = window->Tree.selectednode;
        QTreeWidgetItem* item = chosen ? window->ItemOf(chosen->fnode) : nullptr;
        if (highlighted == item) return "";
        auto text = [](QTreeWidgetItem* i) { return i ? i->text(0).toStdString() : std::string("none"); };
        return "highlighted " + text(highlighted) + ", chosen " + text(item);
    }
    std::string Status() const { return form->StatusLabel()->text().toStdString(); }
    std::string Caption() const { return form->windowTitle().toStdString(); }
    TValueBar* Bar() const { return form->EditCommands()->ValueBar(); }
    // Lets the loop run passes of an animation until count more have been shown (a guard of a
    // minute, however busy the machine).
    void LoopPasses(int count) {
        const long long passes = form->Core.Picture.Work.LoopPasses;
        ASSERT_TRUE(QTest::qWaitFor([&] { return form->Core.Picture.Work.LoopPasses >= passes + count; }, 60000));
    }
    // Whether the picture's loop has stopped running an animation (within a minute).
    bool LoopStopped() {
        const bool stopped = QTest::qWaitFor([&] { return !form->Core.MotionLoopRunning; }, 60000);
        mwtest::Settle();
        return stopped;
    }
    // The item of a popup shown now (or of one of its submenus), chosen with Return; false when no
    // popup offers it.
    static bool ChooseInPopup(const char* name) {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* item = menu ? menu->findChild<QAction*>(name) : nullptr;
        QMenu* holder = item ? qvtest::MenuHolding(item) : nullptr;
        if (!holder) return false;
        if (holder != menu) holder->popup(QPoint(0, 0));
        return qvtest::ChooseInOpenMenu(*holder, item);
    }
    // "Optimization steps" chosen, its Tools menu's item.
    void ChooseStepsTool(const char* name) {
        Click(Item("Optimization steps"));
        QTest::mouseClick(OptToolsButton(), Qt::LeftButton);
        ASSERT_TRUE(ChooseInPopup(name)) << name;
        mwtest::Settle();
    }
    QToolButton* OptToolsButton() const { return window->findChild<QToolButton*>("OptToolsButton"); }

    mwtest::UserDirScope scope{"viewsfollow_user"};
    std::unique_ptr<TMainForm> form;
    Tresultdataform* window = nullptr;
    QTreeWidget* tree = nullptr;
};

std::vector<TVect> Positions() {
    std::vector<TVect> r;
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) r.push_back(CurrentMolecule().atoms[static_cast<std::size_t>(i)]->pos);
    return r;
}
bool Same(const TVect& a, const TVect& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
bool Same(const std::vector<TVect>& a, const std::vector<TVect>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const TVect& x, const TVect& y) { return Same(x, y); });
}

} // namespace viewsfollow

using viewsfollow::ViewsFollowDocumentTest;

// The frames of an optimisation's steps, in the frames window left open while another file opens,
// and the graph of its energies, whose rows show its steps: the windows go with their document, and
// nothing of them reaches the water shown now (">" pressed wrote C2H2's step 2 into the water's
// document).
TEST_F(ViewsFollowDocumentTest, WindowsOfADocumentsStructuresGoWithIt) {
    using namespace viewsfollow;
    OpenFixture(OptSteps);
    ChooseStepsTool("EnergyvsstepN1");
    TScanGraphForm& graph = ScanGraphForm();
    ASSERT_TRUE(graph.isVisible());
    ASSERT_TRUE(mwtest::MakeActive(form.get()));
    {
        qvtest::TModalAnswerer answer({qvtest::Answer<TScanAnimationStepsForm>([](TScanAnimationStepsForm& d) { d.OkClick(); })});
        ChooseStepsTool("Saveanimation1");
        EXPECT_EQ(answer.Answered, 1);
    }
    TAnimShotsForm& frames = AnimShotsForm(*form);
    ASSERT_TRUE(frames.isVisible());
    ASSERT_GE(form->Core.AnimShots.FShotsCount, 3);
    OpenFixture(G2Water);
    EXPECT_FALSE(graph.isVisible()) << "the graph of C2H2's steps outlives their file";
    ASSERT_EQ(CurrentMolecule().GetCurMolName(), "H2O");
    const std::vector<TVect> water = Positions();
    EXPECT_FALSE(frames.isVisible()) << "the frames of C2H2 outlive their file";
    EXPECT_EQ(form->Core.AnimShots.FShotsCount, 0);
    if (frames.isVisible()) QTest::mouseClick(frames.MoveRightButton, Qt::LeftButton);
    mwtest::Settle();
    EXPECT_EQ(CurrentMolecule().GetCurMolName(), "H2O");
    EXPECT_TRUE(Same(Positions(), water));
    EXPECT_NE(Caption().find("g2-water.log"), std::string::npos) << Caption();
    EXPECT_EQ(mwtest::FreshFrameDifference(*form), "");
}

// Two atoms of water selected, the Coord view and back to the picture: the status line still
// names them, and so it does after another node is chosen.
TEST_F(ViewsFollowDocumentTest, TheStatusLineKeepsTheSelectionAfterTheCoordView) {
    using namespace viewsfollow;
    OpenFixture(G2Water);
    ClickAtom(0);
    ClickAtom(1);
    ASSERT_EQ(CurrentMolecule().AllSelectedArray(), (std::vector<int>{0, 1}));
    const std::string selected = Status();
    ASSERT_EQ(selected, "2 atoms selected: O1, H2");
    for (const int mode : {vmCoord, vmSource, vmAbstract}) {
        SCOPED_TRACE(mode);
        if (!form->ModeButton(mode)->isEnabled()) continue;
        QTest::mouseClick(form->ModeButton(mode), Qt::LeftButton);
        mwtest::Settle();
        QTest::mouseClick(form->ModeButton(vmImage), Qt::LeftButton);
        mwtest::Settle();
        EXPECT_EQ(Status(), selected);
        EXPECT_EQ(Bar()->VariAtomsLabel->text(), "r(1-2):");
    }
    Click(ItemStarting("Job 2"));
    mwtest::Settle();
    ASSERT_EQ(CurrentMolecule().AllSelectedArray(), (std::vector<int>{0, 1}));
    EXPECT_EQ(Status(), selected);
    EXPECT_EQ(mwtest::DerivedViewsDifference(*form), "");
}

// One atom selected, only x typed: y and z keep their full values, not the bar's three decimals;
// a Set with nothing typed changes nothing and records no step.
TEST_F(ViewsFollowDocumentTest, TheCoordBarSetsOnlyTheFieldEdited) {
    using namespace viewsfollow;
    OpenFixture(G2Water);
    ClickAtom(1);
    ASSERT_EQ(CurrentMolecule().AllSelectedArray(), std::vector<int>{1});
    const TVect before = CurrentMolecule().atoms[1]->pos;
    ASSERT_NE(Bar()->YEdit->text().toDouble(), before.y) << "the bar shows fewer digits than the atom has";
    const TCoordLog& history = CurrentMolecule().CurMolState.MolLog;
    const int steps = history.FCurCoord;
    QTest::mouseClick(Bar()->SetValueButton, Qt::LeftButton);
    mwtest::Settle();
    EXPECT_TRUE(Same(Positions()[1], before)) << "nothing typed";
    EXPECT_EQ(history.FCurCoord, steps);
    Bar()->XEdit->selectAll();
    QTest::keyClicks(Bar()->XEdit, "1.25");
    QTest::mouseClick(Bar()->SetValueButton, Qt::LeftButton);
    mwtest::Settle();
    const TVect after = CurrentMolecule().atoms[1]->pos;
    EXPECT_EQ(after.x, 1.25);
    EXPECT_EQ(after.y, before.y);
    EXPECT_EQ(after.z, before.z);
    EXPECT_EQ(history.FCurCoord, steps + 1);
    EXPECT_EQ(mwtest::DerivedViewsDifference(*form), "");
}

// "Animate optimization steps" ticked and unticked on "Optimization steps": the node highlighted is
// the one chosen, and its Tools button opens its menu.
TEST_F(ViewsFollowDocumentTest, TheStepsPanelsToolsOpenAfterAStepAnimation) {
    using namespace viewsfollow;
    OpenFixture(OptSteps);
    Click(Item("Optimization steps"));
    auto* steps = window->findChild<TStepsAnimPanel*>();
    ASSERT_NE(steps, nullptr);
    steps->steptimecombo->setEditText("0.05");
    QTest::mouseClick(steps->animatecheck, Qt::LeftButton, {}, QPoint(4, steps->animatecheck->height() / 2));
    ASSERT_TRUE(steps->animatecheck->isChecked());
    LoopPasses(40);
    QTest::mouseClick(steps->animatecheck, Qt::LeftButton, {}, QPoint(4, steps->animatecheck->height() / 2));
    ASSERT_FALSE(steps->animatecheck->isChecked());
    ASSERT_TRUE(LoopStopped());
    EXPECT_EQ(ChoiceDifference(), "");
    ASSERT_TRUE(OptToolsButton()->isVisible());
    QTest::mouseClick(OptToolsButton(), Qt::LeftButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    EXPECT_NE(menu, nullptr) << "Tools opens nothing";
    EXPECT_TRUE(menu && menu->findChild<QAction*>("Saveanimation1"));
    qvtest::CloseOpenMenus();
    EXPECT_EQ(mwtest::FreshFrameDifference(*form), "");
    // While the steps play, the same: and a command of the menu stops them first, unticking the box.
    QTest::mouseClick(steps->animatecheck, Qt::LeftButton, {}, QPoint(4, steps->animatecheck->height() / 2));
    LoopPasses(10);
    EXPECT_EQ(ChoiceDifference(), "");
    QTest::mouseClick(OptToolsButton(), Qt::LeftButton);
    {
        qvtest::TModalAnswerer answer({qvtest::Answer<TScanAnimationStepsForm>([](TScanAnimationStepsForm& d) { d.reject(); })});
        ASSERT_TRUE(ChooseInPopup("Saveanimation1"));
        EXPECT_EQ(answer.Answered, 1);
    }
    EXPECT_TRUE(LoopStopped()) << "the steps play on";
    EXPECT_FALSE(steps->animatecheck->isChecked());
    EXPECT_EQ(ChoiceDifference(), "");
    EXPECT_EQ(mwtest::FreshFrameDifference(*form), "");
}

// "Get displaced geometry", Undo and Redo: the mode stands still, so the button offers to start it
// ("Restore"), and pressing it starts the animation, whose button then offers "Freeze".
TEST_F(ViewsFollowDocumentTest, TheModeButtonSaysWhatItDoesAfterRedo) {
    using namespace viewsfollow;
    QV_REQUIRE_TESTDATA(Methane);
    Open(qvtest::TestDataFile(Methane));
    QTreeWidgetItem* mode = nullptr;
    for (TTreeNode* n : window->Tree.Nodes())
        if (!mode && n->Data->Kind() == TNodeKind::Freq) mode = window->ItemOf(n);
    ASSERT_NE(mode, nullptr);
    Click(mode);
    LoopPasses(2);
    auto* panel = window->findChild<TFreqAnimPanel*>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->StopFreqButton->text(), "Freeze");
    {
        qvtest::TModalAnswerer answer({qvtest::EnterText("1")});
        ASSERT_TRUE(qvtest::Choose(panel->FreqToolsPopup->findChild<QAction*>("Getdisplacedgeometry1")));
        EXPECT_EQ(answer.Answered, 1);
    }
    ASSERT_TRUE(LoopStopped());
    EXPECT_EQ(panel->StopFreqButton->text(), "Restore") << "the displaced structure stands still";
    ASSERT_TRUE(mwtest::MakeActive(form.get()));
    for (const int key : {Qt::Key_Z, Qt::Key_Y}) {
        form->Picture()->setFocus();
        QTest::keyClick(form.get(), key, Qt::ControlModifier);
        mwtest::Settle();
    }
    ASSERT_EQ(Status(), "Modification redone: Get displaced geometry");
    ASSERT_EQ(tree->currentItem(), mode);
    EXPECT_FALSE(form->Core.MotionLoopRunning);
    EXPECT_EQ(panel->StopFreqButton->text(), "Restore") << "the mode stands still after Redo";
    const std::vector<TVect> displaced = Positions();
    QTest::mouseClick(panel->StopFreqButton, Qt::LeftButton);
    LoopPasses(2);
    EXPECT_TRUE(form->Core.MotionLoopRunning) << "the button started the animation";
    EXPECT_EQ(panel->StopFreqButton->text(), "Freeze");
    EXPECT_TRUE(Same(Positions(), displaced)) << "the frames are the animation's own";
    QTest::mouseClick(panel->StopFreqButton, Qt::LeftButton);
    EXPECT_TRUE(LoopStopped());
    EXPECT_EQ(panel->StopFreqButton->text(), "Restore");
}

// File > Open multiple files with an optimisation of C2H2 and a G3 run of water: the caption names
// the file of the job shown, whichever job is chosen and in whatever order.
TEST_F(ViewsFollowDocumentTest, TheCaptionNamesTheFileOfTheJobShown) {
    using namespace viewsfollow;
    {
        qvtest::TModalAnswerer answer({qvtest::PickFilesInTurn({{qvtest::FixtureFile(OptSteps), qvtest::FixtureFile(G3Water)}})});
        ASSERT_TRUE(qvtest::Choose(form->Action("OpenMultipleFiles")));
        EXPECT_EQ(answer.Answered, 1);
    }
    mwtest::Settle();
    window = resultdataform();
    ASSERT_NE(window, nullptr);
    tree = window->datatree();
    const TResultData& results = form->Core.Doc.Results;
    ASSERT_GE(results.fjobscount, 2);
    const auto fileof = [&results](int job) { return std::filesystem::path(results.Job(job)->FFileName.value_or("")).filename().string(); };
    ASSERT_EQ(fileof(0), "opt-4atoms-3steps.log");
    ASSERT_EQ(fileof(results.fjobscount - 1), "g3-water.log");
    std::vector<int> order;
    for (int j = 0; j < results.fjobscount; ++j) order.push_back(j);
    order.push_back(0);
    for (const int job : order) {
        SCOPED_TRACE("job " + std::to_string(job + 1));
        QTreeWidgetItem* item = window->ItemOf(window->Tree.fJobsNodes[static_cast<std::size_t>(job)]);
        Click(item);
        mwtest::Settle();
        ASSERT_EQ(results.SelectedJob, job);
        const std::string other = fileof(job) == "g3-water.log" ? "opt-4atoms-3steps.log" : "g3-water.log";
        EXPECT_NE(Caption().find(fileof(job)), std::string::npos) << Caption();
        EXPECT_EQ(Caption().find(other), std::string::npos) << Caption();
    }
}
