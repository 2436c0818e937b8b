#pragma once
// Locale-independent number formatting in the program's traditional style:
// "." is always the decimal separator, "," the thousands separator.
//
//   FloatToStr(0.1)        -> "0.1"         (15 significant digits, shortest form)
//   FloatToStr(1e-5)       -> "1E-5"        (exponent form below 0.0001 ...)
//   FloatToStr(1.5e20)     -> "1.5E20"      (... and from 1E15 on)
//   Format("%.3e", {1234.5}) -> "1.23E+003" (precision = significant digits)
//   Format("%.2f", {0.125})  -> "0.13"      (halves round away from zero)
//   Round(2.5)             -> 2             (halves round to even)
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber };

// General form: `precision` significant digits (1..18), trailing zeros and a
// needless point dropped; exponent form ("E", "-" only when negative, at
// least `digits` exponent digits) when the decimal exponent is below -4 or
// the integer part needs more than `precision` digits.
// Exponent form: one digit, point, precision-1 digits, "E", sign, at least
// `digits` exponent digits. Fixed and number forms: `digits` decimals (the
// number form with "," between thousands); magnitudes needing more than
// `precision` integer digits fall back to the general form.
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits);

// General form with 15 significant digits.
std::string FloatToStr(double value);

// A value shown in a table or a dialog, to the decimals its quantity carries rather than
// the 15 digits of a double: energies in hartree 8, other energy units (eV, kcal/mol,
// kJ/mol) and distances in angstrom 4, occupancies (plain numbers) 4, wavenumbers (cm-1),
// wavelengths (nm) and angles in degrees 2, times in picoseconds as a single-precision file
// stores them 3, molecular masses (g/mol, Da) to the thousandth the standard atomic weights give 3.
// Trailing zeros are dropped as FloatToStr drops them (1.5, not 1.5000); a value that
// rounds to zero shows no sign. What files store keeps FloatToStr.
//   ShownValueText(1.0 / 3, TShownQuantity::Angstrom)      -> "0.3333"
//   ShownValueText(-76.0267847912345, TShownQuantity::Hartree) -> "-76.02678479"
enum class TShownQuantity { Hartree, EnergyUnits, Wavenumber, Wavelength, Angstrom, Degrees, Occupancy, Picoseconds, Mass };
std::string ShownValueText(double value, TShownQuantity quantity);

std::string IntToStr(long long value);

// A number by a picture: "0" a digit always shown, "#" a digit shown when
// significant, the first "." the decimal point; a "," among the integer
// placeholders puts "," between thousands, a blank among them puts blanks
// (FormatFloat("#,##0.000", 1234.5) -> "1,234.500", FormatFloat("# ##0.##",
// 1234.5) -> "1 234.5"). Other characters before or after the placeholders are
// kept. Halves round away from zero; "-" only when a shown digit is not zero;
// magnitudes from 1E18 on and non-finite values give FloatToStr.
std::string FormatFloat(std::string_view pattern, double value);

// Nearest integer, halves to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
long long Round(double value);

// One argument of Format.
class TFormatArg {
public:
    enum Kind { kInt, kFloat, kText };
    TFormatArg(int v) : kind_(kInt), i_(v) {}
    TFormatArg(long v) : kind_(kInt), i_(v) {}
    TFormatArg(long long v) : kind_(kInt), i_(v) {}
    TFormatArg(unsigned v) : kind_(kInt), i_(v) {}
    TFormatArg(unsigned long v) : kind_(kInt), i_(static_cast<long long>(v)) {}
    TFormatArg(unsigned long long v) : kind_(kInt), i_(static_cast<long long>(v)) {}
    TFormatArg(double v) : kind_(kFloat), d_(v) {}
    TFormatArg(float v) : kind_(kFloat), d_(v) {}
    TFormatArg(char c) : kind_(kText), s_(&c_, 1), c_(c) {}
    TFormatArg(const char* s) : kind_(kText), s_(s) {}
    TFormatArg(const std::string& s) : kind_(kText), s_(s) {}
    TFormatArg(std::string_view s) : kind_(kText), s_(s) {}
    TFormatArg(const TFormatArg& o) : kind_(o.kind_), i_(o.i_), d_(o.d_), s_(o.s_), c_(o.c_) {
        if (o.s_.data() == &o.c_) s_ = std::string_view(&c_, 1);
    }
    TFormatArg& operator=(const TFormatArg&) = delete;

    Kind kind() const { return kind_; }
    long long AsInt() const { return i_; }
    double AsFloat() const { return d_; }
    std::string_view AsText() const { return s_; }

private:
    Kind kind_;
    long long i_ = 0;
    double d_ = 0;
    std::string_view s_;
    char c_ = 0;
};

// Format("%.3f %s", {x, name}): the directives
//   %[index:][-][width][.precision]type   with width/precision also "*"
// and the types d (precision = minimum digits, zeros in front), u, x (upper-case
// hex), e (precision = significant digits, default 15), f (decimals, default 2),
// g (significant digits, default 15), n (as f with thousands separators),
// s (precision = maximum characters), and "%%". Padding uses blanks.
// A directive that does not fit its argument throws std::invalid_argument.
std::string Format(std::string_view format, std::initializer_list<TFormatArg> args);
