/*
 * Draws text and pen strokes on the picture's current canvas, taking positions in scene
 * coordinates where y grows upward. Every drawing call converts its points through SceneToCanvas
 * first. Text, lines and ellipses then report a covered area to the draw state, still in scene
 * coordinates and with a margin around the shape.
 */
#include "render/strokes.h"

#include "render/scene_bitmap.h"
#include "render/coverage.h"
#include "render/picture.h"

// Subtracting 1 keeps the flipped row inside the bitmap: with height 100 and realbitmapbegy 0,
// scene y 0 maps to canvas row 99 and y 99 to row 0.
TPoint SceneToCanvas(const TPicture& pic, TPoint p) { return TPoint{p.x - pic.realbitmapbegx, pic.SceneBitmap.height + pic.realbitmapbegy - p.y - 1}; }

void PutString(TPicture& pic, const std::string& str, const TFont& font, TPoint pos, bool fillbefore, std::uint16_t id) {
    const TPoint size = TextSize(pic, str, font);
    qv::Canvas& cv = CurDrawCanvas(pic);
    const TPoint c = SceneToCanvas(pic, pos);
    cv.DrawText(c.x, c.y, str, fillbefore, IntToTColor(pic.SceneBackCol & 0xFFFFFF));
    // The text hangs below pos, so in scene coordinates its box runs from pos.y - size.y up to
    // pos.y.
    RectDrawn(pic.DrawState, pos.x - 5, pos.y - size.y - 5, pos.x + size.x + 5, pos.y + 5, id);
}

void PutStandardLine(TPicture& pic, TPoint pos1, TPoint pos2, const TPen& pen, std::uint16_t id) {
    qv::Canvas& cv = CurDrawCanvas(pic);
    cv.SetPen(pen);
    const TPoint a = SceneToCanvas(pic, pos1), b = SceneToCanvas(pic, pos2);
    cv.Line(a.x, a.y, b.x, b.y);
    const double r = pen.width / 2.0 + 1;
    CylinderDrawn(pic.DrawState, pos1.x, pos1.y, pos2.x, pos2.y, r, r, 0, true, id);
    // Squares around both ends cover what the pen paints past the end points; a width of 3 gives r
    // = 2.5 and h = 2.
    const int h = static_cast<int>(pen.width / 2) + 1;
    RectDrawn(pic.DrawState, pos1.x - h, pos1.y - h, pos1.x + h, pos1.y + h, id);
    RectDrawn(pic.DrawState, pos2.x - h, pos2.y - h, pos2.x + h, pos2.y + h, id);
}

void PutStandardLine(TPicture& pic, TPoint pos1, TPoint pos2, const TPen& pen) { PutStandardLine(pic, pos1, pos2, pen, 65535); }

void PutStandardEllipse(TPicture& pic, int x1, int y1, int x2, int y2, const TPen& pen) {
    qv::Canvas& cv = CurDrawCanvas(pic);
    cv.SetPen(pen);
    const TPoint a = SceneToCanvas(pic, {x1, y1}), b = SceneToCanvas(pic, {x2, y2});
    // The y flip swaps top and bottom, so the corners are sorted again after conversion.
    cv.Ellipse(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    RectDrawn(pic.DrawState, std::min(x1, x2) - 1, std::min(y1, y2) - 1, std::max(x1, x2) + 1, std::max(y1, y2) + 1,
              65535);
}

void PutStandardArc(TPicture& pic, int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey, const TPen& pen) {
    qv::Canvas& cv = CurDrawCanvas(pic);
    cv.SetPen(pen);
    const TPoint a = SceneToCanvas(pic, {x1, y1}), b = SceneToCanvas(pic, {x2, y2});
    const TPoint s = SceneToCanvas(pic, {sx, sy}), e = SceneToCanvas(pic, {ex, ey});
    cv.Arc(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), s.x, s.y, e.x, e.y);
}
