#pragma once
// Object-id buffer: one 16-bit object number per pixel (0 none, 65535 drawn
// but not pickable), and the services that read it after a frame: label
// placement, the best point inside a figure and figure outlines.
#include "render/depth_buffer.h"
#include "render/picture.h"
#include "render/scene_bitmap.h"

#include <cmath>
#include <cstdint>
#include <vector>



std::uint16_t NewId(TPicture& pic);
void PrepareIdBuffer(TPicture& pic, int newbegx, int newlastx, int newbegy, int newlasty, bool rememberdrawn);
void FreeIdBuffer(TPicture& pic);
void ClearIdBuffer(TPicture& pic);
void ClearIdBufferRect(TPicture& pic, int begx, int lastx, int begy, int lasty);
void AddIdLine(const TDrawState& ds, std::uint16_t id, int begx, int lastx, int y);

// The nearest depth a cylinder can have at a pixel, a little nearer than its drawn surface;
// EmptyDepth (only empty pixels take its id) where none of its surface lines reaches.
// Its screen axis runs from (x1, y1) along (c, s) for len pixels, its screen radius from r1
// by dr, its axis depth from z1 by dz; its depth radius is zrad. The surface line at a
// lateral offset v (in radii) lies nearer than the axis by sqrt(1 - v^2) * kcos * zrad and is
// moved along the axis by sqrt(1 - v^2) * lean radii, as the cylinder draws it. A pixel is
// taken a pixel nearer the axis; one pixel along the axis is allowed for at its ends and in
// depth (slack).
struct TIdDepthGate {
    double x1 = 0, y1 = 0, c = 0, s = 0, len = 0, r1 = 0, dr = 0, z1 = 0, dz = 0, zrad = 0, kcos = 0, lean = 0, slack = 0;
    double FrontAt(int x, int y) const {
        const double px = x - x1, py = y - y1;
        const double u = px * c + py * s;
        const double r = r1 + Clamped01(u / len) * dr;
        const double d = (py * c - px * s < 0 ? px * s - py * c : py * c - px * s) - 1;
        const double v = d > 0 && r > 1e-9 ? d / r : 0;
        const double w = v < 1 ? std::sqrt(1 - v * v) : 0;
        const double along = u - lean * w * r;
        if (along < -1 || along > len + 1) return EmptyDepth;
        return z1 + Clamped01(along / len) * dz - w * kcos * zrad - slack;
    }

private:
    static double Clamped01(double t) { return t < 0 ? 0 : (t > 1 ? 1 : t); }
};
void EraseIdLines(TPicture& pic);
// Id at a scene pixel; 0 outside the buffer.
std::uint16_t IdAt(const TPicture& pic, int x, int y);

TPoint FindBestRect(const TPicture& pic, int rectwidth, int rectheight, TPoint lineto, TPoint lastmid, bool watchangle, int midliney, int midlinewidth);
TSquare SquareInFigure(const TPicture& pic, int id, const TRect& zone);
TPoint BestPointInFigure(const TPicture& pic, std::uint16_t id, const TRect& zone, TPoint centpos);
void SetFigureEdges(TPicture& pic, std::uint16_t id, int width, const TRect& border);
