// Golden dump summaries of Molpro, ADF and Dalton outputs, checked by hand
// against the files. QV_UPDATE_GOLDEN=1 rewrites them.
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

struct TOutputGolden {
    const char* file;    // below the shared test data
    const char* golden;  // tests/readers/golden/<name>
};

class OutputReaderGoldenTest : public ::testing::TestWithParam<TOutputGolden> {};

TEST_P(OutputReaderGoldenTest, DumpIsAsCheckedByHand) {
    const TOutputGolden& g = GetParam();
    QV_REQUIRE_TESTDATA(g.file);
    const std::string path = qvtest::TestDataFile(g.file).string();
    TResultData data;
    data.ReadFromFile(path, WatchFileType(path));
    const std::string dump = QvDumpText(data, path);
    const std::filesystem::path golden = std::filesystem::path(qvtest::SourceDir()) / "tests" / "readers" / "golden" / g.golden;
    if (const char* u = std::getenv("QV_UPDATE_GOLDEN"); u && std::string(u) == "1") {
        SafeSaveBytes(golden.string(), dump);
        return;
    }
    std::ifstream in(golden, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    EXPECT_EQ(dump, text.str()) << g.golden;
}

INSTANTIATE_TEST_SUITE_P(
    Files, OutputReaderGoldenTest,
    ::testing::Values(TOutputGolden{"molpro/cclib__basicMolpro2012--dvb_gopt.out", "molpro__dvb_gopt.txt"},
                      TOutputGolden{"molpro/cclib__basicMolpro2012--dvb_ir.out", "molpro__dvb_ir.txt"},
                      TOutputGolden{"molpro/cclib__basicMolpro2006--dvb_sphf_un.out", "molpro__dvb_sphf_un.txt"},
                      TOutputGolden{"molpro/cclib__basicMolpro2018--h2o_ccsdt.out", "molpro__h2o_ccsdt.txt"},
                      TOutputGolden{"adf/cclib__basicADF2013.01--dvb_gopt.adfout", "adf__dvb_gopt.txt"},
                      TOutputGolden{"adf/cclib__basicADF2013.01--dvb_ir.adfout", "adf__dvb_ir.txt"},
                      TOutputGolden{"adf/cclib__basicADF2013.01--dvb_td.adfout", "adf__dvb_td.txt"},
                      TOutputGolden{"adf/cclib__basicADF2007.01--dvb_un_sp.adfout", "adf__dvb_un_sp.txt"},
                      TOutputGolden{"dalton/cclib__basicDALTON-2015--dvb_gopt_ks.out", "dalton__dvb_gopt_ks.txt"},
                      TOutputGolden{"dalton/cclib__basicDALTON-2015--dvb_ir.out", "dalton__dvb_ir.txt"},
                      TOutputGolden{"dalton/cclib__basicDALTON-2015--dvb_td.out", "dalton__dvb_td.txt"}));

} // namespace
