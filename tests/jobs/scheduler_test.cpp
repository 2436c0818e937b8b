// The scheduler's countdown, its texts, the listed windows and its saved command.
#include "jobs_test_helpers.h"
#include "foundation/simple_helpers.h"
#include "jobs/scheduler.h"
#include "platform/clock.h"

#include <gtest/gtest.h>

namespace scheduler_test {

// The text is a number of minutes: 0.5 gives 30000 ms. A comma works as the decimal point, and
// "1d-3" is an exponent form, 0.001 minutes or 60 ms. A delay below one millisecond becomes 0, and
// text that is no number throws.
TEST(Scheduler, DelayTextInMilliseconds) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"30.0", 1800000}, {"0.5", 30000}, {"0", 0}, {"1,5", 90000}, {"1d-3", 60}, {"0.0000001", 0},
    };
    for (const auto& [text, ms] : cases) EXPECT_EQ(SchedulerDelayMs(text), ms) << text;
    EXPECT_THROW(SchedulerDelayMs("half an hour"), EQuorvantaError);
}

TEST(Scheduler, RemainingTextAndCountdownOnTheClock) {
    // Parts of a second are dropped, not rounded: 4999 ms beyond the minutes shows 4 seconds, and
    // 999 ms shows 0.
    const std::pair<std::int64_t, const char*> cases[] = {
        {1799000, "0 hours 29 minutes 59 seconds remaining"},
        {3600000 * 2 + 60000 * 3 + 4999, "2 hours 3 minutes 4 seconds remaining"},
        {999, "0 hours 0 minutes 0 seconds remaining"},
    };
    for (const auto& [ms, text] : cases) EXPECT_EQ(SchedulerRemainingText(ms), text);

    // Far beyond the 32-bit tick counter's wrap: the 64-bit clock keeps counting.
    qv::FakeClock clock(std::int64_t{1} << 33);
    // The fake clock has to be in place before Start reads the time, otherwise the remainder would
    // mix two clocks.
    qv::ScopedClock use(clock);
    TSchedulerCountdown c;
    c.Start(SchedulerDelayMs("30.0"));
    clock.Advance(1000);
    EXPECT_EQ(SchedulerRemainingText(c.Remaining()), "0 hours 29 minutes 59 seconds remaining");
    // 1000 + 1799000 ms is exactly the 30 minutes.
    clock.Advance(1799000);
    EXPECT_EQ(c.Remaining(), 0); // not yet: the action waits for a negative remainder
    clock.Advance(1);
    EXPECT_LT(c.Remaining(), 0);
    c.Start(0);
    clock.Advance(1000);
    EXPECT_LT(c.Remaining(), 0); // a delay of 0 fires on the first tick
}

TEST(Scheduler, OnlyVisibleTitledTopLevelWindowsAreListed) {
    // Longer than the 250 characters that a listed title is cut to.
    const std::string longtitle(300, 'w');
    const std::vector<TDesktopWindow> all = {
        {1, "Gaussian job", true, false}, {2, "", true, false},          {3, "  \t ", true, false},
        {4, "Hidden", false, false},      {5, "Dialog", true, true},      {6, longtitle, true, false},
    };
    // Windows 2 and 3 drop out for an empty or blank title, 4 because it is not visible, and 5
    // because of its last flag.
    const std::vector<TDesktopWindow> shown = ListableWindows(all);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Handle, 1u);
    EXPECT_EQ(shown[1].Handle, 6u);
    EXPECT_EQ(shown[1].Title.size(), 250u);
}

TEST(Scheduler, ShutdownCommandIsSavedAndSplitWithoutAShell) {
    jobstest::UseFolders("scheduler_user");
    TSchedulerPrefs p;
    p.Load();
    // Nothing has been saved in this user folder yet, so Load leaves the default command.
    EXPECT_EQ(p.ShutdownCommand, "systemctl poweroff");
    p.ShutdownCommand = "/usr/bin/loginctl poweroff  --no-ask-password";
    p.Save();
    // A second object is used so that the value can only have come from the saved file.
    TSchedulerPrefs q;
    q.Load();
    EXPECT_EQ(q.ShutdownCommand, p.ShutdownCommand);
    EXPECT_EQ(ShutdownCommandArgs(q.ShutdownCommand),
              (std::vector<std::string>{"/usr/bin/loginctl", "poweroff", "--no-ask-password"}));
    // Shell signs are plain characters here: the text is cut at spaces and nothing is expanded, so
    // "$(rm" and "x);" arrive as ordinary arguments. A run of spaces gives no empty argument.
    EXPECT_EQ(ShutdownCommandArgs("echo $(rm -rf x); true"),
              (std::vector<std::string>{"echo", "$(rm", "-rf", "x);", "true"}));
    // A blank command gives an empty list, so code that takes the first entry as the program has
    // to check for that.
    EXPECT_TRUE(ShutdownCommandArgs("   ").empty());
}

} // namespace scheduler_test
