#pragma once
// The chart on the screen, in a picture and in an SVG file: a thin QPainter view
// of the chart model that replays its shapes, and the mouse and keys of a chart
// (rubber-band zoom dragged down-right, undone when dragged up-left, scrolling
// with the right button; "+", "-" zoom, Backspace undoes, Home resets, arrows scroll).
#include "charts/chart.h"
#include "charts/chart_layout.h"

#include <QByteArray>
#include <QFont>
#include <QImage>
#include <QWidget>
#include <functional>

class QPainter;

QFont ChartFontToQFont(const TFontData& font);
// The font chosen in the font dialog back as the program's font record (its colour and
// pixels per inch kept from `base`, the height following the size).
TFontData QFontToChartFont(const QFont& font, const TFontData& base);

class TQtTextMeasure final : public TChartTextMeasure {
public:
    int TextWidth(const TFontData& font, const std::string& text) const override;
    int TextHeight(const TFontData& font) const override;
};

void PaintChartDrawing(QPainter& painter, const TChartDrawing& drawing);
// Lays the chart out in width x height and paints it.
void PaintChart(QPainter& painter, TChart& chart, int width, int height);
QImage ChartToImage(TChart& chart, int width, int height);
QByteArray ChartToSvg(TChart& chart, int width, int height);
QByteArray ChartToPng(TChart& chart, int width, int height);
// "Copy picture": the chart as SVG (vectors) and PNG together on the clipboard.
void CopyChartToClipboard(TChart& chart, int width, int height);

class TChartView : public QWidget {
    Q_OBJECT
public:
    explicit TChartView(TChart& chart, QWidget* parent = nullptr);
    TChart& Chart() { return FChart; }
    // Fixes the layout for the widget's size (the mouse maps pixels by it).
    void EnsureLayout();

    // Events of the chart (empty ones are skipped).
    std::function<void(int x, int y)> OnMouseMove;
    std::function<void()> OnZoom;
    std::function<void()> OnUndoZoom;
    std::function<void()> OnScroll;
    // Every button release over the chart, with its pixel and whether it was the left button.
    std::function<void(int x, int y, bool leftbutton)> OnMouseUp;
    // Home: the owner's range reset; without one every axis goes back to automatic.
    std::function<void()> OnReset;

    // Pixels a rubber band must span before it zooms.
    static constexpr int MinimumZoomPixels = 16;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Changed(const std::function<void()>& event);
    TChart& FChart;
    bool FBanding = false;
    bool FScrolling = false;
    QPoint FPressPos;
    QPoint FLastPos;
};
