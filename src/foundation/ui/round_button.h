#pragma once
// Windowless push button with an optional rounded outline, an optional panel
// colour, and a second font and panel colour while the pointer is over it.
#include "foundation/ui/flat_button.h"

#include <QColor>
#include <QFont>

class TNewEMDSSButton : public TFlatSpeedButton {
    Q_OBJECT
public:
    explicit TNewEMDSSButton(QWidget* parent = nullptr);

    const QFont& ActiveFont() const { return FActiveFont; }
    void SetActiveFont(const QFont& f);
    QColor PanelColor() const { return FPanelColor; }
    void SetPanelColor(const QColor& c);
    QColor PanelActiveColor() const { return FPanelActiveColor; }
    void SetPanelActiveColor(const QColor& c) { FPanelActiveColor = c; }
    int Radius() const { return FRadius; }
    void SetRadius(int r);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool t);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    void PaintButton(QPainter& p);
    void DrawOutline(QPainter& p, bool sunken) const;
    QColor FPanelColor;
    QColor FPanelActiveColor;
    int FRadius = 4;
    bool FTransparent = true;
    QFont FActiveFont;
};
