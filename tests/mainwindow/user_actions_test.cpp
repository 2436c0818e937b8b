// The core's user actions: what an action changes is built and drawn once, at its end; an input
// that arrives within an action is an action of its own; a loop about to wait for the user shows
// what the action changed so far; a pass of a loop that shows frames draws its own frame, within
// its loop's budget, and an action runs a loop once.
#include "mainwindow/main_window_core.h"

#include "installed_molecule.h"
#include "main_window_test_helpers.h"
#include "render/draw_frame.h"
#include "render/picture.h"
#include "scene/scene_build.h"

#include <gtest/gtest.h>

namespace {

constexpr TFrameLoop kShownSteps{"shown steps", {.Builds = 1, .Fits = 0, .Frames = 1}};

class UserActions : public ::testing::Test {
protected:
    void SetUp() override {
        core.LoadStartupData();
        // The window draws the frame as the main form does.
        core.Hooks.RenderAndShow = [this](bool recount2d) { DrawImageScene(core.Picture, recount2d); };
        mwtest::LoadCurrent(mwtest::kWater);
        core.TakeChanges();
        start = core.Picture.Work;
    }
    // The builds and frames of user actions since the start.
    std::pair<long long, long long> ActionWork() const {
        const TWorkTally& now = core.Picture.Work.Actions;
        return {now.Builds - start.Actions.Builds, now.Frames - start.Actions.Frames};
    }
    std::pair<long long, long long> LoopWork() const {
        const TWorkTally& now = core.Picture.Work.Loops;
        return {now.Builds - start.Loops.Builds, now.Frames - start.Loops.Frames};
    }
    using TWork = std::pair<long long, long long>;

    mwtest::UserDirScope scope{"useractions_user"};
    TMainWindowCore core;
    TMoleculeInstall installed{core.Doc.Molecule};
    TWorkCounts start;
};

TEST_F(UserActions, AnActionBuildsAndDrawsOnceAtItsEndAndAPumpWithinItTakesNothing) {
    {
        const TMainWindowCore::TUserAction action(core);
        core.GenerateScene();
        core.DrawOnImage(true);
        core.TakeChanges(); // the events pumped by a long operation
        core.GenerateScene();
        core.Doc.Molecule.NoteChange({.Scene = true, .Frame = true});
        EXPECT_EQ(ActionWork(), TWork(0, 0));
    }
    EXPECT_EQ(ActionWork(), TWork(1, 1));
}

TEST_F(UserActions, AnInputWithinAnActionIsAnActionOfItsOwnAndTheOuterChangesComeBackAfterIt) {
    {
        const TMainWindowCore::TUserAction command(core);
        core.GenerateScene();
        {
            // A click in a window the command waits on: its frame is drawn at its end, without
            // the command's scene.
            const TMainWindowCore::TUserInput click(core);
            core.DrawOnImage(true);
        }
        EXPECT_EQ(ActionWork(), TWork(0, 1));
        EXPECT_TRUE(core.InUserAction());
    }
    EXPECT_EQ(ActionWork(), TWork(1, 2));
}

TEST_F(UserActions, AWaitForTheUserShowsWhatTheActionChangedSoFar) {
    {
        const TMainWindowCore::TUserAction command(core);
        core.GenerateScene();
        core.DrawOnImage(true);
        core.TakeChangesBeforeWait(); // a modal window opens
        EXPECT_EQ(ActionWork(), TWork(1, 1));
        core.DrawOnImage(true);
    }
    EXPECT_EQ(ActionWork(), TWork(1, 2));
}

TEST_F(UserActions, ALoopsPassesDrawTheirFramesAndASecondRunOrAPassBeyondTheBudgetIsCounted) {
    TWorkCounts& work = core.Picture.Work;
    {
        const TMainWindowCore::TUserAction command(core);
        {
            TLoopRun steps(work, kShownSteps);
            for (int i = 0; i < 3; ++i) {
                const TLoopFrame pass(steps);
                core.GenerateScene();
                core.DrawOnImage(true);
            }
        }
        EXPECT_EQ(LoopWork(), TWork(3, 3));
        EXPECT_EQ(ActionWork(), TWork(0, 0));
        EXPECT_EQ(work.LoopPasses - start.LoopPasses, 3);
        EXPECT_EQ(work.LoopPassesOverBudget, start.LoopPassesOverBudget);
        EXPECT_EQ(work.LoopsRunAgain, start.LoopsRunAgain);
        // The same loop again within the action, with a pass that builds twice.
        TLoopRun again(work, kShownSteps);
        const TLoopFrame pass(again);
        BuildFrameScene(pass, core.Picture, core.Scene, core.Doc.Molecule);
        core.GenerateScene();
        core.DrawOnImage(true);
    }
    EXPECT_EQ(work.LoopsRunAgain - start.LoopsRunAgain, 1);
    EXPECT_EQ(work.LoopPassesOverBudget - start.LoopPassesOverBudget, 1);
    EXPECT_STREQ(work.LoopAtFault, "shown steps");
    // The next action may run it once more.
    {
        const TMainWindowCore::TUserAction command(core);
        TLoopRun steps(work, kShownSteps);
        const TLoopFrame pass(steps);
        core.DrawOnImage(true);
    }
    EXPECT_EQ(work.LoopsRunAgain - start.LoopsRunAgain, 1);
}

} // namespace
