// The graph tools: the linear fit and its statistics, the peak area with and without
// smoothing, the two-line chart style and its file, and the graph digitiser's maps.
#include "charts/two_line_chart_style.h"
#include "charts/mad_calculator.h"
#include "charts/peak_area.h"
#include "charts/graph_digitizer.h"
#include "foundation/streams.h"
#include "foundation/numerics.h"
#include "foundation/simple_helpers.h"
#include "platform/notifier.h"
#include "platform/paths.h"

#include "test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

class Tools : public ::testing::Test {
protected:
    void SetUp() override {
        prev = qv::SetNotifier(&notes);
        notes.quiet = true;
        qv::Paths::SetUserDataDir(qvtest::TempDir("graphtools-user"));
    }
    void TearDown() override {
        qv::SetNotifier(prev);
        qv::Paths::SetUserDataDir({});
    }
    qv::HeadlessNotifier notes;
    qv::Notifier* prev = nullptr;
};

namespace {

void Fill(TOriginGridCells& g, const std::vector<std::pair<std::string, std::string>>& rows) {
    for (int r = 1; r < g.RowCount(); ++r) g.SetCells(0, r, ""), g.SetCells(1, r, "");
    if (g.RowCount() < static_cast<int>(rows.size()) + 1) g.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i) {
        g.SetCells(0, static_cast<int>(i) + 1, rows[i].first);
        g.SetCells(1, static_cast<int>(i) + 1, rows[i].second);
    }
}

std::string Res(const TMAECalculatorCore& c, int row) { return c.ResultsGrid.Cells(1, row); }

} // namespace

TEST_F(Tools, LinearFitStatistics) {
    TMAECalculatorCore c;
    // Y = 2X: A 0, B 2, R 1, every deviation 0.
    Fill(c.SourceDataGrid, {{"1", "2"}, {"2", "4"}, {"3", "6"}});
    c.Calculate();
    EXPECT_EQ(Res(c, 1), "3");
    EXPECT_EQ(Res(c, 2), "0");
    EXPECT_EQ(Res(c, 3), "2");
    EXPECT_EQ(Res(c, 4), "1");
    EXPECT_EQ(Res(c, 7), "0");
    EXPECT_EQ(Res(c, 8), "0");
    // Two pairs: the line passes through both; SD and both intervals 0.
    Fill(c.SourceDataGrid, {{"1", "3"}, {"4", "9"}});
    c.Calculate();
    EXPECT_EQ(Res(c, 1), "2");
    EXPECT_EQ(Res(c, 3), "2");
    EXPECT_EQ(Res(c, 6), "0");
    EXPECT_EQ(Res(c, 9), "0");
    // Fixed slope 1 with Y = X + 0.5: A 0.5, no deviation, "-" for what is not computed.
    Fill(c.SourceDataGrid, {{"1", "1.5"}, {"2", "2.5"}, {"7", "7.5"}});
    c.FixBCheck.Checked = true;
    c.FixedbvalEdit.Text = "1";
    c.Calculate();
    EXPECT_EQ(Res(c, 2), "0.5");
    EXPECT_EQ(Res(c, 3), "1");
    for (int row : {4, 5, 6, 9, 10}) EXPECT_EQ(Res(c, row), "-") << row;
    EXPECT_EQ(Res(c, 7), "0");
    EXPECT_EQ(Res(c, 8), "0");
    c.FixedbvalEdit.Text = "x";
    EXPECT_THROW(c.Calculate(), EQuorvantaError);
    c.FixBCheck.Checked = false;
    // Refusals keep the results.
    const std::string before = Res(c, 2);
    const std::pair<std::vector<std::pair<std::string, std::string>>, const char*> refusals[] = {
        {{{"1", "2"}, {"2", "abc"}, {"3", "5"}}, "The sizes of X and Y tables are different."},
        {{{"1", "2"}}, "No data provided."},
        {{{"2", "1"}, {"2", "3"}, {"2", "4"}}, "All X values are equal: the slope cannot be fitted."}};
    for (const auto& [rows, text] : refusals) {
        Fill(c.SourceDataGrid, rows);
        notes.messages.clear();
        c.Calculate();
        ASSERT_EQ(notes.messages.size(), 1u) << text;
        EXPECT_EQ(notes.messages[0].text, text);
        EXPECT_EQ(Res(c, 2), before);
    }
}

TEST_F(Tools, LinearFitAgreesWithNumpyPolyfit) {
    // numpy.polyfit([0.5, 1.7, 2.2, 3.9, 5.1], [1.1, 2.9, 4.2, 7.7, 9.8], 1) (Debian's python3-numpy 1.24)
    TMAECalculatorCore c;
    Fill(c.SourceDataGrid, {{"0.5", "1.1"}, {"1.7", "2.9"}, {"2.2", "4.2"}, {"3.9", "7.7"}, {"5.1", "9.8"}});
    c.Calculate();
    EXPECT_NEAR(std::stod(Res(c, 3)), 1.945665261890, 1e-11);
    EXPECT_NEAR(std::stod(Res(c, 2)), -0.074382901866, 1e-11);
}

TEST_F(Tools, PeakAreaWithAndWithoutSmoothing) {
    TSpectrumPeakAreaCore p;
    Fill(p.SourceDataGrid, {{"X values", "Y values"}, {"1", "0"}, {"2", "1"}, {"3", "3"}, {"4", "1"}, {"5", "0"},
                            {"end", "here"}, {"9", "9"}});
    p.SetViewMode(1);
    ASSERT_EQ(p.FSourceValues.size(), 5u);
    EXPECT_DOUBLE_EQ(p.FSourceBegx, 1);
    EXPECT_DOUBLE_EQ(p.FSourceXStep, 1);
    p.Anchor2[0].X.Text = "2";
    p.Anchor2[0].Y.Text = "1";
    p.Anchor2[1].X.Text = "4";
    p.Anchor2[1].Y.Text = "1";
    p.DrawStraightBackground();
    EXPECT_EQ(p.FBackgroundValues, (std::vector<double>{0, 1, 1, 1, 0}));
    EXPECT_TRUE(p.EnterBackgroundCheck.Checked);
    p.SmoothCheck.Checked = false;
    p.CalculatePeakArea();
    EXPECT_DOUBLE_EQ(p.FArea, 2);
    EXPECT_EQ(p.PeakAreaEdit.Text, "2");
    // With smoothing: 81 samples at step 0.05 of both splines.
    p.SmoothCheck.Checked = true;
    p.CalculatePeakArea();
    ASSERT_EQ(p.FSmoothedSourceValues.size(), 81u);
    EXPECT_DOUBLE_EQ(p.FSmoothedXStep, 0.05);
    TSpline s, b;
    s.GetFromEqDistValues(std::vector<double>{0, 1, 3, 1, 0}, 1, 1);
    b.GetFromEqDistValues(std::vector<double>{0, 1, 1, 1, 0}, 1, 1);
    double sum = 0;
    for (int i = 0; i < 80; ++i) sum += 0.05 * (s.GetVal(1 + i * 0.05) - b.GetVal(1 + i * 0.05));
    EXPECT_NEAR(p.FArea, sum, 1e-12);
    // The rectangle sum is close to the spline's integral (Simpson over fine steps).
    double integral = 0;
    const int n = 4000;
    for (int i = 0; i <= n; ++i) {
        const double x = 1 + 4.0 * i / n, w = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        integral += w * (s.GetVal(x) - b.GetVal(x));
    }
    integral *= 4.0 / n / 3;
    EXPECT_NEAR(p.FArea, integral, 0.05);
    // Point 1 right of point 2: the window is empty and the area 0.
    p.Anchor2[0].X.Text = "5";
    p.DrawStraightBackground();
    p.SmoothCheck.Checked = false;
    p.CalculatePeakArea();
    EXPECT_DOUBLE_EQ(p.FArea, 0);
    // Unequal steps are refused with the message and no data.
    Fill(p.SourceDataGrid, {{"1", "0"}, {"2", "1"}, {"4", "3"}});
    notes.messages.clear();
    p.SetViewMode(1);
    EXPECT_TRUE(p.FSourceValues.empty());
    ASSERT_EQ(notes.messages.size(), 1u);
    EXPECT_EQ(notes.messages[0].text, "The X values must be equidistant!");
    // A second paste within 3 s goes to the graph.
    EXPECT_FALSE(p.PasteClick(10000, "1\t2\r\n2\t3\r\n"));
    EXPECT_TRUE(p.PasteClick(12000, "ignored"));
    EXPECT_EQ(p.Page, 1);
}

TEST_F(Tools, TwoLineStyleRoundTripAndRefusals) {
    TChart chart;
    chart.AddSeries(skPoint, "p");
    TChartSeries& l1 = chart.AddSeries(skLine, "a");
    chart.AddSeries(skBar, "b");
    TChartSeries& l2 = chart.AddSeries(skLine, "c");
    l1.Color = 0x0000FF;
    l2.Color = 0x00FF00;
    l2.Pointer.Pen = TChartPen(0x123456, 3, psDash);
    chart.Title.Text = {"Peak"};
    chart.LeftAxis().ValueFormat = "# ##0.###";
    T2LinesChartPrefs p;
    p.UpdateByChart(chart);
    EXPECT_EQ(p.FLine1Pen.Color, 0x0000FFu);
    EXPECT_EQ(p.FLine2Pen.Color, 0x00FF00u);
    EXPECT_EQ(p.FLine2PointsBorderPen.Color, 0x123456u);
    EXPECT_EQ(p.FLeftAxis.FLabelsDigNum, 3);
    EXPECT_EQ(p.FChartName, "Peak");
    const std::string file = (qvtest::TempDir("graphtools-style") / "customgraphstyle.dat").string();
    p.SaveToFile(file);
    T2LinesChartPrefs q;
    ASSERT_TRUE(q.LoadFromFile(file));
    EXPECT_TRUE(q == p);
    // A cut file is refused with a message and the style stays.
    const auto size = std::filesystem::file_size(file);
    std::filesystem::resize_file(file, size - 5);
    T2LinesChartPrefs r = q;
    r.FChartName = "kept";
    EXPECT_FALSE(r.LoadFromFile(file));
    EXPECT_EQ(r.FChartName, "kept");
    EXPECT_EQ(notes.messages.size(), 1u);
    EXPECT_FALSE(r.LoadFromFile(file + ".missing"));
    // A chart with one line series is neither read nor changed.
    TChart one;
    one.AddSeries(skLine, "only").Color = 0xABCDEF;
    T2LinesChartPrefs e = p;
    e.UpdateByChart(one);
    EXPECT_TRUE(e == p);
    p.UpdateChart(one);
    EXPECT_EQ(one.Series(0).Color, 0xABCDEFu);
    // Applied back, the lines take their pens.
    TChart other;
    other.AddSeries(skLine, "x");
    other.AddSeries(skLine, "y");
    p.UpdateChart(other);
    EXPECT_EQ(other.Series(0).Color, 0x0000FFu);
    EXPECT_EQ(other.Series(1).Pointer.Pen.Width, 3);
}

TEST_F(Tools, DigitiserMapsPicturePixelsToGraphValues) {
    TOldGraphsReaderCore d;
    TBitmap32 pic;
    pic.SetSize(600, 500);
    d.SetPicture(pic);
    d.SetImageSize(800, 600);
    d.SetOriginalSize();
    d.RefEdits[0] = {{"100"}, {"400"}, {"0"}, {"0"}};
    d.RefEdits[1] = {{"500"}, {"100"}, {"10"}, {"3"}};
    d.UpdateOriginalPoints();
    double x = 0, y = 0;
    ASSERT_TRUE(d.GetOrigGraphX(300, x));
    ASSERT_TRUE(d.GetOrigGraphY(250, y));
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_DOUBLE_EQ(y, 1.5);
    // A pick adds a row; at 2x zoom the image position maps back to the same pixel.
    d.FImageLeftClickMode = imlExtractAddPoint;
    d.LeftUp(300, 250);
    EXPECT_EQ(d.ExtrPointsGrid.Cells(0, 1), "5");
    EXPECT_EQ(d.ExtrPointsGrid.Cells(1, 1), "1.5");
    // Both points on one picture X: X is undefined ("-") while Y still works.
    d.RefEdits[1].PicX.Text = "100";
    d.LeftUp(300, 250);
    EXPECT_EQ(d.ExtrPointsGrid.Cells(0, 2), "-");
    EXPECT_EQ(d.ExtrPointsGrid.Cells(1, 2), "1.5");
    // Equal graph values: the table's points are not drawn back for that coordinate (no division by 0).
    d.RefEdits[1] = {{"500"}, {"100"}, {"0"}, {"3"}};
    d.UpdateOriginalPoints();
    double xb = 0, xk = 0, yb = 0, yk = 0;
    bool hx = true, hy = false;
    ASSERT_TRUE(d.CanRecountOrigCoordsToImage(xb, xk, yb, yk, hx, hy));
    EXPECT_FALSE(hx);
    EXPECT_TRUE(hy);
    EXPECT_NO_THROW(d.UpdateCurImage());
    // "Set reference point 2 (X only)" on point 1's row: the empty Picture Y gets y + 1.
    d.RefEdits[1] = {{""}, {""}, {"10"}, {"3"}};
    d.FImageLeftClickMode = imlPickPoint2X;
    d.LeftUp(450, 400);
    EXPECT_EQ(d.RefEdits[1].PicX.Text, "450");
    EXPECT_EQ(d.RefEdits[1].PicY.Text, "401");
    EXPECT_EQ(d.FImageLeftClickMode, imlNope);
    // A zoom rectangle dragged up or to the left does nothing.
    d.FImageLeftClickMode = imlZoom;
    d.LeftDown(300, 300);
    d.MouseMove(200, 200, true, false);
    d.LeftUp(200, 200);
    EXPECT_DOUBLE_EQ(d.FBitmapScaleData.ScaleK, 1);
    d.LeftDown(100, 100);
    d.MouseMove(300, 250, true, false);
    d.LeftUp(300, 250);
    EXPECT_GT(d.FBitmapScaleData.ScaleK, 1);
    // A picture smaller than the image at natural size: no scroll bars.
    d.SetOriginalSize();
    EXPECT_FALSE(d.XScroll.Enabled);
    EXPECT_FALSE(d.YScroll.Enabled);
    d.ZoomBy(2);
    EXPECT_TRUE(d.XScroll.Enabled);
}
