#include "TestData.h"

#include <cstdlib>
#include <unistd.h>

namespace fs = std::filesystem;

namespace qvtest {

fs::path TestDataDir() {
    if (const char* v = std::getenv("QV_TESTDATA_DIR"); v && *v) return v;
    return QV_TESTDATA_DIR;
}

fs::path TestDataFile(const std::string& relative) { return TestDataDir() / relative; }

fs::path BuiltDataDir() { return QV_SHARE_OUT; }

fs::path TempDir(const std::string& name) {
    fs::path p = fs::temp_directory_path() / ("qvtest-" + std::to_string(::getpid())) / name;
    std::error_code ec;
    fs::remove_all(p, ec);
    fs::create_directories(p);
    return p;
}

} // namespace qvtest
