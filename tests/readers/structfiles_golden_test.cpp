// Golden dump summaries of structure files, checked by hand against the files
// (QV_UPDATE_GOLDEN=1 rewrites them).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "struct_files_test_helpers.h"
#include "foundation/safe_save.h"
#include "platform/notifier.h"
#include "qvdumptext.h"
#include "test_data.h"

namespace {

struct TGolden {
    const char* file;   // below the shared test data, or a fixture name
    const char* golden; // tests/readers/golden/<name>
    bool fixture = false;
};

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class StructFilesGoldenTest : public ::testing::TestWithParam<TGolden> {};

TEST_P(StructFilesGoldenTest, DumpIsAsCheckedByHand) {
    const TGolden& g = GetParam();
    std::string path;
    if (g.fixture) {
        path = structtest::Fixture(g.file);
    } else {
        QV_REQUIRE_TESTDATA(g.file);
        path = qvtest::TestDataFile(g.file).string();
    }
    qv::HeadlessNotifier n;
    n.quiet = true;
    qv::ScopedNotifier scoped(n);
    const auto data = structtest::ReadPath(path);
    const std::string dump = QvDumpText(*data, path);
    const std::string goldenpath = std::string(qvtest::SourceDir()) + "/tests/readers/golden/" + g.golden;
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    if (update && std::string(update) == "1") {
        SafeSaveBytes(goldenpath, dump);
        return;
    }
    EXPECT_EQ(dump, ReadText(goldenpath)) << g.golden;
}

INSTANTIATE_TEST_SUITE_P(
    Files, StructFilesGoldenTest,
    ::testing::Values(TGolden{"pdb/chemfiles__4hhb.pdb", "pdb__4hhb.txt"},
                      TGolden{"generated/gromacs/traj_from_xtc.pdb", "pdb__traj_from_xtc.txt"},
                      TGolden{"sdf/chemfiles__kinases.sdf", "sdf__kinases.txt"},
                      TGolden{"sdf/iodata__molv3000.sdf", "sdf__molv3000.txt"},
                      TGolden{"mol2/iodata__caffeine.mol2", "mol2__caffeine.txt"},
                      TGolden{"mdl-mol/obabel__alias.mol", "mdl__alias.txt"},
                      TGolden{"off/trimesh__comments.off", "off__comments.txt"},
                      TGolden{"stl/trimesh__multibody.stl", "stl__multibody.txt"},
                      TGolden{"bond99.mol", "fixture__bond99.txt", true},
                      TGolden{"cube_int.off", "fixture__cube_int.txt", true},
                      TGolden{"tetra.off", "fixture__tetra.txt", true},
                      TGolden{"water_modes.mol", "fixture__water_modes.txt", true},
                      TGolden{"methane_faults.kced", "fixture__methane_faults.txt", true}));

} // namespace
