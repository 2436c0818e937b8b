#pragma once
// Number parsing of every reader, independent of the locale: "." is the
// decimal separator and "," the thousands separator. The parsers differ in
// what they tolerate (decimal comma, Fortran "D" exponents, an en dash as
// minus) and in how they fail; none allocates.
//
// The standard syntax: optional spaces (code 32 only), optional sign, digits
// with at most one "." (a lone "." is 0), optional exponent ("E"/"e", optional
// sign, digits; none means 0), optional spaces. Values beyond the Double range
// fail; values below it give 0. Arrays returned are new and the caller's.
#include <string>
#include <string_view>
#include <memory>
#include <vector>

#include "foundation/arrays.h"

// ---- Standard conversions
bool TryStrToFloatStd(std::string_view str, double& resval);
bool TryStrToIntStd(std::string_view str, int& resval);  // sign and digits, 32-bit
// Raise EQuorvantaError "'x' is not a valid floating point value" / "... integer value".
double StrToFloat(std::string_view str);
int StrToInt(std::string_view str);

// ---- Tolerant floating parsers
// Trimmed; digits, "+-.,DE" only; "E" exponent, no decimal comma; else errval.
double SafeStrToFloat(std::string_view str, double errval);
// En dash (UTF-8 or cp1252) as minus, trimmed, "," or "." as the point,
// "D"/"d"/"E"/"e" exponents; raises on failure (also for a blank text).
double FreeStrToFloat(std::string_view str);
// Trimmed, "E"/"e" exponent; false (resval unchanged) on failure.
bool TryStrToFloat(std::string_view str, double& resval);
// Untrimmed (outer spaces only), needs a digit, "E"/"e" exponent.
bool TryStrToFloat1(std::string_view str, double& resval);
// Trimmed, needs a digit, "," or "." as the point, "D"/"d"/"E"/"e" exponents.
bool TryStrToFloatFree(std::string_view str, double& resval);
// "D"/"d"/"E"/"e" exponents; raises on failure.
double StrToFloatD(std::string_view str);

// ---- Integer parsers (trimmed)
int SafeStrToInt(std::string_view str, int errval);
bool TryStrToInt(std::string_view str, int& resval);

// ---- Number tests on one word
// Digits, blanks, "dDeE+-", "." and ","; at least one digit.
bool StringCanBeDigit(std::string_view str);
// As StringCanBeDigit without needing a digit.
bool StringCanBeDigitV(std::string_view str);
bool StringCanBeDigitWithAnySeparator(std::string_view str);
// Digits and blanks, "-" only before the first digit; at least one digit.
bool StringCanBeIntDigit(std::string_view str);
bool StringCanBeIntDigitV(std::string_view str);
// Digits only, not empty.
bool StringIsSimpleIntDigit(std::string_view str);
bool StringContainsDigits(std::string_view str);

// ---- Numbers taken from a line
// The number around the "." at 1-based `pointpos`: sign and digits to the
// left, digits, one exponent letter (d, D, e, E) with an optional sign, and
// exponent digits to the right. `digitbeg` gets its first position. 0 when the
// span is no number.
double ExtractDigitFromStringByPoint(std::string_view str, int pointpos, int& digitbeg);
// ExtractDigitFromStringByPoint at every "." from left to right.
std::unique_ptr<TDoubleArray> ExtractFloatDigitsFromStringByPoint(std::string_view str);
bool ExtractOneFloatDigitFromString(std::string_view str, int n, double& res);
// Plain decimals (sign, digits, point, digits) around every ".".
std::unique_ptr<TDoubleArray> ExtractFloatDigitsFromStringNoFlPoint(std::string_view str);
// Every word holding a digit, standard conversion; raises on a word that fails.
std::unique_ptr<TDoubleArray> ExtractFloatDigitsFromStringFreeFormat(std::string_view str);
// The number at the first (forward) or last "." of the text, or at its last
// digit when it has no "."; read by FreeStrToFloat.
bool TryExtractFValueFromString(std::string_view str, bool forwardsearch, double& res);
bool TryExtractFValueFromString(std::string_view str, double& res);
// The plain decimal around the `pointnum`-th (0-based) ".".
bool TryExtractFValueAsSubstrByPointNumFromString(std::string_view str, int pointnum, double& res);
// The text from the first to the last digit or "-" as an integer; false when
// there is none; raises when that span is no integer.
bool TryExtractIntDigitFromAnyString(std::string_view str, int& res);
// Every word by the standard conversion; raises "Invalid string with digits".
std::unique_ptr<TDoubleArray> SeekDigits(std::string_view str, int defaultnum);
std::unique_ptr<TIntArray> SeekIntDigits(std::string_view str, int defaultnum);
// SeekIntDigits with `separator` read as a blank.
std::unique_ptr<TIntArray> SeekSeparateIntDigits(std::string_view str, char separator);
bool ExtractOneIntDigitFromString(std::string_view str, int n, int& res);
int DigitsCountInString(std::string_view str);
int NonFloatDigitsCountInString(std::string_view str);
// The block of adjacent lines around `linenum` whose words have the same
// pattern (decimal / integer / other) as that line, each line as its words.
std::vector<std::vector<std::string>> TryExtractAnyTableFromStrings(const std::vector<std::string>& list,
                                                                   int linenum);
// Every "," becomes ".".
void PrepareDecimalSeparatorsInString(std::string& str);
