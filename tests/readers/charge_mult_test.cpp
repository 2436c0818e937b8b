// The charge and multiplicity of a job as its program prints them: the lines of each
// program, the values of electron counts, and a job that prints none going on with the job
// before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "results/job_data.h"
#include "results/result_data.h"

namespace {

struct TChargeMultCase {
    const char* file;
    int job;
    int charge;
    int mult;
};

void ExpectChargeMult(const TResultData& data, int job, std::optional<TChargeMultRec> expected) {
    ASSERT_GT(data.fjobscount, job);
    const std::optional<TChargeMultRec>& cm = data.Job(job)->FChargeMult;
    ASSERT_EQ(cm.has_value(), expected.has_value());
    if (!expected) return;
    EXPECT_EQ(cm->Charge, expected->Charge);
    EXPECT_EQ(cm->Multiplicity, expected->Multiplicity);
}

TEST(ChargeMultTest, RealOutputsGiveThePrintedChargeAndMultiplicity) {
    const TChargeMultCase cases[] = {
        {"nwchem/cclib__basicNWChem7.0--dvb_sp_ks.out", 0, 0, 1},        // DFT summary
        {"nwchem/cclib__basicNWChem7.0--dvb_gopt_hf.out", 0, 0, 1},      // SCF: closed and open shells
        {"nwchem/nwchem__sadsmall.out", 0, 0, 2},                       // SCF: alpha and beta electrons
        {"nwchem/nwchem__mep-test.out", 1, 0, 1},                       // "print low": the task before
        {"generated/nwchem/water_dft_cubes/water_dft.out", 2, 0, 1},    // a plot task
        {"molpro/cclib__basicMolpro2006--dvb_sphf_un.out", 0, 1, 2},    // nuclear charge and electrons
        {"molpro/cclib__basicMolpro2012--dvb_ir.out", 1, 0, 1},         // the Hessian job: the job before
        {"dalton/cclib__basicDALTON-2013--water_mp2.out", 0, 0, 1},
        {"jaguar/cclib__basicJaguar8.3--dvb_gopt_ks.out", 0, 0, 1},
        {"gamess-uk/cclib__dvb_un_sp_b.out", 0, 1, 2},
        {"cfour/cclib__MoOCl4_sp.c4", 0, -2, 1},
        {"adf/cclib__basicADF2007.01--dvb_un_sp.adfout", 0, 1, 2},      // unrestricted: spin polarisation
        {"adf/cclib__basicADF2013.01--dvb_sp.adfout", 0, 0, 1},         // restricted, even electrons
        {"priroda/brilingqm__CH2_m3.p11.out", 0, 0, 3},
    };
    for (const TChargeMultCase& c : cases) {
        SCOPED_TRACE(c.file);
        QV_REQUIRE_TESTDATA(c.file);
        ExpectChargeMult(*outtest::ReadTestData(c.file), c.job, TChargeMultRec{c.charge, c.mult});
    }
}

// Real outputs with their lines changed: the values follow what the lines print, and a job
// without lines of its own takes nothing when the input sets them again or its lines disagree.
TEST(ChargeMultTest, EditedOutputsGiveWhatTheirLinesPrint) {
    struct TEditCase {
        const char* file;
        TJobFileType kind;
        std::vector<std::pair<std::string, std::string>> edits; // the first line holding each text
        int job;
        std::optional<TChargeMultRec> expected;
    };
    const TEditCase cases[] = {
        {"nwchem/cclib__basicNWChem7.0--dvb_sp_ks.out",
         jftNWChem,
         {{"Charge           :     0", "Charge           :     1"},
          {"Spin multiplicity:     1", "Spin multiplicity:     2"}},
         0,
         TChargeMultRec{1, 2}},
        {"nwchem/cclib__basicNWChem7.0--dvb_gopt_hf.out",
         jftNWChem,
         {{"open shells     =     0", "open shells     =     1"}, {"charge          =   0.00", "charge          =   1.00"}},
         0,
         TChargeMultRec{1, 2}},
        // The echo sets the charge after the first task: the quiet task is not the one before.
        {"nwchem/nwchem__mep-test.out", jftNWChem, {{"print low", "charge 1"}}, 1, std::nullopt},
        {"molpro/cclib__basicMolpro2012--dvb_gopt.out",
         jftMolpro,
         {{"NUMBER OF ELECTRONS:      35+   35-", "NUMBER OF ELECTRONS:      35+   33-"}},
         0,
         std::nullopt},
    };
    for (const TEditCase& c : cases) {
        SCOPED_TRACE(c.file);
        QV_REQUIRE_TESTDATA(c.file);
        std::vector<std::string> lines = outtest::TestDataLines(c.file);
        for (const auto& [from, to] : c.edits) {
            auto at = std::find_if(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return l.find(from) != std::string::npos; });
            ASSERT_NE(at, lines.end()) << from;
            at->replace(at->find(from), from.size(), to);
        }
        ExpectChargeMult(*outtest::ReadLines(lines, c.kind), c.job, c.expected);
    }
}

} // namespace
