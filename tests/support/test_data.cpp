#include "test_data.h"

#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qvtest {

const char* SourceDir() { return QV_SOURCE_DIR; }

// Without ".." (the checkout's "../shared"): the paths the file dialogs give back are so written.
fs::path TestDataDir() {
    if (const char* v = std::getenv("QV_TESTDATA_DIR"); v && *v) return fs::path(v).lexically_normal();
    return fs::path(QV_TESTDATA_DIR).lexically_normal();
}

fs::path TestDataFile(const std::string& relative) { return TestDataDir() / relative; }

std::string MissingTestData(const std::string& relative) {
    std::error_code ec;
    const fs::path dir = TestDataDir();
    if (!fs::is_directory(dir, ec)) return "shared test data folder not found: " + dir.string();
    const fs::path file = TestDataFile(relative);
    if (!fs::exists(file, ec)) return "shared test data file not found: " + file.string();
    return {};
}

fs::path BuiltDataDir() { return QV_SHARE_OUT; }

fs::path FixtureFile(const std::string& relative) { return fs::path(QV_FIXTURES_DIR) / relative; }

fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("qvtest-" + std::to_string(::getpid())) / name;
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p);
    return p;
}

} // namespace qvtest
