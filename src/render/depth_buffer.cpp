#include "render/depth_buffer.h"

#include "render/scene_bitmap.h"
#include "render/row_bands.h"

#include <algorithm>

std::vector<float> SceneDepthBuffer;
std::vector<float*> Depth;
int depthbuffersize = 0;
bool rememberzlines = false;
std::vector<TZSpan> drawnzlines;
int drawnzlinescount = 0;

void PrepareDepthBuffer(int newbegx, int newlastx, int newbegy, int newlasty, bool newrememberzlines) {
    const int cols = std::max(0, newlastx - newbegx + 1), rows = std::max(0, newlasty - newbegy + 1);
    const int size = rows * cols;
    const bool samesize = size == depthbuffersize && !SceneDepthBuffer.empty();
    if (!samesize) {
        SceneDepthBuffer.assign(static_cast<std::size_t>(size), EmptyDepth);
        depthbuffersize = size;
    }
    const std::size_t need = static_cast<std::size_t>(std::max(newlasty + 1, 0));
    if (Depth.size() < need) Depth.resize(need, nullptr);
    for (int y = newbegy; y <= newlasty; ++y)
        Depth[y] = SceneDepthBuffer.data() + static_cast<std::size_t>(y - newbegy) * cols - newbegx;
    if (samesize) {
        if (rememberzlines) EraseZLines();
        else ClearDepthBuffer();
    }
    if (newrememberzlines) PrepareZLines();
    else FreeZLines();
    drawnzlinescount = 0;
    rememberzlines = newrememberzlines;
}

void FreeDepthBuffer() {
    SceneDepthBuffer.clear();
    SceneDepthBuffer.shrink_to_fit();
    depthbuffersize = 0;
    FreeZLines();
    rememberzlines = false;
}

void ClearDepthBuffer() { std::fill(SceneDepthBuffer.begin(), SceneDepthBuffer.end(), EmptyDepth); }

void ClearDepthBufferRect(int begx, int lastx, int begy, int lasty) {
    for (int y = begy; y <= lasty; ++y) std::fill(Depth[y] + begx, Depth[y] + lastx + 1, EmptyDepth);
}

void ZLineDrawn(const TDrawState& ds, int y, int begx, int lastx) {
    if (TBandLog* band = ds.CurBandLog) {
        band->z.push_back(TZSpan{Depth[y] + begx, Depth[y] + lastx});
        return;
    }
    if (drawnzlinescount >= static_cast<int>(drawnzlines.size()))
        drawnzlines.resize(std::max<std::size_t>(drawnzlines.size() * 2, static_cast<std::size_t>(drawnzlinescount) + 1 + 20000));
    drawnzlines[drawnzlinescount++] = TZSpan{Depth[y] + begx, Depth[y] + lastx};
}

void PrepareZLines() {
    if (drawnzlines.size() < 40000) drawnzlines.resize(40000);
    drawnzlinescount = 0;
}

void FreeZLines() {
    drawnzlines.clear();
    drawnzlines.shrink_to_fit();
    drawnzlinescount = 0;
}

void EraseZLines() {
    FillSpans(drawnzlines, drawnzlinescount, EmptyDepth, SceneDepthBuffer.data(), SceneDepthBuffer.size());
    drawnzlinescount = 0;
}
