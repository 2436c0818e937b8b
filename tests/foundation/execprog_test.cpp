// Waiting for other programs: the blocking run, and the wait in 10 ms slices whose Stop ends
// the wait but not the program.
#include "test_data.h"
#include "foundation/exec_program.h"
#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/ui/qt_process_runner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

namespace execprog_test {

// Counts the pumps; asks to stop through the progress window or the global flag once due.
class Pump final : public qv::EventPump {
public:
    // The wait calls this on the thread the test is blocked in, so it is where a test can step in
    // while ExecuteAndWait runs. The busy state is latched here because the guard is released
    // again before the test gets control back.
    void ProcessMessages() override {
        ++pumps;
        busy = busy || qv::BusyGuard::IsBusy();
        if (pumps >= stopAt) {
            if (useflag) FProgramStopped = true;
            else OutProcNoPercentForm().CancelButtonClick();
        }
    }
    bool Terminating() const override { return false; }
    int pumps = 0;
    // The default lies far beyond the pumps of a short wait, so no stop is asked for unless a test
    // lowers it.
    int stopAt = 1 << 30;
    bool useflag = false;
    bool busy = false;
};

struct ExecuteAndWaitTest : ::testing::Test {
    qv::QtProcessRunner runner;
    Pump pump;
    std::filesystem::path dir = qvtest::TempDir("execprog");
    void SetUp() override {
        qv::SetProcessRunner(&runner);
        qv::SetEventPump(&pump);
        qv::GetHeadlessNotifier().quiet = true;
        // The notifier is shared by the whole process; clearing it keeps messages of an earlier
        // test out of messages.back().
        qv::GetHeadlessNotifier().Clear();
    }
    // The runner and the pump are registered by address and die with the fixture, so both
    // registrations are cleared first. The stop flag is global too and would stop the next test's
    // wait.
    void TearDown() override {
        FProgramStopped = false;
        qv::SetEventPump(nullptr);
        qv::SetProcessRunner(nullptr);
    }
    // The script travels as one argument of sh -c. The working folder is dir, so a relative name
    // such as "m1" lands where Exists looks.
    qv::ProcessStart Shell(const std::string& script) {
        qv::ProcessStart s;
        s.program = "sh";
        s.arguments = {"-c", script};
        s.workingFolder = dir.string();
        return s;
    }
    bool Exists(const std::string& name) { return std::filesystem::exists(dir / name); }
    bool Eventually(const std::string& name) {
        for (int i = 0; i < 500 && !Exists(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Exists(name);
    }
};

} // namespace execprog_test

using namespace execprog_test;

TEST_F(ExecuteAndWaitTest, EndedProgramGivesItsExitCodeAndEnvironment) {
    // The 50 ms sleep spans several 10 ms slices, so the wait has to pump at least once before the
    // program ends.
    qv::ProcessStart s = Shell("echo $OMP_NUM_THREADS; sleep 0.05; exit 4");
    s.environment = {"OMP_NUM_THREADS=1"};
    s.outputFile = (dir / "out").string();
    TExecuteEnd end;
    EXPECT_TRUE(ExecuteAndWait(s, false, "", &end));
    EXPECT_TRUE(end.Ended);
    EXPECT_EQ(end.ExitCode, 4);
    EXPECT_FALSE(end.Succeeded());
    EXPECT_GT(pump.pumps, 0);
    EXPECT_TRUE(pump.busy); // a wait without a window holds the busy guard too
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
    std::ifstream f(dir / "out");
    std::string line;
    std::getline(f, line);
    EXPECT_EQ(line, "1");
}

TEST_F(ExecuteAndWaitTest, StopEndsTheWaitWithinASliceAndTheProgram) {
    for (bool useflag : {false, true}) {
        SCOPED_TRACE(useflag ? "closing program" : "Stop button");
        // One pump object serves both rounds, so its count restarts here; otherwise stopAt would
        // already be reached at the first pump of round two.
        pump.pumps = 0;
        pump.stopAt = 3;
        pump.useflag = useflag;
        FProgramStopped = false;
        const std::string marker = useflag ? "m2" : "m1";
        const auto t0 = std::chrono::steady_clock::now();
        // The closing program ends a wait without a window; Stop is the window's button.
        TExecuteEnd end;
        EXPECT_FALSE(ExecuteAndWait(Shell("sleep 0.6; touch " + marker), !useflag, "Waiting", &end));
        // The third pump comes after roughly 30 ms and the script needs 600 ms, so staying under
        // 500 ms shows that the wait was cut short.
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(500));
        EXPECT_TRUE(end.Stopped);
        FProgramStopped = false;
        // It was ended: the marker never comes.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        // A script left alive would have written the marker 600 ms after its start, and 900 ms
        // have passed since the wait returned.
        EXPECT_FALSE(Exists(marker));
    }
    EXPECT_FALSE(OutProcNoPercentForm().HeadlessView().visible);
    EXPECT_EQ(OutProcNoPercentForm().HeadlessView().buttonCaption, "Stop");
}

TEST_F(ExecuteAndWaitTest, TheWindowShowsTheStageUnderItsTextOnALineOfItsOwn) {
    pump.pumps = 0;
    pump.stopAt = 1000000;
    FProgramStopped = false;
    int asked = 0;
    TExecuteEnd end;
    EXPECT_TRUE(ExecuteAndWait(Shell("sleep 1.2"), true, "Waiting", &end, [&] {
        ++asked;
        return std::string("SCF");
    }));
    EXPECT_FALSE(end.Stopped);
    EXPECT_GE(asked, 1);
    // rfind with position 0 can match only at the very start, so this is a prefix test: more text
    // may follow the stage.
    EXPECT_EQ(OutProcNoPercentForm().HeadlessView().label.rfind("Waiting\nSCF", 0), 0u)
        << OutProcNoPercentForm().HeadlessView().label;
}

TEST_F(ExecuteAndWaitTest, StartFailuresAndTheBlockingRun) {
    qv::ProcessStart missing;
    missing.program = (dir / "no-such-program").string();
    EXPECT_THROW(ExecuteAndWait(missing), EQuorvantaError);
    // The same missing program throws from ExecuteAndWait, while the blocking run returns 0 and
    // leaves the reason with the notifier.
    EXPECT_EQ(CreateProcessAndWait(missing), 0);
    ASSERT_FALSE(qv::GetHeadlessNotifier().messages.empty());
    EXPECT_EQ(qv::GetHeadlessNotifier().messages.back().text, "Failed to execute program " + missing.program);

    pump.pumps = 0;
    EXPECT_EQ(CreateProcessAndWait(Shell("sleep 0.05; exit 7")), 7);
    EXPECT_EQ(pump.pumps, 0); // no events while it blocks
    // The file is looked for right after the call without polling, so ExecModalProg must not
    // return before the program has ended.
    ExecModalProg(Shell("touch modal"));
    EXPECT_TRUE(Exists("modal"));
}
