#include "foundation/delphiformat.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

struct FloatTextCase {
    double value;
    const char* text;
};

TEST(DelphiFormat, FloatToStrGeneralForm) {
    const FloatTextCase cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0, "1"},
        {-2.5, "-2.5"},
        {0.1, "0.1"},
        {1.0 / 3.0, "0.333333333333333"},
        {2.0 / 3.0, "0.666666666666667"},
        {100.0, "100"},
        {123456.789, "123456.789"},
        {0.0001, "0.0001"},
        {0.00012, "0.00012"},
        {1e-5, "1E-5"},          // exponent form below 0.0001
        {1.5e-6, "1.5E-6"},
        {-7.25e-9, "-7.25E-9"},
        {999999999999999.0, "999999999999999"},
        {1e15, "1E15"},          // more than 15 integer digits
        {1.5e20, "1.5E20"},
        {1.23456789012345678e-300, "1.23456789012346E-300"},
        {-76.0123, "-76.0123"},
        {0.30000000000000004, "0.3"},
        {1234.5678, "1234.5678"},
    };
    for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << c.value;
}

TEST(DelphiFormat, NonFiniteValues) {
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToStr(HUGE_VAL), "INF");
    EXPECT_EQ(FloatToStr(-HUGE_VAL), "-INF");
}

TEST(DelphiFormat, FixedDecimals) {
    EXPECT_EQ(Format("%.3f", {1.0}), "1.000");
    EXPECT_EQ(Format("%.9f", {-1.5}), "-1.500000000");
    EXPECT_EQ(Format("%.2f", {0.125}), "0.13");    // exact half: away from zero
    EXPECT_EQ(Format("%.2f", {-0.125}), "-0.13");
    EXPECT_EQ(Format("%.1f", {0.25}), "0.3");
    EXPECT_EQ(Format("%.2f", {2.675}), "2.67");    // 2.67499999... in binary
    EXPECT_EQ(Format("%.0f", {2.5}), "3");
    EXPECT_EQ(Format("%.2f", {-0.001}), "0.00");   // no sign on a zero text
    EXPECT_EQ(Format("%.4f", {0.0012}), "0.0012");
    EXPECT_EQ(Format("%.12f", {123.456}), "123.456000000000");
    EXPECT_EQ(Format("%f", {3.14159}), "3.14");     // default 2 decimals
    EXPECT_EQ(Format("%3f", {1.5}), "1.50");
    EXPECT_EQ(Format("%8.3f|", {-1.5}), "  -1.500|");
    EXPECT_EQ(Format("%-8.3f|", {-1.5}), "-1.500  |");
    EXPECT_EQ(Format("%.2f", {1e20}), "1E20");      // beyond 18 integer digits
    EXPECT_EQ(Format("%.2n", {1234567.891}), "1,234,567.89");
    EXPECT_EQ(Format("%.0n", {-999.5}), "-1,000");
}

TEST(DelphiFormat, ExponentForm) {
    EXPECT_EQ(Format("%.4e", {1234.56}), "1.235E+003");
    EXPECT_EQ(Format("%.3e", {0.0123}), "1.23E-002");
    EXPECT_EQ(Format("%.3e", {1.5e-120}), "1.50E-120");
    EXPECT_EQ(Format("%.6e", {0.0}), "0.00000E+000");
    EXPECT_EQ(Format("%.3e", {-9.999}), "-1.00E+001");
    EXPECT_EQ(Format("%.2e", {1.25}), "1.3E+000");  // exact half: away from zero
    EXPECT_EQ(Format("%e", {1.0}), "1.00000000000000E+000");
    EXPECT_EQ(FloatToStrF(1234.56, ffExponent, 4, 2), "1.235E+03");
}

TEST(DelphiFormat, IntegersAndTexts) {
    EXPECT_EQ(Format("%d", {42}), "42");
    EXPECT_EQ(Format("%.5d", {42}), "00042");
    EXPECT_EQ(Format("%.2d", {-5}), "-05");
    EXPECT_EQ(Format("%4d|%-4d|", {7, 7}), "   7|7   |");
    EXPECT_EQ(Format("%x", {255}), "FF");
    EXPECT_EQ(Format("%u", {-1}), "4294967295");
    EXPECT_EQ(Format("%s=%s", {"a", std::string("b")}), "a=b");
    EXPECT_EQ(Format("%.2s", {"abcdef"}), "ab");
    EXPECT_EQ(Format("%5s|", {'x'}), "    x|");
    EXPECT_EQ(Format("100%%", {}), "100%");
    EXPECT_EQ(Format("%*d", {5, 3}), "    3");
    EXPECT_EQ(Format("%1:s %0:s", {"a", "b"}), "b a");
    EXPECT_EQ(Format("%.d/%.2d/%.2d", {2024, 3, 7}), "2024/03/07");
    EXPECT_EQ(Format("%.6f;%.6f;%.6f", {1.0, 2.0, 3.0}), "1.000000;2.000000;3.000000");
    EXPECT_EQ(IntToStr(-123), "-123");
}

TEST(DelphiFormat, GeneralDirective) {
    EXPECT_EQ(Format("%g", {0.5}), "0.5");
    EXPECT_EQ(Format("%.3g", {1234.0}), "1.23E003");
    EXPECT_EQ(FloatToStrF(2.0 / 3.0, ffGeneral, 4, 0), "0.6667");
}

TEST(DelphiFormat, MismatchedArgumentsThrow) {
    EXPECT_THROW(Format("%d", {1.5}), std::invalid_argument);
    EXPECT_THROW(Format("%f", {1}), std::invalid_argument);
    EXPECT_THROW(Format("%s %s", {"a"}), std::invalid_argument);
    EXPECT_THROW(Format("%q", {1}), std::invalid_argument);
}

TEST(DelphiFormat, RoundHalvesToEven) {
    const std::pair<double, long long> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-7.6, -8}, {1e12 + 0.5, 1000000000000},
    };
    for (auto [v, r] : cases) EXPECT_EQ(Round(v), r) << v;
}
