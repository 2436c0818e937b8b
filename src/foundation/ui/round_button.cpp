/*
 * Paints a push button whose font and panel colour change under the pointer. PaintButton draws the
 * optional panel and the face inside a rounded clip, then DrawOutline adds a bevel on top, light
 * at the top left and dark at the bottom right, or swapped while the button is down. The radius
 * feeds both the clip and the outline, so the two keep the same shape.
 */
#include "foundation/ui/round_button.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <cmath>
#include <numbers>

namespace roundbutton_detail {
// A line that leaves out its end point (the lines here are all straight across or down).
inline void LineTo(QPainter& p, int x1, int y1, int x2, int y2) {
    // Without this test a line of no length would still paint one pixel.
    if (x1 == x2 && y1 == y2) return;
    const int sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
    // Qt paints both ends of a one-pixel line, so the end is pulled back by one step: from y 0 to
    // y 9 paints 0 to 8.
    p.drawLine(x1, y1, x2 - sx, y2 - sy);
}
// Arc counter-clockwise on the ellipse of the box (right and bottom exclusive)
// from the radial through (x3, y3) to the radial through (x4, y4).
inline void Arc(QPainter& p, int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    const QRectF box(x1, y1, x2 - x1 - 1, y2 - y1 - 1);
    const QPointF c = box.center();
    // Screen y grows downwards while Qt counts angles counter-clockwise, hence the minus sign.
    auto angle = [&](int x, int y) { return std::atan2(-(y - c.y()), x - c.x()) * 180 / std::numbers::pi; };
    const double a0 = angle(x3, y3);
    // A span that is not positive gets a full turn added, which keeps the arc counter-clockwise:
    // from 170 to -170 degrees gives -340, then 20.
    double span = angle(x4, y4) - a0;
    while (span <= 0) span += 360;
    // drawArc takes sixteenths of a degree.
    p.drawArc(box, static_cast<int>(std::lround(a0 * 16)), static_cast<int>(std::lround(span * 16)));
}
} // namespace roundbutton_detail

TNewEMDSSButton::TNewEMDSSButton(QWidget* parent) : TFlatSpeedButton(parent) {
    // Both colours start equal, so hovering changes no panel colour until one of them is set.
    FPanelColor = FPanelActiveColor = QApplication::palette().color(QPalette::Button);
    FActiveFont = font();
}

void TNewEMDSSButton::SetActiveFont(const QFont& f) {
    FActiveFont = f;
    update();
}

void TNewEMDSSButton::SetPanelColor(const QColor& c) {
    FPanelColor = c;
    update();
}

void TNewEMDSSButton::SetRadius(int r) {
    FRadius = r;
    update();
}

void TNewEMDSSButton::SetTransparent(bool t) {
    FTransparent = t;
    update();
}

void TNewEMDSSButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    PaintButton(p);
}

void TNewEMDSSButton::PaintButton(QPainter& p) {
    const int W = width(), H = height(), R = FRadius;
    const QColor face = FMouseInControl ? FPanelActiveColor : FPanelColor;
    TButtonFace f = Face();
    f.Font = FMouseInControl ? FActiveFont : font();
    const TButtonState st = DrawState();
    const bool sunken = st == bsDown || st == bsExclusive;
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(QRectF(1, 1, W - 1, H - 1), (R + 1) / 2.0, (R + 1) / 2.0);
    p.setClipPath(clip);
    if (!FTransparent) p.fillRect(QRect(0, 0, W - 1, H - 1), face);
    DrawButtonFace(p, f, QRect(0, 0, W - 1, H - 1), st, sunken, false, palette().color(QPalette::ButtonText));
    // Drops the clip, which starts at pixel 1 and would cut off the outline in row 0 and column 0.
    p.restore();
    DrawOutline(p, sunken);
}

void TNewEMDSSButton::DrawOutline(QPainter& p, bool sunken) const {
    using roundbutton_detail::Arc;
    using roundbutton_detail::LineTo;
    const int W = width(), H = height(), R = FRadius, h = R / 2;
    QColor L = Qt::white, D = Qt::black, G1(0xDC, 0xDC, 0xDC), G2(0x5A, 0x5A, 0x5A);
    if (sunken) {
        std::swap(L, D);
        std::swap(G1, G2);
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    if (R == 0) {
        p.setPen(L);
        LineTo(p, 0, 0, 0, H - 1);
        LineTo(p, 0, 0, W - 1, 0);
        p.setPen(D);
        LineTo(p, W - 1, H - 1, 0, H - 1);
        LineTo(p, W - 1, H - 1, W - 1, 0);
        p.restore();
        return;
    }
    p.setPen(L);
    LineTo(p, 0, h + 1, 0, H - h - 2);
    LineTo(p, h, 0, W - h - 2, 0);
    Arc(p, 0, 0, R + 4, R + 4, h + 1, 0, 0, h + 1);
    // The bottom left and top right corners, where light meets dark, are each split into two arcs:
    // G1 next to the light edge, G2 next to the dark one.
    p.setPen(G1);
    Arc(p, 0, H - R - 5, R + 4, H - 1, 0, H - h - 2, 0, H - 1);
    Arc(p, W - R - 5, 0, W - 1, R + 4, W - 1, 0, W - h - 3, 0);
    p.setPen(D);
    LineTo(p, W - h - 2, H - 1, h + 1, H - 1);
    LineTo(p, W - 1, H - h - 2, W - 1, h + 1);
    Arc(p, W - R - 5, H - R - 5, W - 1, H - 1, W - h - 2, H - 1, W - 1, H - h - 2);
    p.setPen(G2);
    Arc(p, 0, H - R - 5, R + 4, H - 1, 0, H - 1, h + 2, H - 1);
    Arc(p, W - R - 5, 0, W - 1, R + 4, W - 1, h + 1, W - 1, 0);
    p.restore();
}
