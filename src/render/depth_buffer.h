#pragma once
// Depth buffer: one float32 depth per pixel of the scene window, smaller is nearer.
#include "render/draw_state.h"

#include <vector>

struct TZSpan {
    float* first;
    float* last;
};

constexpr float EmptyDepth = 1e20f;

extern std::vector<float> SceneDepthBuffer;
extern std::vector<float*> Depth; // indexed by scene row; Depth[y][x]
extern int depthbuffersize;
extern bool rememberzlines;
extern std::vector<TZSpan> drawnzlines;
extern int drawnzlinescount;

void PrepareDepthBuffer(int newbegx, int newlastx, int newbegy, int newlasty, bool newrememberzlines);
void FreeDepthBuffer();
void ClearDepthBuffer();
void ClearDepthBufferRect(int begx, int lastx, int begy, int lasty);
void ZLineDrawn(const TDrawState& ds, int y, int begx, int lastx);
void PrepareZLines();
void FreeZLines();
void EraseZLines();
