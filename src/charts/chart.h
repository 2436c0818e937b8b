#pragma once
// The program's chart: series of lines, points, sticks at real x and horizontal
// level bars, with marks, per-point colours and labels; four axes with ranges,
// inversion, titles, ticks, grids and label formats; a title and a legend.
// The program computes every curve and range itself; the chart keeps what it is
// given, maps values to pixels after a layout (chart_layout.h) and zooms and
// scrolls its axes. Windows paint it with the view of charts/ui.
#include "foundation/graphics_records.h"
#include "foundation/chart_axis_fit.h"

#include <memory>
#include <string>
#include <vector>

// No colour: nothing is painted.
constexpr TColor clNone = 0x1FFFFFFF;
// A point without a colour of its own takes the series colour.
constexpr TColor clTeeColor = 0x20000000;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clGreen = 0x008000;
constexpr TColor clGray = 0x808080;
constexpr TColor clSilver = 0xC0C0C0;
constexpr TColor clInfoBk = TColor(0xFF000018u);

// A pen of the chart: the stored pen and whether it is drawn.
struct TChartPen : TPenData {
    bool Visible = true;

    TChartPen() = default;
    TChartPen(TColor color, int width = 1, TPenStyle style = psSolid, bool visible = true) : Visible(visible) {
        Color = color;
        Width = width;
        Style = style;
    }
    TPenData& Data() { return *this; }
    const TPenData& Data() const { return *this; }
    bool operator==(const TChartPen&) const = default;
};

// Series kinds. Only skLine counts as a line series for the chart styles and only skBar as a
// bar series; fast lines and points do not.
enum TSeriesKind { skLine, skFastLine, skPoint, skBar, skHorizBar };

// Marker shapes of points, by ordinal.
enum TSeriesPointerStyle {
    pstRectangle, pstCircle, pstTriangle, pstDownTriangle, pstCross, pstDiagCross, pstStar, pstDiamond, pstSmallDot
};
constexpr int SeriesPointerStylesCount = 9;

// Stick shapes, by ordinal.
enum TBarStyle {
    barRectangle, barPyramid, barInvPyramid, barCylinder, barEllipse, barArrow, barRectGradient, barCone
};
constexpr int BarStylesCount = 8;

// What a mark shows: the y value, the x value or the point's label.
enum TSeriesMarksStyle { smsValue, smsXValue, smsLabel };

enum THorizAxis { aTopAxis, aBottomAxis, aBothHorizAxis };
enum TVertAxis { aLeftAxis, aRightAxis, aBothVertAxis };

struct TChartPoint {
    double X = 0;
    double Y = 0;
    TColor Color = clTeeColor;
    std::string Label;
    bool BreakBefore = false;  // a line series does not join this point to the one before
};

struct TSeriesMarks {
    bool Visible = false;
    TSeriesMarksStyle Style = smsValue;
    TColor BackColor = clInfoBk;
    bool Transparent = false;
    TFontData Font;
    TChartPen Frame{clBlack};
    TChartPen Arrow{clWhite};
    // Pixels from the point to the mark: up for values above the origin, down when negative.
    int ArrowLength = 8;
    // Marks outside the plot are not drawn.
    bool Clip = false;
    // The arrow is cut at the plot rectangle.
    bool ArrowClip = false;
    // Each box centred on its point, without an arrow; boxes of one column that would cover
    // each other are moved apart along it, in the order of their points.
    bool CentredApart = false;
};

struct TSeriesPointer {
    bool Visible = true;
    int Style = pstRectangle;
    int HorizSize = 4;
    int VertSize = 4;
    TColor Color = clTeeColor; // fill; clTeeColor: the series colour
    TChartPen Pen{clBlack};
};

class TChartSeries : public TScaledSeries {
public:
    TChartSeries(TSeriesKind kind, std::string title);

    TSeriesKind Kind;
    std::string Title;
    bool Active = true;
    TColor Color = clRed;
    bool ShowInLegend = true;
    bool ColorEachPoint = false;
    bool Clickable = true;
    THorizAxis HorizAxis = aBottomAxis;
    TVertAxis VertAxis = aLeftAxis;
    TChartPen LinePen{clBlack};
    TSeriesPointer Pointer;
    TSeriesMarks Marks;
    // Number format of the marks (FormatFloat pictures).
    std::string ValueFormat = "#,##0.###";
    // Sticks and levels.
    int BarStyle = barRectangle;
    int CustomBarSize = 0;       // pixels; 0: BarWidthPercent of the plot width per point
    int BarWidthPercent = 70;
    TChartPen BarPen{clBlack};
    double BarOrigin = 0;        // where sticks (y) or levels (x) start
    std::vector<TChartPoint> Points;

    bool IsLineSeries() const { return Kind == skLine; }
    bool IsBarSeries() const { return Kind == skBar; }
    bool IsHorizBar() const { return Kind == skHorizBar; }
    bool OnTopAxis() const { return HorizAxis != aBottomAxis; }
    bool OnBottomAxis() const { return HorizAxis != aTopAxis; }
    bool OnLeftAxis() const { return VertAxis != aRightAxis; }
    bool OnRightAxis() const { return VertAxis != aLeftAxis; }

    int Count() const override { return static_cast<int>(Points.size()); }
    double XValue(int index) const override { return Points[static_cast<size_t>(index)].X; }
    double YValue(int index) const override { return Points[static_cast<size_t>(index)].Y; }
    void Clear() { Points.clear(); }
    int AddXY(double x, double y, const std::string& label = {}, TColor color = clTeeColor);
    // The point's own colour when the series colours each point and the point has one, else the series colour.
    TColor PointColor(int index) const;
    // The text of the point's mark by the marks style.
    std::string MarkText(int index) const;
    // Range of the values on the horizontal and the vertical axis, sticks and levels from their origin;
    // false when the series has no point.
    bool HorizRange(double& lo, double& hi) const;
    bool VertRange(double& lo, double& hi) const;
};

class TChart;

// A chart axis. With Automatic on, the range follows the series on the axis (the
// chart keeps minimum <= maximum); otherwise it is what was set. Like the chart
// component the program was written for, an axis refuses a minimum above its
// maximum and a maximum below its minimum (EQuorvantaError).
class TChartAxis : public TScaledAxis {
public:
    TChartAxis(TChart& chart, bool horizontal, bool otherside);

    bool Visible = true;
    bool Inverted = false;
    std::string TitleCaption;
    TFontData TitleFont;
    bool LabelsVisible = true;
    TFontData LabelsFont;
    std::string ValueFormat = "#,##0.###";
    int LabelsSeparation = 10;  // percent of the label size kept free between labels
    double Increment = 0;       // desired step between labels; 0: the chart chooses
    bool WholeNumbers = false;  // labels and ticks only at whole numbers (an axis of step numbers)
    int MinorTickCount = 3;
    int TickLength = 4;
    int MinorTickLength = 2;
    TChartPen Ticks{clGray};
    TChartPen MinorTicks{clGray};
    TChartPen Grid{clGray, 1, psDot};
    TChartPen MinorGrid{clGray, 1, psDot, false};
    TChartPen AxisPen{clBlack};
    int StartPosition = 0;      // percent of the plot where the axis starts and ends
    int EndPosition = 100;

    bool Horizontal() const { return FHorizontal; }
    bool OtherSide() const { return FOtherSide; }

    double Minimum() const override;
    double Maximum() const override;
    void SetMinimum(double value) override;
    void SetMaximum(double value) override;
    bool Automatic() const override { return FAutomatic; }
    void SetAutomatic(bool value) override;
    bool AutomaticMinimum() const override { return FAutomaticMinimum; }
    void SetAutomaticMinimum(bool value) override;
    bool AutomaticMaximum() const override { return FAutomaticMaximum; }
    void SetAutomaticMaximum(bool value) override;
    // Manual range in one step (the maximum first raised so no step is refused).
    void SetMinMax(double minvalue, double maxvalue);

    // Pixels of the axis after the last layout (left to right, top to bottom).
    int IStartPos = 0;
    int IEndPos = 0;
    int PosAxis = 0;  // pixel row (horizontal axes) or column (vertical axes) of the axis line
    int IAxisSize() const { return IEndPos - IStartPos; }
    // Range used by the last layout (what pixels map to).
    double IMinimum = 0;
    double IMaximum = 1;
    // Takes the current range for the mapping (the layout calls it).
    void FixRange();
    // Value to pixel and back, by the range of the last layout.
    double CalcPosValueF(double value) const;
    int CalcPosValue(double value) const;
    double CalcPosPoint(double pixel) const;

    // Every label value of the range with the axis step for a label size (pixels along the axis).
    std::vector<double> LabelValues(int labelsize) const;
    double CalcIncrement(int labelsize) const;
    // Minor ticks between two labels a step apart: MinorTickCount, or on a whole-number axis the
    // most, not above it, that fall on whole numbers.
    int MinorTicksBetween(double step) const;
    // A label of values `step` apart: the value format, with more decimals where it would show
    // neighbours alike, as a power of ten beyond six decimals (step 0: the format alone).
    std::string LabelText(double value, double step = 0) const;

private:
    bool AutoRange(double& lo, double& hi) const;
    TChart& FChart;
    bool FHorizontal;
    bool FOtherSide;
    bool FAutomatic = true;
    bool FAutomaticMinimum = true;
    bool FAutomaticMaximum = true;
    double FMinimum = 0;
    double FMaximum = 0;
};

struct TChartTitle {
    std::vector<std::string> Text;
    TFontData Font;
    TColor Color = clNone;  // the title box; clNone: transparent
    bool Visible = true;
};

struct TChartLegend {
    bool Visible = false;
    TFontData Font;
    TColor Color = clWhite;
};

// An axis range kept to undo a zoom.
struct TAxisRangeState {
    bool Automatic = true, AutomaticMinimum = true, AutomaticMaximum = true;
    double Minimum = 0, Maximum = 0;
};

class TChart : public TScaledChart {
public:
    TChart();
    TChart(const TChart&) = delete;
    TChart& operator=(const TChart&) = delete;

    TColor Color = clWhite;
    TChartTitle Title;
    TChartLegend Legend;
    bool FrameVisible = true;
    TChartPen Frame{clBlack};
    // Free margins around the plot, percent of the chart size.
    int MarginLeft = 3, MarginTop = 4, MarginRight = 3, MarginBottom = 4;

    TChartAxis& LeftAxis() override { return FLeft; }
    TChartAxis& BottomAxis() override { return FBottom; }
    TChartAxis& TopAxis() { return FTop; }
    TChartAxis& RightAxis() { return FRight; }
    const TChartAxis& LeftAxis() const { return FLeft; }
    const TChartAxis& BottomAxis() const { return FBottom; }
    const TChartAxis& TopAxis() const { return FTop; }
    const TChartAxis& RightAxis() const { return FRight; }
    TChartAxis* Axes(int i);  // 0 left, 1 top, 2 right, 3 bottom

    int SeriesCount() const { return static_cast<int>(FSeries.size()); }
    TChartSeries& Series(int i) { return *FSeries[static_cast<size_t>(i)]; }
    const TChartSeries& Series(int i) const { return *FSeries[static_cast<size_t>(i)]; }
    TChartSeries& AddSeries(TSeriesKind kind, const std::string& title);
    // The horizontal and the vertical axis a series hangs on (its first one when on both).
    const TChartAxis& SeriesHorizAxis(const TChartSeries& s) const;
    const TChartAxis& SeriesVertAxis(const TChartSeries& s) const;

    // Size of the last layout and the plot rectangle in it.
    int Width = 0, Height = 0;
    int PlotLeft = 0, PlotTop = 0, PlotRight = 0, PlotBottom = 0;
    bool InPlot(int x, int y) const { return x >= PlotLeft && x <= PlotRight && y >= PlotTop && y <= PlotBottom; }

    // Zoom into a pixel rectangle (every axis), undo it, scroll by pixels.
    void ZoomRect(int x0, int y0, int x1, int y1);
    void ZoomByFactor(double factor);  // about the plot centre; 2 halves the ranges
    void UndoZoom();
    void ScrollBy(int dx, int dy);
    bool Zoomed() const { return FZoomed; }
    // Every axis back to automatic ranges; forgets the zoom.
    void ResetAxes();

private:
    void SaveZoomState();
    TChartAxis FLeft, FTop, FRight, FBottom;
    std::vector<std::unique_ptr<TChartSeries>> FSeries;
    bool FZoomed = false;
    TAxisRangeState FSavedRanges[4];
};

// The frame typed in the chart frame dialog: the bottom and the top axis take the x range, the
// left axis the y range, all made manual with the maximum raised first (the right axis is not
// touched). A minimum above its maximum is refused: false, and no axis changes.
bool SetChartFrame(TChart& chart, double xmin, double xmax, double ymin, double ymax);
