// The number calculators: reaction energies, level occupancies and the table formatter.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/number_format.h"
#include "tools/occupancies.h"
#include "tools/reaction_energy.h"
#include "tools/table_formatter.h"

TEST(ReactionEnergy, WorkedExamples) {
    // Defaults: one reactant and one product of energy 0, kJoule/mol.
    EXPECT_EQ(FloatToStr(GetEnCoef(1, 1, false) * CalcReactEnFromValues({{1, 0.0}}, {{1, 0.0}})), "0");
    // 2 x -76.0 -> -152.1 in kcal/mol: -0.1 hartree.
    const double e = CalcReactEnFromValues({{2, -76.0}}, {{1, -152.1}});
    EXPECT_NEAR(e, -0.1, 1e-12);
    EXPECT_NEAR(GetEnCoef(0, 1, false) * e, -62.75095, 1e-9);
    // "Divide by:" 2 and "Multiply by -1" halve and negate.
    EXPECT_NEAR(GetEnCoef(0, 2, true) * e, 31.375475, 1e-9);
    // A side without lines contributes 0.
    EXPECT_NEAR(CalcReactEnFromValues({}, {{3, -1.5}}), -4.5, 1e-12);
    EXPECT_EQ(EnUnitFactor(2), 27.2114214632408);
    EXPECT_EQ(EnUnitFactor(3), 1);
}

TEST(ReactionEnergy, SpreadsheetFormulas) {
    EXPECT_EQ(GenerateFormula({1, 2}, {1}, 2625.499748, false), "(C2-(A2+2*B2))*2625.499748");
    EXPECT_EQ(GenerateFormula({1, 2}, {1}, 2625.499748, true), "(col(C)-(col(A)+2*col(B)))*2625.499748");
    // An empty side leaves its part empty.
    EXPECT_EQ(GenerateFormula({}, {2, 1}, 1, false), "((2*A2+B2)-)*1");
}

TEST(ReactionEnergy, HomologuesRows) {
    const std::vector<int> r = {2}, p = {1};
    EXPECT_EQ(ReactGridHeaders(r, p), (std::vector<std::string>{"R1 (2)", "P1 (1)", "E"}));
    EXPECT_NEAR(CalculateReactionEnergy({" -76.0 ", "-152.1"}, r, p, 627.5095), -62.75095, 1e-9);
    // Empty, unreadable or missing cells make the row fail; a decimal comma is not read here.
    for (const std::vector<std::string>& cells :
         std::vector<std::vector<std::string>>{{"", "-152.1"}, {"-76.0", "abc"}, {"-76,0", "-152.1"}, {"-76.0"}})
        EXPECT_EQ(CalculateReactionEnergy(cells, r, p, 1), kReactRowFailed);
}

TEST(Occupancies, TwoLevelsAtRoomTemperature) {
    const auto recs = CalcOccs({{{"0", ""}}, {{"0.001", ""}}}, false, 298.15, 3);
    ASSERT_EQ(recs.size(), 2u);
    EXPECT_NEAR(double(recs[1].RelOccupancy), std::exp(-0.001 * 315773.19232271 / 298.15), 1e-12);
    EXPECT_NEAR(double(recs[0].Occupancy), 0.7425201, 5e-8);
    EXPECT_NEAR(double(recs[1].Occupancy), 0.2574799, 5e-8);
    // The table shows energies to their unit's decimals and occupancies to 4.
    const auto table = OccsTable(recs, 3);
    EXPECT_EQ(table[0], (std::array<std::string, 3>{"0", "1", "0.7425"}));
    EXPECT_EQ(table[1], (std::array<std::string, 3>{"0.001", "0.3468", "0.2575"}));

    // The same energies in kcal/mol, output in kcal/mol.
    const auto kcal = CalcOccs({{{"0", ""}}, {{FloatToStr(0.001 * 627.5095), ""}}}, false, 298.15, 0);
    EXPECT_NEAR(double(kcal[0].Occupancy), double(recs[0].Occupancy), 1e-12);
    EXPECT_EQ(OccsTable(kcal, 0)[1][0], "0.6275");
    EXPECT_EQ(OccsTable(kcal, 2)[1][0], "0.0272");

    // Degeneracy 2 on the upper level doubles its relative occupancy.
    const auto deg = CalcOccs({{{"0", "1"}}, {{"0,001", "2"}}}, true, 298.15, 3);
    EXPECT_NEAR(double(deg[1].RelOccupancy), 2 * double(recs[1].RelOccupancy), 1e-15);
}

TEST(Occupancies, TemperatureRowsWithoutValuesAndOneLevel) {
    EXPECT_EQ(OccsTemperatureLabel(OccsTemperature("25", true)), "T = 298.15 K (25 C)");
    EXPECT_EQ(OccsTemperature("298,15", false), 298.15);
    EXPECT_THROW(OccsTemperature("warm", false), std::exception);
    const auto recs = CalcOccs({{{"", ""}}, {{"-5.5", ""}}, {{"x", ""}}}, false, 300, 3);
    EXPECT_FALSE(recs[0].HasValues);
    EXPECT_TRUE(recs[1].HasValues);
    EXPECT_EQ(double(recs[1].Occupancy), 1.0);
    EXPECT_EQ(OccsTable(recs, 3)[0], (std::array<std::string, 3>{"", "", ""}));
    EXPECT_EQ(OccsTable(recs, 3)[1][0], "0");
    // Nothing to compute divides by nothing.
    const auto none = CalcOccs({{{"", ""}}}, false, 300, 3);
    EXPECT_FALSE(none[0].HasValues);
}

TEST(TableFormatter, Cases) {
    struct Case {
        std::vector<std::vector<std::string>> src;
        TTableFormatOptions opt;
        std::vector<std::vector<std::string>> want;
    };
    TTableFormatOptions comma;
    comma.Separator = ',';
    TTableFormatOptions none;
    none.Digits = 0;
    TTableFormatOptions fixed;
    fixed.FixedSeparatorPosition = true;
    TTableFormatOptions onecol;
    onecol.ToOneColumn = true;
    onecol.Digits = 0;
    TTableFormatOptions transp;
    transp.Transpose = true;
    transp.Digits = 5;
    const std::vector<Case> cases = {
        {{{"1.23456"}}, comma, {{"1,23"}}},
        {{{"1.23456"}}, none, {{"1"}}},
        {{{"1.5"}, {"123.25"}}, fixed, {{"  1.50"}, {"123.25"}}},
        {{{"1", "2", "3"}, {"4", "5", "6"}}, onecol, {{"1"}, {"2"}, {"3"}, {"4"}, {"5"}, {"6"}}},
        {{{"0.1", "2"}, {"3", "4"}, {"5", "6"}}, transp, {{"0.1", "3", "5"}, {"2", "4", "6"}}},
        {{{"", "x"}, {"2,5", "1e-3"}}, TTableFormatOptions{}, {{"*", "*"}, {"2.50", "0.00"}}},
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(FormatTable(cases[i].src, cases[i].opt), cases[i].want) << "case " << i;
    // Aligned separators with a comma; "*" cells stay as they are.
    TTableFormatOptions fc = fixed;
    fc.Separator = ',';
    EXPECT_EQ(FormatTable({{"10.5", "abc"}, {"1000.25", "3"}}, fc),
              (std::vector<std::vector<std::string>>{{"  10,50", "*"}, {"1000,25", "   3,00"}}));
}
