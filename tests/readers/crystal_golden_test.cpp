// Golden dump summaries of crystal and periodic files, checked by hand against the files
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

namespace crystalgoldentest {

// Each structure file in the table at the end is read, dumped as text and compared in full with a
// stored summary. One test body serves all the rows, so a new case needs only a row and its
// summary, which an update run can write.
struct TCrystalGolden {
    const char* file;   // below the shared test data
    const char* golden; // tests/readers/golden/<name>
};

// Binary mode keeps line endings as stored, so the comparison is exact. A file that cannot be
// opened gives an empty string, and the test then fails as a mismatch with the dump.
std::string GoldenText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class CrystalGoldenTest : public ::testing::TestWithParam<TCrystalGolden> {};

TEST_P(CrystalGoldenTest, DumpIsAsCheckedByHand) {
    const TCrystalGolden& g = GetParam();
    QV_REQUIRE_TESTDATA(g.file);
    const std::string path = qvtest::TestDataFile(g.file).string();
    // Declared before the scoped object that refers to it: destruction runs in reverse, so the
    // notifier outlives its use.
    qv::HeadlessNotifier n;
    n.quiet = true;
    qv::ScopedNotifier scoped(n);
    const auto data = structtest::ReadPath(path);
    const std::string dump = QvDumpText(*data, path);
    const std::string goldenpath = std::string(qvtest::SourceDir()) + "/tests/readers/golden/" + g.golden;
    const char* update = std::getenv("QV_UPDATE_GOLDEN");
    // An unset variable gives null, hence the pointer test first. Only "1" updates; "0" or "true"
    // still compares. An update run returns before the comparison and so does not check the new
    // text.
    if (update && std::string(update) == "1") {
        SafeSaveBytes(goldenpath, dump);
        return;
    }
    // Test names end in a bare index, such as /0 for the first row, so the message names the
    // summary.
    EXPECT_EQ(dump, GoldenText(goldenpath)) << g.golden;
}

INSTANTIATE_TEST_SUITE_P(
    Files, CrystalGoldenTest,
    ::testing::Values(TCrystalGolden{"cif/obabel__test05.cif", "crystal__cif_test05.txt"},
                      TCrystalGolden{"cif/aiidacry17__pyrite.cif", "crystal__cif_pyrite.txt"},
                      TCrystalGolden{"shelx-res/shelxfile__p21c.res", "crystal__shelx_p21c.txt"},
                      TCrystalGolden{"vasp-poscar/chemfiles__Cr2O3.direct.poscar", "crystal__poscar_cr2o3.txt"},
                      TCrystalGolden{"vasp-poscar/iodata__POSCAR.water", "crystal__poscar_water.txt"},
                      TCrystalGolden{"vasp-poscar/chemfiles__BN.selective.dynamics.poscar", "crystal__poscar_bn.txt"},
                      TCrystalGolden{"vasp-outcar/custodian__drift--OUTCAR", "crystal__outcar_drift.txt"},
                      TCrystalGolden{"vasp-outcar/phonopy__NaCl-VASPdfpt--OUTCAR", "crystal__outcar_nacl_dfpt.txt"},
                      TCrystalGolden{"vasp-xml/custodian__max_force--vasprun.xml", "crystal__vasprun_max_force.txt"},
                      TCrystalGolden{"crystal/pycrystal__optgeom.out", "crystal__crystal_optgeom.txt"},
                      TCrystalGolden{"crystal/pycrystal__raman.out", "crystal__crystal_raman.txt"},
                      TCrystalGolden{"quantum-espresso/qe__pw_relax--relax.out", "crystal__qe_relax.txt"},
                      TCrystalGolden{"qe-neb-crd/qe__Al001+H_bc3.crd", "crystal__neb_bc3.txt"}));

} // namespace crystalgoldentest
