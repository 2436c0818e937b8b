/*
 * Compares the parsers that turn text into numbers and the functions that find numbers inside a
 * longer line. A shared table runs six floating-point parsers on the same inputs, because they
 * differ in the exponent letters, separators, dashes and blanks they accept. The helpers bring
 * both styles of failure, an exception or a false result, down to one marker value so that the
 * table can hold them side by side. The later tests cover rounding, arbitrary bytes, integers and
 * whole tables.
 */
#include "foundation/text_numbers.h"

#include <charconv>
#include <cmath>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "foundation/simple_helpers.h"

namespace {

// Must not occur as a proper result in the table, since a parsed -999 would look like a refusal.
constexpr double kFail = -999.0;  // the error value / "refused" marker in the table

// Every floating parser on one input; kFail where the parser refuses it.
struct ParseRow {
    const char* text;
    double safe;      // SafeStrToFloat
    double free;      // FreeStrToFloat
    double tryStd;    // TryStrToFloat
    double try1;      // TryStrToFloat1
    double tryFree;   // TryStrToFloatFree
    double d;         // StrToFloatD
};

// Safe takes only a capital E as exponent letter. Free is the widest and accepts a decimal comma,
// a D exponent and an en dash as minus. TryFree accepts the comma and the D but not the dash, and
// D the Fortran exponent but not the comma. Try1 and D refuse tabs, and Try1 and TryFree refuse a
// lone point. Changing one parser should move only its own column.
const ParseRow kParseTable[] = {
    // text                 Safe     Free     Try      Try1     TryFree  D
    {"1.5E-3",              0.0015,  0.0015,  0.0015,  0.0015,  0.0015,  0.0015},
    {"1.5e-3",              kFail,   0.0015,  0.0015,  0.0015,  0.0015,  0.0015},
    {"1.5D-3",              kFail,   0.0015,  kFail,   kFail,   0.0015,  0.0015},
    {"1.0d0",               kFail,   1.0,     kFail,   kFail,   1.0,     1.0},
    {"1.0D+02",             kFail,   100.0,   kFail,   kFail,   100.0,   100.0},
    {"1,5",                 kFail,   1.5,     kFail,   kFail,   1.5,     kFail},
    {"1,5D-3",              kFail,   0.0015,  kFail,   kFail,   0.0015,  kFail},
    {"1,0d2",               kFail,   100.0,   kFail,   kFail,   100.0,   kFail},
    {"\xE2\x80\x93" "3.5",  kFail,   -3.5,    kFail,   kFail,   kFail,   kFail},  // en dash, UTF-8
    {"\x96" "3.5",          kFail,   -3.5,    kFail,   kFail,   kFail,   kFail},  // en dash, cp1252
    {" \t-2.25\t ",         -2.25,   -2.25,   -2.25,   kFail,   -2.25,   kFail},
    {"  -2.25  ",           -2.25,   -2.25,   -2.25,   -2.25,   -2.25,   -2.25},
    {"2.5E2",               250.0,   250.0,   250.0,   250.0,   250.0,   250.0},
    {"+7",                  7.0,     7.0,     7.0,     7.0,     7.0,     7.0},
    {".5",                  0.5,     0.5,     0.5,     0.5,     0.5,     0.5},
    {"5.",                  5.0,     5.0,     5.0,     5.0,     5.0,     5.0},
    {".",                   0.0,     0.0,     0.0,     kFail,   kFail,   0.0},   // a lone point is 0
    {"1E",                  1.0,     1.0,     1.0,     1.0,     1.0,     1.0},   // exponent without digits
    {"",                    kFail,   kFail,   kFail,   kFail,   kFail,   kFail},
    {"   ",                 kFail,   kFail,   kFail,   kFail,   kFail,   kFail},
    {"1 5",                 kFail,   kFail,   kFail,   kFail,   kFail,   kFail},
    {"1,000.5",             kFail,   kFail,   kFail,   kFail,   kFail,   kFail},  // thousands separator
    {"1.2.3",               kFail,   kFail,   kFail,   kFail,   kFail,   kFail},
    {"abc",                 kFail,   kFail,   kFail,   kFail,   kFail,   kFail},
    {"--1",                 kFail,   kFail,   kFail,   kFail,   kFail,   kFail},
    {"1e999",               kFail,   kFail,   kFail,   kFail,   kFail,   kFail},  // beyond Double
    {"1E-999",              0.0,     0.0,     0.0,     0.0,     0.0,     0.0},    // below Double
    {"0.000",               0.0,     0.0,     0.0,     0.0,     0.0,     0.0},
    {"-76.0123456789012",   -76.0123456789012, -76.0123456789012, -76.0123456789012,
                            -76.0123456789012, -76.0123456789012, -76.0123456789012},
};

// Only the conversion error becomes kFail; another exception passes through and fails the test.
double RunOrFail(double (*f)(std::string_view), std::string_view s) {
    try {
        return f(s);
    } catch (const EQuorvantaError&) {
        return kFail;
    }
}

// Copies the elements, so the result outlives the array, which is often a temporary in the calling
// expression.
std::vector<double> Values(const std::unique_ptr<TDoubleArray>& a) { return {a->begin(), a->end()}; }
std::vector<int> Values(const std::unique_ptr<TIntArray>& a) { return {a->begin(), a->end()}; }

double TryOrFail(bool (*f)(std::string_view, double&), std::string_view s) {
    // The start value serves as a witness: a parser that returns false must leave the caller's
    // variable untouched.
    double v = 12345.0;
    if (!f(s, v)) {
        EXPECT_EQ(v, 12345.0) << "value changed on failure for '" << s << "'";
        return kFail;
    }
    return v;
}

}  // namespace

TEST(TextNumbers, FloatParsersAcceptanceTable) {
    for (const ParseRow& r : kParseTable) {
        // Adds the input to a failure message, as one line serves all rows of the table.
        SCOPED_TRACE(std::string("input '") + r.text + "'");
        // Safe never gets a chance to raise here, so the marker is passed in as its error value.
        EXPECT_DOUBLE_EQ(SafeStrToFloat(r.text, kFail), r.safe) << "SafeStrToFloat";
        EXPECT_DOUBLE_EQ(RunOrFail(FreeStrToFloat, r.text), r.free) << "FreeStrToFloat";
        EXPECT_DOUBLE_EQ(TryOrFail(TryStrToFloat, r.text), r.tryStd) << "TryStrToFloat";
        EXPECT_DOUBLE_EQ(TryOrFail(TryStrToFloat1, r.text), r.try1) << "TryStrToFloat1";
        EXPECT_DOUBLE_EQ(TryOrFail(TryStrToFloatFree, r.text), r.tryFree) << "TryStrToFloatFree";
        EXPECT_DOUBLE_EQ(RunOrFail(StrToFloatD, r.text), r.d) << "StrToFloatD";
    }
}

TEST(TextNumbers, ConversionErrorMessages) {
    try {
        FreeStrToFloat("x1");
        // Reached only if nothing was raised; FAIL ends the test at once.
        FAIL();
    } catch (const EQuorvantaError& e) {
        // The message quotes the input as it was passed, so the whole text is compared.
        EXPECT_STREQ(e.what(), "'x1' is not a valid floating point value");
    }
    try {
        StrToInt("4.2");
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "'4.2' is not a valid integer value");
    }
}

TEST(TextNumbers, ParsedValuesAreCorrectlyRounded) {
    // Compared exactly, not within a few units in the last place: the parser must give the same
    // double as the compiler does for the literal.
    EXPECT_EQ(StrToFloat("0.1"), 0.1);
    // The largest finite double must not be taken for an overflow.
    EXPECT_EQ(StrToFloat("1.7976931348623157e308"), 1.7976931348623157e308);
    EXPECT_EQ(StrToFloat("-0.000123456789012345678"), -0.000123456789012345678);
    // The comma and the D exponent are accepted without any loss of precision.
    EXPECT_EQ(FreeStrToFloat("0,1"), 0.1);
    EXPECT_EQ(StrToFloatD("0.1D0"), 0.1);
    // Plain decimals: blanks around, a sign, no digits before or after the point, zero without sign.
    EXPECT_EQ(StrToFloat("  -12.500  "), -12.5);
    EXPECT_EQ(StrToFloat("+.25"), 0.25);
    EXPECT_EQ(StrToFloat("7."), 7.0);
    EXPECT_EQ(StrToFloat("123456789012345"), 123456789012345.0);
    EXPECT_EQ(StrToFloat("0.0000000000000001234"), 0.0000000000000001234);
    // The sign bit is tested because -0.0 == 0.0 holds; a negative zero would slip through a plain
    // comparison and later print with a minus.
    EXPECT_FALSE(std::signbit(StrToFloat("-0.000000")));
    double v = 0;
    EXPECT_FALSE(TryStrToFloat("1.2.3", v));
}

TEST(TextNumbers, AgreesWithCorrectlyRoundedConversion) {
    // The fixed seed makes a failing input come up again on the next run.
    std::mt19937 gen(12345);
    std::uniform_int_distribution<int> digit(0, 9), len(1, 20), expo(-40, 40), coin(0, 3);
    for (int k = 0; k < 200000; ++k) {
        std::string s;
        if (coin(gen) == 0) s.push_back('-');
        // The point may stand before any digit. If it falls on n the loop never reaches it and the
        // number has no point.
        int n = len(gen), point = std::uniform_int_distribution<int>(0, n)(gen);
        for (int i = 0; i < n; ++i) {
            if (i == point) s.push_back('.');
            s.push_back(static_cast<char>('0' + digit(gen)));
        }
        // About one number in four gets an exponent from -40 to 40. With at most 20 digits the
        // values stay well inside the range of a double, so no input may be refused.
        if (coin(gen) == 0) s += "E" + std::to_string(expo(gen));
        double expected = 0, got = 0;
        // std::from_chars rounds correctly and serves as the reference. It takes no leading plus,
        // which is why the generator writes none.
        std::from_chars(s.data(), s.data() + s.size(), expected);
        ASSERT_TRUE(TryStrToFloatStd(s, got)) << s;
        ASSERT_EQ(got, expected) << s;
    }
}

TEST(TextNumbers, ArbitraryBytesNeverCrash) {
    // Characters that mean something to the parsers, plus a stray letter. The bytes of the UTF-8
    // dash are drawn singly, so broken sequences come up as well.
    const std::string alphabet = "0123456789+-.,eEdD \t\r\n\x96\xE2\x80\x93x";
    std::mt19937 gen(777);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1), len(0, 24);
    for (int k = 0; k < 50000; ++k) {
        std::string s;
        // The length, 0 to 24, is drawn once in the loop header; zero gives the empty string.
        for (std::size_t i = len(gen); i > 0; --i) s.push_back(alphabet[pick(gen)]);
        double d = 0;
        int n = 0;
        // Calls outside a try block must report failure through their result: an exception from
        // one of them would end the test.
        SafeStrToFloat(s, 0);
        TryStrToFloat(s, d);
        TryStrToFloat1(s, d);
        TryStrToFloatFree(s, d);
        SafeStrToInt(s, 0);
        TryExtractFValueFromString(s, true, d);
        TryExtractFValueFromString(s, false, d);
        TryExtractFValueAsSubstrByPointNumFromString(s, 0, d);
        ExtractFloatDigitsFromStringByPoint(s);
        ExtractFloatDigitsFromStringNoFlPoint(s);
        int beg = 0;
        // Positions count from 1, so 0 and size + 1 lie just outside the text and must be
        // tolerated.
        for (int p = 0; p <= static_cast<int>(s.size()) + 1; ++p) ExtractDigitFromStringByPoint(s, p, beg);
        // The last three calls may raise the conversion error on bad text, which is an accepted
        // outcome here.
        try {
            FreeStrToFloat(s);
        } catch (const EQuorvantaError&) {
        }
        try {
            TryExtractIntDigitFromAnyString(s, n);
        } catch (const EQuorvantaError&) {
        }
        try {
            SeekDigits(s, 4);
        } catch (const EQuorvantaError&) {
        }
    }
}

TEST(TextNumbers, IntegerParsers) {
    struct Row {
        const char* text;
        int safe;      // SafeStrToInt with error value -1
        bool tryOk;    // TryStrToInt
    };
    // The limits of int are tried from both sides: 2147483647 passes and 2147483648 is refused,
    // not wrapped. The smallest value is written as a difference because 2147483648 does not fit
    // an int. An exponent or trailing letters make the whole text invalid.
    const Row rows[] = {
        {" 42 ", 42, true},     {"4.2", -1, false},      {"", -1, false},
        {"  ", -1, false},      {"-17", -17, true},      {"+3", 3, true},
        {"2147483647", 2147483647, true},                {"2147483648", -1, false},
        {"-2147483648", -2147483647 - 1, true},          {"1e3", -1, false},
        {"12a", -1, false},     {"-", -1, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(SafeStrToInt(r.text, -1), r.safe);
        // 99 has to survive a refused input, so callers can keep a default in the variable.
        int v = 99;
        EXPECT_EQ(TryStrToInt(r.text, v), r.tryOk);
        if (!r.tryOk) {
            EXPECT_EQ(v, 99);
        }
    }
}

TEST(TextNumbers, NumberTestsOnWords) {
    // E is a character that numbers contain, but a number also needs digits.
    EXPECT_FALSE(StringCanBeDigit("E"));
    EXPECT_FALSE(StringCanBeDigit(""));
    EXPECT_TRUE(StringCanBeDigit(" -1.5D+02 "));
    EXPECT_TRUE(StringCanBeDigit("1,5"));
    EXPECT_FALSE(StringCanBeDigit("1.5x"));
    // The V form lets a lone sign through, yet still refuses an empty string.
    EXPECT_TRUE(StringCanBeDigitV("+"));
    EXPECT_FALSE(StringCanBeDigitV(""));
    EXPECT_TRUE(StringCanBeDigitWithAnySeparator("."));
    EXPECT_TRUE(StringCanBeIntDigit("-12"));
    // A minus is allowed only at the front, and it needs a digit after it.
    EXPECT_FALSE(StringCanBeIntDigit("1-2"));
    EXPECT_FALSE(StringCanBeIntDigit("-"));
    EXPECT_FALSE(StringCanBeIntDigit("1.0"));
    EXPECT_TRUE(StringCanBeIntDigitV(" 7 "));
    EXPECT_TRUE(StringIsSimpleIntDigit("0123"));
    // The simple test takes digits alone, without even a sign; leading zeros are fine.
    EXPECT_FALSE(StringIsSimpleIntDigit("-1"));
    EXPECT_FALSE(StringIsSimpleIntDigit(""));
    EXPECT_TRUE(StringContainsDigits("abc7"));
    EXPECT_FALSE(StringContainsDigits("abc"));
}

TEST(TextNumbers, NumbersAroundPoints) {
    // Numbers are found by their decimal point and extended to both sides, over the sign in front
    // and the exponent behind. A line without a point therefore gives an empty array.
    std::vector<double> v = Values(ExtractFloatDigitsFromStringByPoint("x= -1.50 y=2.0E+01"));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(v[0], -1.5);
    EXPECT_DOUBLE_EQ(v[1], 20.0);
    EXPECT_EQ(ExtractFloatDigitsFromStringByPoint("no points here")->fcount, 0);

    // Fortran and lower-case exponents are read, not turned into 0.
    int beg = 0;
    // Position 4, counted from 1, is the point. The start comes back through the last argument: 3
    // here, and in q=+3.25 the position of the sign, which belongs to the number.
    EXPECT_DOUBLE_EQ(ExtractDigitFromStringByPoint("a 1.0D-03 b", 4, beg), 0.001);
    EXPECT_EQ(beg, 3);
    EXPECT_DOUBLE_EQ(ExtractDigitFromStringByPoint("1.5e2", 2, beg), 150.0);
    EXPECT_DOUBLE_EQ(ExtractDigitFromStringByPoint("q=+3.25", 5, beg), 3.25);
    EXPECT_EQ(beg, 3);
    // Two Fortran fields without a blank between them.
    v = Values(ExtractFloatDigitsFromStringByPoint("-0.12345D+01-0.23456D+01"));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(v[0], -1.2345);
    EXPECT_DOUBLE_EQ(v[1], -2.3456);

    double r = 0;
    // The index counts from 0, so 1 asks for the second number, and the call returns false if
    // there is none.
    EXPECT_TRUE(ExtractOneFloatDigitFromString("a 1.5 b 2.5", 1, r));
    EXPECT_DOUBLE_EQ(r, 2.5);
    EXPECT_FALSE(ExtractOneFloatDigitFromString("a 1.5", 1, r));

    v = Values(ExtractFloatDigitsFromStringNoFlPoint("1.5E+02 -3.25x"));
    ASSERT_EQ(v.size(), 2u);
    // This variant stops before the exponent: 1.5E+02 gives 1.5, and the 02 is not a number of its
    // own because it has no point.
    EXPECT_DOUBLE_EQ(v[0], 1.5);
    EXPECT_DOUBLE_EQ(v[1], -3.25);
}

TEST(TextNumbers, FreeFormatWords) {
    // Words that are not numbers are passed over, even the E, and an integer such as 3 counts
    // although it has no point.
    std::vector<double> v = Values(ExtractFloatDigitsFromStringFreeFormat("E = -1.5 at 3 steps"));
    ASSERT_EQ(v.size(), 2u);
    EXPECT_DOUBLE_EQ(v[0], -1.5);
    EXPECT_DOUBLE_EQ(v[1], 3.0);
    // The Fortran exponent is not read by this function, and such a word raises an error instead
    // of being skipped.
    EXPECT_THROW(ExtractFloatDigitsFromStringFreeFormat("x 1.5D0"), EQuorvantaError);
}

TEST(TextNumbers, AnchoredNumbers) {
    double r = 0;
    EXPECT_TRUE(TryExtractFValueFromString("Energy= -76.0123", true, r));
    EXPECT_DOUBLE_EQ(r, -76.0123);
    // With the flag set, a number without a decimal point is found too.
    EXPECT_TRUE(TryExtractFValueFromString("Charge = 1", true, r));
    EXPECT_DOUBLE_EQ(r, 1.0);
    r = 5;
    EXPECT_FALSE(TryExtractFValueFromString("no digits", true, r));
    EXPECT_FALSE(TryExtractFValueFromString("   ", r));
    // Neither failed call may change the value set before them.
    EXPECT_EQ(r, 5);
    EXPECT_TRUE(TryExtractFValueFromString("a 1.5 b -2.5D-01", r));  // backward: last point
    EXPECT_DOUBLE_EQ(r, -0.25);

    EXPECT_TRUE(TryExtractFValueAsSubstrByPointNumFromString("1.5 2.5 3.5", 1, r));
    EXPECT_DOUBLE_EQ(r, 2.5);
    // The three numbers have the indexes 0 to 2, so 3 is already past the end.
    EXPECT_FALSE(TryExtractFValueAsSubstrByPointNumFromString("1.5 2.5 3.5", 3, r));
}

TEST(TextNumbers, IntegersInLines) {
    int i = 0;
    // Text and punctuation around the digits are ignored, while a minus directly before them is
    // kept.
    EXPECT_TRUE(TryExtractIntDigitFromAnyString("atom 12:", i));
    EXPECT_EQ(i, 12);
    EXPECT_TRUE(TryExtractIntDigitFromAnyString("(-3)", i));
    EXPECT_EQ(i, -3);
    EXPECT_FALSE(TryExtractIntDigitFromAnyString("none", i));
    // Two separate groups of digits leave open which one is meant, so this raises an error; a text
    // without digits just returns false.
    EXPECT_THROW(TryExtractIntDigitFromAnyString("a1b2", i), EQuorvantaError);

    std::vector<int> v = Values(SeekIntDigits(" 1\t2  -3 ", 4));
    // Tabs and repeated blanks separate like a single blank. The result holds the three numbers
    // found, although 4 was passed.
    EXPECT_EQ(v, (std::vector<int>{1, 2, -3}));
    EXPECT_EQ(SeekIntDigits("", 4)->fcount, 0);
    try {
        SeekIntDigits("1 2 x", 4);
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Invalid string with digits");
    }
    // The empty field between two commas is skipped and does not become a 0.
    EXPECT_EQ(Values(SeekSeparateIntDigits("1,2,,3", ',')), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(ExtractOneIntDigitFromString("4 5 6", 2, i));
    EXPECT_EQ(i, 6);
    EXPECT_FALSE(ExtractOneIntDigitFromString("4 5 6", 3, i));

    std::vector<double> d = Values(SeekDigits("1.5 -2 3e1", 3));
    EXPECT_EQ(d, (std::vector<double>{1.5, -2.0, 30.0}));
    // A decimal comma makes the line invalid here, unlike in FreeStrToFloat.
    EXPECT_THROW(SeekDigits("1.5 2,5", 3), EQuorvantaError);

    // Counted are 1, 0.5 and -1.2E-3; the letters C and x are not numbers. Only the 1 has no
    // decimal point, so the second count is 1.
    EXPECT_EQ(DigitsCountInString("C 1 0.5 -1.2E-3 x"), 3);
    EXPECT_EQ(NonFloatDigitsCountInString("C 1 0.5 -1.2E-3 x"), 1);
}

TEST(TextNumbers, TableAroundALine) {
    const std::vector<std::string> lines = {
        " Standard orientation:",
        " Center  Atomic   Coordinates",
        "   1   C   0.000000   0.000000   0.000000",
        "   2   H   0.000000   0.000000   1.089000",
        "   3   H   1.026719   0.000000  -0.363000",
        " ---------------------------------",
    };
    // Starting from any of the three rows must give the same table, since it is extended both up
    // and down. The rows have five words each, the line above them three and the line below one,
    // and the table ends there.
    for (int at = 2; at <= 4; ++at) {
        auto t = TryExtractAnyTableFromStrings(lines, at);
        ASSERT_EQ(t.size(), 3u) << at;
        EXPECT_EQ(t[0][0], "1");
        EXPECT_EQ(t[2][4], "-0.363000");
    }
    // Line numbers before the first and after the last line give an empty table instead of an
    // access outside the vector.
    EXPECT_TRUE(TryExtractAnyTableFromStrings(lines, -1).empty());
    EXPECT_TRUE(TryExtractAnyTableFromStrings(lines, 6).empty());
    EXPECT_EQ(TryExtractAnyTableFromStrings(lines, 0).size(), 1u);
}

TEST(TextNumbers, DecimalCommaReplacement) {
    std::string s = "1,5 2,5";
    // Works on the string in place and replaces all commas, so it suits only text in which a comma
    // does not separate values.
    PrepareDecimalSeparatorsInString(s);
    EXPECT_EQ(s, "1.5 2.5");
}
