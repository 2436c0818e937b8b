/*
 * Works out where files live and keeps scratch folders apart. A folder set through one of the
 * setters wins over the environment, which wins over built-in defaults; nothing is cached, so a
 * later setter or changed variable shows in the next call. The lookups build on these folders, the
 * user's before the shipped one. Scratch folders carry the process number in their name, which
 * lets a later run tell abandoned ones from those in use.
 */
#include "paths.h"
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string_view>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qv {
namespace {
// An empty path means "not set". These are plain globals without a lock, so set them before other
// threads ask for folders.
fs::path g_dataDir, g_userDir, g_cacheDir, g_exePath;

// With HOME=/home/u and the variable unset or empty, ".cache" gives /home/u/.cache/quorvanta. A
// set variable replaces both home and fallback. Without HOME the temporary folder serves as the
// base. The folder is not created here.
fs::path envDir(const char* var, const char* fallbackUnderHome) {
    if (const char* v = std::getenv(var); v && *v) return fs::path(v) / "quorvanta";
    const char* home = std::getenv("HOME");
    fs::path base = (home && *home) ? fs::path(home) : fs::temp_directory_path();
    return base / fallbackUnderHome / "quorvanta";
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}
} // namespace

// Walks down one component at a time: "Basis\\STO.txt" becomes "Basis/STO.txt", then "Basis" is
// looked up in base and "STO.txt" in the folder found. An empty relativeName returns base itself,
// without checking that it exists.
fs::path FindCaseInsensitive(const fs::path& base, const std::string& relativeName) {
    std::string rel = relativeName;
    std::replace(rel.begin(), rel.end(), '\\', '/');
    fs::path cur = base;
    std::size_t pos = 0;
    std::error_code ec;
    while (pos <= rel.size()) {
        std::size_t next = rel.find('/', pos);
        std::string part = rel.substr(pos, next == std::string::npos ? std::string::npos : next - pos);
        // One past the end stops the loop after the last component.
        pos = next == std::string::npos ? rel.size() + 1 : next + 1;
        if (part.empty()) continue;
        // An exact match is taken first, which saves reading the folder and settles names that
        // differ only in case.
        if (fs::exists(cur / part, ec)) { cur /= part; continue; }
        fs::path found;
        // A folder that cannot be read ends the loop through ec and counts as no match.
        for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
            if (equalNoCase(it->path().filename().string(), part)) { found = it->path(); break; }
        }
        if (found.empty()) return {};
        cur = found;
    }
    return cur;
}

void Paths::SetDataDir(const fs::path& p) { g_dataDir = p; }
void Paths::SetUserDataDir(const fs::path& p) { g_userDir = p; }
void Paths::SetCacheDir(const fs::path& p) { g_cacheDir = p; }
void Paths::SetExecutablePath(const fs::path& p) { g_exePath = p; }

fs::path Paths::DataDir() {
    if (!g_dataDir.empty()) return g_dataDir;
    if (const char* v = std::getenv("QUORVANTA_DATA_DIR"); v && *v) return v;
    std::error_code ec;
    fs::path exe = g_exePath;
    // On Linux this link names the running program.
    if (exe.empty()) exe = fs::read_symlink("/proc/self/exe", ec);
    if (!exe.empty()) {
        // /opt/qv/bin/app gives /opt/qv/share/quorvanta.
        fs::path beside = exe.parent_path().parent_path() / "share" / "quorvanta";
        if (fs::is_directory(beside, ec)) return beside;
    }
#ifdef QV_BUILD_DATA_DIR
    return fs::path(QV_BUILD_DATA_DIR);
#else
    return fs::current_path(ec) / "share" / "quorvanta";
#endif
}

fs::path Paths::UserDataDir() {
    return g_userDir.empty() ? envDir("XDG_DATA_HOME", ".local/share") : g_userDir;
}

fs::path Paths::CacheDir() {
    return g_cacheDir.empty() ? envDir("XDG_CACHE_HOME", ".cache") : g_cacheDir;
}

fs::path Paths::NewScratchDir(const std::string& prefix) {
    static std::atomic<unsigned> counter{0};
    std::error_code ec;
    for (;;) {
        fs::path p = CacheDir() / "scratch" /
                     (prefix + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // False without an error means the folder exists already, perhaps left by an earlier
        // process with the same number; the loop then tries the next counter value.
        if (fs::create_directories(p, ec)) return p;
        if (ec) return p; // caller reports the failure when it writes
    }
}

namespace {
// The process number of a scratch folder named "PREFIX-PID-N"; 0 when the name is not one.
long ScratchDirProcess(const std::string& name, const std::string& prefix) {
    // For the prefix "job", "job-4711-2" leaves "4711-2" and yields 4711. "job-x-4711-2" yields 0,
    // because "x" is not a number.
    if (name.size() <= prefix.size() + 1 || name.compare(0, prefix.size() + 1, prefix + "-") != 0) return 0;
    const std::string rest = name.substr(prefix.size() + 1);
    const size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return 0;
    const auto digits = [](std::string_view s) {
        return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    // At most nine digits, so that stol cannot overflow and the number fits pid_t.
    if (!digits(std::string_view(rest).substr(0, dash)) || !digits(std::string_view(rest).substr(dash + 1)) || dash > 9)
        return 0;
    return std::stol(rest.substr(0, dash));
}

// Signal 0 delivers nothing and only tests for the process. EPERM means that it exists but belongs
// to another user.
bool ProcessRuns(long pid) { return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }
} // namespace

int Paths::RemoveEndedScratchDirs(const std::string& prefix) {
    std::error_code ec;
    int removed = 0;
    // Without a scratch folder the iterator starts at its end and the result is 0.
    for (const fs::directory_entry& e : fs::directory_iterator(CacheDir() / "scratch", ec)) {
        const long pid = ScratchDirProcess(e.path().filename().string(), prefix);
        // The test for 0 must come before ProcessRuns, since kill with 0 addresses the caller's
        // own process group and would succeed.
        if (pid <= 0 || pid == static_cast<long>(::getpid()) || ProcessRuns(pid) || !e.is_directory(ec)) continue;
        if (fs::remove_all(e.path(), ec) > 0 && !ec) ++removed;
    }
    return removed;
}

fs::path Paths::FindDataFile(const std::string& relativeName) {
    fs::path user = FindCaseInsensitive(UserDataDir(), relativeName);
    if (!user.empty()) return user;
    fs::path shipped = FindCaseInsensitive(DataDir(), relativeName);
    if (!shipped.empty()) return shipped;
    // Found in neither folder: the path returned need not exist, so the caller must check that it
    // opens.
    return DataDir() / relativeName;
}

fs::path Paths::UserFile(const std::string& relativeName) {
    fs::path p = UserDataDir() / relativeName;
    std::error_code ec;
    // A failure here is not reported; it shows when the caller opens the file.
    fs::create_directories(p.parent_path(), ec);
    return p;
}

} // namespace qv
