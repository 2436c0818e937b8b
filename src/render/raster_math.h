#pragma once
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#if defined(__SSE2__) && defined(__x86_64__)
#include <emmintrin.h>
#endif

// Round half to even without a library call (valid for |x| < 2^51, in the
// default rounding mode).
inline double RoundEvenFast(double x) {
    constexpr double magic = 6755399441055744.0; // 1.5 * 2^52
    const double t = x + magic;
    return t - magic;
}
inline int RoundEvenInt(double x) { return static_cast<int>(RoundEvenFast(x)); }

// std::nearbyint(x) in the default rounding mode, whose integer value it gives for every x
// (a zero may lose its sign), without the library call for ordinary sizes.
inline double NearbyIntFast(double x) { return std::fabs(x) < 2251799813685248.0 ? RoundEvenFast(x) : std::nearbyint(x); }

// std::llrint(x) in the default rounding mode: the processor's conversion, which the library
// calls too.
inline std::int64_t LlrintFast(double x) {
#if defined(__SSE2__) && defined(__x86_64__)
    return _mm_cvtsd_si64(_mm_set_sd(x));
#else
    return std::llrint(x);
#endif
}

// static_cast<int>(std::floor(x)) as the processor gives it (INT_MIN beyond the int range or
// for what is not a number), without the rounding the library call does.
inline int FloorIntFast(double x) {
#if defined(__SSE2__) && defined(__x86_64__)
    const int t = _mm_cvttsd_si32(_mm_set_sd(x));
    return t > x && t != INT_MIN ? t - 1 : t;
#else
    return static_cast<int>(std::floor(x));
#endif
}

// static_cast<int>(std::ceil(x)) as the processor gives it, as FloorIntFast.
inline int CeilIntFast(double x) {
#if defined(__SSE2__) && defined(__x86_64__)
    const int t = _mm_cvttsd_si32(_mm_set_sd(x));
    return t < x && t != INT_MIN ? t + 1 : t;
#else
    return static_cast<int>(std::ceil(x));
#endif
}

// Rows lo..hi around the y range begy..lasty, widened by margin pixels;
// false for a range that is not a number.
inline bool RowsAround(double begy, double lasty, double margin, int& lo, int& hi) {
    if (!(begy <= lasty)) return false;
    lo = static_cast<int>(std::floor(std::clamp(begy - margin, -1e9, 1e9)));
    hi = static_cast<int>(std::ceil(std::clamp(lasty + margin, -1e9, 1e9)));
    return true;
}
