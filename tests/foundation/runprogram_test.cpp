// The road of external programs: real small programs run through the Qt
// process runner, with the progress window's Stop pressed from the event pump.
#include "foundation/progress_windows.h"
#include "foundation/run_program.h"
#include "platform/event_pump.h"
#include "platform/ui/qt_process_runner.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace runprogram_test {

// Presses Stop of the progress window at the pump that comes after stopAfter.
class StopPump final : public qv::EventPump {
public:
    // Runs while RunProgramWithStop waits. busySeen stays true once set, so a test can check it
    // after the window has closed. Stop is pressed at every pump from stopAt on, not just once;
    // the default, the largest time point, means never.
    void ProcessMessages() override {
        ++pumps;
        busySeen = busySeen || qv::BusyGuard::IsBusy();
        if (std::chrono::steady_clock::now() >= stopAt) OutProcNoPercentForm().CancelButtonClick();
    }
    bool Terminating() const override { return false; }
    int pumps = 0;
    bool busySeen = false;
    std::chrono::steady_clock::time_point stopAt = std::chrono::steady_clock::time_point::max();
};

// Installs the real Qt runner and the stopping pump for each test. No fake clock is set, so the
// waits in these tests take real time.
struct RunProgram : ::testing::Test {
    qv::QtProcessRunner runner;
    StopPump pump;
    std::filesystem::path dir = qvtest::TempDir("runprogram");
    void SetUp() override {
        qv::SetProcessRunner(&runner);
        qv::SetEventPump(&pump);
    }
    void TearDown() override {
        // Both objects belong to the fixture, so the global pointers to them are cleared before it
        // goes away.
        qv::SetEventPump(nullptr);
        qv::SetProcessRunner(nullptr);
    }
    // With endonstop true, a Stop ends the program itself; with false it ends only the wait and
    // leaves the program running.
    TProgramRunResult Run(const std::string& program, std::vector<std::string> args, bool endonstop = true) {
        TProgramRun run;
        run.Start.program = program;
        run.Start.arguments = std::move(args);
        run.ProgressText = "Running " + program;
        run.EndOnStop = endonstop;
        return RunProgramWithStop(run);
    }
    // A file that does not exist reads as an empty string, which lets the tests poll for a file
    // still to be written.
    std::string Read(const std::filesystem::path& p) {
        std::ifstream f(p);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    // Waits up to five seconds for a condition.
    static bool Eventually(const std::function<bool()>& cond) {
        // 500 tries with 10 ms between them make the five seconds; the condition is tested once
        // more after the last sleep.
        for (int i = 0; i < 500; ++i) {
            if (cond()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return cond();
    }
    // Linux keeps the /proc entry of an ended process until its parent reaps it, so false means
    // ended and reaped, not merely ended.
    static bool Alive(int pid) { return std::filesystem::exists("/proc/" + std::to_string(pid)); }
};

TEST_F(RunProgram, ProgramThatEndsGivesItsExitCodeUnderTheStopWindow) {
    const TProgramRunResult ok = Run("true", {});
    EXPECT_EQ(ok.End, TRunEnd::Ended);
    EXPECT_TRUE(ok.Succeeded());
    // The shared window keeps its last label and captions after it closes, so they can be read
    // once the run is over.
    THeadlessProgressView& view = OutProcNoPercentForm().HeadlessView();
    EXPECT_EQ(view.buttonCaption, "Stop");
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; dots after the name do no harm.
    EXPECT_EQ(view.label.rfind("Running true", 0), 0u);
    EXPECT_FALSE(view.visible);
    EXPECT_FALSE(qv::BusyGuard::IsBusy());

    // The short sleep keeps the program alive long enough for the wait to pump events, which the
    // busySeen check below needs.
    const TProgramRunResult three = Run("sh", {"-c", "sleep 0.1; exit 3"});
    EXPECT_EQ(three.End, TRunEnd::Ended);
    EXPECT_EQ(three.ExitCode, 3);
    EXPECT_FALSE(three.Succeeded());
    EXPECT_EQ(three.EndText(), "the program ended with exit code 3");
    EXPECT_TRUE(pump.busySeen); // the wait let events run while the program was busy

    // The shell kills itself with a signal. That still counts as Ended, so Crashed is what tells
    // it from a normal exit.
    const TProgramRunResult killed = Run("sh", {"-c", "kill -KILL $$"});
    EXPECT_EQ(killed.End, TRunEnd::Ended);
    EXPECT_TRUE(killed.Crashed);
    EXPECT_FALSE(killed.Succeeded());
    EXPECT_EQ(killed.EndText(), "the program ended abnormally");
}

TEST_F(RunProgram, ArgumentsGoAsTheyAreAndTheWorkingFolderIsUsed) {
    TProgramRun run;
    run.Start.program = "/bin/sh";
    // After -c and the script, sh takes the next argument as $0, so "sh" fills that place and "a
    // b" becomes $1. The blank, the dollar sign and the quotes must arrive unchanged, which holds
    // only if no further shell interprets them. The echoed noise goes to standard output and must
    // not show up in out.txt.
    run.Start.arguments = {"-c", "pwd > out.txt; printf '%s|%s' \"$1\" \"$2\" >> out.txt; echo noise", "sh", "a b", "$HOME;'\""};
    run.Start.workingFolder = dir.string();
    run.ProgressText = "Running sh";
    ASSERT_TRUE(RunProgramWithStop(run).Succeeded());
    // The temporary folder may be reached through a symbolic link, so its resolved path is
    // compared with what pwd prints.
    EXPECT_EQ(Read(dir / "out.txt"), std::filesystem::canonical(dir).string() + "\na b|$HOME;'\"");

    // Output goes to the file when one is named.
    run.Start.arguments = {"-c", "echo to-out; echo to-err >&2"};
    // One file receives both standard output and standard error, in the order they were written.
    run.Start.outputFile = (dir / "log.txt").string();
    ASSERT_TRUE(RunProgramWithStop(run).Succeeded());
    EXPECT_EQ(Read(dir / "log.txt"), "to-out\nto-err\n");
}

TEST_F(RunProgram, ProgramsThatCannotStartSayWhyAndShowNoWindow) {
    const auto plain = dir / "plain.txt";
    // The temporary stream is destroyed at the end of the statement, so the file is complete and
    // closed before the program is tried. It gets no execute permission.
    std::ofstream(plain) << "not a program\n";
    struct Case {
        std::string program, folder, error;
    };
    const std::vector<Case> cases = {
        {"qv-no-such-program", "", "Failed to execute program qv-no-such-program: it was not found in the folders of PATH."},
        {(dir / "missing").string(), "", "Failed to execute program " + (dir / "missing").string() + ": there is no such file."},
        {plain.string(), "", "Failed to execute program " + plain.string() + ": the file is not an executable program."},
        {dir.string(), "", "Failed to execute program " + dir.string() + ": the file is not an executable program."},
        {"true", (dir / "nofolder").string(),
         "Failed to execute program true: the folder " + (dir / "nofolder").string() + " does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        // The window is shared with other runs, so earlier placements are dropped first; a list
        // still empty after the run shows that the window was never put on the screen.
        OutProcNoPercentForm().HeadlessView().placements.clear();
        TProgramRun run;
        run.Start.program = c.program;
        run.Start.workingFolder = c.folder;
        const TProgramRunResult r = RunProgramWithStop(run);
        EXPECT_EQ(r.End, TRunEnd::FailedToStart);
        EXPECT_EQ(r.Error, c.error);
        EXPECT_TRUE(OutProcNoPercentForm().HeadlessView().placements.empty());
    }
}

TEST_F(RunProgram, FindProgramSearchesPathForBareNamesOnly) {
    const std::string sh = runner.FindProgram("sh");
    ASSERT_FALSE(sh.empty());
    EXPECT_TRUE(std::filesystem::path(sh).is_absolute());
    // A name containing a path is returned as it is, not looked up in PATH.
    EXPECT_EQ(runner.FindProgram("/bin/sh"), "/bin/sh");
    EXPECT_EQ(runner.FindProgram(""), "");
    EXPECT_EQ(runner.FindProgram("qv-no-such-program"), "");

    // A program of a folder put in PATH is found by its bare name.
    const auto tool = dir / "qv-test-tool";
    std::ofstream(tool) << "#!/bin/sh\nexit 0\n";
    // The owner's rights include execution, without which the script would not count as a program.
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    // Copied into a string because setenv may invalidate the pointer that getenv returned.
    const std::string oldpath = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", (dir.string() + ":" + oldpath).c_str(), 1);
    EXPECT_EQ(runner.FindProgram("qv-test-tool"), tool.string());
    EXPECT_TRUE(Run("qv-test-tool", {}).Succeeded());
    // The environment belongs to the whole test process, so the old search path is put back for
    // the tests that follow.
    setenv("PATH", oldpath.c_str(), 1);
}

TEST_F(RunProgram, StopEndsTheProgramAtOnce) {
    const auto pidfile = dir / "pid";
    pump.stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
    const auto start = std::chrono::steady_clock::now();
    // The script receives the pid file as $0. exec replaces the shell with sleep under the same
    // pid, so the number written is that of the process that has to end.
    const TProgramRunResult r = Run("sh", {"-c", "echo $$ > \"$0\"; exec sleep 5", pidfile.string()});
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(r.End, TRunEnd::Stopped);
    // Well below the five seconds of the sleep, so a run that merely waited for the program would
    // fail here.
    EXPECT_LT(took, std::chrono::seconds(3));
    EXPECT_FALSE(OutProcNoPercentForm().HeadlessView().visible);
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
    const int pid = std::stoi(Read(pidfile));
    EXPECT_FALSE(Alive(pid)); // ended and reaped
}

TEST_F(RunProgram, StopThatEndsOnlyTheWaitLeavesTheProgramRunningUntilItEnds) {
    const auto pidfile = dir / "pid", donefile = dir / "done";
    pump.stopAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
    // Stop comes at about 100 ms while the script sleeps for 500, so the run returns with the
    // program still working; the done file later proves that it reached its end.
    const TProgramRunResult r =
        Run("sh", {"-c", "echo $$ > \"$0\"; sleep 0.5; echo yes > \"$1\"", pidfile.string(), donefile.string()}, false);
    EXPECT_EQ(r.End, TRunEnd::Stopped);
    // The shell may not have written its pid yet when the run returns, so the file is polled
    // before it is parsed.
    ASSERT_TRUE(Eventually([&] { return !Read(pidfile).empty(); }));
    const int pid = std::stoi(Read(pidfile));
    EXPECT_TRUE(Alive(pid));
    EXPECT_TRUE(Eventually([&] { return Read(donefile) == "yes\n"; }));
    // The next start reaps it: no zombie stays behind.
    pump.stopAt = std::chrono::steady_clock::time_point::max();
    // With stopAt back at its maximum these runs end by themselves; a time in the past would press
    // Stop at every pump.
    EXPECT_TRUE(Eventually([&] {
        Run("true", {});
        return !Alive(pid);
    }));
}

} // namespace runprogram_test
