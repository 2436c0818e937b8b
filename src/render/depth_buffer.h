#pragma once
// Depth buffer: one float32 depth per pixel of the scene window, smaller is nearer.
#include "render/draw_state.h"
#include "render/picture.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__SSE2__)
#include <xmmintrin.h>
#endif


constexpr float EmptyDepth = 1e20f;


void PrepareDepthBuffer(TPicture& pic, int newbegx, int newlastx, int newbegy, int newlasty, bool newrememberzlines);
void FreeDepthBuffer(TPicture& pic);
void ClearDepthBuffer(TPicture& pic);
void ClearDepthBufferRect(TPicture& pic, int begx, int lastx, int begy, int lasty);
// True when every cell of the columns and rows from left..right and top..bottom (whole cells
// they touch) that the state may draw holds a depth nearer than z, so that nothing at z or
// beyond passes the depth test there.
bool DepthNearerThroughout(const TDrawState& ds, double left, double right, double top, double bottom, double z);
// The first row from the top of that box whose cells are not all nearer than z: the rows above
// it are. INT_MAX when every row's are (DepthNearerThroughout), INT_MIN when no depth is known.
int FirstRowNotNearer(const TDrawState& ds, double left, double right, double top, double bottom, double z);
// The largest float not above z, for testing float depths against z (a depth below it is
// below z too).
inline float FloatDepthBelow(double z) {
    const float f = static_cast<float>(z);
    if (!(f > z)) return f;
    // The next float down (f is no NaN and no -inf here).
    const std::uint32_t b = std::bit_cast<std::uint32_t>(f);
    return std::bit_cast<float>(f > 0 ? b - 1 : (f < 0 ? b + 1 : 0x80000001u));
}
// True when every cell begx..lastx of the depth row holds a depth below limit; a cell that is
// not a number is not below.
inline bool DepthRowBelow(const float* row, int begx, int lastx, float limit) {
    int x = begx;
#if defined(__SSE2__)
    if (lastx - begx >= 3) {
        // Eight cells at a time, then four, the last four overlapping the ones before.
        const __m128 limits = _mm_set1_ps(limit);
        auto below = [&](int at) { return _mm_cmplt_ps(_mm_loadu_ps(row + at), limits); };
        for (; x + 7 <= lastx; x += 8)
            if (_mm_movemask_ps(_mm_and_ps(below(x), below(x + 4))) != 0xF) return false;
        if (x + 3 <= lastx) {
            if (_mm_movemask_ps(below(x)) != 0xF) return false;
            x += 4;
        }
        return x > lastx || _mm_movemask_ps(below(lastx - 3)) == 0xF;
    }
#endif
    for (; x <= lastx; ++x)
        if (!(row[x] < limit)) return false;
    return true;
}
// Depths of columns begx..lastx of scene row y were written while the bitmap's runs are not kept.
inline void ZLineDrawn(const TDrawState& ds, int y, int begx, int lastx) { ds.Picture->drawnzrows.Add(y, begx, lastx); }
void PrepareZLines(TPicture& pic, int begx, int begy, int width, int height);
void FreeZLines(TPicture& pic);
void EraseZLines(TPicture& pic);
