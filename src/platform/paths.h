#pragma once
#include <filesystem>
#include <string>

namespace qv {

// Where the program finds its shipped data, writes its own files and keeps
// scratch files of external programs.
class Paths {
public:
    // Folder of shipped data (share/quorvanta beside the executable's bin/).
    static std::filesystem::path DataDir();
    // Per-user writable folder ($XDG_DATA_HOME/quorvanta, default ~/.local/share/quorvanta).
    static std::filesystem::path UserDataDir();
    // Per-user cache folder ($XDG_CACHE_HOME/quorvanta).
    static std::filesystem::path CacheDir();
    // A fresh scratch folder under the cache folder, created on call.
    static std::filesystem::path NewScratchDir(const std::string& prefix);
    // Removes the scratch folders of this prefix that processes no longer running left
    // behind; folders of running processes (this one included) stay. Returns how many went.
    static int RemoveEndedScratchDirs(const std::string& prefix);

    // A data file to read: the user's copy when present, else the shipped one.
    // Relative names use "/" and are matched case-insensitively per component.
    static std::filesystem::path FindDataFile(const std::string& relativeName);
    // Where a data file is written (always in the user folder; parents created).
    static std::filesystem::path UserFile(const std::string& relativeName);

    // Overrides for tests and for the executable (empty path: default).
    static void SetDataDir(const std::filesystem::path& p);
    static void SetUserDataDir(const std::filesystem::path& p);
    static void SetCacheDir(const std::filesystem::path& p);
    // Records the executable's path so DataDir() can be found beside it.
    static void SetExecutablePath(const std::filesystem::path& p);
};

// Resolves relativeName below base, matching each component
// case-insensitively; returns an empty path when nothing matches.
std::filesystem::path FindCaseInsensitive(const std::filesystem::path& base, const std::string& relativeName);

} // namespace qv
