/*
 * Reads floating point numbers and integers out of text. Two scanners do the parsing: the floating
 * one takes a mask of syntax rules, the integer one has a single fixed syntax. The public
 * conversions pick a mask, decide whether to trim first, and turn a failed scan into false, a
 * fallback value or an exception. The line functions first find a span, around a point or as a
 * separated word, and pass it to one of those conversions or scanners. The scanners set their
 * output only on success and nothing is kept between calls, so the functions can be called in any
 * order.
 */
#include "foundation/text_numbers.h"

#include <charconv>
#include <climits>
#include <cstdint>

#include "foundation/simple_helpers.h"
#include "foundation/text_basic.h"

namespace qvnum {

// Bits to be or-ed into the mask given to ScanFloat. A letter whose bit is unset is not skipped
// but makes the whole text fail: with kExpUpperE alone "1E5" is 100000 while "1e5" is refused.
enum ScanRule : unsigned {
    kExpUpperE = 1,   // "E" starts an exponent
    kExpLowerE = 2,   // "e" starts an exponent
    kExpD = 4,        // "D" and "d" start an exponent
    kComma = 8,       // "," is a decimal point
    kEnDash = 16,     // an en dash is a minus sign
    kNeedDigit = 32,  // a lone "." is no number
};
constexpr unsigned kExpAny = kExpUpperE | kExpLowerE | kExpD;

// Length of an en dash (cp1252 0x96 or UTF-8 E2 80 93) at `k`, else 0.
static size_t EnDashAt(std::string_view s, size_t k) {
    // char may be signed, in which case byte 0x96 would compare as a negative number and never
    // match; hence the cast.
    auto u = [&](size_t j) { return static_cast<unsigned char>(s[j]); };
    if (k < s.size() && u(k) == 0x96) return 1;
    // The bound on k + 2 keeps a text cut off inside the three-byte sequence from being read past
    // its end.
    if (k + 2 < s.size() && u(k) == 0xE2 && u(k + 1) == 0x80 && u(k + 2) == 0x93) return 3;
    return 0;
}

static bool IsExpLetter(char c, unsigned rules) {
    return (c == 'E' && (rules & kExpUpperE)) || (c == 'e' && (rules & kExpLowerE)) ||
           ((c == 'D' || c == 'd') && (rules & kExpD));
}

// 1e22 is the largest power of ten a double holds exactly, so the table stops there. Indexes must
// stay within 0 to 22.
static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                    1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The common plain decimal "[+-]digits[.digits]" with blanks around and at
// most 15 digits: one pass and one exact operation, as the exact path of
// ScanFloat would give. False for every other text (ScanFloat decides).
static bool ScanPlainDecimal(std::string_view s, double& out) {
    const char* p = s.data();
    const char* const end = p + s.size();
    while (p < end && *p == ' ') ++p;
    bool neg = false;
    // Either sign is stepped over, but only "-" sets neg.
    if (p < end && (*p == '-' || *p == '+')) neg = *p++ == '-';
    std::uint64_t mant = 0;
    auto digitsRun = [&]() {
        const char* b = p;
        // Characters below "0" wrap round to huge unsigned values, so the one comparison with 10
        // rejects both sides of the digit range. On a very long run mant may wrap as well, which
        // does no harm because the digit count below discards it.
        for (unsigned d; p < end && (d = static_cast<unsigned char>(*p) - unsigned('0')) < 10; ++p) mant = mant * 10 + d;
        return static_cast<int>(p - b);
    };
    int digits = digitsRun(), frac = 0;
    if (p < end && *p == '.') {
        ++p;
        frac = digitsRun();
        digits += frac;
    }
    // Any 15-digit integer is below 2^53 and therefore exact in a double. Leading zeros count too,
    // so a heavily padded number merely takes the slower path. A lone "." also leaves here, since
    // whether it is a number depends on the rules.
    if (digits == 0 || digits > 15) return false;
    while (p < end && *p == ' ') ++p;
    if (p != end) return false;
    // Returning a plain 0.0 drops the sign, so "-0.0" does not become a negative zero. ScanFloat
    // does the same for its zeros.
    if (mant == 0) {
        out = 0.0;
        return true;
    }
    // "12.50" gives mant 1250 and frac 2, hence 1250 / 100 = 12.5. frac is at most 15 here and so
    // within the table.
    const double v = static_cast<double>(mant) / kPow10[frac];
    out = neg ? -v : v;
    return true;
}

// Parses `s` in the standard syntax widened by `rules`.
static bool ScanFloat(std::string_view s, unsigned rules, double& out) {
    // What the short path accepts is valid under every mask, so the rules need not be looked at.
    // False from it means undecided, not refused.
    if (ScanPlainDecimal(s, out)) return true;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n && s[i] == ' ') ++i;
    bool neg = false;
    if (i < n) {
        if (s[i] == '+') {
            ++i;
        } else if (s[i] == '-') {
            neg = true;
            ++i;
        } else if (size_t len = (rules & kEnDash) ? EnDashAt(s, i) : 0) {
            // The dash is one or three bytes long, so the position moves by the length found.
            neg = true;
            i += len;
        }
    }
    // The mantissa starts after the sign because from_chars takes no leading "+" and knows no en
    // dash. The sign is put back on the result at the end.
    const size_t mb = i;
    // fracDigits counts every digit after the point and scales mant; leadFracZeros counts the
    // zeros there before the first nonzero digit and serves the magnitude test. "0.0012" gives
    // mant 12, fracDigits 4 and leadFracZeros 2.
    int intDigits = 0, fracDigits = 0, leadFracZeros = 0;
    bool sep = false, comma = false, nonzeroSeen = false;
    int intSignificant = 0;
    std::uint64_t mant = 0;  // the significant digits while they fit
    int mantDigits = 0;
    while (i < n) {
        char c = s[i];
        if (IsDigitChar(c)) {
            if (c != '0') nonzeroSeen = true;
            if (nonzeroSeen) {
                // Nineteen digits always fit into 64 bits. Later ones are counted but not stored,
                // which is fine because mant is used only when mantDigits is at most 15.
                if (mantDigits < 19) mant = mant * 10 + static_cast<unsigned>(c - '0');
                ++mantDigits;
            }
            if (sep) {
                ++fracDigits;
                if (!nonzeroSeen) ++leadFracZeros;
            } else {
                ++intDigits;
                if (nonzeroSeen) ++intSignificant;
            }
            ++i;
        } else if (!sep && (c == '.' || (c == ',' && (rules & kComma)))) {
            // One separator is accepted. A second one ends the loop and is left over as trailing
            // text, so "1.2.3" fails, and so does "1,234.5" even with kComma.
            sep = true;
            comma = c == ',';
            ++i;
        } else {
            break;
        }
    }
    // Refuses a text with neither digit nor point, such as "", "-" or "E5". A lone "." goes on to
    // the kNeedDigit test.
    if (intDigits + fracDigits == 0 && !sep) return false;
    const size_t me = i;
    // expPlain tells whether from_chars can read the exponent as written; a "D" or an en dash
    // clears it and forces a rewritten copy.
    bool hasExp = false, expNeg = false, expPlain = true;
    long expVal = 0;
    size_t eb = i, ee = i;
    if (i < n && IsExpLetter(s[i], rules)) {
        hasExp = true;
        expPlain = s[i] == 'E' || s[i] == 'e';
        ++i;
        if (i < n && (s[i] == '+' || s[i] == '-')) {
            expNeg = s[i] == '-';
            ++i;
        } else if (size_t len = (rules & kEnDash) ? EnDashAt(s, i) : 0) {
            expNeg = true;
            expPlain = false;
            i += len;
        }
        // eb to ee spans the exponent digits without their sign. An empty span leaves expVal at 0,
        // so "2E" and "2E+" both read as 2.
        eb = i;
        while (i < n && IsDigitChar(s[i])) {
            // The value stops growing once it reaches 100000, which keeps it below 1000000 and
            // clear of overflow while the remaining digits are still consumed.
            if (expVal < 100000) expVal = expVal * 10 + (s[i] - '0');
            ++i;
        }
        ee = i;
    }
    while (i < n && s[i] == ' ') ++i;
    // Anything left after the trailing spaces makes the whole text invalid; no leading part is
    // accepted.
    if (i != n) return false;
    if ((rules & kNeedDigit) && intDigits + fracDigits == 0) return false;
    // Zero is settled before the exponent matters, so "0E999" is 0 and not an overflow.
    if (intDigits + fracDigits == 0 || !nonzeroSeen) {
        out = 0.0;
        return true;
    }

    // Exact fast path: up to 15 significant digits and a power of ten that is
    // itself exact give a correctly rounded result in one operation.
    if (mantDigits <= 15 && expVal < 100000) {
        // "1.5E-3" has mant 15, one fraction digit and exponent -3, so e10 is -4 and the result 15
        // / 10^4 = 0.0015. Dividing matters: 10^-4 itself is not exact, and multiplying by it
        // would round twice.
        const long e10 = (expNeg ? -expVal : expVal) - fracDigits;
        if (e10 >= -22 && e10 <= 22) {
            const auto m = static_cast<double>(mant);
            const double v = e10 >= 0 ? m * kPow10[e10] : m / kPow10[-e10];
            out = neg ? -v : v;
            return true;
        }
    }

    // Otherwise the plain form "digits.digitsE-digits" goes to from_chars.
    char small[80];
    // Used when the rewritten text does not fit the stack buffer. It is declared out here because
    // first and last may point into it until from_chars is done.
    std::string big;
    const char* first = s.data() + mb;
    // An exponent letter without digits is left out of the range.
    const char* last = s.data() + (hasExp && ee > eb ? ee : me);
    if (comma || !expPlain || (hasExp && ee == eb)) {
        // Room for the mantissa, the exponent digits, the "e", a "-" and one character over.
        size_t need = (me - mb) + (ee - eb) + 3;
        char* buf = small;
        if (need > sizeof small) {
            big.resize(need);
            buf = big.data();
        }
        size_t k = 0;
        // With comma and "D" allowed, "1,2345678901234567D-03" is rewritten as
        // "1.2345678901234567e-03".
        for (size_t j = mb; j < me; ++j) buf[k++] = s[j] == ',' ? '.' : s[j];
        if (hasExp && ee > eb) {
            buf[k++] = 'e';
            if (expNeg) buf[k++] = '-';
            for (size_t j = eb; j < ee; ++j) buf[k++] = s[j];
        }
        first = buf;
        last = buf + k;
    }
    double v = 0;
    auto r = std::from_chars(first, last, v, std::chars_format::general);
    // from_chars reports too large and too small with the same code and leaves v alone, so the two
    // cases are told apart from the counters.
    if (r.ec == std::errc::result_out_of_range) {
        // Decimal magnitude decides between overflow (fails) and underflow (0).
        long mag = (intSignificant > 0 ? intSignificant : -leadFracZeros) + (expNeg ? -expVal : expVal);
        // mag is roughly the decimal position of the first nonzero digit. "1E400" gives 1 + 400 =
        // 401 and fails; "1E-400" gives 1 - 400 = -399 and becomes 0.
        if (mag > 0) return false;
        v = 0.0;
    } else if (r.ec != std::errc()) {
        return false;
    }
    out = neg ? -v : v;
    return true;
}

// Accepts no blanks at all, so callers that tolerate them must trim first.
static bool ScanInt(std::string_view s, int& out) {
    size_t i = 0, n = s.size();
    bool neg = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) {
        neg = s[i] == '-';
        ++i;
    }
    if (i >= n) return false;
    long long v = 0;
    for (; i < n; ++i) {
        if (!IsDigitChar(s[i])) return false;
        v = v * 10 + (s[i] - '0');
        // Checking after every digit keeps v from overflowing, however long the text. 2147483648
        // itself has to pass here because it is valid with a minus; without one, the range test
        // after the loop refuses it.
        if (v > 2147483648LL) return false;
    }
    if (neg) v = -v;
    if (v > INT_MAX || v < INT_MIN) return false;
    out = static_cast<int>(v);
    return true;
}

// Being noreturn, it lets callers declare their result without a value and return it after the
// check. The message quotes the text as the caller passed it, blanks included.
[[noreturn]] static void RaiseFloatError(std::string_view s) {
    throw EQuorvantaError("'" + std::string(s) + "' is not a valid floating point value");
}

[[noreturn]] static void RaiseIntError(std::string_view s) {
    throw EQuorvantaError("'" + std::string(s) + "' is not a valid integer value");
}

[[noreturn]] static void RaiseDigitsError() { throw EQuorvantaError("Invalid string with digits"); }

static bool IsNumberChar(char c) {
    return IsDigitChar(c) || IsBlankChar(c) || c == 'd' || c == 'D' || c == 'e' || c == 'E' || c == '+' || c == '-' ||
           c == '.' || c == ',';
}

// Every character allowed in a number word; with `needDigit` one digit at least.
static bool NumberCharsOnly(std::string_view s, bool needDigit) {
    // An empty text is refused even when no digit is asked for. Only the characters are tested,
    // not their order: "1-2" passes although ScanFloat refuses it.
    if (s.empty()) return false;
    bool digit = false;
    for (char c : s) {
        if (!IsNumberChar(c)) return false;
        if (IsDigitChar(c)) digit = true;
    }
    return digit || !needDigit;
}

// Calls f for each run of characters between separators. Runs of separators give no empty words.
// The words are views into str, so f must copy what it wants to keep. Callers with no extra
// separator pass the zero character.
template <typename F>
static void ForEachNumberWord(std::string_view str, char extraSep, F&& f) {
    size_t i = 0, n = str.size();
    auto sep = [&](char c) { return IsBlankChar(c) || c == extraSep; };
    while (i < n) {
        while (i < n && sep(str[i])) ++i;
        if (i >= n) break;
        size_t b = i;
        while (i < n && !sep(str[i])) ++i;
        f(str.substr(b, i - b));
    }
}

}  // namespace qvnum

// ---- Standard conversions

bool TryStrToFloatStd(std::string_view str, double& resval) {
    double v;
    if (!qvnum::ScanFloat(str, qvnum::kExpUpperE | qvnum::kExpLowerE, v)) return false;
    resval = v;
    return true;
}

// No trimming, so " 5" fails here while TryStrToInt accepts it.
bool TryStrToIntStd(std::string_view str, int& resval) { return qvnum::ScanInt(str, resval); }

double StrToFloat(std::string_view str) {
    double v = 0;
    if (!TryStrToFloatStd(str, v)) qvnum::RaiseFloatError(str);
    return v;
}

int StrToInt(std::string_view str) {
    int v = 0;
    if (!qvnum::ScanInt(str, v)) qvnum::RaiseIntError(str);
    return v;
}

// ---- Tolerant floating parsers

double SafeStrToFloat(std::string_view str, double errval) {
    double v;
    // A value beyond the double range also gives errval, whereas one too small to hold gives 0.
    return qvnum::ScanFloat(CuttenStringView(str), qvnum::kExpUpperE, v) ? v : errval;
}

double FreeStrToFloat(std::string_view str) {
    double v;
    // Without kNeedDigit a lone "." is read as 0 rather than raising.
    if (!qvnum::ScanFloat(CuttenStringView(str), qvnum::kExpAny | qvnum::kComma | qvnum::kEnDash, v))
        qvnum::RaiseFloatError(str);
    return v;
}

bool TryStrToFloat(std::string_view str, double& resval) {
    double v;
    if (!qvnum::ScanFloat(CuttenStringView(str), qvnum::kExpUpperE | qvnum::kExpLowerE, v)) return false;
    resval = v;
    return true;
}

bool TryStrToFloat1(std::string_view str, double& resval) {
    double v;
    if (!qvnum::ScanFloat(str, qvnum::kExpUpperE | qvnum::kExpLowerE | qvnum::kNeedDigit, v)) return false;
    resval = v;
    return true;
}

bool TryStrToFloatFree(std::string_view str, double& resval) {
    double v;
    // Differs from FreeStrToFloat in more than the way it fails: an en dash is not taken as a
    // minus, and a lone "." is refused.
    if (!qvnum::ScanFloat(CuttenStringView(str), qvnum::kExpAny | qvnum::kComma | qvnum::kNeedDigit, v)) return false;
    resval = v;
    return true;
}

double StrToFloatD(std::string_view str) {
    double v;
    if (!qvnum::ScanFloat(str, qvnum::kExpAny, v)) qvnum::RaiseFloatError(str);
    return v;
}

// ---- Integer parsers

int SafeStrToInt(std::string_view str, int errval) {
    int v;
    return qvnum::ScanInt(CuttenStringView(str), v) ? v : errval;
}

bool TryStrToInt(std::string_view str, int& resval) { return qvnum::ScanInt(CuttenStringView(str), resval); }

// ---- Number tests

bool StringCanBeDigit(std::string_view str) { return qvnum::NumberCharsOnly(str, true); }
bool StringCanBeDigitV(std::string_view str) { return qvnum::NumberCharsOnly(str, false); }
bool StringCanBeDigitWithAnySeparator(std::string_view str) { return qvnum::NumberCharsOnly(str, false); }

bool StringCanBeIntDigit(std::string_view str) {
    bool digit = false;
    for (char c : str) {
        if (IsDigitChar(c)) digit = true;
        else if (c == '-') {
            // A minus is refused once a digit has been seen, so "-5" passes and "5-" does not. "+"
            // is not accepted, and blanks may stand between digits, so passing this test does not
            // promise that ScanInt will succeed.
            if (digit) return false;
        } else if (!IsBlankChar(c)) {
            return false;
        }
    }
    return digit;
}

bool StringCanBeIntDigitV(std::string_view str) { return StringCanBeIntDigit(str); }

bool StringIsSimpleIntDigit(std::string_view str) {
    if (str.empty()) return false;
    for (char c : str)
        if (!IsDigitChar(c)) return false;
    return true;
}

bool StringContainsDigits(std::string_view str) {
    for (char c : str)
        if (IsDigitChar(c)) return true;
    return false;
}

// ---- Numbers taken from a line

double ExtractDigitFromStringByPoint(std::string_view str, int pointpos, int& digitbeg) {
    const long n = static_cast<long>(str.size());
    // Set first so that a position outside the text still leaves a defined value.
    digitbeg = pointpos;
    if (pointpos < 1 || pointpos > n) return 0;
    // In "E=-1.0D-03" with pointpos 5, the left scan takes "1" and then "-", and the right scan
    // takes "0D-03". The span is "-1.0D-03", digitbeg becomes 3 and the result is -0.001.
    long b = pointpos - 1;  // 0-based start of the span
    for (long k = b - 1; k >= 0; --k) {
        char c = str[static_cast<size_t>(k)];
        if (IsDigitChar(c)) {
            b = k;
        } else {
            // A sign belongs to the number but also ends it, so nothing to its left is taken in.
            if (c == '-' || c == '+') b = k;
            break;
        }
    }
    long e = pointpos;  // one past the span
    bool expLetter = false, expSign = false;
    while (e < n) {
        char c = str[static_cast<size_t>(e)];
        if (IsDigitChar(c)) {
            ++e;
        } else if (!expLetter && (c == 'd' || c == 'D' || c == 'e' || c == 'E')) {
            expLetter = true;
            ++e;
        } else if (expLetter && !expSign && (c == '-' || c == '+') &&
                   qvnum::IsExpLetter(str[static_cast<size_t>(e - 1)], qvnum::kExpAny)) {
            // In "1.5E2-3" the minus follows a digit, so the span ends before it and 150 is read.
            expSign = true;  // only right after the exponent letter
            ++e;
        } else {
            break;
        }
    }
    digitbeg = static_cast<int>(b) + 1;
    double v = 0;
    // Every exponent letter the span takes in is read as one ("1.0D-03" is 0.001).
    if (!qvnum::ScanFloat(str.substr(static_cast<size_t>(b), static_cast<size_t>(e - b)), qvnum::kExpAny, v)) return 0;
    return v;
}

std::unique_ptr<TDoubleArray> ExtractFloatDigitsFromStringByPoint(std::string_view str) {
    auto r = std::make_unique<TDoubleArray>();
    int beg;
    // One entry is added per point, including 0 where the point belongs to no number, so entries
    // match points and not numbers. Neighbours may share digits: "1.2.3" gives 1.2 and 2.3.
    for (size_t p = str.find('.'); p != std::string_view::npos; p = str.find('.', p + 1))
        r->Add(ExtractDigitFromStringByPoint(str, static_cast<int>(p) + 1, beg));
    return r;
}

bool ExtractOneFloatDigitFromString(std::string_view str, int n, double& res) {
    if (n < 0) return false;
    int k = 0, beg;
    for (size_t p = str.find('.'); p != std::string_view::npos; p = str.find('.', p + 1)) {
        // n counts points from 0. The result is true once that point exists, even if the span
        // around it is no number and res is set to 0.
        if (k++ == n) {
            res = ExtractDigitFromStringByPoint(str, static_cast<int>(p) + 1, beg);
            return true;
        }
    }
    return false;
}

namespace qvnum {

// Span of a plain decimal around the point at 0-based `p`: digits and then a
// sign to the left, digits to the right.
static std::string_view PlainDecimalAround(std::string_view str, size_t p) {
    // The span stops at an exponent letter, so "1.5E3" yields "1.5".
    size_t b = p;
    while (b > 0 && IsDigitChar(str[b - 1])) --b;
    if (b > 0 && (str[b - 1] == '-' || str[b - 1] == '+')) --b;
    size_t e = p + 1;
    while (e < str.size() && IsDigitChar(str[e])) ++e;
    return str.substr(b, e - b);
}

}  // namespace qvnum

std::unique_ptr<TDoubleArray> ExtractFloatDigitsFromStringNoFlPoint(std::string_view str) {
    auto r = std::make_unique<TDoubleArray>();
    for (size_t p = str.find('.'); p != std::string_view::npos; p = str.find('.', p + 1))
        r->Add(SafeStrToFloat(qvnum::PlainDecimalAround(str, p), 0));
    return r;
}

std::unique_ptr<TDoubleArray> ExtractFloatDigitsFromStringFreeFormat(std::string_view str) {
    auto r = std::make_unique<TDoubleArray>();
    qvnum::ForEachNumberWord(str, '\0', [&](std::string_view w) {
        // Words without digits are passed over, but a mixed word such as "C1" raises, and so does
        // a "D" exponent.
        if (StringContainsDigits(w)) r->Add(StrToFloat(w));
    });
    return r;
}

bool TryExtractFValueFromString(std::string_view str, bool forwardsearch, double& res) {
    if (!StringFilled(str)) return false;
    size_t a = forwardsearch ? str.find('.') : str.rfind('.');
    // Without a point the search runs from the end whatever forwardsearch says; the last digit
    // found then acts as the anchor in place of the point.
    if (a == std::string_view::npos) {
        for (size_t k = str.size(); k > 0; --k)
            if (IsDigitChar(str[k - 1])) {
                a = k - 1;
                break;
            }
    }
    if (a == std::string_view::npos) return false;
    // Signs and exponent letters are gathered loosely on both sides, and ScanFloat judges the
    // result. "R(1)=-0.75" yields "-0.75", while "1-2.5" is taken whole and refused.
    auto joins = [](char c) {
        return IsDigitChar(c) || c == '+' || c == '-' || c == 'D' || c == 'E' || c == 'd' || c == 'e';
    };
    size_t b = a, e = a + 1;
    while (b > 0 && joins(str[b - 1])) --b;
    while (e < str.size() && joins(str[e])) ++e;
    double v;
    if (!qvnum::ScanFloat(CuttenStringView(str.substr(b, e - b)), qvnum::kExpAny | qvnum::kComma | qvnum::kEnDash, v))
        return false;
    res = v;
    return true;
}

bool TryExtractFValueFromString(std::string_view str, double& res) { return TryExtractFValueFromString(str, false, res); }

bool TryExtractFValueAsSubstrByPointNumFromString(std::string_view str, int pointnum, double& res) {
    if (pointnum < 0) return false;
    int k = 0;
    for (size_t p = str.find('.'); p != std::string_view::npos; p = str.find('.', p + 1))
        if (k++ == pointnum) return TryStrToFloat(qvnum::PlainDecimalAround(str, p), res);
    return false;
}

bool TryExtractIntDigitFromAnyString(std::string_view str, int& res) {
    auto isPart = [](char c) { return IsDigitChar(c) || c == '-'; };
    size_t b = 0;
    while (b < str.size() && !isPart(str[b])) ++b;
    if (b >= str.size()) return false;
    // Needs no lower bound: the character at b is a digit or "-", so the loop stops there at the
    // latest.
    size_t e = str.size();
    while (!isPart(str[e - 1])) --e;
    // Everything between the two ends is included: "A12B" gives 12, but "H1C2" yields "1C2" and
    // raises.
    res = StrToInt(str.substr(b, e - b));
    return true;
}

std::unique_ptr<TDoubleArray> SeekDigits(std::string_view str, int defaultnum) {
    auto r = std::make_unique<TDoubleArray>();
    // Only a reservation; the number of words decides how many values are returned.
    if (defaultnum > 0) r->SetCapacity(defaultnum);
    qvnum::ForEachNumberWord(str, '\0', [&](std::string_view w) {
        double v;
        // One bad word raises for the whole line, and the values read so far are released with the
        // array.
        if (!TryStrToFloatStd(w, v)) qvnum::RaiseDigitsError();
        r->Add(v);
    });
    return r;
}

namespace qvnum {

static std::unique_ptr<TIntArray> IntWords(std::string_view str, char extraSep, int capacity) {
    auto r = std::make_unique<TIntArray>();
    if (capacity > 0) r->SetCapacity(capacity);
    ForEachNumberWord(str, extraSep, [&](std::string_view w) {
        int v;
        // Decimals are not rounded or cut: "1.0" raises like any other word that is no integer.
        if (!ScanInt(w, v)) RaiseDigitsError();
        r->Add(v);
    });
    return r;
}

}  // namespace qvnum

std::unique_ptr<TIntArray> SeekIntDigits(std::string_view str, int defaultnum) { return qvnum::IntWords(str, '\0', defaultnum); }

std::unique_ptr<TIntArray> SeekSeparateIntDigits(std::string_view str, char separator) {
    // Blanks still separate as well, and empty fields vanish: "1,,2" with "," gives two numbers,
    // so positions do not correspond to fields.
    return qvnum::IntWords(str, separator, 100);
}

bool ExtractOneIntDigitFromString(std::string_view str, int n, int& res) {
    // The whole line is converted before n is checked, so a word that is no integer raises even if
    // it stands after the wanted one.
    std::unique_ptr<TIntArray> v = SeekIntDigits(str, std::min(3 * n, 20));
    if (n < 0 || n >= v->fcount) return false;
    res = v->GetItem(n);
    return true;
}

int DigitsCountInString(std::string_view str) {
    int k = 0;
    qvnum::ForEachNumberWord(str, '\0', [&](std::string_view w) {
        // Goes by the characters alone, so a word like "1-2" is counted too.
        if (StringCanBeDigit(w)) ++k;
    });
    return k;
}

int NonFloatDigitsCountInString(std::string_view str) {
    int k = 0;
    qvnum::ForEachNumberWord(str, '\0', [&](std::string_view w) {
        if (StringCanBeDigit(w) && w.find('.') == std::string_view::npos) ++k;
    });
    return k;
}

namespace qvnum {

// Pattern of a line: per word 2 (decimal number), 1 (integer) or 0 (other).
static std::vector<char> WordPattern(std::string_view line) {
    std::vector<char> p;
    ForEachNumberWord(line, '\0', [&](std::string_view w) {
        // The point is tested first, and "O 8 0.0 -1.5" becomes 0, 1, 2, 2. An exponent without a
        // point, as in "1E5", falls under other.
        if (w.find('.') != std::string_view::npos && StringCanBeDigit(w)) p.push_back(2);
        else if (StringCanBeIntDigit(w)) p.push_back(1);
        else p.push_back(0);
    });
    return p;
}

}  // namespace qvnum

std::vector<std::vector<std::string>> TryExtractAnyTableFromStrings(const std::vector<std::string>& list,
                                                                   int linenum) {
    std::vector<std::vector<std::string>> r;
    if (linenum < 0 || linenum >= static_cast<int>(list.size())) return r;
    // Patterns compare equal only with the same number of words and the same kind at each place,
    // so a line with one extra column ends the table.
    const std::vector<char> pattern = qvnum::WordPattern(list[static_cast<size_t>(linenum)]);
    int top = linenum, bottom = linenum;
    while (top > 0 && qvnum::WordPattern(list[static_cast<size_t>(top - 1)]) == pattern) --top;
    // A blank line has an empty pattern and therefore bounds a table of filled lines; if linenum
    // itself is blank, the block is the run of blank lines around it.
    while (bottom + 1 < static_cast<int>(list.size()) &&
           qvnum::WordPattern(list[static_cast<size_t>(bottom + 1)]) == pattern)
        ++bottom;
    for (int i = top; i <= bottom; ++i) r.push_back(SeekStrings(list[static_cast<size_t>(i)]));
    return r;
}

void PrepareDecimalSeparatorsInString(std::string& str) { ReplaceCharsInStringV(str, ',', '.'); }
