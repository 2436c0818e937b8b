// The chart view offscreen: sticks and curves in pixels, SVG read back by Qt's
// renderer, PNG and SVG together on the clipboard, zoom by mouse and keys.
#include "charts/ui/chart_view.h"
#include "platform/clipboard.h"

#include <gtest/gtest.h>

#include "chart_ui_events.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

namespace {

// A chart of two red sticks and a blue curve on fixed ranges.
void FillChart(TChart& c) {
    TChartSeries& sticks = c.AddSeries(skBar, "sticks");
    sticks.Color = clRed;
    sticks.CustomBarSize = 3;
    sticks.BarPen.Visible = false;
    sticks.AddXY(1000, 8);
    sticks.AddXY(2000, 4);
    TChartSeries& curve = c.AddSeries(skLine, "curve");
    curve.Color = 0xFF0000;
    curve.LinePen.Width = 2;
    curve.Pointer.Visible = false;
    for (int x = 500; x <= 2500; x += 50) curve.AddXY(x, 2);
    c.BottomAxis().SetMinMax(500, 2500);
    c.LeftAxis().SetMinMax(0, 10);
    c.Title.Text = {"Test chart"};
}

int CountColour(const QImage& img, QColor colour, int x0, int x1, int y0, int y1) {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) n += img.pixelColor(x, y) == colour;
    return n;
}

} // namespace

TEST(ChartView, SticksAndCurveInPixels) {
    TChart c;
    FillChart(c);
    const QImage img = ChartToImage(c, 640, 400);
    const int x = c.BottomAxis().CalcPosValue(1000);
    const int ytop = c.LeftAxis().CalcPosValue(8), ybase = c.LeftAxis().CalcPosValue(0);
    // The stick is red from its base to its height, three pixels wide, and white beside.
    EXPECT_EQ(img.pixelColor(x, (ytop + ybase) / 2), QColor(Qt::red));
    EXPECT_GE(CountColour(img, Qt::red, x - 3, x + 3, (ytop + ybase) / 2, (ytop + ybase) / 2), 3);
    EXPECT_EQ(img.pixelColor(x + 7, (ytop + ybase) / 2 + 1), QColor(Qt::white));
    EXPECT_EQ(img.pixelColor(x, ytop - 4), QColor(Qt::white));
    // The curve runs blue across the plot at y = 2.
    const int yc = c.LeftAxis().CalcPosValue(2);
    EXPECT_GT(CountColour(img, Qt::blue, c.PlotLeft, c.PlotRight, yc - 1, yc + 1), (c.PlotRight - c.PlotLeft) / 2);
}

TEST(ChartView, SvgIsReadBackByQt) {
    TChart c;
    FillChart(c);
    const QByteArray svg = ChartToSvg(c, 640, 400);
    ASSERT_FALSE(svg.isEmpty());
    QSvgRenderer r(svg);
    ASSERT_TRUE(r.isValid());
    EXPECT_EQ(r.viewBox(), QRect(0, 0, 640, 400));
    QImage img(640, 400, QImage::Format_ARGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    r.render(&p);
    p.end();
    const int x = c.BottomAxis().CalcPosValue(1000), y = c.LeftAxis().CalcPosValue(4);
    EXPECT_GT(CountColour(img, Qt::red, x - 3, x + 3, y, y), 0);
}

TEST(ChartView, ClipboardHoldsPngAndSvgTogether) {
    TChart c;
    FillChart(c);
    // Through the seam's memory form: one call, every format.
    qv::Clipboard* qt = &qv::GetClipboard();
    qv::MemoryClipboard mem;
    qv::SetClipboard(&mem);
    CopyChartToClipboard(c, 320, 200);
    qv::SetClipboard(qt);
    ASSERT_EQ(mem.formats.size(), 2u);
    EXPECT_EQ(mem.formats[0].mimeType, "image/svg+xml");
    EXPECT_EQ(mem.formats[1].mimeType, "image/png");
    EXPECT_EQ(mem.image.width, 320);
    // And through Qt's clipboard, which keeps them side by side.
    CopyChartToClipboard(c, 320, 200);
    const QMimeData* m = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(m, nullptr);
    EXPECT_TRUE(m->hasFormat("image/svg+xml"));
    EXPECT_TRUE(m->hasFormat("image/png"));
    EXPECT_TRUE(m->hasImage());
    QImage png;
    ASSERT_TRUE(png.loadFromData(m->data("image/png"), "PNG"));
    EXPECT_EQ(png.size(), QSize(320, 200));
    EXPECT_TRUE(QSvgRenderer(m->data("image/svg+xml")).isValid());
}

TEST(ChartView, MouseZoomUndoScrollAndKeys) {
    TChart c;
    FillChart(c);
    TChartView v(c);
    v.resize(640, 400);
    v.show();
    charttest::ShowAndSettle(&v);
    int zooms = 0, undos = 0, moves = 0, ups = 0;
    v.OnZoom = [&] { ++zooms; };
    v.OnUndoZoom = [&] { ++undos; };
    v.OnMouseMove = [&](int, int) { ++moves; };
    v.OnMouseUp = [&](int, int, bool left) { ups += left; };
    v.EnsureLayout();
    const QPoint a(c.BottomAxis().CalcPosValue(1000), c.LeftAxis().CalcPosValue(9));
    const QPoint b(c.BottomAxis().CalcPosValue(2000), c.LeftAxis().CalcPosValue(1));
    charttest::Press(&v, a);
    charttest::Move(&v, b);
    charttest::Release(&v, b);
    EXPECT_EQ(zooms, 1);
    EXPECT_GE(moves, 1);
    EXPECT_NEAR(c.BottomAxis().Minimum(), 1000, 10);
    EXPECT_NEAR(c.BottomAxis().Maximum(), 2000, 10);
    // Dragged up and to the left: the zoom is undone.
    charttest::Press(&v, b);
    charttest::Release(&v, a);
    EXPECT_EQ(undos, 1);
    EXPECT_DOUBLE_EQ(c.BottomAxis().Minimum(), 500);
    EXPECT_EQ(ups, 2);
    // Keys: "+" zooms in about the centre, Backspace undoes, arrows scroll.
    v.setFocus();
    charttest::KeyClick(&v, Qt::Key_Plus);
    EXPECT_NEAR(c.BottomAxis().Maximum() - c.BottomAxis().Minimum(), 1000, 1e-6);
    charttest::KeyClick(&v, Qt::Key_Right);
    EXPECT_GT(c.BottomAxis().Minimum(), 1000);
    charttest::KeyClick(&v, Qt::Key_Backspace);
    EXPECT_DOUBLE_EQ(c.BottomAxis().Minimum(), 500);
    charttest::KeyClick(&v, Qt::Key_Home);
    EXPECT_TRUE(c.BottomAxis().Automatic());
}
