// Priroda outputs: additional points, chains of optimisations, converged
// optimisations, modes, and real outputs of Priroda 11 and 17.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_outputs_test_helpers.h"
#include "readers/priroda_reader.h"

namespace {

using outtest::Join;
using outtest::L;

std::vector<std::string> Structure(const char* hy, const char* energy) {
    return {L({{2, "Atomic Coordinates:"}}), L({{4, "8"}, {10, "0.00000000"}, {23, "0.00000000"}, {36, "0.11730000"}}),
            L({{4, "1"}, {10, "0.00000000"}, {23, hy}, {35, "-0.46920000"}}),
            L({{4, "1"}, {10, "0.00000000"}, {22, "-0.75720000"}, {35, "-0.46920000"}}), L({{2, "#"}}),
            std::string("eng> E=") + energy};
}

TEST(PrirodaReaderTest, AdditionalPointsMakeASecondOrientation) {
    const auto data = outtest::ReadLines(
        Join({" Priroda 17"}, Join(Structure("0.75720000", "-7.6000000000e+01"),
                                  {L({{2, "additional points:"}}), L({{2, "0.0000000000"}, {15, "0.0000000000"}, {28, "1.0000000000"}}),
                                   ""})),
        jftpriroda);
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.SourceAtoms(0).orientname, "Nucleus and additional points");
    EXPECT_EQ(j.SourceAtoms(1).orientname, "Nucleus only");
    ASSERT_EQ(j.SourceAtoms(0).atoms.fcount, 4);
    EXPECT_EQ(j.SourceAtoms(0).atoms[3], 0);
    EXPECT_EQ(j.SourceAtoms(1).atoms.fcount, 3);
    const TStepGeometry& g = *j.fMainGeometry;
    ASSERT_EQ(g.fcount, 4);
    EXPECT_NEAR(g.GetVect(3).z, 1.0, 1e-12);
    EXPECT_EQ(g.SourceCoords(1).Coords.size(), 3u);
    EXPECT_NEAR(g.FEnergy, -76.0, 1e-12);
}

TEST(PrirodaReaderTest, ChainOfOptimisationsIsAScan) {
    std::vector<std::string> lines = Join({" Priroda 11"}, Structure("0.75720000", "-7.6000000000e+01"));
    const char* ys[3][2] = {{"0.76000000", "0.76100000"}, {"0.77000000", "0.77100000"}, {"0.78000000", "0.78100000"}};
    for (int c = 0; c < 3; ++c)
        for (int s = 0; s < 2; ++s)
            lines = Join(Join(lines, {L({{2, "Geometry Optimization Step " + std::to_string(s) + ":"}})}),
                         Structure(ys[c][s], ("-7.6" + std::to_string(c) + std::to_string(s) + "00000000e+01").c_str()));
    const auto data = outtest::ReadLines(lines, jftpriroda);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtscan);
    ASSERT_EQ(j.fScanCount, 3);
    EXPECT_EQ(j.fScanBorders[0].name, "Scan steps 1");
    EXPECT_EQ(j.fScanBorders[2].lastgeometry, j.GeometriesCount() - 1);
    // Each section takes the energy of its last step.
    EXPECT_NEAR(j.fScanData[1].Energy.value_or(0), -76.11, 1e-9);
    EXPECT_EQ(j.fScanData[2].paramsvalues->GetItem(0), 3);
}

TEST(PrirodaReaderTest, ConvergedOptimisationEndsInTheMainGeometry) {
    std::vector<std::string> lines = Join({" Priroda 11"}, Structure("0.75720000", "-7.6000000000e+01"));
    for (int s = 0; s < 3; ++s) {
        lines = Join(Join(lines, {L({{2, "Geometry Optimization Step " + std::to_string(s) + ":"}})}),
                     Structure(s == 2 ? "0.79000000" : "0.78000000", "-7.6100000000e+01"));
        if (s == 2) lines.push_back(L({{2, "OPTIMIZATION CONVERGED"}}));
    }
    const auto data = outtest::ReadLines(lines, jftpriroda);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtopt);
    EXPECT_EQ(j.GeometriesCount(), 1);
    EXPECT_NEAR(j.fMainGeometry->GetVect(1).y, 0.79, 1e-12);
}

TEST(PrirodaReaderTest, ImaginaryModeIsNegative) {
    std::vector<std::string> lines = Join({" Priroda 11"}, Structure("0.75720000", "-7.6000000000e+01"));
    lines.push_back(L({{2, "Normal Modes (cm-1)"}}));
    lines.push_back(L({{1, " mode"}, {17, "1"}, {27, "2"}}));
    lines.push_back(L({{2, "freq."}, {10, "100.00"}, {17, "i"}, {20, "200.00"}}));
    lines.push_back(L({{2, "ir i."}, {12, "1.0000"}, {22, "2.0000"}}));
    for (int r = 0; r < 9; ++r) lines.push_back(L({{4, std::to_string(r / 3 + 1)}, {9, "0.1000"}, {19, "0.2000"}}));
    for (int r = 0; r < 8; ++r) lines.push_back("");
    const auto data = outtest::ReadLines(lines, jftpriroda);
    const TJobData& j = *data->Job(0);
    EXPECT_EQ(j.ftype, jtfreq);
    ASSERT_EQ(j.FrequenciesCount(), 2);
    EXPECT_NEAR(j.Mode(0)->Freq(), -100.0, 1e-12);
    EXPECT_NEAR(j.Mode(1)->Freq(), 200.0, 1e-12);
    EXPECT_NEAR(j.Mode(1)->FIRInten.value(), 2.0, 1e-12);
    EXPECT_NEAR(j.Mode(1)->GetVect(2).z, 0.2, 1e-12);
}

TEST(PrirodaReaderTest, RealSinglePoints) {
    QV_REQUIRE_TESTDATA("priroda/brilingqm__H6C6.p11.out");
    const auto data = outtest::ReadTestData("priroda/brilingqm__H6C6.p11.out");
    ASSERT_EQ(data->fjobscount, 1);
    const TJobData& j = *data->Job(0);
    EXPECT_TRUE(j.fCorrect);
    EXPECT_EQ(j.fatoms.fcount, 12);
    EXPECT_NEAR(j.fMainGeometry->FEnergy, -231.6169599704, 1e-10);
}

// Every real output: the structure has the energy of the "eng> E=" line Priroda printed.
TEST(PrirodaReaderTest, EveryRealOutputTakesItsEnergy) {
    QV_REQUIRE_TESTDATA("priroda/brilingqm__O2_m3.p11.out");
    const struct {
        const char* file;
        const char* value;
        double energy;
    } cases[] = {
        {"priroda/brilingqm__CH2_m3.p11.out", "-3.907647341213e+01", -39.07647341213},
        {"priroda/brilingqm__H3COH.field.p17.out", "-1.1550659050717e+02", -115.50659050717},
        {"priroda/brilingqm__H3COH.grad.p11.out", "-1.154516944641e+02", -115.4516944641},
        {"priroda/brilingqm__H6C6.p11.out", "-2.316169599704e+02", -231.6169599704},
        {"priroda/brilingqm__O2_m3.p11.out", "-1.500341254472e+02", -150.0341254472},
    };
    for (const auto& c : cases) outtest::ExpectOneJobEndsOnEnergy(c.file, "eng> E=", c.value, c.energy, 1e-9);
}

} // namespace
