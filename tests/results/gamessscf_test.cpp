// GAMESS SCF iteration tables of every header layout, and MCQDPT2 states, on
// small excerpts.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "readers/gamess_reader.h"
#include "results/result_data.h"

namespace {

// A line with each text placed at its 1-based column.
std::string GamCols(std::initializer_list<std::pair<int, std::string>> parts) {
    std::string s;
    for (const auto& [col, text] : parts) {
        const size_t at = static_cast<size_t>(col - 1);
        if (s.size() < at + text.size()) s.resize(at + text.size(), ' ');
        s.replace(at, text.size(), text);
    }
    return s;
}

// A number whose decimal point stands at column `dot`.
std::pair<int, std::string> GamNum(int dot, const std::string& text) {
    return {dot - static_cast<int>(text.find('.')), text};
}

TParserList GamLines(const std::vector<std::string>& lines) {
    TParserList l;
    for (const auto& s : lines) l.Add(s);
    return l;
}

struct TGamStepFixture {
    TResultData data;
    TJobData* job = data.NewJob();
    TStepGeometry* step = job->AddStep();
};

} // namespace

TEST(GamessScfTest, EveryHeaderLayoutReadsItsRows) {
    struct Case {
        std::string marker;
        int col;
        int dot;  // decimal point of the energy
    };
    const Case cases[] = {
        {"TOTAL ENERGY       E CHANGE", 17, 20}, {"TOTAL ENERGY          DEL(E)", 10, 15},
        {"TOTAL ENERGY      E CHANGE", 15, 17},  {"TOTAL ENERGY      DEL(E)", 11, 14},
        {"TOTAL ENERGY      E CHANGE", 12, 14},  {"TOTAL ENERGY       E CHANGE", 14, 17},
        {"TOTAL ENERGY        E CHANGE", 15, 17}, {"TOTAL ENERGY        E CHANGE", 18, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marker + " at " + std::to_string(c.col));
        TGamStepFixture f;
        TParserList l = GamLines({"header follows",
                               GamCols({{2, "ITER"}, {c.col, c.marker}}),
                               GamCols({{4, "1"}, GamNum(c.dot, "-75.1234567")}),
                               "          ---------------START SECOND ORDER SCF---------------",
                               "          * * *   INITIATING DIIS PROCEDURE   * * *",
                               GamCols({{4, "2"}, GamNum(c.dot, "-75.2345678")}),
                               "",
                               GamCols({{4, "9"}, GamNum(c.dot, "-99.0")})});
        int b = 0, e = l.Count() - 1;
        ASSERT_TRUE(FindReadSCFCyclesFromGamessList(*f.step, l, b, e));
        EXPECT_EQ(b, 1);
        EXPECT_EQ(e, 6);
        ASSERT_EQ(f.step->FSCFCycles->CyclesCount(), 2);
        EXPECT_DOUBLE_EQ(f.step->FSCFCycles->Cycles[0].Energy.value_or(0), -75.1234567);
        EXPECT_DOUBLE_EQ(f.step->FSCFCycles->Cycles[1].Energy.value_or(0), -75.2345678);
    }
}

TEST(GamessScfTest, FirstLayoutTakesOneMoreDigitWhenPrinted) {
    TGamStepFixture f;
    TParserList l = GamLines({" ITER EX DEM     TOTAL ENERGY        E CHANGE  DENSITY CHANGE    DIIS ERROR",
                           "   1  0  0     -379.4387732971  -379.4387732971   0.191911914   0.665502982",
                           "   2  1  0     -379.761450953    -0.3226776563   0.050332246   0.036502078", ""});
    int b = 0, e = l.Count() - 1;
    ASSERT_TRUE(FindReadSCFCyclesFromGamessList(*f.step, l, b, e));
    ASSERT_EQ(f.step->FSCFCycles->CyclesCount(), 2);
    EXPECT_DOUBLE_EQ(f.step->FSCFCycles->Cycles[0].Energy.value_or(0), -379.4387732971);
    EXPECT_DOUBLE_EQ(f.step->FSCFCycles->Cycles[1].Energy.value_or(0), -379.761450953);
}

TEST(GamessScfTest, NoTableLeavesBordersAlone) {
    TGamStepFixture f;
    TParserList l = GamLines({" FINAL ENERGY IS  -1.0", ""});
    int b = 0, e = 1;
    EXPECT_FALSE(FindReadSCFCyclesFromGamessList(*f.step, l, b, e));
    EXPECT_EQ(b, 0);
    EXPECT_EQ(e, 1);
    EXPECT_FALSE(f.step->FHasSCFCycles);
}

TEST(GamessExcitedStatesTest, Mcqdpt2StatesGiveAbsorptionAndVelocitySpectra) {
    TGamStepFixture f;
    TParserList l = GamLines({
        GamCols({{9, "QDPT2 ENERGIES"}}),
        "",
        GamCols({{4, "1"}, GamNum(62, "-76.100000000")}),
        GamCols({{4, "2"}, GamNum(62, "-75.900000000")}),
        "",
        GamCols({{2, "ZERO-ORDER PROPERTIES FOR STATE #   1"}}),
        GamCols({{2, "RADIATIVE TRANSITION MOMENT BETWEEN STATE #   1 AND   2"}}),
        GamCols({{2, "TRANSITION DIPOLE"}, GamNum(30, "0.100"), GamNum(42, "0.200"), GamNum(54, "0.300"), GamNum(66, "0.500")}),
        GamCols({{2, "VELOCITY"}, GamNum(30, "0.010"), GamNum(42, "0.020"), GamNum(54, "0.030")}),
        GamCols({{2, "ZERO-ORDER PROPERTIES FOR STATE #   2"}}),
    });
    int b = 0, e = l.Count() - 1;
    FindReadTDDFTFromGamessList(*f.step, l, b, e);
    const TSpectrumData& sp = f.step->FSpectrum.Read();
    ASSERT_EQ(sp.SpectrumsCount(), 2);
    ASSERT_EQ(sp.BandsCount(), 1);
    EXPECT_EQ(sp.FSpectrums[0].Name, "MCQDPT2 absorption spectrum");
    EXPECT_EQ(sp.FSpectrums[1].Name, "MCQDPT2 dipole velocities");
    EXPECT_NEAR(sp.Energies[0].ev, 0.2 * 27.2114214632408, 1e-9);
    EXPECT_NEAR(sp.Energies[0].cmm1, 0.2 * 219474.6111925611962, 1e-6);
    EXPECT_NEAR(sp.FSpectrums[0].Bands[0].val, 0.25 * 2.0 / 3.0 * 0.2, 1e-12);
    EXPECT_DOUBLE_EQ(sp.FSpectrums[0].Bands[0].vect.z, 0.3);
    EXPECT_DOUBLE_EQ(sp.FSpectrums[1].Bands[0].vect.y, 0.02);
    EXPECT_TRUE(sp.FSpectrums[0].HasVects);
    EXPECT_FALSE(sp.FSpectrums[1].HasFVals);
}

TEST(GamessExcitedStatesTest, TddftSummaryNeedsTheKeywordAndSkipsGroundState) {
    const std::vector<std::string> table = {
        GamCols({{27, "SUMMARY OF TDDFT RESULTS"}}),
        "",
        "   STATE             ENERGY     EXCITATION  TRANSITION DIPOLE, A.U.  OSCILLATOR",
        "   0 ->             HARTREE          EV         X       Y       Z     STRENGTH",
        "   0  AG        -384.6644423987    0.000",
        "   1  BU        -384.4995231645    4.488     2.4722  0.0498  0.0000    0.6722",
        "   2  BU        -384.4916827543    4.701    -0.5530  0.0712  0.0000    0.0358",
        ""};
    for (bool keyword : {false, true}) {
        TGamStepFixture f;
        if (keyword) f.job->fdescription.Add(" $CONTRL RUNTYP=ENERGY TDDFT=EXCITE $END");
        TParserList l = GamLines(table);
        int b = 0, e = l.Count() - 1;
        EXPECT_EQ(FindReadTDDFTFromGamessList(*f.step, l, b, e), keyword);
        const TSpectrumData& sp = f.step->FSpectrum.Read();
        if (!keyword) {
            EXPECT_EQ(sp.SpectrumsCount(), 0);
            continue;
        }
        ASSERT_EQ(sp.BandsCount(), 2);
        EXPECT_EQ(sp.FSpectrums[0].Name, "TDDFT spectrum");
        EXPECT_DOUBLE_EQ(sp.Energies[0].ev, 4.488);
        EXPECT_DOUBLE_EQ(sp.FSpectrums[0].Bands[1].val, 0.0358);
        EXPECT_DOUBLE_EQ(sp.FSpectrums[0].Bands[1].vect.x, -0.5530);
        EXPECT_FALSE(f.job->FSignificantReadError);
    }
}

TEST(GamessExcitedStatesTest, OpenShellRowsGiveBetaExcitationAndDeexcitation) {
    TGamStepFixture f;
    f.job->fdescription.Add(" TDDFT=EXCITE");
    TParserList l = GamLines({
        " STATE #   1  ENERGY =    4.500000 EV",
        " OSCILLATOR STRENGTH =    0.100000",
        "",
        "     OCC     VIR       AMPLITUDE      AMPLITUDE",
        "",
        GamCols({{6, "10"}, {14, "12"}, {18, "BET"}, GamNum(26, "0.950000"), GamNum(41, "-0.010000")}),
        "", "", "", "", "", "", "",
        GamCols({{27, "SUMMARY OF TDDFT RESULTS"}}),
        "",
        "   1  BU        -384.4995231645    4.488     2.4722  0.0498  0.0000    0.6722",
        ""});
    int b = 0, e = l.Count() - 1;
    ASSERT_TRUE(FindReadTDDFTFromGamessList(*f.step, l, b, e));
    const TTransDataRec& band = f.step->FSpectrum->FSpectrums[0].Bands[0];
    EXPECT_DOUBLE_EQ(f.step->FSpectrum->Energies[0].ev, 4.5);
    EXPECT_DOUBLE_EQ(band.val, 0.1);
    ASSERT_EQ(band.GetTransitionsCount(), 2);
    const auto& t = *band.Transitions;
    EXPECT_EQ(t[0].begorb, 10);
    EXPECT_EQ(t[0].finorb, 12);
    EXPECT_TRUE(t[0].begorbbeta && t[0].finorbbeta);
    EXPECT_DOUBLE_EQ(t[0].transcoef, 0.95);
    EXPECT_TRUE(t[1].IsDeExcitation);
    EXPECT_EQ(t[1].begorb, 12);
    EXPECT_DOUBLE_EQ(t[1].transcoef, -0.01);
}
