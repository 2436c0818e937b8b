// The chart model: automatic and manual ranges, the axis that refuses an
// inverted range, value <-> pixel mapping, layout, shapes, hit tests, zoom.
#include "charts/chart.h"
#include "charts/chart_layout.h"
#include "foundation/simple_helpers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Fixed text sizes: 6 pixels a character, 12 pixels a line.
class FixedMeasure final : public TChartTextMeasure {
public:
    int TextWidth(const TFontData&, const std::string& t) const override { return 6 * static_cast<int>(t.size()); }
    int TextHeight(const TFontData&) const override { return 12; }
};

int CountShapes(const TChartDrawing& d, TChartShapeKind kind, TColor fill) {
    return static_cast<int>(std::count_if(d.Shapes.begin(), d.Shapes.end(),
                                          [&](const TChartShape& s) { return s.Kind == kind && s.Fill == fill; }));
}

} // namespace

TEST(Chart, AutomaticRangesFollowTheSeriesOnEachAxis) {
    TChart c;
    TChartSeries& bars = c.AddSeries(skBar, "sticks");
    bars.HorizAxis = aTopAxis;
    bars.AddXY(1000, 5);
    bars.AddXY(2000, 10);
    TChartSeries& line = c.AddSeries(skLine, "curve");
    line.HorizAxis = aBothHorizAxis;
    line.AddXY(900, -1);
    line.AddXY(2100, 3);
    // Sticks stand on 0; the top axis sees both series, the bottom one only the curve.
    EXPECT_DOUBLE_EQ(c.LeftAxis().Minimum(), -1);
    EXPECT_DOUBLE_EQ(c.LeftAxis().Maximum(), 10);
    EXPECT_DOUBLE_EQ(c.TopAxis().Minimum(), 900);
    EXPECT_DOUBLE_EQ(c.BottomAxis().Maximum(), 2100);
    line.Active = false;
    EXPECT_DOUBLE_EQ(c.TopAxis().Minimum(), 1000);
    EXPECT_DOUBLE_EQ(c.LeftAxis().Minimum(), 0);
    // Switching to manual keeps the range in force.
    c.LeftAxis().SetAutomatic(false);
    bars.AddXY(3000, 50);
    EXPECT_DOUBLE_EQ(c.LeftAxis().Maximum(), 10);
}

TEST(Chart, AxisRefusesAnInvertedRangeAndScaleChartKeepsOrder) {
    TChart c;
    TChartAxis& a = c.BottomAxis();
    a.SetMinMax(0, 10);
    EXPECT_THROW(a.SetMinimum(11), EQuorvantaError);
    EXPECT_THROW(a.SetMaximum(-1), EQuorvantaError);
    EXPECT_DOUBLE_EQ(a.Minimum(), 0);
    EXPECT_DOUBLE_EQ(a.Maximum(), 10);
    // The foundation's fitting works on the chart through its axis interface.
    TChartSeries& s = c.AddSeries(skLine, "s");
    s.AddXY(100, 1);
    s.AddXY(200, 3);
    ScaleChart(c, s, 0.05, 0.05, 0.05, 0.05);
    EXPECT_DOUBLE_EQ(c.BottomAxis().Minimum(), 95);
    EXPECT_DOUBLE_EQ(c.BottomAxis().Maximum(), 205);
    EXPECT_DOUBLE_EQ(c.LeftAxis().Minimum(), 0.9);
    EXPECT_FALSE(c.LeftAxis().Automatic());
}

TEST(Chart, MappingFollowsTheLayoutAndInversion) {
    TChart c;
    c.BottomAxis().SetMinMax(0, 100);
    c.LeftAxis().SetMinMax(0, 10);
    FixedMeasure m;
    LayoutChart(c, 600, 400, m);
    const TChartAxis& b = c.BottomAxis();
    EXPECT_EQ(b.CalcPosValue(0), c.PlotLeft);
    EXPECT_EQ(b.CalcPosValue(100), c.PlotRight);
    EXPECT_EQ(c.LeftAxis().CalcPosValue(0), c.PlotBottom);
    EXPECT_EQ(c.LeftAxis().CalcPosValue(10), c.PlotTop);
    EXPECT_NEAR(b.CalcPosPoint(b.CalcPosValue(37.5)), 37.5, 100.0 / (c.PlotRight - c.PlotLeft));
    c.BottomAxis().Inverted = true;
    LayoutChart(c, 600, 400, m);
    EXPECT_EQ(c.BottomAxis().CalcPosValue(0), c.PlotRight);
    // Room is left for the axis labels and titles.
    EXPECT_GT(c.PlotLeft, 600 * 3 / 100);
    EXPECT_LT(c.PlotBottom, 400 - 400 * 4 / 100);
}

TEST(Chart, LabelsTicksAndFormats) {
    TChart c;
    TChartAxis& b = c.BottomAxis();
    b.SetMinMax(0, 4000);
    b.ValueFormat = "# ##0.##";
    FixedMeasure m;
    LayoutChart(c, 800, 400, m);
    const std::vector<double> v = b.LabelValues(40);
    ASSERT_GE(v.size(), 3u);
    EXPECT_DOUBLE_EQ(v.front(), 0);
    EXPECT_DOUBLE_EQ(v.back(), 4000);
    // Axis labels are not grouped: "2 900 3 000" on a crowded axis reads as other numbers.
    EXPECT_EQ(b.LabelText(1000), "1000");
    b.ValueFormat = "#,##0.###";
    EXPECT_EQ(b.LabelText(2900.5), "2900.5");
    EXPECT_EQ(b.LabelText(-12345), "-12345");
    b.ValueFormat = "# ##0.##";
    // A desired increment is kept while its labels fit, widened when they would not.
    b.Increment = 500;
    EXPECT_DOUBLE_EQ(b.CalcIncrement(40), 500);
    b.Increment = 1;
    EXPECT_GT(b.CalcIncrement(40), 100);
}

TEST(Chart, AWholeNumberAxisLabelsAndTicksWholeNumbersOnly) {
    TChart c;
    TChartAxis& b = c.BottomAxis();
    b.SetMinMax(0.8, 5.2);
    FixedMeasure m;
    const auto whole = [](double v) { return std::fabs(v - std::round(v)) < 1e-9; };
    LayoutChart(c, 800, 400, m);
    const std::vector<double> free = b.LabelValues(20);
    EXPECT_FALSE(std::all_of(free.begin(), free.end(), whole)) << "a free axis labels fractions when they fit";
    b.WholeNumbers = true;
    const std::vector<double> v = b.LabelValues(20);
    EXPECT_EQ(v, (std::vector<double>{1, 2, 3, 4, 5}));
    // Minor ticks only where whole numbers lie between the labels.
    b.MinorTickCount = 3;
    EXPECT_EQ(b.MinorTicksBetween(1), 0);
    EXPECT_EQ(b.MinorTicksBetween(2), 1);
    EXPECT_EQ(b.MinorTicksBetween(4), 3);
    EXPECT_EQ(b.MinorTicksBetween(5), 0);
    EXPECT_EQ(b.MinorTicksBetween(10), 1);
    b.WholeNumbers = false;
    EXPECT_EQ(b.MinorTicksBetween(1), 3);
    // Every tick the drawing puts on the whole-number axis sits on a whole number.
    b.WholeNumbers = true;
    c.AddSeries(skLine, "steps").AddXY(1, 0);
    const TChartDrawing d = BuildChartDrawing(c, 800, 400, m);
    int ticks = 0;
    for (const TChartShape& s : d.Shapes) {
        if (s.Kind != cskLine || s.Points.size() != 2 || s.Points[0].x != s.Points[1].x) continue;
        if (s.Points[0].y != b.PosAxis) continue;  // a tick hangs from the axis line
        ++ticks;
        const double at = b.CalcPosPoint(s.Points[0].x);  // to the pixel
        EXPECT_NEAR(at, std::round(at), 0.01);
    }
    EXPECT_GE(ticks, 5);
}

// The labels an axis draws (its texts beside the plot, not rotated as its title is), each with
// the value at its place on the axis.
std::vector<std::pair<std::string, double>> DrawnAxisLabels(const TChartDrawing& d, const TChartAxis& a) {
    std::vector<std::pair<std::string, double>> labels;
    for (const TChartShape& s : d.Shapes) {
        if (s.Kind != cskText || s.Angle != 0) continue;
        const TChartPixel p = s.Points[0];
        if (a.Horizontal() && p.y > d.PlotBottom) labels.emplace_back(s.Text, a.CalcPosPoint(p.x));
        if (!a.Horizontal() && p.x < d.PlotLeft) labels.emplace_back(s.Text, a.CalcPosPoint(p.y));
    }
    return labels;
}

// A label shows as many digits as its neighbours need to differ, whatever the axis's format
// (the RMS gradients of a relaxed scan read 0.00003 five times under "#,##0.#####"), and a power
// of ten where that would take more than six decimals: every label reads as the value it marks.
TEST(Chart, EveryAxisLabelReadsAsTheValueItMarks) {
    struct TCase {
        const char* what;
        double lo, hi;
        const char* format;
    };
    const TCase cases[] = {{"RMS gradients of a scan", -0.0000018, 0.0000375, "#,##0.#####"},
                           {"energies in hartree", -76.4191, -76.4183, "#,##0.####"},
                           {"tiny values", 2.1e-9, 9.6e-9, "#,##0.###"},
                           {"negative and positive", -0.00042, 0.00017, "# ##0.##"},
                           {"plain numbers", 0, 4000, "# ##0.##"}};
    FixedMeasure m;
    for (const TCase& t : cases)
        for (const bool horizontal : {false, true}) {
            TChart c;
            TChartAxis& a = horizontal ? c.BottomAxis() : c.LeftAxis();
            a.SetMinMax(t.lo, t.hi);
            a.ValueFormat = t.format;
            const TChartDrawing d = BuildChartDrawing(c, 700, 500, m);
            const auto labels = DrawnAxisLabels(d, a);
            const std::string what = std::string(t.what) + (horizontal ? ", bottom axis" : ", left axis");
            ASSERT_GE(labels.size(), 3u) << what;
            const double step = std::fabs(labels[1].second - labels[0].second);
            const double pixel = (t.hi - t.lo) / a.IAxisSize();
            for (const auto& [text, at] : labels)
                EXPECT_NEAR(std::stod(text), at, 2 * pixel + step * 1e-3) << what << ": " << text;
            for (size_t i = 1; i < labels.size(); ++i) EXPECT_NE(labels[i].first, labels[i - 1].first) << what;
        }
    TChart c;
    c.LeftAxis().ValueFormat = "#,##0.#####";
    EXPECT_EQ(c.LeftAxis().LabelText(0.000034, 0.000002), "0.000034");
    EXPECT_EQ(c.LeftAxis().LabelText(0.00004, 0.000002), "0.000040");
    EXPECT_EQ(c.LeftAxis().LabelText(3.4e-9, 2e-10), "3.4E-9");
    EXPECT_EQ(c.LeftAxis().LabelText(0.5, 0.5), "0.5") << "the format suffices";
}

TEST(Chart, ShapesSticksPerPointColoursMarksAndHiddenBorder) {
    TChart c;
    TChartSeries& bars = c.AddSeries(skBar, "sticks");
    bars.CustomBarSize = 2;
    bars.ColorEachPoint = true;
    bars.AddXY(1000, 5, "", clRed);
    bars.AddXY(2000, 10);
    bars.Color = clBlack;
    bars.Marks.Visible = true;
    bars.Marks.Style = smsXValue;
    bars.ValueFormat = "#,##0.000";
    TChartSeries& border = c.AddSeries(skPoint, "border");
    border.Pointer.Visible = false;
    border.AddXY(0, 0);
    border.AddXY(3000, 20);
    FixedMeasure m;
    const TChartDrawing d = BuildChartDrawing(c, 640, 480, m);
    EXPECT_EQ(CountShapes(d, cskRect, clRed), 1);
    EXPECT_EQ(CountShapes(d, cskRect, clBlack), 1);
    // The border series draws nothing but fixes the ranges.
    EXPECT_DOUBLE_EQ(c.BottomAxis().Maximum(), 3000);
    EXPECT_DOUBLE_EQ(c.LeftAxis().Maximum(), 20);
    int marks = 0;
    for (const TChartShape& s : d.Shapes) marks += s.Kind == cskText && (s.Text == "1,000.000" || s.Text == "2,000.000");
    EXPECT_EQ(marks, 2);
}

TEST(Chart, HitTestsOfSticksLevelsPointsAndLines) {
    TChart c;
    TChartSeries& bars = c.AddSeries(skBar, "sticks");
    bars.CustomBarSize = 2;
    bars.AddXY(1000, 5);
    bars.AddXY(2000, 10);
    TChartSeries& pts = c.AddSeries(skPoint, "points");
    pts.AddXY(1500, 8);
    TChartSeries& line = c.AddSeries(skLine, "line");
    line.Pointer.Visible = false;
    line.AddXY(0, 0);
    line.AddXY(3000, 0);
    c.BottomAxis().SetMinMax(0, 3000);
    c.LeftAxis().SetMinMax(0, 10);
    FixedMeasure m;
    LayoutChart(c, 640, 480, m);
    const TChartAxis& h = c.BottomAxis();
    const TChartAxis& v = c.LeftAxis();
    EXPECT_EQ(SeriesClicked(c, bars, h.CalcPosValue(2000), v.CalcPosValue(5)), 1);
    EXPECT_EQ(SeriesClicked(c, bars, h.CalcPosValue(2000) + 2, v.CalcPosValue(5)), 1);
    EXPECT_EQ(SeriesClicked(c, bars, h.CalcPosValue(1000), v.CalcPosValue(7)), -1);  // above the stick
    EXPECT_EQ(SeriesClicked(c, pts, h.CalcPosValue(1500) + 3, v.CalcPosValue(8)), 0);
    EXPECT_EQ(SeriesClicked(c, line, h.CalcPosValue(2900), v.CalcPosValue(0) - 2), 1);
    pts.Clickable = false;
    EXPECT_EQ(SeriesClicked(c, pts, h.CalcPosValue(1500), v.CalcPosValue(8)), -1);
    TChart levels;
    TChartSeries& hb = levels.AddSeries(skHorizBar, "levels");
    hb.BarOrigin = 0.2;
    hb.CustomBarSize = 1;
    hb.AddXY(0.8, -0.3);
    levels.BottomAxis().SetMinMax(-0.5, 1.5);
    levels.LeftAxis().SetMinMax(-1, 1);
    LayoutChart(levels, 400, 400, m);
    EXPECT_EQ(SeriesClicked(levels, hb, levels.BottomAxis().CalcPosValue(0.5), levels.LeftAxis().CalcPosValue(-0.3)), 0);
    EXPECT_EQ(SeriesClicked(levels, hb, levels.BottomAxis().CalcPosValue(1.0), levels.LeftAxis().CalcPosValue(-0.3)), -1);
}

TEST(Chart, ZoomUndoAndScroll) {
    TChart c;
    TChartSeries& s = c.AddSeries(skLine, "s");
    s.AddXY(0, 0);
    s.AddXY(100, 10);
    FixedMeasure m;
    LayoutChart(c, 600, 400, m);
    const TChartAxis& b = c.BottomAxis();
    c.ZoomRect(b.CalcPosValue(20), c.LeftAxis().CalcPosValue(8), b.CalcPosValue(60), c.LeftAxis().CalcPosValue(2));
    EXPECT_TRUE(c.Zoomed());
    EXPECT_NEAR(c.BottomAxis().Minimum(), 20, 0.5);
    EXPECT_NEAR(c.BottomAxis().Maximum(), 60, 0.5);
    EXPECT_NEAR(c.LeftAxis().Minimum(), 2, 0.1);
    LayoutChart(c, 600, 400, m);
    const double before = c.BottomAxis().Minimum();
    c.ScrollBy(-10, 0);  // dragged to the left: later values come in
    EXPECT_GT(c.BottomAxis().Minimum(), before);
    c.UndoZoom();
    EXPECT_FALSE(c.Zoomed());
    EXPECT_TRUE(c.BottomAxis().Automatic());
    EXPECT_DOUBLE_EQ(c.BottomAxis().Maximum(), 100);
}
