#include "render/strokes.h"

#include "render/scene_bitmap.h"
#include "render/coverage.h"
#include "render/picture.h"

TPoint SceneToCanvas(TPoint p) { return TPoint{p.x - CurPicture().realbitmapbegx, CurPicture().SceneBitmap.height + CurPicture().realbitmapbegy - p.y - 1}; }

void PutString(const std::string& str, const TFont& font, TPoint pos, bool fillbefore, std::uint16_t id) {
    TPicture& pic = CurPicture();
    const TPoint size = TextSize(str, font);
    qv::Canvas& cv = CurDrawCanvas();
    const TPoint c = SceneToCanvas(pos);
    cv.DrawText(c.x, c.y, str, fillbefore, IntToTColor(pic.SceneBackCol & 0xFFFFFF));
    RectDrawn(pic.DrawState, pos.x - 5, pos.y - size.y - 5, pos.x + size.x + 5, pos.y + 5, id);
}

void PutStandardLine(TPoint pos1, TPoint pos2, const TPen& pen, std::uint16_t id) {
    TPicture& pic = CurPicture();
    qv::Canvas& cv = CurDrawCanvas();
    cv.SetPen(pen);
    const TPoint a = SceneToCanvas(pos1), b = SceneToCanvas(pos2);
    cv.Line(a.x, a.y, b.x, b.y);
    const double r = pen.width / 2.0 + 1;
    CylinderDrawn(pic.DrawState, pos1.x, pos1.y, pos2.x, pos2.y, r, r, 0, true, id);
    const int h = static_cast<int>(pen.width / 2) + 1;
    RectDrawn(pic.DrawState, pos1.x - h, pos1.y - h, pos1.x + h, pos1.y + h, id);
    RectDrawn(pic.DrawState, pos2.x - h, pos2.y - h, pos2.x + h, pos2.y + h, id);
}

void PutStandardLine(TPoint pos1, TPoint pos2, const TPen& pen) { PutStandardLine(pos1, pos2, pen, 65535); }

void PutStandardEllipse(int x1, int y1, int x2, int y2, const TPen& pen) {
    qv::Canvas& cv = CurDrawCanvas();
    cv.SetPen(pen);
    const TPoint a = SceneToCanvas({x1, y1}), b = SceneToCanvas({x2, y2});
    cv.Ellipse(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
    RectDrawn(CurPicture().DrawState, std::min(x1, x2) - 1, std::min(y1, y2) - 1, std::max(x1, x2) + 1, std::max(y1, y2) + 1,
              65535);
}

void PutStandardArc(int x1, int y1, int x2, int y2, int sx, int sy, int ex, int ey, const TPen& pen) {
    qv::Canvas& cv = CurDrawCanvas();
    cv.SetPen(pen);
    const TPoint a = SceneToCanvas({x1, y1}), b = SceneToCanvas({x2, y2});
    const TPoint s = SceneToCanvas({sx, sy}), e = SceneToCanvas({ex, ey});
    cv.Arc(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y), s.x, s.y, e.x, e.y);
}
