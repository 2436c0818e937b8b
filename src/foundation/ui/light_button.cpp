/*
 * Paints a flat button whose face brightens as the pointer nears it, using a glow shared among
 * sibling buttons. When the pointer enters or leaves one button, MouseInChanged tells each
 * TLightButton under the same parent. Each then works out its face from its distance to the
 * hovered button and repaints if the colour differs from the last one drawn. Colour and lighting
 * setters bypass this check and ask for a paint directly.
 */
#include "foundation/ui/light_button.h"

#include <QApplication>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

QColor MixLightColors(const QColor& a, const QColor& b, double k) {
    auto mix = [k](int x, int y) {
        // k = 0 gives a and k = 1 gives b: 100 and 200 at 0.25 give 125. A k outside 0..1
        // extrapolates, and the clamp then keeps the channel in range.
        const double v = std::nearbyint(x * (1 - k) + y * k);
        return static_cast<int>(std::clamp(v, 0.0, 255.0));
    };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

TLightButton::TLightButton(QWidget* parent) : TFlatSpeedButton(parent) {
    FColor = QApplication::palette().color(QPalette::Button);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TLightButton::SetColor(const QColor& c) {
    if (c == FColor) return;
    FColor = c;
    update();
}

void TLightButton::SetLightenedColor(const QColor& c) {
    if (c == FLightenedColor) return;
    FLightenedColor = c;
    if (FMouseInControl) repaint();
}

void TLightButton::SetMaxRangeToLighten(int v) {
    if (v <= 0) return; // the range divides the distance
    fmaxrangetolighten = v;
    update();
}

void TLightButton::SetCustomLighting(double lightingkoef) {
    FCustomLighting = true;
    FCustomLightingKoef = lightingkoef;
    repaint();
}

void TLightButton::DisableCustomLighting() {
    FCustomLighting = false;
    repaint();
}

QColor TLightButton::FaceColor() const {
    // The order sets the priority: the hovered button is fully lit, then a custom lighting
    // overrides the distance, and without a hovered button the plain colour is used.
    if (FButtonWithMouse == this) return FLightenedColor;
    if (FCustomLighting) return MixLightColors(FColor, FLightenedColor, FCustomLightingKoef);
    if (!FButtonWithMouse) return FColor;
    const TLightButton* o = FButtonWithMouse;
    // Half the size difference turns the offset between corners into one between centres. With dx
    // 30, dy 40 and a range of 100, the distance is 50 and k is 0.5; at or beyond the range k is
    // 0.
    const int dx = (x() - o->x()) + (width() - o->width()) / 2;
    const int dy = (y() - o->y()) + (height() - o->height()) / 2;
    const double d = std::sqrt(double(dx) * dx + double(dy) * dy);
    const double k = std::max(0.0, 1 - d / fmaxrangetolighten);
    return MixLightColors(FColor, FLightenedColor, k);
}

void TLightButton::MouseInChanged() {
    QWidget* p = parentWidget();
    if (!p) {
        LightButtonNotify(this, FMouseInControl);
        return;
    }
    // The search starts at the parent, so the list includes this button and it needs no separate
    // call.
    const auto siblings = p->findChildren<TLightButton*>(Qt::FindDirectChildrenOnly);
    for (TLightButton* b : siblings) b->LightButtonNotify(this, FMouseInControl);
}

// A leave clears the pointer only if the sender still holds it, so a late leave from one button
// cannot undo the enter of the next.
void TLightButton::LightButtonNotify(TLightButton* sender, bool entered) {
    if (entered) FButtonWithMouse = sender;
    else if (FButtonWithMouse == sender) FButtonWithMouse = nullptr;
    QuickRepaint();
}

void TLightButton::QuickRepaint() {
    fColorChangedOnly = true;
    const QColor face = FaceColor();
    // Buttons out of range keep their colour when the pointer moves between siblings, and this
    // spares them a synchronous repaint.
    if (face == fLastColor) {
        fColorChangedOnly = false;
        return;
    }
    fLastColor = face;
    repaint();
}

void TLightButton::paintEvent(QPaintEvent*) {
    fColorChangedOnly = false;
    const QColor face = FaceColor();
    // Recorded here too, because paints that do not come through QuickRepaint would otherwise
    // leave it comparing with an outdated colour.
    fLastColor = face;
    QPainter p(this);
    const TButtonState st = DrawState();
    const bool sunken = st == bsDown || st == bsExclusive;
    const QRect r = rect();
    const QColor tl = sunken ? Qt::black : Qt::white;
    const QColor br = sunken ? Qt::white : Qt::black;
    // The fill leaves out the one-pixel border that the four lines below cover. Together they must
    // reach every pixel, since the constructor set WA_OpaquePaintEvent.
    p.fillRect(r.adjusted(1, 1, -1, -1), face);
    p.setPen(tl);
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.drawLine(r.left(), r.top(), r.left(), r.bottom());
    p.setPen(br);
    p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    DrawButtonFace(p, Face(), r.adjusted(1, 1, -1, -1), st, sunken, sunken, palette().color(QPalette::ButtonText));
}
