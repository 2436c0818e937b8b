// A GROMACS trajectory opened through the main window's road: the window is captioned with the
// file's name (not the gross formula of its atoms), and the steps show the time as the file
// stores it (a single-precision XTC time to 3 decimals).
#include "mainwindow/main_window_core.h"
#include "main_window_test_helpers.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"

#include <gtest/gtest.h>

#include "test_data.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>

namespace trajectorycaption_test {

namespace fs = std::filesystem;

// XDR: big-endian 32-bit words.
void PutWord(std::ofstream& out, std::uint32_t w) {
    const char b[4] = {static_cast<char>(w >> 24), static_cast<char>(w >> 16), static_cast<char>(w >> 8),
                       static_cast<char>(w)};
    out.write(b, 4);
}
void PutFloat(std::ofstream& out, float f) { PutWord(out, std::bit_cast<std::uint32_t>(f)); }

// Frames of three atoms (stored without compression, as XTC stores up to nine) at the times given,
// and the ".gro" of the same atoms beside it.
fs::path WriteWaterXtc(const fs::path& dir, std::initializer_list<float> times) {
    fs::create_directories(dir);
    const fs::path xtc = dir / "water.xtc";
    std::ofstream out(xtc, std::ios::binary);
    int step = 0;
    for (float t : times) {
        PutWord(out, 1995);
        PutWord(out, 3);
        PutWord(out, static_cast<std::uint32_t>(step++));
        PutFloat(out, t);
        for (int i = 0; i < 9; ++i) PutFloat(out, i % 4 == 0 ? 2.0f : 0.0f);
        PutWord(out, 3);
        const float xyz[] = {1.0f, 1.0f, 1.0117f, 1.0f, 1.0757f, 0.9533f, 1.0f, 0.9243f, 0.9533f};
        for (float c : xyz) PutFloat(out, c);
    }
    std::ofstream(dir / "water.gro") << "water\n    3\n"
                                        "    1SOL     OW    1   1.000   1.000   1.012\n"
                                        "    1SOL    HW1    2   1.000   1.076   0.953\n"
                                        "    1SOL    HW2    3   1.000   0.924   0.953\n"
                                        "   2.00000   2.00000   2.00000\n";
    return xtc;
}

} // namespace trajectorycaption_test

using namespace trajectorycaption_test;

TEST(TrajectoryCaption, TheWindowNamesTheFileAndStepsShowTheStoredTime) {
    mwtest::UserDirScope scope{"trajectory_caption_user"};
    mwtest::LoadCurrent("");
    TMainWindowCore core;
    core.LoadStartupData();
    mwtest::UseShippedBondTable();
    qv::GetHeadlessNotifier().quiet = true;
    qv::GetHeadlessNotifier().Clear();
    // 100.00001 is what a float keeps of 100.00001; its double form has 15 digits.
    const fs::path xtc = WriteWaterXtc(scope.dir() / "md", {0.0f, 100.00001f, 200.002f});
    ASSERT_TRUE(core.OpenFile(xtc.string()));
    ASSERT_EQ(core.Doc.Results.fjobscount, 1);
    EXPECT_EQ(core.CaptionText(), xtc.string() + " - Quorvanta");
    EXPECT_EQ(core.Doc.Results.fName, "water.xtc");
    TJobData& job = *core.Doc.Results.Job(0);
    ASSERT_EQ(job.GeometriesCount(), 3);
    EXPECT_EQ(job.Step(1)->Name, "2: Time 100");
    EXPECT_EQ(job.Step(2)->Name, "3: Time 200.002");

    // A double-precision TRR keeps its times' digits.
    QV_REQUIRE_TESTDATA("gromacs-trr/chemfiles__cell_shapes_d.trr");
    const std::string trr = qvtest::TestDataFile("gromacs-trr/chemfiles__cell_shapes_d.trr").string();
    ASSERT_TRUE(core.OpenFile(trr));
    EXPECT_EQ(core.CaptionText(), trr + " - Quorvanta");
    EXPECT_EQ(core.Doc.Results.fName, "chemfiles__cell_shapes_d.trr");

    // So is a trajectory of a multi-structure XYZ file.
    QV_REQUIRE_TESTDATA("xyz/chemfiles__trajectory.xyz");
    ASSERT_TRUE(core.OpenFile(qvtest::TestDataFile("xyz/chemfiles__trajectory.xyz").string()));
    ASSERT_GT(core.Doc.Results.Job(0)->GeometriesCount(), 1);
    EXPECT_EQ(core.Doc.Results.fName, "chemfiles__trajectory.xyz");
    qv::GetHeadlessNotifier().quiet = false;
}
