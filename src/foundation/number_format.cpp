/*
 * Turns numbers into text, with exact halves rounded away from zero wherever a double is cut to
 * fixed decimals or to fewer than 18 significant digits. std::to_chars supplies digits free of any
 * locale, SignificantDigits or FixedDigits rounds them into a DecimalDigits, and GeneralText,
 * ExponentText or FixedText lays them out. FloatToStrF picks that route; ShownValueText and the
 * float types of Format go through it, while FormatFloat takes FixedDigits directly and follows
 * its own pattern. Round is separate and takes halves to even.
 */
#include "foundation/number_format.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

namespace qvfmt {

// A rounded decimal: value = 0.d1d2d3... x 10^exp10 (no trailing zeros in
// `digits`; empty digits mean zero).
struct DecimalDigits {
    // The digit routines work on magnitudes and leave this alone; callers set it after rounding.
    bool negative = false;
    std::string digits;
    // Place of the decimal point: 12.5 is digits "125" with exp10 2, and 0.05 is "5" with exp10
    // -1.
    int exp10 = 0;
};

static void StripTrailingZeros(std::string& d) {
    while (!d.empty() && d.back() == '0') d.pop_back();
}

// Fills `out` from a scientific text "d.ddddde[+-]xx" (no sign).
static void ParseExpText(const char* text, const char* end, DecimalDigits& out) {
    out.digits.clear();
    const char* p = text;
    for (; p < end && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') out.digits.push_back(*p);
    int e = 0;
    if (p < end) {
        ++p;
        bool neg = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        for (; p < end; ++p) e = e * 10 + (*p - '0');
        if (neg) e = -e;
    }
    // The text has one digit before the point and DecimalDigits has none, hence the one more:
    // "1.25e+01" gives "125" with exp10 2.
    out.exp10 = e + 1;
    StripTrailingZeros(out.digits);
    if (out.digits.empty()) out.exp10 = 0;
}

// Scientific text of `ax` with `decimals` mantissa decimals (exact, locale-free).
static const char* SciText(double ax, int decimals, char* buf, size_t size) {
    // to_chars writes no terminating zero, so the returned end is the only mark of where the text
    // stops.
    auto r = std::to_chars(buf, buf + size, ax, std::chars_format::scientific, decimals);
    return r.ptr;
}

// Drops the last digit, a 5 standing exactly halfway, and rounds away from zero.
static void RoundHalfAway(DecimalDigits& d) {
    // The 5 must be the last digit held, which the stripping of trailing zeros ensures. 99.5 cut
    // to two digits: "995" loses its 5, both nines turn to zero, a 1 goes in front and exp10 rises
    // from 2 to 3, leaving "1", that is 100.
    d.digits.pop_back();
    size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    // All kept digits were nines, or none were kept, as when 0.5 is rounded to no decimals and
    // becomes 1.
    if (i == 0) {
        d.digits.insert(d.digits.begin(), '1');
        ++d.exp10;
    } else {
        ++d.digits[i - 1];
    }
    StripTrailingZeros(d.digits);
}

// `ax` (finite, > 0) rounded to `precision` significant digits; an exact half
// rounds away from zero.
static void SignificantDigits(double ax, int precision, DecimalDigits& out) {
    char buf[128];
    // A tie needs the digit after the kept ones to be 5 followed by zeros only.
    SciText(ax, 17, buf, sizeof buf);
    // Skips the point, so that index 0 is the first significant digit.
    auto digitAt = [](const char* t, int i) { return i == 0 ? t[0] : t[i + 1]; };
    // A 5 here may only start a tie, so the 40 digits after it are checked too. 2.5 to one digit
    // is a tie and gives 3, where to_chars alone would give 2. The first text holds 18 digits, so
    // at precision 18 there is no next digit to look at and the rounding of to_chars stands.
    if (precision < 18 && digitAt(buf, precision) == '5') {
        SciText(ax, precision + 40, buf, sizeof buf);
        bool tie = true;
        for (int i = precision + 1; i <= precision + 40; ++i)
            if (digitAt(buf, i) != '0') { tie = false; break; }
        if (tie) {
            // One digit more is the exact value.
            const char* end = SciText(ax, precision, buf, sizeof buf);
            ParseExpText(buf, end, out);
            RoundHalfAway(out);
            return;
        }
    }
    // One digit stands before the point, so precision - 1 decimals give precision digits.
    const char* end = SciText(ax, precision - 1, buf, sizeof buf);
    ParseExpText(buf, end, out);
}

// Number of binary digits after the point in the exact value of `ax`.
static int FractionalBits(double ax) {
    int e = 0;
    double m = std::frexp(ax, &e);  // ax = m * 2^e, 0.5 <= m < 1
    // A double has at most 53 significant bits, so this product is a whole number and loses
    // nothing.
    auto mant = static_cast<unsigned long long>(std::ldexp(m, 53));
    if (mant == 0) return 0;
    int tz = __builtin_ctzll(mant);
    // Trailing zero bits do not count. 0.75 has e = 0 and a mantissa of 3 * 2^51, so 53 - 0 - 51 =
    // 2 bits, binary 0.11. Whole numbers come out at zero or below and give 0.
    int k = 53 - e - tz;
    return k > 0 ? k : 0;
}

// Digits of a fixed text (exact or rounded by to_chars).
static void ParseFixedText(const char* text, const char* end, DecimalDigits& out) {
    out.digits.clear();
    int intDigits = 0;
    bool seenPoint = false, leading = true;
    for (const char* p = text; p < end; ++p) {
        if (*p == '.') { seenPoint = true; continue; }
        // Leading zeros are not digits, but those after the point lower the exponent: "0.0125"
        // gives "125" with exp10 -1.
        if (leading && *p == '0') {
            if (seenPoint) --intDigits;  // zeros right after the point shift the exponent
            continue;
        }
        leading = false;
        out.digits.push_back(*p);
        if (!seenPoint) ++intDigits;
    }
    StripTrailingZeros(out.digits);
    out.exp10 = out.digits.empty() ? 0 : intDigits;
}

// `ax` (finite, >= 0) rounded to `decimals` decimals; an exact half rounds
// away from zero. The exact value has as many decimals as fractional bits, the
// last one a 5, so it is a tie exactly when it has decimals + 1 of them.
static void FixedDigits(double ax, int decimals, DecimalDigits& out) {
    // 0.125 has three binary digits after the point, so it is a tie at two decimals and becomes
    // 0.13. 1.005 is stored slightly below its decimal value with many more bits, so it is no tie
    // and gives 1.00.
    const bool tie = ax != 0 && FractionalBits(ax) == decimals + 1;
    const int shown = tie ? decimals + 1 : decimals;
    // The extra room covers the 309 integer digits of the largest double and the point.
    std::vector<char> buf(static_cast<size_t>(shown) + 330);
    const char* end = std::to_chars(buf.data(), buf.data() + buf.size(), ax, std::chars_format::fixed, shown).ptr;
    ParseFixedText(buf.data(), end, out);
    if (tie) {
        RoundHalfAway(out);
        if (out.digits.empty()) out.exp10 = 0;
    }
}

static std::string NonFiniteText(double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

// minDigits pads with zeros after the sign: 5 with a forced sign and three digits gives "E+005".
static void AppendExponent(std::string& s, int e, bool alwaysSign, int minDigits) {
    s.push_back('E');
    if (e < 0) s.push_back('-');
    else if (alwaysSign) s.push_back('+');
    std::string num = std::to_string(e < 0 ? -e : e);
    if (static_cast<int>(num.size()) < minDigits) s.append(minDigits - num.size(), '0');
    s += num;
}

static std::string GeneralText(const DecimalDigits& d, int precision, int expDigits) {
    if (d.digits.empty()) return "0";
    std::string s;
    if (d.negative) s.push_back('-');
    const std::string& g = d.digits;
    // Plain notation serves exp10 from -3 to precision. At precision 15, 0.0001 (exp10 -3) stays
    // "0.0001", while 0.00001 becomes "1E-5" and 1e15 (exp10 16) becomes "1E15".
    if (d.exp10 > precision || d.exp10 < -3) {
        s.push_back(g[0]);
        if (g.size() > 1) {
            s.push_back('.');
            s.append(g, 1, std::string::npos);
        }
        AppendExponent(s, d.exp10 - 1, false, expDigits);
    } else if (d.exp10 <= 0) {
        s += "0.";
        s.append(static_cast<size_t>(-d.exp10), '0');
        s += g;
    } else {
        auto ip = static_cast<size_t>(d.exp10);
        // Digits that end before the point are filled up with zeros: "12" with exp10 4 gives
        // "1200".
        if (g.size() <= ip) {
            s += g;
            s.append(ip - g.size(), '0');
        } else {
            s.append(g, 0, ip);
            s.push_back('.');
            s.append(g, ip, std::string::npos);
        }
    }
    return s;
}

static std::string ExponentText(const DecimalDigits& d, int precision, int expDigits) {
    std::string s;
    if (d.negative && !d.digits.empty()) s.push_back('-');
    std::string g = d.digits;
    // Puts back the zeros stripped in rounding, so that precision digits always show. For zero
    // this supplies every digit, including the g[0] read next.
    g.resize(static_cast<size_t>(precision), '0');
    s.push_back(g[0]);
    if (precision > 1) {
        s.push_back('.');
        s.append(g, 1, std::string::npos);
    }
    AppendExponent(s, d.digits.empty() ? 0 : d.exp10 - 1, true, expDigits);
    return s;
}

// A negative value that rounded to zero has no digits left and so gets no minus sign.
static std::string FixedText(const DecimalDigits& d, int decimals, bool thousands) {
    std::string s;
    if (d.negative && !d.digits.empty()) s.push_back('-');
    std::string ip;
    if (d.exp10 > 0) {
        ip = d.digits.substr(0, static_cast<size_t>(d.exp10));
        ip.resize(static_cast<size_t>(d.exp10), '0');
    } else {
        ip = "0";
    }
    if (thousands) {
        for (size_t i = 0; i < ip.size(); ++i) {
            // A comma goes before a digit when the count of digits from it to the end is a
            // multiple of three: 1234567 gives 1,234,567.
            if (i > 0 && (ip.size() - i) % 3 == 0) s.push_back(',');
            s.push_back(ip[i]);
        }
    } else {
        s += ip;
    }
    if (decimals > 0) {
        s.push_back('.');
        for (int i = 0; i < decimals; ++i) {
            // Indexes outside the digits stand for zeros. For 0.05 with two decimals, exp10 is -1:
            // decimal 0 has index -1 and shows 0, decimal 1 has index 0 and shows 5.
            int idx = d.exp10 + i;  // index into digits of decimal i
            s.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(idx)]
                                                                              : '0');
        }
    }
    return s;
}

}  // namespace qvfmt

// digits means decimals for ffFixed and ffNumber, but the least number of exponent digits for
// ffExponent and ffGeneral. precision counts significant digits and is held to 1..18.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    using namespace qvfmt;
    if (!std::isfinite(value)) return NonFiniteText(value);
    if (precision < 1) precision = 1;
    if (precision > 18) precision = 18;
    if (digits < 0) digits = 0;
    DecimalDigits d;
    double ax = std::fabs(value);
    switch (format) {
    case ffExponent:
        if (ax != 0) SignificantDigits(ax, precision, d);
        d.negative = value < 0;
        return ExponentText(d, precision, digits);
    case ffFixed:
    case ffNumber:
        // Half the limit is a cheap early test that also lets in values which reach it only by
        // rounding: at precision 2, 99.6 rounds to 100, has exp10 3 and comes out as "1E2". If the
        // value does fit, FixedDigits below fills d afresh from the unrounded value.
        if (ax >= 0.5 * std::pow(10.0, precision)) {
            SignificantDigits(ax, precision, d);
            if (d.exp10 > precision) {  // too many integer digits for the fixed form
                d.negative = value < 0;
                return GeneralText(d, precision, 0);
            }
        }
        FixedDigits(ax, digits, d);
        d.negative = value < 0;
        return FixedText(d, digits, format == ffNumber);
    case ffGeneral:
    default:
        if (ax != 0) SignificantDigits(ax, precision, d);
        d.negative = value < 0;
        return GeneralText(d, precision, digits);
    }
}

std::string FloatToStr(double value) { return FloatToStrF(value, ffGeneral, 15, 0); }

std::string ShownValueText(double value, TShownQuantity quantity) {
    int decimals = 4;
    switch (quantity) {
    case TShownQuantity::Hartree: decimals = 8; break;
    case TShownQuantity::EnergyUnits:
    case TShownQuantity::Angstrom:
    case TShownQuantity::Occupancy: decimals = 4; break;
    case TShownQuantity::Wavenumber:
    case TShownQuantity::Wavelength:
    case TShownQuantity::Degrees: decimals = 2; break;
    case TShownQuantity::Picoseconds:
    case TShownQuantity::Mass: decimals = 3; break;
    }
    if (!std::isfinite(value)) return FloatToStr(value);
    std::string s = FloatToStrF(value, ffFixed, 18, decimals);
    if (s.find_first_of("eE") != std::string::npos) return s; // beyond the fixed form
    if (const size_t point = s.find('.'); point != std::string::npos) {
        // Cuts trailing zeros, and the point as well when nothing is left after it: "1.5000"
        // becomes "1.5" and "2.0000" becomes "2".
        const size_t last = s.find_last_not_of('0');
        s.erase(last == point ? point : last + 1);
    }
    if (s == "-0") s = "0";
    return s;
}

std::string FormatFloat(std::string_view pattern, double value) {
    using namespace qvfmt;
    // Values of this size, infinities and NaN ignore the pattern altogether, its surrounding text
    // included.
    if (!std::isfinite(value) || std::fabs(value) >= 1e18) return FloatToStr(value);
    const auto isholder = [](char c) { return c == '0' || c == '#'; };
    const size_t first = pattern.find_first_of("0#.");
    if (first == std::string_view::npos) return std::string(pattern);
    size_t last = pattern.find_last_of("0#.");
    // Blanks and commas between placeholders belong to the number.
    const std::string_view prefix = pattern.substr(0, first), suffix = pattern.substr(last + 1);
    const std::string_view body = pattern.substr(first, last + 1 - first);
    const size_t point = body.find('.');
    const std::string_view ipart = body.substr(0, point), fpart = point == std::string_view::npos ? "" : body.substr(point + 1);
    int mininteger = 0, decimals = 0, mindecimals = 0;
    for (char c : ipart) mininteger += c == '0';
    for (size_t i = 0; i < fpart.size(); ++i)
        if (isholder(fpart[i])) {
            ++decimals;
            // The last 0 sets the least number of decimals, even with a # before it: "0.0##"
            // requires one of three, "0.#0" both.
            if (fpart[i] == '0') mindecimals = decimals;
        }
    // One comma anywhere in the integer part groups the whole number by threes, and a blank does
    // the same with blanks. Where both occur, the comma wins.
    const char separator = ipart.find(',') != std::string_view::npos ? ',' : ipart.find(' ') != std::string_view::npos ? ' ' : 0;
    DecimalDigits d;
    FixedDigits(std::fabs(value), decimals, d);
    std::string ip = d.exp10 > 0 ? d.digits.substr(0, static_cast<size_t>(std::min<int>(d.exp10, int(d.digits.size())))) : "";
    if (d.exp10 > 0) ip.resize(static_cast<size_t>(d.exp10), '0');
    if (static_cast<int>(ip.size()) < mininteger) ip.insert(0, static_cast<size_t>(mininteger) - ip.size(), '0');
    std::string fp;
    for (int i = 0; i < decimals; ++i) {
        const int idx = d.exp10 + i;
        fp.push_back(idx >= 0 && idx < static_cast<int>(d.digits.size()) ? d.digits[static_cast<size_t>(idx)] : '0');
    }
    while (static_cast<int>(fp.size()) > mindecimals && fp.back() == '0') fp.pop_back();
    std::string s(prefix);
    // The sign goes between the leading text and the number: "E=0.0" with -1 gives "E=-1.0".
    if (value < 0 && !d.digits.empty()) s.push_back('-');
    for (size_t i = 0; i < ip.size(); ++i) {
        if (separator && i > 0 && (ip.size() - i) % 3 == 0) s.push_back(separator);
        s.push_back(ip[i]);
    }
    if (!fp.empty()) s += "." + fp;
    s += suffix;
    return s;
}

std::string IntToStr(long long value) { return std::to_string(value); }

// Differs from the text routines at halves: 2.5 gives 2 here. The value must be finite and fit a
// long long, as the cast is undefined otherwise.
long long Round(double value) {
    // nearbyint rounds halves to even in the default rounding mode.
    return static_cast<long long>(std::nearbyint(value));
}

namespace qvfmt {

[[noreturn]] static void BadFormat(std::string_view format) {
    throw std::invalid_argument("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

// width is a minimum: longer text is never cut, and a zero or negative width adds nothing.
static void PadInto(std::string& out, const std::string& text, int width, bool left) {
    int pad = width - static_cast<int>(text.size());
    if (pad > 0 && !left) out.append(static_cast<size_t>(pad), ' ');
    out += text;
    if (pad > 0 && left) out.append(static_cast<size_t>(pad), ' ');
}

}  // namespace qvfmt

// Copies plain text and replaces each % item with the next argument. An index moves that position
// for good: "%1:s %s" takes arguments 1 and 2, counted from 0. Too few arguments or one of the
// wrong kind throws, while arguments left over are ignored.
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args) {
    using namespace qvfmt;
    std::string out;
    out.reserve(format.size() + 16);
    const TFormatArg* argv = args.begin();
    const size_t argc = args.size();
    size_t next = 0;
    auto takeArg = [&]() -> const TFormatArg& {
        if (next >= argc) BadFormat(format);
        return argv[next++];
    };
    // A star takes its number from the arguments, ahead of the value itself, so "%*d" uses two.
    // The result tells whether a number was there at all.
    auto readNumber = [&](size_t& i, int& value) -> bool {
        if (i < format.size() && format[i] == '*') {
            const TFormatArg& a = takeArg();
            if (a.kind() != TFormatArg::kInt) BadFormat(format);
            value = static_cast<int>(a.AsInt());
            ++i;
            return true;
        }
        bool any = false;
        value = 0;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') {
            value = value * 10 + (format[i] - '0');
            ++i;
            any = true;
        }
        return any;
    };

    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out.push_back(c);
            continue;
        }
        ++i;
        if (i >= format.size()) BadFormat(format);
        if (format[i] == '%') {
            out.push_back('%');
            continue;
        }
        // [index:][-][width][.precision]type
        int width = 0, precision = -1, num = 0;
        bool left = false;
        // Digits here may be an index or a width, and only a following colon decides. In "%5d" the
        // 5 is read, no colon follows, and the position goes back so that it is read again as the
        // width.
        size_t save = i;
        while (i < format.size() && format[i] >= '0' && format[i] <= '9') num = num * 10 + (format[i++] - '0');
        if (i > save && i < format.size() && format[i] == ':') {
            next = static_cast<size_t>(num);
            ++i;
        } else {
            i = save;
        }
        if (i < format.size() && format[i] == '-') {
            left = true;
            ++i;
        }
        readNumber(i, width);
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A point without a number means precision 0, while -1 stands for no precision and
            // selects each type's default.
            if (!readNumber(i, precision)) precision = 0;
        }
        if (i >= format.size()) BadFormat(format);
        char type = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        const TFormatArg& a = takeArg();
        std::string text;
        switch (type) {
        case 'd':
        case 'u':
        case 'x': {
            if (a.kind() != TFormatArg::kInt) BadFormat(format);
            long long v = a.AsInt();
            bool neg = false;
            std::string digits;
            if (type == 'x') {
                char buf[32];
                // Negative numbers show all 64 bits: -1 gives sixteen F.
                std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(v));
                digits = buf;
            } else if (type == 'u') {
                // Negative values that fit 32 bits show as 32-bit unsigned, so -1 gives
                // 4294967295; lower ones wrap at 64 bits.
                if (v < 0 && v >= -2147483648LL) digits = std::to_string(static_cast<unsigned int>(v));
                else digits = std::to_string(static_cast<unsigned long long>(v));
            } else {
                neg = v < 0;
                digits = std::to_string(v);
                // The minus comes off the text so that zeros go between it and the digits: -5 with
                // precision 3 gives "-005". Negating the number instead would overflow for the
                // smallest long long.
                if (neg) digits.erase(0, 1);
            }
            if (precision > static_cast<int>(digits.size()))
                digits.insert(0, static_cast<size_t>(precision) - digits.size(), '0');
            text = neg ? "-" + digits : digits;
            break;
        }
        case 'e':
        case 'f':
        case 'g':
        case 'n': {
            double v = 0;
            if (a.kind() != TFormatArg::kFloat) BadFormat(format);
            v = a.AsFloat();
            // For e and g the precision counts significant digits, 15 by default, and exponents
            // have at least three digits: "%.3e" of 1.5 gives "1.50E+000". For f and n it counts
            // decimals, 2 by default.
            if (type == 'e') text = FloatToStrF(v, ffExponent, precision < 0 ? 15 : precision, 3);
            else if (type == 'g') text = FloatToStrF(v, ffGeneral, precision < 0 ? 15 : precision, 3);
            else
                text = FloatToStrF(v, type == 'f' ? ffFixed : ffNumber, 18, precision < 0 ? 2 : precision);
            break;
        }
        case 's': {
            if (a.kind() != TFormatArg::kText) BadFormat(format);
            std::string_view s = a.AsText();
            // For text the precision is a maximum length, counted in chars.
            if (precision >= 0 && static_cast<size_t>(precision) < s.size()) s = s.substr(0, static_cast<size_t>(precision));
            text.assign(s);
            break;
        }
        default:
            BadFormat(format);
        }
        PadInto(out, text, width, left);
    }
    return out;
}
