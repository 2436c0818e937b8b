#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace qvtest {

// Folder of the shared real test files (may be absent).
std::filesystem::path TestDataDir();
// Path of a file below the shared test-data folder.
std::filesystem::path TestDataFile(const std::string& relative);
// Folder where the build puts the shipped data (share/quorvanta).
std::filesystem::path BuiltDataDir();
// A fresh empty folder for one test's files.
std::filesystem::path TempDir(const std::string& name);

} // namespace qvtest

// Skips the current test with a clear message when the shared test data is absent.
#define QV_REQUIRE_TESTDATA(relative)                                                       \
    do {                                                                                    \
        if (!std::filesystem::exists(::qvtest::TestDataFile(relative)))                     \
            GTEST_SKIP() << "shared test data not found: " << ::qvtest::TestDataFile(relative); \
    } while (0)
