// Golden dump summaries of ORCA, NWChem, ORCA Hessian, Jaguar, Turbomole,
// Q-Chem, CFOUR, Priroda, Molcas and PSI4 files, checked by hand against the
// files. QV_UPDATE_GOLDEN=1 rewrites them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "test_data.h"
#include "foundation/safe_save.h"
#include "qvdumptext.h"
#include "results/result_data.h"

namespace {

struct TGolden {
    const char* file;    // below the shared test data, or the project folder for a fixture
    const char* golden;  // tests/readers/golden/<name>
    bool fixture = false;
};

std::string GoldenText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ReaderGoldenTest : public ::testing::TestWithParam<TGolden> {};

TEST_P(ReaderGoldenTest, DumpIsAsCheckedByHand) {
    const TGolden& g = GetParam();
    std::string path;
    if (g.fixture) {
        path = std::string(qvtest::SourceDir()) + "/" + g.file;
    } else {
        QV_REQUIRE_TESTDATA(g.file);
        path = qvtest::TestDataFile(g.file).string();
    }
    TResultData data;
    data.ReadFromFile(path, WatchFileType(path));
    const std::string dump = QvDumpText(data, path);
    const std::filesystem::path golden = std::filesystem::path(qvtest::SourceDir()) / "tests" / "readers" / "golden" / g.golden;
    if (const char* u = std::getenv("QV_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        SafeSaveBytes(golden.string(), dump);
        return;
    }
    EXPECT_EQ(dump, GoldenText(golden)) << g.golden;
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReaderGoldenTest,
    ::testing::Values(
        TGolden{"orca/cclib__basicORCA5.0--dvb_gopt.out", "orca__dvb_gopt.txt"},
        TGolden{"orca/cclib__basicORCA6.0--dvb_ir.out", "orca__dvb_ir.txt"},
        TGolden{"orca/cclib__basicORCA6.0--dvb_raman.out", "orca__dvb_raman.txt"},
        TGolden{"orca/cclib__basicORCA6.0--dvb_td.out", "orca__dvb_td.txt"},
        TGolden{"orca/cclib__basicORCA6.0--dvb_nmr.out", "orca__dvb_nmr.txt"},
        TGolden{"orca/cclib__basicORCA6.1--dvb_coupling_nmr.out", "orca__dvb_coupling_nmr.txt"},
        TGolden{"orca/cclib__dvb_sp_un.out", "orca__dvb_sp_un.txt"},
        TGolden{"nwchem/cclib__basicNWChem6.5--dvb_gopt_ks.out", "nwchem__dvb_gopt_ks.txt"},
        TGolden{"nwchem/avo1__methanol.nwo", "nwchem__methanol.txt"},
        TGolden{"nwchem/nwchem__mep-test.out", "nwchem__mep-test.txt"},
        TGolden{"tests/fixtures/nwchem/water_tddft_triplets.out", "nwchem__water_tddft_triplets.txt", true},
        TGolden{"tests/fixtures/orcahess/water.hess", "orcahess__water.txt", true},
        TGolden{"jaguar/cclib__basicJaguar8.3--dvb_scan_relaxed.out", "jaguar__dvb_scan_relaxed.txt"},
        TGolden{"turbomole/dvb_gopt/job.last", "turbomole__dvb_gopt_job.txt"},
        TGolden{"turbomole/dvb_ir/aoforce.out", "turbomole__dvb_ir_aoforce.txt"},
        TGolden{"qchem/cclib__basicQChem5.1--dvb_bomd.out", "qchem__dvb_bomd.txt"},
        TGolden{"qchem/cclib__basicQChem5.1--dvb_td.out", "qchem__dvb_td.txt"},
        TGolden{"cfour/cclib__dvb_gopt.c4", "cfour__dvb_gopt.txt"},
        TGolden{"cfour/cclib__water_ccsdpt.c4", "cfour__water_ccsdpt.txt"},
        TGolden{"priroda/brilingqm__H3COH.grad.p11.out", "priroda__h3coh_grad.txt"},
        TGolden{"molcas/cclib__dvb_gopt.out", "molcas__dvb_gopt.txt"},
        TGolden{"psi4/psi4__tests--opt-irc-1--output.ref", "psi4__opt-irc-1.txt"},
        TGolden{"psi4/psi4__tests--fd-freq-energy--output.ref", "psi4__fd-freq-energy.txt"}));

} // namespace
