#pragma once
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "CiRun.h"

namespace qvtest {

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

// Skips the current test with a clear message when the shared test data is absent;
// fails it instead under CI, so a run without the data cannot pass.
#define QV_REQUIRE_TESTDATA(relative)                                                          \
    do {                                                                                       \
        const std::string qvMissingTestData = ::qvtest::MissingTestData(relative);             \
        if (!qvMissingTestData.empty()) {                                                      \
            if (::qvtest::CiRun()) GTEST_FAIL() << qvMissingTestData << " (CI is set: test data must be present)"; \
            GTEST_SKIP() << qvMissingTestData;                                                 \
        }                                                                                      \
    } while (0)
