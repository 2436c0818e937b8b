/*
 * Checks that a save either replaces the target completely or leaves the old file as it was, with
 * no extra file beside it. The ordinary cases run in the test process and compare content,
 * permissions and the number of directory entries. The failure cases need a full disk, a file-size
 * limit or a read-only folder, so they change the state of a whole process and run in the child of
 * a death test. There a helper sets up the condition, tries a large save over an old file and
 * returns a code that becomes the child's exit status, 0 for success.
 */
#include "foundation/safe_save.h"

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "test_data.h"
#include "foundation/streams.h"
#include "foundation/simple_helpers.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as stored; a file that cannot be opened reads as empty.
std::string ReadAll(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

// Counts every entry directly in the folder, links and subfolders included, so a leftover
// temporary file raises the number.
int FilesIn(const fs::path& dir) {
    int n = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
    return n;
}

// In a child process: a save of 1 MB over `old` must fail with a message holding `reason`
// and leave the old content and no other file. Returns the exit code for the parent.
int FailedBigSaveKeepsOld(const fs::path& dir, const std::string& reason) {
    // Each failed check has its own exit code, since the parent sees nothing but that and the
    // error output: 2 for a save that went through, 3 for the message, 4 for lost content, 5 for
    // extra files.
    const fs::path target = dir / "data.bin";
    try {
        SafeSaveBytes(target.string(), std::string(1 << 20, 'x'));
        std::fprintf(stderr, "the save did not fail\n");
        return 2;
    } catch (const EQuorvantaError& e) {
        const std::string m = e.what();
        if (m.find(reason) == std::string::npos || m.find("The old file is kept.") == std::string::npos ||
            m.find(target.string()) == std::string::npos) {
            std::fprintf(stderr, "unclear message: %s\n", m.c_str());
            return 3;
        }
    }
    if (ReadAll(target) != "old content") return 4;
    if (FilesIn(dir) != 1) return 5;
    return 0;
}

bool WriteProcFile(const char* name, const std::string& text) {
    std::ofstream f(name);
    f << text;
    // Closing flushes the buffer, and only then does the kernel accept or refuse the text; testing
    // the stream earlier would miss a refusal.
    f.close();
    return static_cast<bool>(f);
}

// A user and mount namespace in which we are root, for a user who is not.
bool OwnUserNamespace() {
    // The ids are read before unshare, because inside the new namespace they have no mapping until
    // the lines below write one.
    const uid_t uid = ::geteuid();
    const gid_t gid = ::getegid();
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
    // An unprivileged process may write gid_map only after setgroups is denied, so this has to
    // come first.
    WriteProcFile("/proc/self/setgroups", "deny");
    // Each line maps one id: for user 1000 the text is "0 1000 1", which makes that user 0 inside
    // the namespace.
    return WriteProcFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
           WriteProcFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// A full disk: a 64 KB tmpfs in a mount namespace of our own, or, where no tmpfs can be
// mounted, a file-size limit.
int FullDiskCase(const fs::path& dir) {
    // The plain mount namespace needs privileges; if it is refused, a user namespace is tried. The
    // mounts are made private before the tmpfs goes on, so that it does not spread to the rest of
    // the system.
    const bool mounted = (::unshare(CLONE_NEWNS) == 0 || OwnUserNamespace()) &&
                         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                         ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k") == 0;
    if (!mounted) {
        std::fprintf(stderr, "no tmpfs could be mounted: a file-size limit stands in\n");
        // The default action of SIGXFSZ ends the process; when it is ignored, the write fails with
        // an error that the save can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit lim{65536, 65536};
        ::setrlimit(RLIMIT_FSIZE, &lim);
    }
    // Written only now, because a tmpfs mounted on the folder hides whatever was there before. The
    // few bytes fit in 64 KB; the 1 MB that follows does not.
    SafeSaveBytes((dir / "data.bin").string(), std::string("old content"));
    return FailedBigSaveKeepsOld(dir, mounted ? "No space left on device" : "File too large");
}

int FileSizeLimitCase(const fs::path& dir) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{65536, 65536};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    return FailedBigSaveKeepsOld(dir, "File too large");
}

// A folder nobody may write to; root, who may write anywhere, becomes "nobody" first.
int ReadOnlyFolderCase(const fs::path& dir) {
    ::chmod(dir.c_str(), 0555);
    // The group goes first: once the user id is no longer root, the process may not change its
    // group any more.
    if (::geteuid() == 0 && (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0)) {
        std::fprintf(stderr, "cannot leave root\n");
        return 6;
    }
    return FailedBigSaveKeepsOld(dir, "Permission denied");
}

// Root writes into any folder; the read-only case needs a root that may become "nobody".
bool FolderPermissionsHold() {
    if (::geteuid() != 0) return true;
    const pid_t pid = ::fork();
    // Tried in a child because giving up root cannot be undone. _Exit leaves without running the
    // exit handlers inherited from the test program.
    if (pid == 0) std::_Exit(::setresgid(65534, 65534, 65534) == 0 && ::setresuid(65534, 65534, 65534) == 0 ? 0 : 1);
    int status = 0;
    // A failed fork or a child that ended abnormally counts as no, and the test is then skipped.
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // namespace

TEST(SafeSave, WritesNewFileAndReplacesOldOneKeepingItsPermissions) {
    const fs::path dir = qvtest::TempDir("safesave_write");
    const fs::path target = dir / "a.txt";
    SafeSaveLines(target.string(), {"one", "two"});
    EXPECT_EQ(ReadAll(target), "one\r\ntwo\r\n");
    // The mask can only be read by setting it, so it is cleared and put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0666 & ~mask));

    // Differs from what a new file would get under the usual masks, so finding it after the next
    // save shows that the mode was carried over.
    fs::permissions(target, fs::perms(0640));
    SafeSaveFile(target.string(), [](std::ostream& out) { out << "three" << '\n'; });
    EXPECT_EQ(ReadAll(target), "three\n");
    EXPECT_EQ(fs::status(target).permissions(), fs::perms(0640));

    SafeSaveStream(target.string(), [](TStream& s) { s.hfWriteInteger(816); });
    // 816 is 0x330, stored low byte first as 30 03 00 00. The explicit length of 4 is needed
    // because the literal holds zero bytes.
    EXPECT_EQ(ReadAll(target), std::string("\x30\x03\0\0", 4));
    EXPECT_EQ(FilesIn(dir), 1) << "no temporary file is left";
}

TEST(SafeSave, LargeContentAndSymbolicLinks) {
    const fs::path dir = qvtest::TempDir("safesave_link");
    const fs::path real = dir / "real.txt", link = dir / "link.txt";
    SafeSaveBytes(real.string(), std::string("x"));
    fs::create_symlink(real, link);
    std::string big(300000, 'q');
    // A single odd byte in the middle reveals parts that were lost, repeated or put in the wrong
    // order.
    big[123456] = 'Z';
    SafeSaveBytes(link.string(), big);
    EXPECT_TRUE(fs::is_symlink(link)) << "the link stays a link";
    EXPECT_EQ(ReadAll(real), big);
    EXPECT_EQ(FilesIn(dir), 2);
}

TEST(SafeSave, WriterThatRaisesLeavesOldFile) {
    const fs::path dir = qvtest::TempDir("safesave_raise");
    const fs::path target = dir / "a.txt";
    SafeSaveBytes(target.string(), std::string("old content"));
    EXPECT_THROW(SafeSaveFile(target.string(),
                              [](std::ostream& out) {
                                  // Much is already written when the exception comes, so the old
                                  // file survives only if the output went somewhere else first.
                                  out << std::string(200000, 'n');
                                  throw EQuorvantaError("JPEG compression failed.");
                              }),
                 EQuorvantaError);
    EXPECT_EQ(ReadAll(target), "old content");
    // ESaveStopped is not passed on like other exceptions; it turns into a false result, and the
    // old file stays.
    EXPECT_FALSE(SafeSaveFile(target.string(), [](std::ostream& out) {
        out << "part";
        throw ESaveStopped{};
    })) << "stopped by the user";
    EXPECT_EQ(ReadAll(target), "old content");
    EXPECT_EQ(FilesIn(dir), 1);
}

TEST(SafeSave, FailuresGiveClearMessages) {
    const fs::path dir = qvtest::TempDir("safesave_msgs");
    std::string error;
    EXPECT_FALSE(TrySafeSaveFile((dir / "no" / "such" / "a.txt").string(), [](std::ostream&) {}, &error));
    EXPECT_NE(error.find("Cannot save the file \"" + (dir / "no" / "such" / "a.txt").string() + "\": No such file or directory"),
              std::string::npos) << error;
    // The remark about the kept file belongs only where one existed.
    EXPECT_EQ(error.find("old file"), std::string::npos) << "there was no old file";
    fs::create_directory(dir / "sub");
    EXPECT_FALSE(TrySafeSaveFile((dir / "sub").string(), [](std::ostream&) {}, &error));
    EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;
    EXPECT_TRUE(fs::is_directory(dir / "sub"));
}

TEST(SafeSaveDeathTest, ReadOnlyFolderKeepsOldFile) {
    if (!FolderPermissionsHold()) QV_SKIP_UNLESS_CI("running as root without the right to become another user");
    const fs::path dir = qvtest::TempDir("safesave_readonly");
    SafeSaveBytes((dir / "data.bin").string(), std::string("old content"));
    // The ids are given up in the child only, but the folder's new mode is on disk and outlives
    // it, so the parent restores write access below.
    EXPECT_EXIT(std::_Exit(ReadOnlyFolderCase(dir)), ::testing::ExitedWithCode(0), "");
    fs::permissions(dir, fs::perms(0755));
    EXPECT_EQ(ReadAll(dir / "data.bin"), "old content");
}

TEST(SafeSaveDeathTest, FullDiskKeepsOldFile) {
    const fs::path dir = qvtest::TempDir("safesave_fulldisk");
    EXPECT_EXIT(std::_Exit(FullDiskCase(dir)), ::testing::ExitedWithCode(0), "");
}

TEST(SafeSaveDeathTest, FileSizeLimitKeepsOldFile) {
    const fs::path dir = qvtest::TempDir("safesave_fsize");
    SafeSaveBytes((dir / "data.bin").string(), std::string("old content"));
    // The limit and the ignored signal end with the child, so later tests can write files of any
    // size the system allows.
    EXPECT_EXIT(std::_Exit(FileSizeLimitCase(dir)), ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadAll(dir / "data.bin"), "old content");
}
