// The core's user actions: the picture follows the document. What an action changes is built and
// drawn once, at its end, without the action asking; an action that changes nothing the picture
// shows draws nothing; an input that arrives within an action is an action of its own; a loop about
// to wait for the user shows what the action changed so far; a pass of a loop that shows frames
// shows its own frame, within its loop's budget, and an action runs a loop once.
#include "mainwindow/main_window_core.h"

#include "installed_molecule.h"
#include "main_window_test_helpers.h"
#include "molecule/current_molecule.h"
#include "render/draw_frame.h"
#include "render/frame_loops.h"
#include "render/frame_stamp.h"
#include "render/picture.h"
#include "scene/scene_build.h"
#include "scene/scene_stamp.h"

#include <gtest/gtest.h>

namespace {

class UserActions : public ::testing::Test {
protected:
    void SetUp() override {
        core.LoadStartupData();
        // The window draws the frame as the main form does.
        core.Hooks.RenderAndShow = [this] { DrawImageScene(core.Picture, true); };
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
    // An edit of the document, as any command makes it: no request for the picture.
    void MoveAnAtom() { core.Doc.Molecule.atoms[0]->pos.x += 0.1; }
    void TurnTheCamera() { core.Picture.Kamera.pos.x += 0.5; }
    bool PictureShowsTheDocument() const {
        return SceneIsCurrent(core.Picture, core.Scene, core.Doc.Molecule) && FrameIsCurrent(core.Picture);
    }
    using TWork = std::pair<long long, long long>;

    mwtest::UserDirScope scope{"useractions_user"};
    TMainWindowCore core;
    TMoleculeInstall installed{core.Doc.Molecule};
    TWorkCounts start;
};

TEST_F(UserActions, AnActionBuildsAndDrawsWhatItChangedOnceAtItsEndAndAPumpWithinItTakesNothing) {
    EXPECT_TRUE(PictureShowsTheDocument());
    {
        const TMainWindowCore::TUserAction action(core);
        MoveAnAtom();
        core.TakeChanges(); // the events pumped by a long operation
        core.Doc.Molecule.AddSelected(1, true, false);
        EXPECT_EQ(ActionWork(), TWork(0, 0));
        EXPECT_FALSE(PictureShowsTheDocument());
    }
    EXPECT_EQ(ActionWork(), TWork(1, 1));
    EXPECT_TRUE(PictureShowsTheDocument());
    // An action that changes nothing shown draws nothing; one that turns the camera draws a frame
    // of the scene it has.
    { const TMainWindowCore::TUserAction nothing(core); }
    EXPECT_EQ(ActionWork(), TWork(1, 1));
    {
        const TMainWindowCore::TUserAction turn(core);
        TurnTheCamera();
    }
    EXPECT_EQ(ActionWork(), TWork(1, 2));
    EXPECT_TRUE(PictureShowsTheDocument());
}

TEST_F(UserActions, AnInputWithinAnActionIsAnActionOfItsOwnThatShowsTheDocumentAsItIs) {
    {
        const TMainWindowCore::TUserAction command(core);
        MoveAnAtom();
        {
            // A click in a window the command waits on: its end shows the document.
            const TMainWindowCore::TUserInput click(core);
            TurnTheCamera();
        }
        EXPECT_EQ(ActionWork(), TWork(1, 1));
        EXPECT_TRUE(PictureShowsTheDocument());
        EXPECT_TRUE(core.InUserAction());
        MoveAnAtom();
    }
    EXPECT_EQ(ActionWork(), TWork(2, 2));
    EXPECT_TRUE(PictureShowsTheDocument());
}

TEST_F(UserActions, AWaitForTheUserShowsWhatTheActionChangedSoFar) {
    {
        const TMainWindowCore::TUserAction command(core);
        MoveAnAtom();
        core.TakeChangesBeforeWait(); // a modal window opens
        EXPECT_EQ(ActionWork(), TWork(1, 1));
        EXPECT_TRUE(PictureShowsTheDocument());
        TurnTheCamera();
    }
    EXPECT_EQ(ActionWork(), TWork(1, 2));
}

TEST_F(UserActions, ALoopsPassesShowTheirFramesAndASecondRunOrAPassBeyondTheBudgetIsCounted) {
    TWorkCounts& work = core.Picture.Work;
    {
        const TMainWindowCore::TUserAction command(core);
        {
            TLoopRun points(work, TFrameLoops::ComputedPoints);
            for (int i = 0; i < 3; ++i) {
                const TLoopFrame pass(points);
                MoveAnAtom();
                core.ShowPass(pass);
                EXPECT_TRUE(PictureShowsTheDocument());
            }
        }
        EXPECT_EQ(LoopWork(), TWork(3, 3));
        EXPECT_EQ(ActionWork(), TWork(0, 0));
        EXPECT_EQ(work.LoopPasses - start.LoopPasses, 3);
        EXPECT_EQ(work.LoopPassesOverBudget, start.LoopPassesOverBudget);
        EXPECT_EQ(work.LoopsRunAgain, start.LoopsRunAgain);
        // The same loop again within the action, with a pass that builds twice.
        TLoopRun again(work, TFrameLoops::ComputedPoints);
        const TLoopFrame pass(again);
        BuildFrameScene(pass, core.Picture, core.Scene, core.Doc.Molecule);
        BuildFrameScene(pass, core.Picture, core.Scene, core.Doc.Molecule);
        core.ShowPass(pass);
    }
    EXPECT_EQ(work.LoopsRunAgain - start.LoopsRunAgain, 1);
    EXPECT_EQ(work.LoopPassesOverBudget - start.LoopPassesOverBudget, 1);
    EXPECT_STREQ(work.LoopAtFault, "computed points");
    // The next action may run it once more.
    {
        const TMainWindowCore::TUserAction command(core);
        TLoopRun points(work, TFrameLoops::ComputedPoints);
        const TLoopFrame pass(points);
        TurnTheCamera();
        core.ShowPass(pass);
    }
    EXPECT_EQ(work.LoopsRunAgain - start.LoopsRunAgain, 1);
}

// A pass that builds a scene of its own (an animation's frame) keeps it: the document is shown
// again by the first action or pass that builds from it.
TEST_F(UserActions, APassThatBuildsItsOwnSceneKeepsItAndTheNextActionShowsTheDocumentAgain) {
    TWorkCounts& work = core.Picture.Work;
    {
        const TLoopFrame pass(work, TFrameLoops::MotionLoop);
        const TVect kept = core.Doc.Molecule.atoms[0]->pos;
        MoveAnAtom();
        BuildFrameScene(pass, core.Picture, core.Scene, core.Doc.Molecule);
        core.Doc.Molecule.atoms[0]->pos = kept; // the frame's own structure, not the document's
        core.ShowPass(pass);
        EXPECT_EQ(LoopWork(), TWork(1, 1));
        EXPECT_FALSE(SceneIsCurrent(core.Picture, core.Scene, core.Doc.Molecule));
    }
    { const TMainWindowCore::TUserAction click(core); }
    EXPECT_EQ(ActionWork(), TWork(1, 1));
    EXPECT_TRUE(PictureShowsTheDocument());
}

} // namespace
