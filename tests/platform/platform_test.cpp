/*
 * Checks the replaceable services of the platform layer: time, messages and questions, the busy
 * state, and the lookup and cleanup of files. They are reached through process-wide access points,
 * so a test that installs a substitute must also take it out again. The clock and the notifier do
 * this by scope, while the folders of Paths are set by hand and emptied at the end of the test.
 * File lookups and cleanups work on temporary folders, which have to be set before the first call.
 */
#include "platform/clock.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "test_data.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>
#include <gtest/gtest.h>

TEST(Clock, FakeClockIsInjectedAndRemoved) {
    // Declared outside the inner block so that the fake outlives the scope that installs it and
    // its address can still be compared afterwards.
    qv::FakeClock fake(1000);
    {
        qv::ScopedClock scope(fake);
        EXPECT_EQ(qv::GetTickCount(), 1000u);
        fake.Advance(250);
        EXPECT_EQ(qv::GetClock().Milliseconds(), 1250);
    }
    EXPECT_NE(&qv::GetClock(), &fake);
}

TEST(Notifier, HeadlessRecordsAndAnswersDefault) {
    qv::HeadlessNotifier n;
    n.quiet = true;
    qv::ScopedNotifier scope(n);
    qv::GetNotifier().ShowMessage("File x does not exist.", qv::MessageKind::Error);
    EXPECT_TRUE(qv::GetNotifier().AskYesNo("Save?", true));
    EXPECT_FALSE(qv::GetNotifier().AskYesNo("Save?", false));
    // Questions are kept apart from messages: one message and two questions were sent, and each
    // question was answered with its default.
    ASSERT_EQ(n.messages.size(), 1u);
    EXPECT_EQ(n.messages[0].text, "File x does not exist.");
    EXPECT_EQ(n.questions.size(), 2u);
}

TEST(BusyGuard, Nests) {
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
    {
        qv::BusyGuard a;
        { qv::BusyGuard b; EXPECT_TRUE(qv::BusyGuard::IsBusy()); }
        // The inner guard has gone but the outer one still holds, so the end of one guard must not
        // clear the state.
        EXPECT_TRUE(qv::BusyGuard::IsBusy());
    }
    EXPECT_FALSE(qv::BusyGuard::IsBusy());
}

TEST(Paths, UserFileTakesPrecedenceAndNamesMatchWithoutCase) {
    auto shipped = qvtest::TempDir("shipped");
    auto user = qvtest::TempDir("user");
    std::filesystem::create_directories(shipped / "Schemes3");
    std::ofstream(shipped / "Schemes3" / "schemdat.txt") << "shipped";
    std::ofstream(shipped / "bonds5.bin") << "shipped";
    std::ofstream(user / "bonds5.bin") << "user";
    qv::Paths::SetDataDir(shipped);
    qv::Paths::SetUserDataDir(user);
    EXPECT_EQ(qv::Paths::FindDataFile("bonds5.bin"), user / "bonds5.bin");
    // The request differs from the disk in letter case, and the next one in its separator; both
    // return the path as it is spelled on disk.
    EXPECT_EQ(qv::Paths::FindDataFile("schemes3/schemdat.txt"), shipped / "Schemes3" / "schemdat.txt");
    EXPECT_EQ(qv::Paths::FindDataFile("Schemes3\\schemdat.txt"), shipped / "Schemes3" / "schemdat.txt");
    qv::Paths::SetDataDir({});
    qv::Paths::SetUserDataDir({});
}

namespace {
// The number of a process that has ended.
long EndedProcess() {
    // The child leaves through _exit so that it runs none of the exit handlers inherited from the
    // test program. Waiting for it removes its process entry; an unreaped child would still count
    // as existing.
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return static_cast<long>(child);
}
} // namespace

TEST(Paths, ScratchFoldersOfEndedProcessesGoOthersStay) {
    namespace fs = std::filesystem;
    const fs::path cache = qvtest::TempDir("scratch-cleanup");
    qv::Paths::SetCacheDir(cache);
    const fs::path scratch = cache / "scratch";
    const std::string dead = std::to_string(EndedProcess());
    const std::string own = std::to_string(::getpid());
    const std::string parent = std::to_string(::getppid());
    // Only the first two names have both the right prefix and an ended process. The others belong
    // to a living process, carry another prefix, or hold no valid process number.
    for (const std::string& name : std::vector<std::string>{"xtb-" + dead + "-0", "xtb-" + dead + "-7", "xtb-" + own + "-3",
                                    "xtb-" + parent + "-0", "fragment-" + dead + "-0", "xtb-notes", "xtb--1"}) {
        fs::create_directories(scratch / name);
        std::ofstream(scratch / name / "res.out") << "x\n";
    }
    EXPECT_EQ(qv::Paths::RemoveEndedScratchDirs("xtb"), 2);
    EXPECT_FALSE(fs::exists(scratch / ("xtb-" + dead + "-0")));
    EXPECT_FALSE(fs::exists(scratch / ("xtb-" + dead + "-7")));
    for (const std::string& name : std::vector<std::string>{"xtb-" + own + "-3", "xtb-" + parent + "-0", "fragment-" + dead + "-0",
                                    "xtb-notes", "xtb--1"})
        EXPECT_TRUE(fs::exists(scratch / name)) << name;
    // A fresh folder is one of this process.
    const fs::path fresh = qv::Paths::NewScratchDir("xtb");
    EXPECT_EQ(fresh.parent_path(), scratch);
    EXPECT_EQ(qv::Paths::RemoveEndedScratchDirs("xtb"), 0);
    EXPECT_TRUE(fs::exists(fresh));
    qv::Paths::SetCacheDir({});
}
