// Golden dump summaries of multi-structure files and trajectories, checked by hand
// (QV_UPDATE_GOLDEN=1 rewrites them).
#include "test_data.h"
#include "qvdumptext.h"
#include "readers/gromacs_trajectory.h"
#include "readers/own_road_readers.h"
#include "results/result_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

struct TMultiGolden {
    const char* file;   // below the test data
    const char* golden; // tests/readers/golden/<name>
};

class MultiStructGoldenTest : public ::testing::TestWithParam<TMultiGolden> {};

TEST_P(MultiStructGoldenTest, DumpIsAsCheckedByHand) {
    const TMultiGolden& g = GetParam();
    QV_REQUIRE_TESTDATA(g.file);
    const std::string path = qvtest::TestDataFile(g.file).string();
    const TJobFileType kind = WatchFileType(path);
    TResultData data;
    data.FSourceFileSize = static_cast<std::int64_t>(std::filesystem::file_size(path));
    const bool traj = kind == jftGromacsxtc || kind == jftGromacstrr;
    if (!ReadOwnRoadKindWhole(data, path, kind, traj ? GroFileBeside(path) : std::string()))
        data.ReadFromFile(path, kind);
    const std::string dump = QvDumpText(data, path);
    const auto goldenpath = std::filesystem::path(qvtest::SourceDir()) / "tests" / "readers" / "golden" / g.golden;
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") std::ofstream(goldenpath, std::ios::binary) << dump;
    std::ifstream in(goldenpath, std::ios::binary);
    std::stringstream golden;
    golden << in.rdbuf();
    ASSERT_FALSE(golden.str().empty()) << goldenpath;
    EXPECT_EQ(dump, golden.str());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MultiStructGoldenTest,
    ::testing::Values(TMultiGolden{"xtb/cclib__xtbopt.log", "multistruct__xtbopt.log.txt"},
                      TMultiGolden{"generated/cp2k/water_geo_opt/water_geo-pos-1.xyz", "multistruct__cp2k_pos.xyz.txt"},
                      TMultiGolden{"gromacs-gro/iodata__water2.gro", "multistruct__water2.gro.txt"},
                      TMultiGolden{"generated/gromacs/traj.xtc", "multistruct__traj.xtc.txt"},
                      TMultiGolden{"generated/gromacs/traj_vel.trr", "multistruct__traj_vel.trr.txt"},
                      TMultiGolden{"vasp-xdatcar/custodian__vasp_lobster_output_v51--XDATCAR",
                                   "multistruct__xdatcar_v51.txt"},
                      TMultiGolden{"turbomole/dvb_gopt/gradient", "multistruct__turbomole_gradient.txt"},
                      TMultiGolden{"tinker/mda__test.txyz", "multistruct__tinker.txyz.txt"}));

} // namespace
