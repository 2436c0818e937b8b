// Golden dump summaries of real files: what the container read, as qvdump prints it.
#include <gtest/gtest.h>

#include "test_data.h"
#include "qvdumptext.h"

namespace {
std::string DumpOf(const std::string& relative) {
    const std::string path = qvtest::TestDataFile(relative).string();
    TResultData data;
    data.ReadFromFile(path, WatchFileType(path));
    return QvDumpText(data, path);
}
} // namespace

TEST(QvDumpGoldenTest, GaussianInputFile) {
    QV_REQUIRE_TESTDATA("inputs/iodata__water_multi_link.com");
    EXPECT_EQ(DumpOf("inputs/iodata__water_multi_link.com"),
              "File: iodata__water_multi_link.com\n"
              "Kind: jftStandInp\n"
              "Jobs: 1\n"
              "Job 1: \"Job 1\"\n"
              "  type Single point; method \"\"\n"
              "  correct yes; read errors: significant no, minor no\n"
              "  atoms 3: 1 8 1\n"
              "  orientation 0 \"\" atoms 3\n"
              "  main: \"Job 1\" coords 3 bonds 2\n"
              "  steps 0\n"
              "  modes 0\n");
}

TEST(QvDumpGoldenTest, InputWithoutCartesianCoordinates) {
    QV_REQUIRE_TESTDATA("inputs/iodata__water_z.com");
    EXPECT_EQ(DumpOf("inputs/iodata__water_z.com"),
              "File: iodata__water_z.com\n"
              "Kind: jftStandInp\n"
              "Message: The Z-matrix of this input is not read.\n"
              "Jobs: 1\n"
              "Job 1: \"Input\"\n"
              "  type Single point; method \"\"\n"
              "  correct no; read errors: significant no, minor no\n"
              "  atoms 0:\n"
              "  main: \"Job 1 (no Cartesian coordinates printed)\" coords 0 bonds 0\n"
              "  steps 0\n"
              "  modes 0\n");
}
