/*
 * Turns a chart into a flat list of pixel shapes and finds the point of a series under a mouse
 * position. LayoutChart comes first: it takes margins, title, legend and axis room off the chart
 * to get the plot rectangle and fixes the range and pixel span of the axes. The drawing helpers
 * then append shapes through one shared TBuilder, and list order is paint order, back to front.
 * SeriesClicked makes no layout of its own and answers by the last one, so it needs a LayoutChart
 * or BuildChartDrawing before it.
 */
#include "charts/chart_layout.h"

#include <algorithm>
#include <cmath>

// Character height in pixels. A negative Height is that height already, a positive one is a cell
// height of which four fifths are taken (20 gives 16), and 0 falls back to the point size, rounded
// to nearest: size 10 at 96 per inch is (960 + 36) / 72 = 13.
int FontPixelHeight(const TFontData& font) {
    if (font.Height < 0) return -font.Height;
    if (font.Height > 0) return std::max(1, font.Height * 4 / 5);
    return std::max(1, (font.Size * (font.PixelsPerInch > 0 ? font.PixelsPerInch : 96) + 36) / 72);
}

// Estimate without a real font: 0.6 of the pixel height per byte of the text, so a character
// stored in several bytes counts several times. Five bytes at 13 pixels give 39.
int TApproxTextMeasure::TextWidth(const TFontData& font, const std::string& text) const {
    return static_cast<int>(std::lround(0.6 * FontPixelHeight(font) * static_cast<double>(text.size())));
}

int TApproxTextMeasure::TextHeight(const TFontData& font) const {
    return static_cast<int>(std::lround(1.2 * FontPixelHeight(font)));
}

namespace chartdraw_detail {

// Holds references only, so the chart, the measure and the drawing must outlive it.
struct TBuilder {
    TChart& chart;
    const TChartTextMeasure& m;
    TChartDrawing& d;

    // The result refers to the last element of the shape list, so fill it in before the next Add,
    // which may move the elements.
    TChartShape& Add(TChartShapeKind kind, const TChartPen& pen, TColor fill, std::vector<TChartPixel> pts, bool clip) {
        d.Shapes.push_back({});
        TChartShape& s = d.Shapes.back();
        s.Kind = kind;
        s.Pen = pen;
        s.Fill = fill;
        s.Points = std::move(pts);
        s.Clip = clip;
        return s;
    }
    // A hidden pen adds no shape at all, so callers pass their pens without testing them.
    void Line(const TChartPen& pen, int x0, int y0, int x1, int y1, bool clip = false) {
        if (pen.Visible) Add(cskLine, pen, clNone, {{x0, y0}, {x1, y1}}, clip);
    }
    // (cx, cy) is the centre of the text, not a corner; callers therefore add half the measured
    // size to an edge.
    void Text(const std::string& text, const TFontData& font, int cx, int cy, int angle = 0, bool clip = false) {
        if (text.empty()) return;
        TChartShape& s = Add(cskText, TChartPen{}, clNone, {{cx, cy}}, clip);
        s.Text = text;
        s.Font = font;
        s.Angle = angle;
    }
};

// Room an axis takes beside the plot: ticks, labels and title (0 when hidden).
int AxisRoom(const TChartAxis& a, const TChartTextMeasure& m) {
    if (!a.Visible) return 0;
    // DrawAxis adds up the same ticks, gaps and text sizes to place labels and title. Change both
    // together, or the text leaves the room kept here.
    int room = std::max(a.TickLength, 0) + 2;
    if (a.LabelsVisible) {
        if (a.Horizontal()) {
            room += m.TextHeight(a.LabelsFont) + 2;
        } else {
            int w = 0;
            const int size = m.TextHeight(a.LabelsFont);
            // The width of a vertical axis's labels depends on its range and step, so IMinimum,
            // IMaximum and the pixel span must be set first, which PlaceAxes does. The size passed
            // is the one LabelSize returns for a vertical axis, so the labels measured are the
            // ones drawn.
            const double step = a.CalcIncrement(size);
            for (double v : a.LabelValues(size)) w = std::max(w, m.TextWidth(a.LabelsFont, a.LabelText(v, step)));
            room += w + 4;
        }
    }
    if (!a.TitleCaption.empty()) room += m.TextHeight(a.TitleFont) + 4;
    return room;
}

// Pixels one label takes along the axis: the text height on a vertical axis, the widest expected
// text on a horizontal one. DrawAxis and DrawGrid both choose their values by it, which keeps grid
// lines on the labelled ticks.
int LabelSize(const TChartAxis& a, const TChartTextMeasure& m) {
    if (!a.Horizontal()) return m.TextHeight(a.LabelsFont);
    // Widest of the labels at both ends of the range, with the decimals the step they give needs
    // (a wider label gives a step no finer, so its labels fit).
    auto widest = [&](double step) {
        // The width of "0.0" and the 1 are lower limits, so a very short label does not give a
        // size near zero and far too many steps.
        return std::max({m.TextWidth(a.LabelsFont, a.LabelText(a.IMinimum, step)),
                         m.TextWidth(a.LabelsFont, a.LabelText(a.IMaximum, step)), m.TextWidth(a.LabelsFont, "0.0"), 1});
    };
    // The step depends on the label width and the decimals of a label on the step. The width
    // without extra decimals gives a first step, and the labels are then measured again with the
    // decimals that step asks for.
    const int plain = widest(0);
    return std::max(plain, widest(a.CalcIncrement(plain)));
}

// Spreads the four axes over the current plot rectangle, so it must run again whenever that
// rectangle changes. Positions are percentages of the plot: with the plot from 50 to 450, an axis
// from 0 to 50 percent covers pixels 50 to 250.
void PlaceAxes(TChart& c) {
    const int w = c.PlotRight - c.PlotLeft, h = c.PlotBottom - c.PlotTop;
    for (int i = 0; i < 4; ++i) {
        TChartAxis& a = *c.Axes(i);
        if (a.Horizontal()) {
            a.IStartPos = c.PlotLeft + w * a.StartPosition / 100;
            a.IEndPos = c.PlotLeft + w * a.EndPosition / 100;
            a.PosAxis = a.OtherSide() ? c.PlotTop : c.PlotBottom;
        } else {
            a.IStartPos = c.PlotTop + h * a.StartPosition / 100;
            a.IEndPos = c.PlotTop + h * a.EndPosition / 100;
            a.PosAxis = a.OtherSide() ? c.PlotRight : c.PlotLeft;
        }
        // From here on pixels map to this copy of the range; a later change of the axis range
        // shows only after the next layout.
        a.FixRange();
    }
}

// The 6 spare pixels hold the 2 extra pixels of the title box in DrawTitle and leave 4 between the
// box and what lies below.
int TitleHeight(const TChart& c, const TChartTextMeasure& m) {
    if (!c.Title.Visible || c.Title.Text.empty()) return 0;
    return static_cast<int>(c.Title.Text.size()) * m.TextHeight(c.Title.Font) + 6;
}

// The entries are series indexes in series order. LegendWidth and DrawLegend both use this list,
// so the room kept and the box drawn agree on which series count.
std::vector<int> LegendItems(const TChart& c) {
    std::vector<int> items;
    if (!c.Legend.Visible) return items;
    for (int i = 0; i < c.SeriesCount(); ++i)
        if (c.Series(i).Active && c.Series(i).ShowInLegend) items.push_back(i);
    return items;
}

int LegendWidth(const TChart& c, const TChartTextMeasure& m) {
    const std::vector<int> items = LegendItems(c);
    if (items.empty()) return 0;
    int w = 0;
    for (int i : items) w = std::max(w, m.TextWidth(c.Legend.Font, c.Series(i).Title));
    // 34 is the 8 pixels of gap that DrawLegend takes off again, 22 for the colour box to the left
    // of the text and 4 to the right of it.
    return w + 34;
}

} // namespace chartdraw_detail

// Axis room and plot size depend on each other: the labels of a vertical axis follow from its
// length, which the horizontal axes shorten. Two passes settle this closely enough without looping
// until nothing changes.
void LayoutChart(TChart& c, int width, int height, const TChartTextMeasure& m) {
    using namespace chartdraw_detail;
    c.Width = std::max(width, 1);
    c.Height = std::max(height, 1);
    // Margins are percentages in whole pixels: 3 percent of a width of 800 gives a left edge of 24
    // and a right edge of 776. The title and the legend come off these edges before any axis room
    // does.
    int left = c.Width * c.MarginLeft / 100, right = c.Width - c.Width * c.MarginRight / 100;
    int top = c.Height * c.MarginTop / 100 + TitleHeight(c, m), bottom = c.Height - c.Height * c.MarginBottom / 100;
    right -= LegendWidth(c, m);
    // First pass with the whole inner area, so the labels of the vertical axes can be measured.
    c.PlotLeft = left;
    // At least one pixel is kept in both directions, here and in the passes below, so a small
    // window or wide labels cannot turn the plot inside out.
    c.PlotRight = std::max(left + 1, right);
    c.PlotTop = top;
    c.PlotBottom = std::max(top + 1, bottom);
    // Each pass measures the room on the plot as it stands but subtracts it from the fixed inner
    // edges. Subtracting from the previous plot would count the room twice.
    for (int pass = 0; pass < 2; ++pass) {
        PlaceAxes(c);
        const int l = AxisRoom(c.LeftAxis(), m), r = AxisRoom(c.RightAxis(), m);
        const int t = AxisRoom(c.TopAxis(), m), b = AxisRoom(c.BottomAxis(), m);
        c.PlotLeft = left + l;
        c.PlotRight = std::max(c.PlotLeft + 1, right - r);
        c.PlotTop = top + t;
        c.PlotBottom = std::max(c.PlotTop + 1, bottom - b);
    }
    // The second pass moved the plot after the axes were placed, so they are placed once more on
    // the final rectangle.
    PlaceAxes(c);
}

namespace chartdraw_detail {

void DrawAxis(TBuilder& b, const TChartAxis& a) {
    if (!a.Visible) return;
    const TChart& c = b.chart;
    const int labelsize = LabelSize(a, b.m);
    const std::vector<double> values = a.LabelValues(labelsize);
    const double step = a.CalcIncrement(labelsize);
    // Outwards from the plot: left and top axes go to smaller pixels.
    const int out = a.OtherSide() ? (a.Horizontal() ? -1 : 1) : (a.Horizontal() ? 1 : -1);
    auto along = [&](double v) { return a.CalcPosValue(v); };
    auto tick = [&](const TChartPen& pen, int len, double v) {
        const int p = along(v);
        if (a.Horizontal()) b.Line(pen, p, a.PosAxis, p, a.PosAxis + out * len);
        else b.Line(pen, a.PosAxis, p, a.PosAxis + out * len, p);
    };
    // The billionth of a step allows for rounding in the added-up values; without it a minor tick
    // right at an end of the range could be lost.
    auto inrange = [&](double v) { return v >= a.IMinimum - 1e-9 * step && v <= a.IMaximum + 1e-9 * step; };
    std::vector<double> minors;
    const int minorcount = a.MinorTicksBetween(step);
    if (minorcount > 0 && step > 0 && !values.empty()) {
        // Three minor ticks in a step of 10 stand 10 / 4 = 2.5 apart, at 2.5, 5 and 7.5. The loop
        // starts one step before the first label and ends after the last, because the range may
        // reach beyond both; inrange drops what falls outside.
        const double ms = step / (minorcount + 1);
        for (double v = values.front() - step; v <= values.back() + step; v += step)
            for (int k = 1; k <= minorcount; ++k)
                if (inrange(v + k * ms)) minors.push_back(v + k * ms);
    }
    b.Line(a.AxisPen, a.Horizontal() ? a.IStartPos : a.PosAxis, a.Horizontal() ? a.PosAxis : a.IStartPos,
           a.Horizontal() ? a.IEndPos : a.PosAxis, a.Horizontal() ? a.PosAxis : a.IEndPos);
    for (double v : minors) tick(a.MinorTicks, a.MinorTickLength, v);
    for (double v : values) tick(a.Ticks, a.TickLength, v);
    // Distance from the axis line to the next text, summed as in AxisRoom: first the ticks, then
    // the labels, so the title lands beyond both.
    int room = std::max(a.TickLength, 0) + 2;
    if (a.LabelsVisible) {
        const int th = b.m.TextHeight(a.LabelsFont);
        int widest = 0;
        for (double v : values) {
            const std::string t = a.LabelText(v, step);
            const int tw = b.m.TextWidth(a.LabelsFont, t);
            widest = std::max(widest, tw);
            const int p = along(v);
            if (a.Horizontal()) b.Text(t, a.LabelsFont, p, a.PosAxis + out * (room + th / 2));
            else b.Text(t, a.LabelsFont, a.PosAxis + out * (room + 2 + tw / 2), p);
        }
        room += a.Horizontal() ? th + 2 : widest + 4;
    }
    if (!a.TitleCaption.empty()) {
        const int th = b.m.TextHeight(a.TitleFont);
        const int mid = (a.IStartPos + a.IEndPos) / 2;
        if (a.Horizontal()) b.Text(a.TitleCaption, a.TitleFont, mid, a.PosAxis + out * (room + 2 + th / 2));
        else b.Text(a.TitleCaption, a.TitleFont, a.PosAxis + out * (room + 2 + th / 2), mid, 90);
    }
    (void)c;
}

void DrawGrid(TBuilder& b, const TChartAxis& a) {
    if (!a.Visible) return;
    const TChart& c = b.chart;
    const std::vector<double> values = a.LabelValues(LabelSize(a, b.m));
    // Grid lines cross the whole plot, even when the axis itself takes only a part of it by its
    // start and end positions.
    auto across = [&](const TChartPen& pen, double v) {
        const int p = a.CalcPosValue(v);
        if (a.Horizontal()) b.Line(pen, p, c.PlotTop, p, c.PlotBottom);
        else b.Line(pen, c.PlotLeft, p, c.PlotRight, p);
    };
    // The step is read off the first two labels. With fewer than two it stays 0 and the minor grid
    // is left out.
    const double step = values.size() >= 2 ? values[1] - values[0] : 0;
    const int minorcount = a.MinorTicksBetween(step);
    if (a.MinorGrid.Visible && minorcount > 0 && values.size() >= 2) {
        const double ms = step / (minorcount + 1);
        for (double v = values.front() - step; v <= values.back(); v += step)
            for (int k = 1; k <= minorcount; ++k)
                if (v + k * ms >= a.IMinimum && v + k * ms <= a.IMaximum) across(a.MinorGrid, v + k * ms);
    }
    if (a.Grid.Visible)
        for (double v : values) across(a.Grid, v);
}

void DrawPointer(TBuilder& b, const TChartSeries& s, int i, int px, int py) {
    const TSeriesPointer& p = s.Pointer;
    // The sizes are half extents: 4 makes a marker reach 4 pixels to both sides of its point, 8 in
    // total.
    const int hx = std::max(1, p.HorizSize), hy = std::max(1, p.VertSize);
    // Colouring by point wins over the pointer's own colour; PointColor falls back to the series
    // colour for a point without one.
    const TColor fill = p.Color == clTeeColor || s.ColorEachPoint ? s.PointColor(i) : p.Color;
    TChartPen pen = p.Pen;
    switch (p.Style) {
    case pstCircle: b.Add(cskEllipse, pen, fill, {{px - hx, py - hy}, {px + hx, py + hy}}, true); break;
    case pstTriangle: b.Add(cskPolygon, pen, fill, {{px - hx, py + hy}, {px, py - hy}, {px + hx, py + hy}}, true); break;
    case pstDownTriangle: b.Add(cskPolygon, pen, fill, {{px - hx, py - hy}, {px, py + hy}, {px + hx, py - hy}}, true); break;
    // Crosses and stars consist of lines and have no area to fill, so the pen takes the fill
    // colour. With a hidden pen these shapes add nothing.
    case pstCross:
        pen.Color = fill;
        b.Line(pen, px - hx, py, px + hx, py, true);
        b.Line(pen, px, py - hy, px, py + hy, true);
        break;
    case pstDiagCross:
        pen.Color = fill;
        b.Line(pen, px - hx, py - hy, px + hx, py + hy, true);
        b.Line(pen, px - hx, py + hy, px + hx, py - hy, true);
        break;
    case pstStar:
        pen.Color = fill;
        b.Line(pen, px - hx, py, px + hx, py, true);
        b.Line(pen, px, py - hy, px, py + hy, true);
        b.Line(pen, px - hx, py - hy, px + hx, py + hy, true);
        b.Line(pen, px - hx, py + hy, px + hx, py - hy, true);
        break;
    case pstDiamond: b.Add(cskPolygon, pen, fill, {{px, py - hy}, {px + hx, py}, {px, py + hy}, {px - hx, py}}, true); break;
    // A fixed dot that ignores the pointer's sizes and its pen.
    case pstSmallDot: b.Add(cskRect, TChartPen{fill}, fill, {{px, py}, {px + 1, py + 1}}, true); break;
    // Style is a plain int, so the rectangle also serves values outside the enumeration.
    default: b.Add(cskRect, pen, fill, {{px - hx, py - hy}, {px + hx, py + hy}}, true); break;
    }
}

// Pixel rectangle of a stick (x0 < x1, y0 < y1).
void BarRect(const TChart& c, const TChartSeries& s, int i, int& x0, int& y0, int& x1, int& y1) {
    // DrawBar and SeriesClicked share this rectangle, so a click hits what was drawn.
    const TChartAxis& h = c.SeriesHorizAxis(s);
    const TChartAxis& v = c.SeriesVertAxis(s);
    const TChartPoint& p = s.Points[static_cast<size_t>(i)];
    if (s.IsHorizBar()) {
        const int plot = c.PlotBottom - c.PlotTop;
        const int t = s.CustomBarSize > 0 ? s.CustomBarSize
                                          : std::max(1, plot * s.BarWidthPercent / 100 / std::max(1, s.Count()));
        const int cy = v.CalcPosValue(p.Y);
        x0 = h.CalcPosValue(s.BarOrigin);
        x1 = h.CalcPosValue(p.X);
        y0 = cy - t / 2;
        y1 = y0 + t;
    } else {
        const int plot = c.PlotRight - c.PlotLeft;
        // Without a set size the sticks share a percentage of the plot: 400 pixels, 70 percent and
        // 10 points give 400 * 70 / 100 / 10 = 28 pixels each, and never less than 1.
        const int w = s.CustomBarSize > 0 ? s.CustomBarSize
                                          : std::max(1, plot * s.BarWidthPercent / 100 / std::max(1, s.Count()));
        const int cx = h.CalcPosValue(p.X);
        x0 = cx - w / 2;
        x1 = x0 + w;
        y0 = v.CalcPosValue(s.BarOrigin);
        y1 = v.CalcPosValue(p.Y);
    }
    // Values below the origin and inverted axes give the edges in reverse order. A value equal to
    // the origin leaves both edges on the same pixel.
    if (x0 > x1) std::swap(x0, x1);
    if (y0 > y1) std::swap(y0, y1);
}

void DrawBar(TBuilder& b, const TChartSeries& s, int i) {
    int x0, y0, x1, y1;
    BarRect(b.chart, s, i, x0, y0, x1, y1);
    const TColor fill = s.PointColor(i);
    TChartPen pen = s.BarPen;
    if (!pen.Visible) {
        // Without a border the fill covers the whole rectangle.
        pen = TChartPen{fill};
        // The constructor makes a pen visible by default, so it is hidden again; the shape still
        // carries the fill colour in its pen.
        pen.Visible = false;
    }
    const bool up = s.IsHorizBar() || s.Points[static_cast<size_t>(i)].Y >= s.BarOrigin;
    const int cx = (x0 + x1) / 2;
    const int tip = up ? y0 : y1, base = up ? y1 : y0;
    // Level bars are plain rectangles whatever their BarStyle says, so tip and base matter to
    // vertical sticks only.
    switch (s.IsHorizBar() ? int(barRectangle) : s.BarStyle) {
    case barPyramid:
    case barCone: b.Add(cskPolygon, pen, fill, {{x0, base}, {cx, tip}, {x1, base}}, true); break;
    case barInvPyramid: b.Add(cskPolygon, pen, fill, {{x0, tip}, {cx, base}, {x1, tip}}, true); break;
    case barEllipse: b.Add(cskEllipse, pen, fill, {{x0, y0}, {x1, y1}}, true); break;
    case barArrow: {
        // The head is as long as the stick is wide, but no longer than the stick itself. A stick
        // 20 wide from y 200 up to 100 has its neck at 120 and a shaft set in 5 pixels on both
        // sides.
        const int head = std::min(std::max(2, (x1 - x0)), std::abs(y1 - y0));
        const int neck = up ? tip + head : tip - head;
        const int q = (x1 - x0) / 4;
        b.Add(cskPolygon, pen, fill,
              {{x0 + q, base}, {x0 + q, neck}, {x0, neck}, {cx, tip}, {x1, neck}, {x1 - q, neck}, {x1 - q, base}}, true);
        break;
    }
    // Styles without a case of their own, such as the cylinder and the gradient, are drawn as a
    // plain rectangle.
    default: b.Add(cskRect, pen, fill, {{x0, y0}, {x1, y1}}, true); break;
    }
}

void DrawSeries(TBuilder& b, const TChartSeries& s) {
    if (!s.Active || s.Points.empty()) return;
    const TChart& c = b.chart;
    const TChartAxis& h = c.SeriesHorizAxis(s);
    const TChartAxis& v = c.SeriesVertAxis(s);
    switch (s.Kind) {
    case skBar:
    case skHorizBar:
        for (int i = 0; i < s.Count(); ++i) DrawBar(b, s, i);
        return;
    case skLine:
    case skFastLine:
        if (s.LinePen.Visible && s.Count() >= 2) {
            TChartPen pen = s.LinePen;
            // The pen gives width and style only; its own colour is replaced by that of the series
            // or, below, of the point.
            pen.Color = s.Color;
            if (s.ColorEachPoint) {
                for (int i = 1; i < s.Count(); ++i) {
                    if (s.Points[static_cast<size_t>(i)].BreakBefore) continue;
                    // A segment takes the colour of the point it leads to, so the first point's
                    // colour shows only in its marker.
                    pen.Color = s.PointColor(i);
                    b.Line(pen, h.CalcPosValue(s.XValue(i - 1)), v.CalcPosValue(s.YValue(i - 1)), h.CalcPosValue(s.XValue(i)),
                           v.CalcPosValue(s.YValue(i)), true);
                }
            } else {
                // One polyline per run of joined points.
                std::vector<TChartPixel> pts;
                for (const TChartPoint& p : s.Points) {
                    if (p.BreakBefore && !pts.empty()) {
                        // A run of one point has no line to draw. The clear that follows brings
                        // the moved-from list back to a known empty state for the next run.
                        if (pts.size() >= 2) b.Add(cskPolyline, pen, clNone, std::move(pts), true);
                        pts.clear();
                    }
                    pts.push_back({h.CalcPosValue(p.X), v.CalcPosValue(p.Y)});
                }
                if (pts.size() >= 2) b.Add(cskPolyline, pen, clNone, std::move(pts), true);
            }
        }
        // Fast lines stop here without markers; a normal line goes on so that its markers lie over
        // it.
        if (s.Kind == skFastLine) return;
        [[fallthrough]];
    case skPoint:
        if (!s.Pointer.Visible) return;
        for (int i = 0; i < s.Count(); ++i) DrawPointer(b, s, i, h.CalcPosValue(s.XValue(i)), v.CalcPosValue(s.YValue(i)));
        return;
    }
}

// Centres wanted in ascending order moved apart to at least `pitch` each, in their order, each
// as near its wanted place as the others let it be, all within lo..hi: a run of marks that would
// overlap is centred on the mean of its wants, then the marks past an end move in. Marks that
// cannot fit between the ends are centred between them.
std::vector<double> SpreadCentres(const std::vector<double>& wants, double pitch, double lo, double hi) {
    // Marks that were pushed together, spaced exactly one pitch apart, so the centre of the first
    // one and the count describe the whole run.
    struct TRun {
        size_t first, count;
        double start;  // the centre of its first mark
    };
    std::vector<TRun> runs;
    for (size_t i = 0; i < wants.size(); ++i) {
        TRun r{i, 1, wants[i]};
        // Merging can move the start of a run up into the one before, so the test repeats until
        // the gap is wide enough or no run is left.
        while (!runs.empty() && r.start - (runs.back().start + (runs.back().count - 1) * pitch) < pitch) {
            const TRun p = runs.back();
            runs.pop_back();
            r = {p.first, p.count + r.count, 0};
            // The start is the mean of the wants, each less its offset in the run. Wants of 100
            // and 105 at a pitch of 20 give (100 + 85) / 2 = 92.5, so the centres are 92.5 and
            // 112.5, around the same mean of 102.5.
            for (size_t k = 0; k < r.count; ++k) r.start += wants[r.first + k] - k * pitch;
            r.start /= r.count;
        }
        runs.push_back(r);
    }
    std::vector<double> at(wants.size());
    // For an empty list the size less one in the span below would wrap round.
    if (at.empty()) return at;
    for (const TRun& r : runs)
        for (size_t k = 0; k < r.count; ++k) at[r.first + k] = r.start + k * pitch;
    // Moving in the marks past an end keeps them as near their wants as the ends let them be.
    const double span = pitch * static_cast<double>(at.size() - 1);
    // Limits for a centre less its offset. Three marks 20 apart between 10 and 100 span 40, so the
    // limits are 10 and 60 and the last centre stays at or below 100. When the span is too long
    // both limits coincide and the marks stand evenly about the middle.
    const double first = span > hi - lo ? (lo + hi - span) / 2 : lo, last = std::max(first, hi - span);
    for (size_t k = 0; k < at.size(); ++k) at[k] = std::clamp(at[k] - k * pitch, first, last) + k * pitch;
    return at;
}

// A mark's box and text with its centre at (cx, cy).
void MarkBox(TBuilder& b, const TSeriesMarks& mk, const std::string& text, int cx, int cy) {
    const int tw = b.m.TextWidth(mk.Font, text) + 4, bh = b.m.TextHeight(mk.Font) + 2;
    const int top = cy - bh / 2;
    // The right edge is the left edge plus the full width, so an odd width loses no pixel to
    // halving: 31 runs from cx - 15 to cx + 16. The box is not clipped at the plot.
    b.Add(cskRect, mk.Frame, mk.Transparent ? clNone : mk.BackColor, {{cx - tw / 2, top}, {cx - tw / 2 + tw, top + bh}},
          false);
    b.Text(text, mk.Font, cx, top + bh / 2);
}

// Marks centred on their points; marks of one column that would cover each other move apart
// along it, the lower point's mark kept below.
void DrawCentredMarks(TBuilder& b, const TChartSeries& s) {
    const TChart& c = b.chart;
    const TChartAxis& h = c.SeriesHorizAxis(s);
    const TChartAxis& v = c.SeriesVertAxis(s);
    struct TMark {
        int i, x, y;
    };
    std::vector<TMark> marks;
    for (int i = 0; i < s.Count(); ++i) {
        const TChartPoint& p = s.Points[static_cast<size_t>(i)];
        const int ax = h.CalcPosValue(p.X), ay = v.CalcPosValue(p.Y);
        if (s.MarkText(i).empty() || ax < c.PlotLeft || ax > c.PlotRight) continue;
        // Without Clip, the mark of a point above or below the plot is kept, and SpreadCentres
        // moves it to the nearest place inside.
        if (s.Marks.Clip && (ay < c.PlotTop || ay > c.PlotBottom)) continue;
        marks.push_back({i, ax, ay});
    }
    // By column, top to bottom; of points at one height the later one above.
    std::sort(marks.begin(), marks.end(), [](const TMark& l, const TMark& r) {
        return l.x != r.x ? l.x < r.x : l.y != r.y ? l.y < r.y : l.i > r.i;
    });
    // One pixel more than the box height, so neighbouring boxes stay apart.
    const double pitch = b.m.TextHeight(s.Marks.Font) + 3;
    // Each box lies inside the plot's frame with a margin.
    const int bh = b.m.TextHeight(s.Marks.Font) + 2, margin = 2;
    // The two halves of the box height match how MarkBox places a box about its centre, also when
    // the height is odd.
    const double lo = c.PlotTop + margin + bh / 2, hi = c.PlotBottom - margin - (bh - bh / 2);
    // A column is one exact pixel x. Marks a pixel or more apart sideways are spread independently
    // of each other.
    for (size_t first = 0; first < marks.size();) {
        size_t last = first;
        while (last < marks.size() && marks[last].x == marks[first].x) ++last;
        std::vector<double> wants;
        for (size_t k = first; k < last; ++k) wants.push_back(marks[k].y);
        const std::vector<double> at = SpreadCentres(wants, pitch, lo, hi);
        for (size_t k = first; k < last; ++k)
            MarkBox(b, s.Marks, s.MarkText(marks[k].i), marks[k].x, static_cast<int>(std::lround(at[k - first])));
        first = last;
    }
}

void DrawMarks(TBuilder& b, const TChartSeries& s) {
    if (!s.Active || !s.Marks.Visible) return;
    if (s.Marks.CentredApart) {
        DrawCentredMarks(b, s);
        return;
    }
    const TChart& c = b.chart;
    const TChartAxis& h = c.SeriesHorizAxis(s);
    const TChartAxis& v = c.SeriesVertAxis(s);
    const TSeriesMarks& mk = s.Marks;
    const int th = b.m.TextHeight(mk.Font);
    for (int i = 0; i < s.Count(); ++i) {
        const std::string text = s.MarkText(i);
        if (text.empty()) continue;
        const TChartPoint& p = s.Points[static_cast<size_t>(i)];
        int ax = h.CalcPosValue(p.X), ay = v.CalcPosValue(p.Y);
        int dir = -1; // upwards
        if (s.IsBarSeries() && p.Y < s.BarOrigin) dir = 1;
        // Marks left or right of the plot are dropped in any case; Clip decides only about those
        // above and below.
        if (ax < c.PlotLeft || ax > c.PlotRight) continue;
        if (mk.Clip && (ay < c.PlotTop || ay > c.PlotBottom)) continue;
        // An ArrowLength of 8 at a normal point gives -8, so the mark sits above; at a stick below
        // its origin it gives 8 and the mark sits below. The box touches the arrow's end with its
        // near edge.
        const int len = mk.ArrowLength * dir;  // negative lengths point the other way
        const int ey = ay + len;
        if (mk.Arrow.Visible && len != 0) b.Line(mk.Arrow, ax, ay, ax, ey, mk.ArrowClip);
        const int bh = th + 2;
        const int boxtop = len <= 0 ? ey - bh : ey;
        MarkBox(b, mk, text, ax, boxtop + bh / 2);
    }
}

void DrawLegend(TBuilder& b) {
    const TChart& c = b.chart;
    const std::vector<int> items = LegendItems(c);
    if (items.empty()) return;
    // Takes off the gap included in LegendWidth, which stays free to the left of the box.
    const int w = LegendWidth(c, b.m) - 8, th = b.m.TextHeight(c.Legend.Font) + 2;
    // The right edge is worked out as in LayoutChart, before the legend's width was taken off
    // there; the two must agree or the box leaves its room.
    const int right = c.Width - c.Width * c.MarginRight / 100, x0 = right - w;
    const int y0 = c.PlotTop;
    b.Add(cskRect, TChartPen{clBlack}, c.Legend.Color, {{x0, y0}, {right, y0 + th * static_cast<int>(items.size()) + 4}},
          false);
    int y = y0 + 2;
    for (int i : items) {
        const TChartSeries& s = c.Series(i);
        b.Add(cskRect, TChartPen{clBlack}, s.Color, {{x0 + 4, y + 3}, {x0 + 18, y + th - 3}}, false);
        const int tw = b.m.TextWidth(c.Legend.Font, s.Title);
        b.Text(s.Title, c.Legend.Font, x0 + 22 + tw / 2, y + th / 2);
        y += th;
    }
}

void DrawTitle(TBuilder& b) {
    const TChart& c = b.chart;
    if (!c.Title.Visible || c.Title.Text.empty()) return;
    const int th = b.m.TextHeight(c.Title.Font);
    int w = 0;
    for (const std::string& t : c.Title.Text) w = std::max(w, b.m.TextWidth(c.Title.Font, t));
    // The title starts at the top margin, where LayoutChart kept its room, and is centred on the
    // whole chart, not on the plot.
    const int top = c.Height * c.MarginTop / 100, cx = c.Width / 2;
    const int h = th * static_cast<int>(c.Title.Text.size()) + 2;
    if (c.Title.Color != clNone)
        b.Add(cskRect, TChartPen{c.Title.Color}, c.Title.Color, {{cx - w / 2 - 4, top}, {cx + w / 2 + 4, top + h}}, false);
    int y = top + 1 + th / 2;
    for (const std::string& t : c.Title.Text) {
        b.Text(t, c.Title.Font, cx, y);
        y += th;
    }
}

} // namespace chartdraw_detail

// The chart is not const because the layout stores the plot rectangle and the axis mapping in it;
// SeriesClicked reads them later.
TChartDrawing BuildChartDrawing(TChart& chart, int width, int height, const TChartTextMeasure& measure) {
    using namespace chartdraw_detail;
    LayoutChart(chart, width, height, measure);
    TChartDrawing d;
    d.Width = chart.Width;
    d.Height = chart.Height;
    d.PlotLeft = chart.PlotLeft;
    d.PlotTop = chart.PlotTop;
    d.PlotRight = chart.PlotRight;
    d.PlotBottom = chart.PlotBottom;
    TBuilder b{chart, measure, d};
    TChartPen none;
    none.Visible = false;
    b.Add(cskRect, none, chart.Color, {{0, 0}, {chart.Width, chart.Height}}, false);
    // Grids lie under the curves; the frame and the axes cover curve ends at the plot's edge;
    // marks come after all series, so no curve hides them.
    for (int i = 0; i < 4; ++i) DrawGrid(b, *chart.Axes(i));
    for (int i = 0; i < chart.SeriesCount(); ++i) DrawSeries(b, chart.Series(i));
    if (chart.FrameVisible && chart.Frame.Visible)
        b.Add(cskRect, chart.Frame, clNone, {{chart.PlotLeft, chart.PlotTop}, {chart.PlotRight, chart.PlotBottom}}, false);
    for (int i = 0; i < 4; ++i) DrawAxis(b, *chart.Axes(i));
    for (int i = 0; i < chart.SeriesCount(); ++i) DrawMarks(b, chart.Series(i));
    DrawLegend(b);
    DrawTitle(b);
    return d;
}

// Returns the index of the point hit, or -1 for a miss and for a series that is inactive or not
// clickable.
int SeriesClicked(const TChart& c, const TChartSeries& s, int x, int y) {
    if (!s.Active || !s.Clickable) return -1;
    const TChartAxis& h = c.SeriesHorizAxis(s);
    const TChartAxis& v = c.SeriesVertAxis(s);
    if (s.IsBarSeries() || s.IsHorizBar()) {
        for (int i = 0; i < s.Count(); ++i) {
            int x0, y0, x1, y1;
            chartdraw_detail::BarRect(c, s, i, x0, y0, x1, y1);
            // Two pixels of slack across the stick's thickness make sticks of a pixel or so easy
            // to hit; its length gets none. Where sticks overlap, the first in point order is
            // returned.
            const int slackx = s.IsHorizBar() ? 0 : 2, slacky = s.IsHorizBar() ? 2 : 0;
            if (x >= x0 - slackx && x <= x1 + slackx && y >= y0 - slacky && y <= y1 + slacky) return i;
        }
        return -1;
    }
    const bool markers = s.Kind == skPoint || (s.Kind == skLine && s.Pointer.Visible);
    // Of the marks under the mouse, the nearest on the screen; of equally near ones, the one drawn
    // last, which lies on top (a scan that comes back to its first value has two marks there).
    int nearest = -1;
    double nearestdist = 0;
    for (int i = 0; markers && i < s.Count(); ++i) {
        const int px = h.CalcPosValue(s.XValue(i)), py = v.CalcPosValue(s.YValue(i));
        // A marker is hit within its own half size, but at least 2 pixels, so tiny markers stay
        // reachable.
        if (std::abs(px - x) > std::max(2, s.Pointer.HorizSize) || std::abs(py - y) > std::max(2, s.Pointer.VertSize))
            continue;
        // Distances use unrounded positions, which tells apart points that share a pixel.
        const double dx = h.CalcPosValueF(s.XValue(i)) - x, dy = v.CalcPosValueF(s.YValue(i)) - y;
        const double dist = dx * dx + dy * dy;
        if (nearest < 0 || dist <= nearestdist) {
            nearest = i;
            nearestdist = dist;
        }
    }
    // Markers go before the line, so a click on a marker is not taken for a segment that passes
    // nearby.
    if (nearest >= 0) return nearest;
    if ((s.Kind == skLine || s.Kind == skFastLine) && s.LinePen.Visible) {
        for (int i = 1; i < s.Count(); ++i) {
            const double ax = h.CalcPosValueF(s.XValue(i - 1)), ay = v.CalcPosValueF(s.YValue(i - 1));
            const double bx = h.CalcPosValueF(s.XValue(i)), by = v.CalcPosValueF(s.YValue(i));
            const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
            // The share of the way along the segment at which the mouse is nearest, held between
            // its ends. Two points on one spot have no length to divide by, so 0 is taken.
            const double t = len2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0) : 0;
            const double ex = ax + t * dx - x, ey = ay + t * dy - y;
            // Within 3 pixels of the line, compared as squares, the nearer end is returned. On a
            // segment from (0, 0) to (100, 0), a click at (30, 2) gives t = 0.3 and a squared
            // distance of 4, hence the first point.
            if (ex * ex + ey * ey <= 9) return t < 0.5 ? i - 1 : i;
        }
    }
    return -1;
}
