/*
 * Drives the three progress windows through their headless views, with a fake clock in place of
 * real time and a recording pump in place of the event queue. A test calls Prepare, advances the
 * clock, calls OutProc as a working operation would, and then checks its answer, the label, the
 * bar and the pump count. A true answer from OutProc tells the operation to stop. Clicks are made
 * either between calls or from the pump's hook, which runs inside an OutProc call. The clock, the
 * pump and FProgramStopped are global, so the fixture sets them up and clears them around each
 * test.
 */
#include "foundation/progress_windows.h"
#include "platform/clock.h"
#include "platform/event_pump.h"

#include <gtest/gtest.h>
#include <functional>

namespace outproc_test {

// Counts message pumping and runs a hook inside it (the user's clicks).
class RecordingPump final : public qv::EventPump {
public:
    void ProcessMessages() override {
        // Counted before the hook runs, so the hook sees 1 for the first pump; a test that clicks
        // at n == 3 clicks during the third update.
        ++pumps;
        if (onPump) onPump(pumps);
    }
    bool Terminating() const override { return terminating; }
    int pumps = 0;
    bool terminating = false;
    std::function<void(int)> onPump;
};

struct OutProcFixture : ::testing::Test {
    qv::FakeClock clock{1000};
    RecordingPump pump;
    void SetUp() override {
        qv::SetClock(&clock);
        qv::SetEventPump(&pump);
        FProgramStopped = false;
    }
    void TearDown() override {
        FProgramStopped = false;
        // The pump and the clock are members of the fixture and die with it, so the global
        // pointers to them must be cleared here.
        qv::SetEventPump(nullptr);
        qv::SetClock(nullptr);
    }
};

using OutProc = OutProcFixture;

// Runs a fake operation of n steps, 1 ms each; returns the step that stopped it (-1: none).
int RunSteps(qv::FakeClock& clock, int n, const std::function<bool(double)>& outproc) {
    for (int i = 0; i < n; ++i) {
        // Time moves before the call, so step i runs i + 1 ms after the start: a return value of
        // 299 means the operation stopped at 300 ms.
        clock.Advance(1);
        if (outproc(static_cast<double>(i) / n)) return i;
    }
    return -1;
}

TEST_F(OutProc, StopPressedDuringUpdateEndsTheOperationAtThatUpdate) {
    TOutProcForm f;
    // The click comes from inside OutProc's own pumping, and that same call must already answer
    // true, not the next one.
    pump.onPump = [&](int n) { if (n == 3) f.CancelButtonClick(); };
    f.Prepare("Reading", 1);
    EXPECT_TRUE(f.HeadlessView().visible);
    EXPECT_TRUE(qv::BusyGuard::IsBusy());
    const int stopped = RunSteps(clock, 100000, f.AsOutProc());
    EXPECT_EQ(stopped, 299); // the third update, 300 ms after Prepare
    EXPECT_EQ(pump.pumps, 3);
    EXPECT_TRUE(f.Canceled);
    f.Finish();
    EXPECT_FALSE(f.HeadlessView().visible);
    EXPECT_FALSE(qv::BusyGuard::IsBusy());

    TProgressShowForm p;
    // The pump is shared by the three windows; its counter goes back to zero so that n counts this
    // window's updates alone.
    pump.pumps = 0;
    pump.onPump = [&](int n) { if (n == 2) p.SpeedButton1Click(); };
    p.Prepare(1);
    // One update per 100 ms puts the second at 200 ms, which is step 199.
    EXPECT_EQ(RunSteps(clock, 100000, p.AsOutProc()), 199);
    p.Finish();

    TOutProcNoPercentForm b;
    pump.pumps = 0;
    pump.onPump = [&](int n) { if (n == 5) b.CancelButtonClick(); };
    b.Prepare("Working");
    auto simple = b.AsOutProc();
    // This window updates once more than 20 ms have passed, so every 21st step pumps; the fifth
    // pump comes at 105 ms, step 104. Its callback takes no fraction, hence the wrapping lambda.
    EXPECT_EQ(RunSteps(clock, 100000, [&](double) { return simple(); }), 5 * 21 - 1);
    b.Finish();
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
}

TEST_F(OutProc, ThrottleAndStopLatching) {
    TOutProcForm f;
    f.Prepare("Work");
    auto& v = f.HeadlessView();
    const int changes = v.labelChanges;
    // One millisecond short of the 100 ms interval: the call must neither touch the label nor
    // pump.
    clock.Advance(99);
    EXPECT_FALSE(f.OutProc(0.5));
    EXPECT_EQ(v.labelChanges, changes); // nothing on the screen
    EXPECT_EQ(pump.pumps, 0);
    clock.Advance(1);
    EXPECT_FALSE(f.OutProc(0.375));
    EXPECT_EQ(v.label, "37.50%");
    EXPECT_EQ(v.bar, 38); // 37.5 to the even neighbour

    // A click between updates is only noticed at the next update, so the call 50 ms later still
    // answers false and the one at 100 ms answers true.
    f.CancelButtonClick();
    clock.Advance(50);
    EXPECT_FALSE(f.OutProc(0.5)); // within 100 ms of the last update
    clock.Advance(50);
    EXPECT_TRUE(f.OutProc(0.5));
    clock.Advance(500);
    // The stop is latched: later updates keep answering true with no new click, until Prepare
    // clears it.
    EXPECT_TRUE(f.OutProc(0.6));

    f.Prepare("Again"); // starts clean
    EXPECT_FALSE(f.Canceled);
    clock.Advance(100);
    EXPECT_FALSE(f.OutProc(0.1));
    f.Finish();
}

TEST_F(OutProc, ProgramStoppedAnswersAtOnceWithoutPumping) {
    TOutProcForm f;
    TProgressShowForm p;
    TOutProcNoPercentForm b;
    f.Prepare("a");
    p.Prepare(2);
    b.Prepare("c");
    FProgramStopped = true;
    // No time has passed since Prepare, so these answers show that the program-wide stop is tested
    // ahead of the throttle.
    EXPECT_TRUE(f.OutProc(0));
    EXPECT_TRUE(p.OutProc(0));
    EXPECT_TRUE(b.OutProc());
    // Long enough for an update to be due in all three windows, yet the pump count must stay at
    // zero.
    clock.Advance(1000);
    EXPECT_TRUE(f.OutProc(0.5));
    EXPECT_TRUE(p.OutProc(0.5));
    EXPECT_TRUE(b.OutProc());
    EXPECT_EQ(pump.pumps, 0);
    f.Finish();
    p.Finish();
    b.Finish();

    FProgramStopped = false;
    // With FProgramStopped false again, the pump's Terminating alone must give the same immediate
    // answer.
    pump.terminating = true;
    f.Prepare("a");
    b.Prepare("c");
    EXPECT_TRUE(f.OutProc(0));
    EXPECT_TRUE(b.OutProc());
    f.Finish();
    b.Finish();
}

TEST_F(OutProc, SubProcessesShareOneBar) {
    TOutProcForm f;
    f.Prepare("Three", 3);
    // Moves on to the second of three processes. Each owns a third of the bar, so half of the
    // second gives 1/3 + 0.5 * 1/3 = 50%.
    f.AddCoef += f.MultCoef;
    clock.Advance(100);
    f.OutProc(0.5);
    EXPECT_EQ(f.HeadlessView().label, "50.00%");
    EXPECT_EQ(f.HeadlessView().bar, 50);

    // A sub-process split in two parts.
    f.MultCoef /= 2;
    // MultCoef is now 1/6, so AddCoef becomes 1/3 + 1/6 = 1/2. The multiplication afterwards
    // restores the share of a whole process, and a fraction of 0 shows the new start, 50%.
    f.AddCoef += f.MultCoef;
    f.MultCoef *= 2;
    clock.Advance(100);
    f.OutProc(0);
    EXPECT_EQ(f.HeadlessView().label, "50.00%");
    f.Finish();

    TProgressShowForm p;
    p.Prepare(4, 0);
    // The same step done by the window itself: after one of four processes, a fraction of 1 gives
    // 1/4 + 1/4 = 50%, shown without decimals because digits is 0.
    p.NextProcess();
    clock.Advance(100);
    p.OutProc(1);
    EXPECT_EQ(p.HeadlessView().label, "50%");
    p.Finish();
}

TEST_F(OutProc, ProgressShowPrepareVariants) {
    struct Case { int processes; int digits; const char* label; };
    for (const Case c : {Case{1, 0, "0%"}, Case{2, 1, "0.0%"}, Case{1, 3, "0.000%"}}) {
        TProgressShowForm p;
        p.Prepare(c.processes, c.digits);
        EXPECT_EQ(p.HeadlessView().label, c.label);
        EXPECT_TRUE(p.HeadlessView().visible);
        // An assertion rather than an expectation, because the next line indexes the first
        // placement.
        ASSERT_EQ(p.HeadlessView().placements.size(), 1u);
        EXPECT_EQ(p.HeadlessView().placements[0].ky, -0.9);
        p.Finish();
    }
    TProgressShowForm p;
    // Without a digits argument the label gets one decimal.
    p.Prepare(2);
    EXPECT_EQ(p.HeadlessView().label, "0.0%");
    p.Finish();

    TProgressShowForm none;
    // Zero processes means there is nothing to show: the window stays hidden, the label keeps its
    // initial text and no busy state is entered. Finish may still be called.
    none.Prepare(0, 2);
    EXPECT_FALSE(none.HeadlessView().visible);
    EXPECT_EQ(none.HeadlessView().label, "Label1");
    EXPECT_TRUE(none.HeadlessView().placements.empty());
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
    none.Finish();
}

TEST_F(OutProc, CaptionsAreRestoredAtTheClose) {
    TOutProcForm f;
    f.Prepare("Bonds", 2, true);
    EXPECT_EQ(f.HeadlessView().caption, "Bonds");
    EXPECT_EQ(f.HeadlessView().buttonCaption, "Skip");
    f.Finish();
    EXPECT_EQ(f.HeadlessView().caption, "Building 3-dimensional maps");
    // The Skip caption asked for by the third argument of the earlier Prepare must not carry over
    // to this one.
    f.Prepare("Again");
    EXPECT_EQ(f.HeadlessView().buttonCaption, "Cancel");
    // Closing the window counts as a cancel and hides it at once; the operation's own Finish still
    // follows.
    f.FormClose(); // the close box
    EXPECT_TRUE(f.Canceled);
    EXPECT_FALSE(f.HeadlessView().visible);
    f.Finish();

    TProgressShowForm p;
    p.PrepareWithCaption(1, "Writing", "Skip");
    EXPECT_EQ(p.HeadlessView().caption, "Writing");
    EXPECT_EQ(p.HeadlessView().buttonCaption, "Skip");
    p.Finish();
    EXPECT_EQ(p.HeadlessView().caption, "Progress");
    EXPECT_EQ(p.HeadlessView().buttonCaption, "Stop");
}

TEST_F(OutProc, BusyWindowWidthFollowsTheText) {
    struct Case { int chars; int width; };
    // 6 pixels per character in the recording view.
    for (const Case c : {Case{10, 333}, Case{38, 333}, Case{39, 334}, Case{50, 400}}) {
        TOutProcNoPercentForm b;
        b.Prepare(std::string(static_cast<std::size_t>(c.chars), 'x'), cbcStop);
        EXPECT_EQ(b.HeadlessView().width, c.width) << c.chars;
        EXPECT_EQ(b.HeadlessView().buttonLeft, c.width / 2 - 50);
        EXPECT_EQ(b.HeadlessView().buttonCaption, "Stop");
        b.Finish();
    }
}

TEST_F(OutProc, BusyWindowDotsAndButtonState) {
    TOutProcNoPercentForm b;
    b.Prepare("Reading", cbcSkip);
    auto& v = b.HeadlessView();
    EXPECT_EQ(v.label, "Reading");
    // The dots run from none to three and then start over, one step per label change.
    const char* expected[] = {"Reading.", "Reading..", "Reading...", "Reading", "Reading."};
    for (const char* e : expected) {
        clock.Advance(800);
        b.OutProc();
        // The call at 800 ms must not restart the wait, or the one a millisecond later would not
        // change the label.
        EXPECT_NE(v.label, e); // at most 800 ms: no change yet
        clock.Advance(1);
        b.OutProc();
        EXPECT_EQ(v.label, e);
    }
    b.CancelButtonClick();
    EXPECT_TRUE(b.OutProc()); // on every call, not only at updates
    b.Finish();

    b.PrepareNoCancelButton("Saving");
    EXPECT_FALSE(v.buttonEnabled);
    EXPECT_FALSE(b.OutProc()); // the stop state was cleared
    const int pumps = pump.pumps;
    // 21 ms is just over this window's interval, so exactly one more pump is due.
    clock.Advance(21);
    EXPECT_FALSE(b.OutProc());
    EXPECT_EQ(pump.pumps, pumps + 1);
    // The disabled button blocks only the user's stop; the program-wide one still ends the
    // operation.
    FProgramStopped = true;
    EXPECT_TRUE(b.OutProc());
    b.Finish();
    EXPECT_TRUE(v.buttonEnabled);
}

TEST_F(OutProc, TickCounterWrapKeepsUpdating) {
    clock.Set(0xFFFFFFFFll - 50);
    TOutProcForm f;
    f.Prepare("Wrap");
    // The difference has to be taken modulo 2^32: from 50 below the maximum to 9 is 60 ms, too
    // early for an update. The next 40 ms complete the 100.
    clock.Advance(60); // counter wrapped to 9
    EXPECT_FALSE(f.OutProc(0.1));
    EXPECT_EQ(pump.pumps, 0);
    clock.Advance(40);
    f.OutProc(0.2);
    EXPECT_EQ(pump.pumps, 1);
    f.Finish();
}

TEST_F(OutProc, FinishGuardClosesOnException) {
    TOutProcForm f;
    try {
        f.Prepare("Throws");
        // Created after Prepare and inside the try block, so unwinding destroys it, and thereby
        // closes the window, before the handler is entered.
        TFinishGuard<TOutProcForm> guard(f);
        throw 1;
    } catch (int) {
    }
    EXPECT_FALSE(f.HeadlessView().visible);
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
}

TEST(OutProcAccessors, SingleInstances) {
    // Each accessor must return the same object on every call, since callers share the window's
    // state through it.
    EXPECT_EQ(&OutProcForm(), &OutProcForm());
    EXPECT_EQ(&ProgressShowForm(), &ProgressShowForm());
    EXPECT_EQ(&OutProcNoPercentForm(), &OutProcNoPercentForm());
    EXPECT_EQ(FormatPercent(0.375, 2), "37.50%");
}

} // namespace outproc_test
