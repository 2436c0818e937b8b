// What the document changes outside a user action (a tool window, a click in the results tree)
// reaches the picture without a post from below and without the window asking: the main window
// shows the document as the event loop turns, in the main loop and in a modal dialog's loop alike.
#include "mainwindow/ui/main_form.h"
#include "main_form_fixture.h"
#include "fresh_frame.h"
#include "turns_after_ticks.h"

#include "../main_window_test_helpers.h"
#include "foundation/ui/window_placement.h"
#include "jobs/ui/zmatrix_builder_forms.h"
#include "molecule/current_molecule.h"
#include "render/picture.h"
#include "test_data.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

struct TWork {
    long long builds, renders;
};

TWork WorkOf(const TPicture& pic) { return {pic.Work.Actions.Builds, pic.Work.Actions.Frames}; }

// Changes as a tool window makes them: an atom selected and the camera turned, one frame wanted.
void MakeToolWindowChanges(TPicture& pic, int atom) {
    CurrentMolecule().AddSelected(atom, true, false);
    mwtest::TurnCamera(pic);
}

} // namespace

TEST(ChangesOutsideActions, AreShownOnceWhenTheEventLoopTurnsAlsoUnderAModalDialog) {
    mwtest::UserDirScope scope{"changes_outside_actions_user"};
    auto form = mwtest::ShowFreshMainForm({700, 500});
    mwtest::LoadCurrent(mwtest::kWater);
    QApplication::processEvents();
    TPicture& pic = form->Core.Picture;

    TWork before = WorkOf(pic);
    MakeToolWindowChanges(pic, 0);
    EXPECT_EQ(WorkOf(pic).renders, before.renders) << "nothing is drawn before the loop turns";
    QApplication::processEvents();
    EXPECT_EQ(WorkOf(pic).builds - before.builds, 1);
    EXPECT_EQ(WorkOf(pic).renders - before.renders, 1);

    // A modal dialog's own loop shows what its window notes while it stays open.
    QDialog dialog;
    TWork whileopen{-1, -1};
    before = WorkOf(pic);
    QTimer::singleShot(0, &dialog, [&pic] { MakeToolWindowChanges(pic, 1); });
    // Looked at between the loop's turns, until the changes were shown.
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, &dialog, [&] {
        if (WorkOf(pic).renders == before.renders) return;
        whileopen = WorkOf(pic);
        dialog.reject();
    });
    look.start(10);
    dialog.exec();
    EXPECT_EQ(whileopen.builds - before.builds, 1);
    EXPECT_EQ(whileopen.renders - before.renders, 1);
    form.reset();
}

// A tool window or an animation paces its steps with a timer of an interval: what a tick changes is
// built and drawn on the event loop's next turn after it, with no other event to wake the program.
TEST(ChangesOutsideActions, FromATimerWithAnIntervalAreShownOnTheLoopsNextTurn) {
    mwtest::UserDirScope scope{"changes_outside_actions_user"};
    auto form = mwtest::ShowFreshMainForm({700, 500});
    ASSERT_TRUE(form->Core.OpenFile(qvtest::FixtureFile("gaussian/g2-water.log").string()));
    mwtest::Settle();
    QTimer pace;
    pace.setInterval(20);
    pace.setSingleShot(true);
    QObject::connect(&pace, &QTimer::timeout, [&form] { MakeToolWindowChanges(form->Core.Picture, 0); });
    const mwtest::TTurnsAfterTicks turns(*form, &pace, &QTimer::timeout);
    pace.start();
    QTRY_COMPARE(turns.Turns.size(), 1u);
    EXPECT_EQ(turns.Turns[0].builds, 1);
    EXPECT_EQ(turns.Turns[0].frames, 1);
    EXPECT_TRUE(turns.Turns[0].current);
    form.reset();
}

// The Z-matrix builder completes a Z-matrix on its own timer, a line's atoms one step at a time:
// each step's labels, selection and construction lines are shown on the loop's next turn, built
// and drawn once, and leave the picture as the document is.
TEST(ChangesOutsideActions, TheZmatrixBuildersStepsAreEachShownOnTheLoopsNextTurn) {
    mwtest::UserDirScope scope{"changes_outside_actions_user"};
    // The builder's window placed as the program places windows: where it was put holds for one showing.
    const std::unique_ptr<QObject> placing(KeepWindowsInsideTheScreen(QApplication::instance()));
    auto form = mwtest::ShowFreshMainForm({700, 500});
    ASSERT_TRUE(form->Core.OpenFile(qvtest::FixtureFile("gaussian/g4-ethylene.log").string()));
    mwtest::Settle();
    ASSERT_TRUE(qvtest::Choose(form->findChild<QAction*>("KCEDformat1")));
    TZmatParamsForm* builder = ZmatParamsFormIfCreated();
    ASSERT_NE(builder, nullptr);
    builder->FastModeCheck->setChecked(true);
    const auto* pace = builder->findChild<QTimer*>();
    ASSERT_NE(pace, nullptr);
    const mwtest::TTurnsAfterTicks turns(*form, pace, &QTimer::timeout);
    QTest::mouseClick(builder->AutoButton, Qt::LeftButton);
    QTRY_VERIFY(!builder->Builder.FAutoCompleteMode);
    EXPECT_EQ(builder->Builder.FZmat.FItemsCount, 6);
    EXPECT_GT(turns.Ticks, 6);
    EXPECT_EQ(turns.StaleTurns(), std::vector<std::string>{});
    for (const mwtest::TTurnsAfterTicks::TTurn& t : turns.Turns) EXPECT_LE(std::max(t.builds, t.frames), 1);
    builder->EndBuild();
    ZmatShowForm().close();
    form.reset();
}

// Within an action nothing is shown until its end, but where the action waits for the user in a
// modal window: the window shows over the document as the action changed it so far.
TEST(ChangesWithinAnAction, AreShownWhenAModalDialogIsAboutToWait) {
    mwtest::UserDirScope scope{"changes_within_action_user"};
    auto form = mwtest::ShowFreshMainForm({700, 500});
    mwtest::LoadCurrent(mwtest::kWater);
    QApplication::processEvents();
    std::string whilewaiting = "the dialog was not looked at";
    {
        const TMainWindowCore::TUserAction command(form->Core);
        MakeToolWindowChanges(form->Core.Picture, 0);
        QDialog dialog;
        QTimer::singleShot(0, &dialog, [&] {
            whilewaiting = mwtest::FreshFrameDifference(*form);
            dialog.reject();
        });
        dialog.exec();
    }
    EXPECT_EQ(whilewaiting, "");
    EXPECT_EQ(mwtest::FreshFrameDifference(*form), "");
    form.reset();
}
