// A cube file the program saves is read by Open Babel, a reader that splits values at blanks,
// with the same grid.
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "grid_test_helpers.h"
#include "orbitals_test_helpers.h"
#include "orbitals/cube_files.h"
#include "orbitals/volume_grid.h"

namespace cubepeers {

// Saves an orbital grid, lets the obabel command convert it to another cube file, and reads that
// file back to compare it with the grid in memory. Both the command's log and the values are
// checked, so a conversion that reports success but misreads numbers still fails.
TEST(CubeFilesForPeers, OpenBabelReadsASavedOrbitalWithItsNegativeValues) {
    QV_REQUIRE_TESTDATA("cube/avo1__benzene-homo.cube");
    ASSERT_EQ(std::system("command -v obabel >/dev/null 2>&1"), 0) << "obabel not found (tools/deps.sh installs openbabel)";
    auto d = orbtest::ReadFile("cube/avo1__benzene-homo.cube");
    ASSERT_EQ(d->fjobscount, 1);
    const TSurfGeometry& g = gridtest::GridOf(*d, 0);
    // Negative values are the hard case for a reader that splits at blanks, so the grid must hold
    // plenty.
    size_t negatives = 0;
    for (double v : g.fValues) negatives += v < 0;
    ASSERT_GT(negatives, 1000u);
    const auto dir = qvtest::TempDir("cube_peers");
    const auto saved = dir / "homo.cube", back = dir / "back.cube", log = dir / "obabel.txt";
    // Removes the result of an earlier run, which could otherwise pass for this one.
    std::filesystem::remove(back);
    g.SaveCubeToFile(saved.string());
    const std::string cmd = "obabel -icube '" + saved.string() + "' -ocube -O '" + back.string() + "' >'" +
                            log.string() + "' 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    std::stringstream said;
    said << std::ifstream(log).rdbuf();
    EXPECT_NE(said.str().find("1 molecule converted"), std::string::npos) << said.str();
    // Matches both "Error" and "error".
    EXPECT_EQ(said.str().find("rror"), std::string::npos) << said.str();
    TResultData peer;
    AddCubesFromFile(peer, back.string());
    ASSERT_EQ(peer.fjobscount, 1) << said.str();
    const TSurfGeometry& p = gridtest::GridOf(peer, 0);
    EXPECT_EQ(peer.Job(0)->fatoms.fcount, 12);
    ASSERT_EQ(p.fcountx, g.fcountx);
    ASSERT_EQ(p.fcounty, g.fcounty);
    ASSERT_EQ(p.fcountz, g.fcountz);
    ASSERT_EQ(p.fValues.size(), g.fValues.size());
    // Allows for the six printed digits; the tiny absolute term keeps exact zeros from counting as
    // different.
    size_t differ = 0;
    for (size_t i = 0; i < g.fValues.size(); ++i)
        if (std::fabs(p.fValues[i] - g.fValues[i]) > 1e-5 * std::fabs(g.fValues[i]) + 1e-30) ++differ;
    EXPECT_EQ(differ, 0u) << "values Open Babel read differently";
}

} // namespace cubepeers
