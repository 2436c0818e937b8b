#pragma once
// Layout of a chart in a picture of a given size and the list of shapes that
// paint it. The layout fixes the plot rectangle and the axes' pixels, so values
// map to pixels and back (mouse read-outs, zoom) and series can be hit-tested.
// A view only replays the shapes with its painter.
#include "charts/chart.h"

#include <string>
#include <vector>

// Text sizes in pixels for a font; the view measures with its toolkit, tests with a fixed rule.
class TChartTextMeasure {
public:
    virtual ~TChartTextMeasure() = default;
    virtual int TextWidth(const TFontData& font, const std::string& text) const = 0;
    virtual int TextHeight(const TFontData& font) const = 0;
};

// Character height in pixels of a font (from its height, or its size at its pixels per inch).
int FontPixelHeight(const TFontData& font);

// Every character 0.6 of the font height wide, lines 1.2 of it high.
class TApproxTextMeasure final : public TChartTextMeasure {
public:
    int TextWidth(const TFontData& font, const std::string& text) const override;
    int TextHeight(const TFontData& font) const override;
};

struct TChartPixel {
    int x = 0;
    int y = 0;
    bool operator==(const TChartPixel&) const = default;
};

enum TChartShapeKind { cskLine, cskPolyline, cskRect, cskEllipse, cskPolygon, cskText };

struct TChartShape {
    TChartShapeKind Kind = cskLine;
    // Outline (lines, polylines, outlines of areas); not drawn when not visible.
    TChartPen Pen;
    // Fill of areas, or clNone.
    TColor Fill = clNone;
    // Lines and polylines: points; rectangles and ellipses: two corners; texts: the centre.
    std::vector<TChartPixel> Points;
    std::string Text;
    TFontData Font;
    int Angle = 0;       // texts: 90 reads upwards
    bool Clip = false;   // clipped to the plot rectangle
};

struct TChartDrawing {
    int Width = 0, Height = 0;
    int PlotLeft = 0, PlotTop = 0, PlotRight = 0, PlotBottom = 0;
    std::vector<TChartShape> Shapes;
};

// Lays the chart out in width x height pixels (fixing its axes' pixels and
// ranges) and lists the shapes that paint it.
TChartDrawing BuildChartDrawing(TChart& chart, int width, int height, const TChartTextMeasure& measure);
// Only the layout (plot rectangle, axes' pixels and ranges).
void LayoutChart(TChart& chart, int width, int height, const TChartTextMeasure& measure);

// Index of the point of the series under the pixel by the last layout, -1 for none:
// a stick or level within its bar (2 pixels of slack across it), a marker within its
// size (of several, the nearest; of equally near ones, the one drawn last), a line within
// 3 pixels. Inactive series and series not clickable give -1.
int SeriesClicked(const TChart& chart, const TChartSeries& series, int x, int y);
