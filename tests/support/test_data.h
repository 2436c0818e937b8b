#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "ci_run.h"

namespace qvtest {

// The checkout's root folder (fixtures, goldens and data sources are read below it).
const char* SourceDir();
// Folder of the shared real test files (may be absent).
std::filesystem::path TestDataDir();
// Path of a file below the shared test-data folder.
std::filesystem::path TestDataFile(const std::string& relative);
// A small hand-written fixture of the project (tests/fixtures/<relative>).
std::filesystem::path FixtureFile(const std::string& relative);
// Folder where the build puts the shipped data (share/quorvanta).
std::filesystem::path BuiltDataDir();
// A fresh empty folder for one test's files.
std::filesystem::path TempDir(const std::string& name);
// Empty when the file below the test-data folder exists; otherwise what is missing,
// naming the folder itself when the whole folder is absent.
std::string MissingTestData(const std::string& relative);

} // namespace qvtest

// The one place where a test may skip for lack of something it needs: outside CI it skips
// with the reason; under CI it fails, so a run that lacks test data or a program of
// tools/deps.sh cannot pass. tools/check-skips keeps every other GTEST_SKIP out of tests/.
#define QV_SKIP_UNLESS_CI(reason)                                                                \
    do {                                                                                       \
        const std::string qvSkipReason = (reason);                                             \
        if (::qvtest::CiRun()) GTEST_FAIL() << qvSkipReason << " (CI is set: it must be present)"; \
        GTEST_SKIP() << qvSkipReason;                                                          \
    } while (0)

// Skips the current test with a clear message when the shared test data is absent;
// fails it instead under CI.
#define QV_REQUIRE_TESTDATA(relative)                                                          \
    do {                                                                                       \
        const std::string qvMissingTestData = ::qvtest::MissingTestData(relative);             \
        if (!qvMissingTestData.empty()) QV_SKIP_UNLESS_CI(qvMissingTestData);                  \
    } while (0)

// Skips the current test when a program it runs is not installed (what: the program and
// its Debian package, which tools/deps.sh installs); fails it instead under CI.
#define QV_REQUIRE_PROGRAM(present, what)                                                      \
    do {                                                                                       \
        if (!(present)) QV_SKIP_UNLESS_CI(std::string(what) + " is not installed");            \
    } while (0)
