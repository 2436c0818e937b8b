#include "render/depth_buffer.h"

#include "render/scene_bitmap.h"
#include "render/row_bands.h"

#include <algorithm>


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
    if (newrememberzlines) PrepareZLines();
    else FreeZLines();
    CurPicture().drawnzlinescount = 0;
    CurPicture().rememberzlines = newrememberzlines;
}

void FreeDepthBuffer() {
    TPicture& pic = CurPicture();
    pic.SceneDepthBuffer.clear();
    pic.SceneDepthBuffer.shrink_to_fit();
    pic.depthbuffersize = 0;
    FreeZLines();
    pic.rememberzlines = false;
}

void ClearDepthBuffer() { std::fill(CurPicture().SceneDepthBuffer.begin(), CurPicture().SceneDepthBuffer.end(), EmptyDepth); }

void ClearDepthBufferRect(int begx, int lastx, int begy, int lasty) {
    for (int y = begy; y <= lasty; ++y) std::fill(CurPicture().Depth[y] + begx, CurPicture().Depth[y] + lastx + 1, EmptyDepth);
}

void ZLineDrawn(const TDrawState& ds, int y, int begx, int lastx) {
    if (TBandLog* band = ds.CurBandLog) {
        band->z.push_back(TZSpan{CurPicture().Depth[y] + begx, CurPicture().Depth[y] + lastx});
        return;
    }
    if (CurPicture().drawnzlinescount >= static_cast<int>(CurPicture().drawnzlines.size()))
        CurPicture().drawnzlines.resize(std::max<std::size_t>(CurPicture().drawnzlines.size() * 2, static_cast<std::size_t>(CurPicture().drawnzlinescount) + 1 + 20000));
    CurPicture().drawnzlines[CurPicture().drawnzlinescount++] = TZSpan{CurPicture().Depth[y] + begx, CurPicture().Depth[y] + lastx};
}

void PrepareZLines() {
    TPicture& pic = CurPicture();
    if (pic.drawnzlines.size() < 40000) pic.drawnzlines.resize(40000);
    pic.drawnzlinescount = 0;
}

void FreeZLines() {
    TPicture& pic = CurPicture();
    pic.drawnzlines.clear();
    pic.drawnzlines.shrink_to_fit();
    pic.drawnzlinescount = 0;
}

void EraseZLines() {
    TPicture& pic = CurPicture();
    FillSpans(pic.drawnzlines, pic.drawnzlinescount, EmptyDepth, pic.SceneDepthBuffer.data(),
              pic.SceneDepthBuffer.size());
    pic.drawnzlinescount = 0;
}
