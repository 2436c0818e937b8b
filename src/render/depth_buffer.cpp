/*
 * Keeps the scene's depth buffer: lays it out for a window, empties it between pictures and
 * answers whether a box is already covered by nearer depths. The cells are one block, reached
 * through row pointers indexed by scene coordinates. When written runs are logged in drawnzrows,
 * emptying touches those runs only; otherwise the whole block is filled.
 */
#include "render/depth_buffer.h"

#include "render/scene_bitmap.h"
#include "render/raster_math.h"
#include "render/row_bands.h"

#include <algorithm>
#include <climits>
#include <cmath>


void PrepareDepthBuffer(TPicture& pic, int newbegx, int newlastx, int newbegy, int newlasty, bool newrememberzlines) {
    const int cols = std::max(0, newlastx - newbegx + 1), rows = std::max(0, newlasty - newbegy + 1);
    const int size = rows * cols;
    // Only the cell count is compared, so a 10 by 20 window reuses the block of a 20 by 10 one;
    // the row pointers are therefore laid out again each time.
    const bool samesize = size == pic.depthbuffersize && !pic.SceneDepthBuffer.empty();
    if (!samesize) {
        pic.SceneDepthBuffer.assign(static_cast<std::size_t>(size), EmptyDepth);
        pic.depthbuffersize = size;
    }
    const std::size_t need = static_cast<std::size_t>(std::max(newlasty + 1, 0));
    if (pic.Depth.size() < need) pic.Depth.resize(need, nullptr);
    // Each pointer is shifted back by newbegx, so that Depth[y][x] takes scene columns directly.
    for (int y = newbegy; y <= newlasty; ++y)
        pic.Depth[y] = pic.SceneDepthBuffer.data() + static_cast<std::size_t>(y - newbegy) * cols - newbegx;
    if (samesize) {
        // Erasing needs the runs logged for the previous picture, so it must come before
        // PrepareZLines resets them.
        if (pic.rememberzlines) EraseZLines(pic);
        else ClearDepthBuffer(pic);
    }
    if (newrememberzlines) PrepareZLines(pic, newbegx, newbegy, cols, rows);
    else FreeZLines(pic);
    pic.rememberzlines = newrememberzlines;
}

void FreeDepthBuffer(TPicture& pic) {
    pic.SceneDepthBuffer.clear();
    pic.SceneDepthBuffer.shrink_to_fit();
    pic.depthbuffersize = 0;
    FreeZLines(pic);
    pic.rememberzlines = false;
}

void ClearDepthBuffer(TPicture& pic) { std::fill(pic.SceneDepthBuffer.begin(), pic.SceneDepthBuffer.end(), EmptyDepth); }

void ClearDepthBufferRect(TPicture& pic, int begx, int lastx, int begy, int lasty) {
    for (int y = begy; y <= lasty; ++y) std::fill(pic.Depth[y] + begx, pic.Depth[y] + lastx + 1, EmptyDepth);
}

// A band widens the runs of its own rows only, so it needs no log of its own.
int FirstRowNotNearer(const TDrawState& ds, double left, double right, double top, double bottom, double z) {
    const TPicture& pic = *ds.Picture;
    if (pic.SceneDepthBuffer.empty() || !std::isfinite(left + right + top + bottom + z)) return INT_MIN;
    // Clamping to one cell outside the window before rounding keeps huge values within int range.
    // A box beside the window gives an empty range, which counts as nearer throughout: with
    // columns 0..99, left 150 becomes 100, past the last column.
    auto cell = [](double v, int lo, int hi) { return FloorIntFast(std::clamp(v, lo - 1.0, hi + 1.0)); };
    const int begx = std::max(cell(left, pic.Scenebegx, pic.Scenelastx), pic.Scenebegx);
    const int lastx = std::min(cell(right, pic.Scenebegx, pic.Scenelastx), pic.Scenelastx);
    const int begy = std::max(cell(top, ds.Scenebegy, ds.Scenelasty), ds.Scenebegy);
    const int lasty = std::min(cell(bottom, ds.Scenebegy, ds.Scenelasty), ds.Scenelasty);
    const float limit = FloatDepthBelow(z);
    for (int y = begy; y <= lasty; ++y)
        if (!DepthRowBelow(pic.Depth[y], begx, lastx, limit)) return y;
    return INT_MAX;
}

bool DepthNearerThroughout(const TDrawState& ds, double left, double right, double top, double bottom, double z) {
    return FirstRowNotNearer(ds, left, right, top, bottom, z) == INT_MAX;
}

void PrepareZLines(TPicture& pic, int begx, int begy, int width, int height) {
    // Scene row y is buffer row y - begy.
    pic.drawnzrows.Reset(height, width, -begy, 1, begx);
}

void FreeZLines(TPicture& pic) { pic.drawnzrows.Free(); }

void EraseZLines(TPicture& pic) {
    TDrawnRows& rows = pic.drawnzrows;
    const int n = rows.Rows(), cols = rows.cols;
    // The log does not match the block's size, so its runs cannot be trusted to cover what was
    // written.
    if (static_cast<std::size_t>(n) * static_cast<std::size_t>(cols) != pic.SceneDepthBuffer.size()) {
        ClearDepthBuffer(pic);
        return;
    }
    // Depth written while the drawn rows of the same window were kept went to them; they are
    // stored bottom row first and are left for the bitmap.
    const TDrawnRows& drawn = pic.drawnrows;
    const bool withdrawn = drawn.Rows() == n && drawn.cols == cols;
    float* const base = pic.SceneDepthBuffer.data();
    // Parts take separate row ranges, so they share no cell or log entry: 100 rows in 3 parts
    // split as 0..32, 33..65 and 66..99.
    const int parts = n >= 64 ? std::max(1, RenderThreads(pic)) : 1;
    auto part = [&](int p) {
        for (int r = n * p / parts; r < n * (p + 1) / parts; ++r) {
            float* const row = base + static_cast<std::size_t>(r) * cols;
            int& f = rows.first[r];
            int& l = rows.last[r];
            if (f <= l) std::fill(row + f, row + l + 1, EmptyDepth);
            // An empty run has first above last, so the next run added sets both.
            f = INT_MAX;
            l = INT_MIN;
            if (!withdrawn) continue;
            // Row r of the buffer is row n - 1 - r of the drawn rows.
            const int d = n - 1 - r;
            if (drawn.first[d] <= drawn.last[d]) std::fill(row + drawn.first[d], row + drawn.last[d] + 1, EmptyDepth);
        }
    };
    if (parts <= 1) part(0);
    else RunParallelTasks(parts, parts, part);
}
