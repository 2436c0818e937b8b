#pragma once
// Round half to even without a library call (valid for |x| < 2^51, in the
// default rounding mode).
inline double RoundEvenFast(double x) {
    constexpr double magic = 6755399441055744.0; // 1.5 * 2^52
    const double t = x + magic;
    return t - magic;
}
inline int RoundEvenInt(double x) { return static_cast<int>(RoundEvenFast(x)); }
