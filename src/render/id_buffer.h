#pragma once
// Object-id buffer: one 16-bit object number per pixel (0 none, 65535 drawn
// but not pickable), and the services that read it after a frame: label
// placement, the best point inside a figure and figure outlines.
#include "render/picture.h"
#include "render/scene_bitmap.h"

#include <cstdint>
#include <vector>



std::uint16_t NewId(TPicture& pic);
void PrepareIdBuffer(TPicture& pic, int newbegx, int newlastx, int newbegy, int newlasty, bool rememberdrawn);
void FreeIdBuffer(TPicture& pic);
void ClearIdBuffer(TPicture& pic);
void ClearIdBufferRect(TPicture& pic, int begx, int lastx, int begy, int lasty);
void AddIdLine(const TDrawState& ds, std::uint16_t id, int begx, int lastx, int y);

// The nearest depth of a cylinder at a pixel: its axis (screen x1, y1 plus
// t * (dx, dy), depth z1 + t * dz, t limited to 0..1) less its radius and a slack.
struct TIdDepthGate {
    double x1 = 0, y1 = 0, dx = 0, dy = 0, invlen2 = 0, z1 = 0, dz = 0, slack = 0;
    double FrontAt(int x, int y) const {
        double t = ((x - x1) * dx + (y - y1) * dy) * invlen2;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        return z1 + t * dz - slack;
    }
};
void EraseIdLines(TPicture& pic);
// Id at a scene pixel; 0 outside the buffer.
std::uint16_t IdAt(const TPicture& pic, int x, int y);

TPoint FindBestRect(const TPicture& pic, int rectwidth, int rectheight, TPoint lineto, TPoint lastmid, bool watchangle, int midliney, int midlinewidth);
TSquare SquareInFigure(const TPicture& pic, int id, const TRect& zone);
TPoint BestPointInFigure(const TPicture& pic, std::uint16_t id, const TRect& zone, TPoint centpos);
void SetFigureEdges(TPicture& pic, std::uint16_t id, int width, const TRect& border);
