#include "render/depth_buffer.h"

#include "render/scene_bitmap.h"
#include "render/row_bands.h"

#include <algorithm>
#include <cmath>


void PrepareDepthBuffer(int newbegx, int newlastx, int newbegy, int newlasty, bool newrememberzlines) {
    const int cols = std::max(0, newlastx - newbegx + 1), rows = std::max(0, newlasty - newbegy + 1);
    const int size = rows * cols;
    const bool samesize = size == CurPicture().depthbuffersize && !CurPicture().SceneDepthBuffer.empty();
    if (!samesize) {
        CurPicture().SceneDepthBuffer.assign(static_cast<std::size_t>(size), EmptyDepth);
        CurPicture().depthbuffersize = size;
    }
    const std::size_t need = static_cast<std::size_t>(std::max(newlasty + 1, 0));
    if (CurPicture().Depth.size() < need) CurPicture().Depth.resize(need, nullptr);
    for (int y = newbegy; y <= newlasty; ++y)
        CurPicture().Depth[y] = CurPicture().SceneDepthBuffer.data() + static_cast<std::size_t>(y - newbegy) * cols - newbegx;
    if (samesize) {
        if (CurPicture().rememberzlines) EraseZLines();
        else ClearDepthBuffer();
    }
    if (newrememberzlines) PrepareZLines(newbegx, newbegy, cols, rows);
    else FreeZLines();
    CurPicture().rememberzlines = newrememberzlines;
}

void FreeDepthBuffer() {
    CurPicture().SceneDepthBuffer.clear();
    CurPicture().SceneDepthBuffer.shrink_to_fit();
    CurPicture().depthbuffersize = 0;
    FreeZLines();
    CurPicture().rememberzlines = false;
}

void ClearDepthBuffer() { std::fill(CurPicture().SceneDepthBuffer.begin(), CurPicture().SceneDepthBuffer.end(), EmptyDepth); }

void ClearDepthBufferRect(int begx, int lastx, int begy, int lasty) {
    for (int y = begy; y <= lasty; ++y) std::fill(CurPicture().Depth[y] + begx, CurPicture().Depth[y] + lastx + 1, EmptyDepth);
}

// A band widens the runs of its own rows only, so it needs no log of its own.
bool DepthNearerThroughout(const TDrawState& ds, double left, double right, double top, double bottom, double z) {
    if (CurPicture().SceneDepthBuffer.empty() || !std::isfinite(left + right + top + bottom + z)) return false;
    auto cell = [](double v, int lo, int hi) { return static_cast<int>(std::clamp(std::floor(v), lo - 1.0, hi + 1.0)); };
    const int begx = std::max(cell(left, Scenebegx, Scenelastx), Scenebegx);
    const int lastx = std::min(cell(right, Scenebegx, Scenelastx), Scenelastx);
    const int begy = std::max(cell(top, ds.Scenebegy, ds.Scenelasty), ds.Scenebegy);
    const int lasty = std::min(cell(bottom, ds.Scenebegy, ds.Scenelasty), ds.Scenelasty);
    // A float below limit is below z too (limit is z rounded down to a float).
    float limit = static_cast<float>(z);
    if (limit > z) limit = std::nextafter(limit, -INFINITY);
    for (int y = begy; y <= lasty; ++y) {
        const float* row = CurPicture().Depth[y];
        bool nearer = true;
        for (int x = begx; x <= lastx; ++x) nearer &= row[x] < limit;
        if (!nearer) return false;
    }
    return true;
}

void ZLineDrawn(const TDrawState&, int y, int begx, int lastx) { CurPicture().drawnzrows.Add(y, begx, lastx); }

void PrepareZLines(int begx, int begy, int width, int height) {
    // Scene row y is buffer row y - begy.
    CurPicture().drawnzrows.Reset(height, width, -begy, 1, begx);
}

void FreeZLines() { CurPicture().drawnzrows.Free(); }

void EraseZLines() {
    TDrawnRows& rows = CurPicture().drawnzrows;
    if (rows.Rows() * static_cast<std::size_t>(rows.cols) != CurPicture().SceneDepthBuffer.size()) {
        ClearDepthBuffer();
        return;
    }
    EraseDrawnRows(rows, CurPicture().SceneDepthBuffer.data(), EmptyDepth);
}
