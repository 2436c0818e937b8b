#pragma once
// Depth buffer: one float32 depth per pixel of the scene window, smaller is nearer.
#include "render/draw_state.h"
#include "render/picture.h"

#include <vector>


constexpr float EmptyDepth = 1e20f;


void PrepareDepthBuffer(TPicture& pic, int newbegx, int newlastx, int newbegy, int newlasty, bool newrememberzlines);
void FreeDepthBuffer(TPicture& pic);
void ClearDepthBuffer(TPicture& pic);
void ClearDepthBufferRect(TPicture& pic, int begx, int lastx, int begy, int lasty);
// True when every cell of the columns and rows from left..right and top..bottom (whole cells
// they touch) that the state may draw holds a depth nearer than z, so that nothing at z or
// beyond passes the depth test there.
bool DepthNearerThroughout(const TDrawState& ds, double left, double right, double top, double bottom, double z);
// Depths of columns begx..lastx of scene row y were written.
void ZLineDrawn(const TDrawState& ds, int y, int begx, int lastx);
void PrepareZLines(TPicture& pic, int begx, int begy, int width, int height);
void FreeZLines(TPicture& pic);
void EraseZLines(TPicture& pic);
