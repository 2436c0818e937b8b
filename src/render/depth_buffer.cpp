#include "render/depth_buffer.h"

#include "render/scene_bitmap.h"
#include "render/row_bands.h"

#include <algorithm>


void PrepareDepthBuffer(int newbegx, int newlastx, int newbegy, int newlasty, bool newrememberzlines) {
    TPicture& pic = CurPicture();
    const int cols = std::max(0, newlastx - newbegx + 1), rows = std::max(0, newlasty - newbegy + 1);
    const int size = rows * cols;
    const bool samesize = size == pic.depthbuffersize && !pic.SceneDepthBuffer.empty();
    if (!samesize) {
        pic.SceneDepthBuffer.assign(static_cast<std::size_t>(size), EmptyDepth);
        pic.depthbuffersize = size;
    }
    const std::size_t need = static_cast<std::size_t>(std::max(newlasty + 1, 0));
    if (pic.Depth.size() < need) pic.Depth.resize(need, nullptr);
    for (int y = newbegy; y <= newlasty; ++y)
        pic.Depth[y] = pic.SceneDepthBuffer.data() + static_cast<std::size_t>(y - newbegy) * cols - newbegx;
    if (samesize) {
        if (pic.rememberzlines) EraseZLines();
        else ClearDepthBuffer();
    }
    if (newrememberzlines) PrepareZLines();
    else FreeZLines();
    pic.drawnzlinescount = 0;
    pic.rememberzlines = newrememberzlines;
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
    TPicture& pic = CurPicture();
    for (int y = begy; y <= lasty; ++y) std::fill(pic.Depth[y] + begx, pic.Depth[y] + lastx + 1, EmptyDepth);
}

void ZLineDrawn(const TDrawState& ds, int y, int begx, int lastx) {
    TPicture& pic = CurPicture();
    if (TBandLog* band = ds.CurBandLog) {
        band->z.push_back(TZSpan{pic.Depth[y] + begx, pic.Depth[y] + lastx});
        return;
    }
    if (pic.drawnzlinescount >= static_cast<int>(pic.drawnzlines.size()))
        pic.drawnzlines.resize(std::max<std::size_t>(pic.drawnzlines.size() * 2, static_cast<std::size_t>(pic.drawnzlinescount) + 1 + 20000));
    pic.drawnzlines[pic.drawnzlinescount++] = TZSpan{pic.Depth[y] + begx, pic.Depth[y] + lastx};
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
