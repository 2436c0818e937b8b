#pragma once
// Flat push button whose face glows when the pointer is over it or over a
// sibling light button nearby: the hovered button takes LightenedColor, the
// siblings a mix that fades with the distance between the button centres.
#include "foundation/ui/flat_button.h"

#include <QColor>

// Mix of a and b with share k of b; channels rounded half to even, clamped.
QColor MixLightColors(const QColor& a, const QColor& b, double k);

class TLightButton : public TFlatSpeedButton {
    Q_OBJECT
public:
    explicit TLightButton(QWidget* parent = nullptr);

    QColor Color() const { return FColor; }
    void SetColor(const QColor& c);
    QColor LightenedColor() const { return FLightenedColor; }
    void SetLightenedColor(const QColor& c);
    int MaxRangeToLighten() const { return fmaxrangetolighten; }
    void SetMaxRangeToLighten(int v);
    void SetCustomLighting(double lightingkoef);
    void DisableCustomLighting();

    // The sibling (or this button) under the pointer, or nullptr.
    TLightButton* ButtonWithMouse() const { return FButtonWithMouse; }
    // Face colour after the pointer and the lighting rules.
    QColor FaceColor() const;
    // Hover notification from a sibling (or this button).
    void LightButtonNotify(TLightButton* sender, bool entered);
    // Paints at once, drawing only when the face colour changed.
    void QuickRepaint();

protected:
    void paintEvent(QPaintEvent* e) override;
    void MouseInChanged() override;

private:
    QColor FColor;
    QColor FLightenedColor{255, 255, 255};
    QColor fLastColor;
    bool fColorChangedOnly = false;
    TLightButton* FButtonWithMouse = nullptr;
    int fmaxrangetolighten = 100;
    bool FCustomLighting = false;
    double FCustomLightingKoef = 0;
};
