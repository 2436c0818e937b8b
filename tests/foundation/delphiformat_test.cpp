#include "foundation/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <random>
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

namespace {
double ParseBack(const std::string& s) {
    double v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

// True when the exact digits of `text` (a "%.*e" or "%.*f" text with many
// more digits than kept) are 5 followed by zeros after `kept` digits.
bool IsHalfway(const std::string& text, std::size_t kept) {
    std::string digits;
    for (char c : text) {
        if (c == 'e') break;
        if (c >= '0' && c <= '9') digits.push_back(c);
    }
    if (digits.size() <= kept || digits[kept] != '5') return false;
    return digits.find_first_not_of('0', kept + 1) == std::string::npos;
}

// A fixed text cut after its last kept digit, rounded one step away from zero.
std::string RoundAwayText(std::string t) {
    std::size_t i = t.size();
    while (i > 0) {
        char& c = t[i - 1];
        if (c == '.') { --i; continue; }
        if (c < '0' || c > '9') break;
        if (c != '9') { ++c; return t; }
        c = '0';
        --i;
    }
    t.insert(t[0] == '-' ? 1 : 0, "1");
    return t;
}

// Mantissa digits and exponent of a scientific text ("1.5E+003" and "1.5e+03" agree).
std::string SciKey(const std::string& t) {
    std::size_t e = t.find_first_of("eE");
    std::string key;
    for (std::size_t i = 0; i < e; ++i)
        if (t[i] != '.') key.push_back(t[i]);
    return key + "e" + std::to_string(std::stoi(t.substr(e + 1)));
}
}  // namespace

// The texts carry correctly rounded digits; exact halves go away from zero.
TEST(DelphiFormat, DigitsMatchCorrectRounding) {
    std::mt19937_64 gen(4242);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> expo(-30, 30), decimals(0, 12);
    char buf[512], wide[1024];
    int halves = 0;
    for (int k = 0; k < 100000; ++k) {
        double v = mant(gen) * std::pow(10.0, expo(gen)) * (k % 2 ? -1 : 1);
        if (k % 10 == 0) v = std::ldexp(std::round(std::ldexp(v, 12)), -12);  // many exact halves
        if (v == 0) continue;

        // General form: 15 significant digits identify the decimal.
        std::snprintf(buf, sizeof buf, "%.15g", v);
        std::snprintf(wide, sizeof wide, "%.60e", v);
        if (IsHalfway(wide, 15)) {
            ++halves;
            ASSERT_GE(std::fabs(ParseBack(FloatToStr(v))), std::fabs(ParseBack(buf))) << FloatToStr(v);
        } else {
            ASSERT_EQ(ParseBack(FloatToStr(v)), ParseBack(buf)) << FloatToStr(v) << " vs " << buf;
        }

        // Fixed form, text for text.
        int d = decimals(gen);
        std::snprintf(buf, sizeof buf, "%.*f", d, v);
        std::string f = Format("%.*f", {d, v});
        std::snprintf(wide, sizeof wide, "%.*f", d + 60, v);
        std::string w = wide;
        std::size_t cut = w.find('.') + static_cast<std::size_t>(d) + (d > 0 ? 1 : 0);
        bool half = w[cut + (d > 0 ? 0 : 1)] == '5' &&
                    w.find_first_not_of('0', cut + (d > 0 ? 1 : 2)) == std::string::npos;
        if (f.find_first_of("123456789") == std::string::npos) continue;  // a zero text has no sign
        if (std::fabs(v) >= 1e17) continue;  // beyond 18 integer digits: general form
        if (half) {
            ++halves;
            ASSERT_EQ(f, RoundAwayText(w.substr(0, cut))) << w;
        } else {
            ASSERT_EQ(f, std::string(buf));
        }

        // Exponent form: precision counts significant digits.
        std::snprintf(buf, sizeof buf, "%.*e", d, v);
        std::snprintf(wide, sizeof wide, "%.60e", v);
        std::string e = Format("%.*e", {d + 1, v});
        if (IsHalfway(wide, static_cast<std::size_t>(d) + 1))
            ASSERT_GE(std::fabs(ParseBack(e)), std::fabs(ParseBack(buf))) << e;
        else
            ASSERT_EQ(SciKey(e), SciKey(buf)) << e << " vs " << buf;
    }
    EXPECT_GT(halves, 100);
}

TEST(DelphiFormat, FormatFloatPictures) {
    struct Case { const char* pattern; double value; const char* text; };
    const Case cases[] = {
        {"#,##0.000", 1234.5, "1,234.500"},
        {"#,##0.000", 1234567.0005, "1,234,567.001"},
        {"#,##0.000", -0.0004, "0.000"},
        {"#,##0.000", -12.5, "-12.500"},
        {"# ##0.##", 1234.5, "1 234.5"},
        {"# ##0.##", 1234.0, "1 234"},
        {"# ##0.##", 0.004, "0"},
        {"# ##0.##", 999999.999, "1 000 000"},
        {"# ##0.", 12.5, "13"},
        {"# ##0.000", 0.0625, "0.063"},
        {"#.##", 0.5, ".5"},
        {"0.0##", 2, "2.0"},
        {"#,##0.#####", 1e-7, "0"},
        {"x = 0.00 cm", 3.14159, "x = 3.14 cm"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.pattern, c.value), c.text) << c.pattern << " " << c.value;
    EXPECT_EQ(FormatFloat("0.00", 1e20), FloatToStr(1e20));
}

// Shown values carry their quantity's decimals, not the 15 digits of the double.
TEST(DelphiFormat, ShownValuesToTheirQuantitysDecimals) {
    using Q = TShownQuantity;
    struct Case { double value; Q quantity; const char* text; };
    const Case cases[] = {
        {-76.0267847912345, Q::Hartree, "-76.02678479"},
        {-1234.5, Q::Hartree, "-1234.5"},
        {1.0 / 3, Q::Angstrom, "0.3333"},
        {1.52000000000001, Q::Angstrom, "1.52"},
        {2, Q::Angstrom, "2"},
        {-0.00004, Q::Angstrom, "0"},
        {-0.00005, Q::Angstrom, "-0.0001"},
        {-62.7509500000001, Q::EnergyUnits, "-62.751"},
        {219474.611192561, Q::Wavenumber, "219474.61"},
        {148.269243775713, Q::Wavelength, "148.27"},
        {184.4, Q::Wavelength, "184.4"},
        {109.471220634491, Q::Degrees, "109.47"},
        {179.999999999999, Q::Degrees, "180"},
        {0.742520136, Q::Occupancy, "0.7425"},
        {0.99999, Q::Occupancy, "1"},
        {4.2e-7, Q::Occupancy, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(ShownValueText(c.value, c.quantity), c.text) << c.value;
    EXPECT_EQ(ShownValueText(std::nan(""), Q::Hartree), FloatToStr(std::nan("")));
}
