// The graph windows offscreen: the scan graph's table, readout, keys and copy; the
// surface window's picture, readout and zoom; the digitiser on a synthetic picture
// of a graph; the MAD calculator through its controls. With QV_SCREENSHOT_DIR set
// (tools/graph-screenshots) it also takes the pictures for the documentation.
#include "charts/ui/mad_calculator_form.h"
#include "charts/ui/peak_area_form.h"
#include "charts/ui/graph_digitizer_form.h"
#include "charts/ui/scan_2d_form.h"
#include "charts/ui/scan_graph_form.h"
#include "charts/ui/chart_view.h"
#include "charts/ui/energy_recount_panel.h"
#include "charts/scan_graph.h"
#include "foundation/number_format.h"
#include "foundation/ui/table_grid.h"
#include "platform/clipboard.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"

#include "test_data.h"

#include <gtest/gtest.h>

#include "chart_ui_events.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <fstream>
#include "real_display.h"

namespace {

TDoubleArray Vals(std::initializer_list<double> v) {
    TDoubleArray a;
    for (double x : v) a.Add(x);
    return a;
}

std::vector<TSource3dValsElement> WaterTable() {
    std::ifstream in(qvtest::FixtureFile("scan2d/water_2d_scan.tsv"));
    std::vector<TSource3dValsElement> pts;
    TSource3dValsElement e;
    while (in >> e.x1 >> e.x2 >> e.y) {
        e.hasx1 = e.hasx2 = e.hasy = true;
        pts.push_back(e);
    }
    return pts;
}

// The digits after the point of a shown number.
int Decimals(const QString& number) {
    const qsizetype point = number.indexOf('.');
    return point < 0 ? 0 : static_cast<int>(number.size() - point - 1);
}

} // namespace

class GraphWindows : public ::testing::Test {
protected:
    void SetUp() override {
        prev = qv::SetNotifier(&notes);
        notes.quiet = true;
        qv::Paths::SetUserDataDir(qvtest::TempDir("graphwindows-user"));
        qv::Paths::SetDataDir(qvtest::TempDir("graphwindows-data"));
    }
    void TearDown() override {
        qv::SetNotifier(prev);
        qv::Paths::SetUserDataDir({});
        qv::Paths::SetDataDir({});
    }
    TResultData results;
    qv::HeadlessNotifier notes;
    qv::Notifier* prev = nullptr;
};

TEST_F(GraphWindows, ScanGraphOpensInsideASmallScreen) {
    // The offscreen screen (800 pixels wide) is smaller than the window as designed (1000 x 560).
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TScanGraphForm w;
    w.ViewCustomDataGraph(Vals({1, 2, 3, 4, 5}), Vals({-1.5, -1.6, -1.65, -1.66, -1.661}), "Optimization convergence",
                          "Step N", "Energy", true);
    charttest::ShowAndSettle(&w);
    EXPECT_TRUE(area.contains(w.frameGeometry())) << w.frameGeometry().right() << "," << w.frameGeometry().bottom()
                                                  << " on " << area.width() << " x " << area.height();
    EXPECT_GE(w.width(), 600);
}

TEST_F(GraphWindows, ScanGraphTableReadoutKeysAndCopy) {
    TScanGraphForm w;
    TBoolArray hasy;
    for (bool b : {true, false, true}) hasy.Add(b);
    w.ViewCustomGraph(Vals({1, 2, 3}), Vals({-1.5, 0, -1.25}), hasy, "Parameter values in trajectory", "Step N",
                      "Angle", 0);
    charttest::ShowAndSettle(&w);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.windowTitle(), "Parameter values in trajectory");
    EXPECT_EQ(w.StringGrid1->Cells(0, 0), "Step N");
    EXPECT_EQ(w.StringGrid1->Cells(1, 2), "???");
    EXPECT_FALSE(w.Recount->StandERecountTypeCombo->isEnabled());
    // The readout over the first point names its row.
    w.Chart1->EnsureLayout();
    const QPoint p(w.Core.Chart1.BottomAxis().CalcPosValue(1), w.Core.Chart1.LeftAxis().CalcPosValue(-1.5));
    charttest::Move(w.Chart1, p);
    EXPECT_TRUE(w.PosLabel->text().endsWith("[Point 1]")) << w.PosLabel->text().toStdString();
    // Ctrl+C copies the table as text; Escape closes.
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&w, &copy);
    EXPECT_EQ(qv::GetClipboard().GetText(), "1\t-1.5\r\n2\t???\r\n3\t-1.25\r\n");
    charttest::KeyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    // A custom energy graph: the recount panel works from its controls.
    w.ViewCustomDataGraph(Vals({1, 2}), Vals({-76.4, -76.41}), "Energies", "Step N", "Energy", true);
    EXPECT_TRUE(w.Recount->RecountECheck->isChecked());
    EXPECT_EQ(w.StringGrid1->Cells(1, 2), "0");
    w.Recount->RecountECheck->click();
    EXPECT_EQ(w.StringGrid1->Cells(1, 0), "Energy, A.U.");
    EXPECT_EQ(w.StringGrid1->Cells(1, 2), "-76.41");
    w.close();
}

// The table, the readout and "Copy text" of an energy graph: the table and the readout to the
// decimals of the units (8 in hartree, 4 in kcal/mol), the copied text to full precision.
TEST_F(GraphWindows, EnergyGraphShowsTheDecimalsOfItsUnitsAndCopiesFullPrecision) {
    TScanGraphForm w;
    w.ViewCustomDataGraph(Vals({1, 2, 3}), Vals({-76.4, -76.38601234567891, -76.3912345}), "Energies", "Step N",
                          "Energy", true);
    charttest::ShowAndSettle(&w);
    const double kcal = (-76.38601234567891 + 76.4) * KcalPerHartree; // 8.77739...
    EXPECT_EQ(w.StringGrid1->Cells(1, 2), "8.7774");
    EXPECT_EQ(w.StringGrid1->Cells(1, 1), "0");
    w.Chart1->EnsureLayout();
    const QPoint p(w.Core.Chart1.BottomAxis().CalcPosValue(2), w.Core.Chart1.LeftAxis().CalcPosValue(kcal));
    charttest::Move(w.Chart1, p);
    const std::string readout = w.PosLabel->text().toStdString();
    const std::string y = readout.substr(readout.find(" ; ") + 3, readout.find(')') - readout.find(" ; ") - 3);
    EXPECT_LE(y.size() - y.find('.') - 1, 4u) << readout;
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
    QApplication::sendEvent(&w, &copy);
    EXPECT_EQ(qv::GetClipboard().GetText(), "1\t0\r\n2\t" + FloatToStr(kcal) + "\r\n3\t" +
                                                FloatToStr((-76.3912345 + 76.4) * KcalPerHartree) + "\r\n");
    // Back in hartree: 8 decimals.
    w.Recount->RecountECheck->click();
    EXPECT_EQ(w.StringGrid1->Cells(1, 2), "-76.38601235");
    w.close();
}

// A relaxed scan of a dihedral from 180 back to 180: the first and the last marks lie on one
// another but for a pixel. The click names and selects the point whose mark is under the mouse.
TEST_F(GraphWindows, ClickOnTheLastPointOfAScanThatComesBackToItsFirstValueNamesTheLastPoint) {
    TScanGraphForm w;
    TBoolArray hasy;
    for (int i = 0; i < 7; ++i) hasy.Add(true);
    w.resize(900, 600);
    charttest::ShowAndSettle(&w);
    // The last energy a pixel and a half above the first.
    const double e0 = -155.0, span = 0.01;
    w.ViewCustomGraph(Vals({180, 120, 60, 0, -60, -120, 180}), Vals({e0, e0 + span * 0.4, e0 + span, e0 + span * 0.5,
                                                                    e0 + span * 0.9, e0 + span * 0.3, e0}),
                      hasy, "Scan results", "Dihedral", "Energy", 0);
    w.Chart1->EnsureLayout();
    const TChartAxis& left = w.Core.Chart1.LeftAxis();
    const double perpixel = std::fabs(left.CalcPosPoint(0) - left.CalcPosPoint(1));
    TDoubleArray y = Vals({e0, e0 + span * 0.4, e0 + span, e0 + span * 0.5, e0 + span * 0.9, e0 + span * 0.3,
                           e0 + 1.5 * perpixel});
    w.ViewCustomGraph(Vals({180, 120, 60, 0, -60, -120, 180}), y, hasy, "Scan results", "Dihedral", "Energy", 0);
    w.Chart1->EnsureLayout();
    const TChartAxis& bottom = w.Core.Chart1.BottomAxis();
    const QPoint first(bottom.CalcPosValue(180), left.CalcPosValue(y[0]));
    const QPoint last(bottom.CalcPosValue(180), left.CalcPosValue(y[6]));
    ASSERT_EQ(first.x(), last.x());
    ASSERT_GE(std::abs(first.y() - last.y()), 1);
    ASSERT_LE(std::abs(first.y() - last.y()), 2);
    for (const auto& [at, row] : {std::pair{last, 7}, std::pair{first, 1}}) {
        SCOPED_TRACE(row);
        charttest::Move(w.Chart1, at);
        EXPECT_TRUE(w.PosLabel->text().endsWith(QString("[Point %1]").arg(row))) << w.PosLabel->text().toStdString();
        charttest::Press(w.Chart1, at);
        charttest::Release(w.Chart1, at);
        EXPECT_EQ(w.StringGrid1->currentIndex().row(), row);
    }
    w.close();
}

TEST_F(GraphWindows, ClickingAPointOrRowOfAStepsGraphShowsThatStepAndNothingStaysFromTheLastGraph) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_gopt.out");
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_gopt.out").string();
    results.ReadFromFile(path, WatchFileType(path));
    ASSERT_GE(results.fjobscount, 1);
    TScanGraphForm w;
    std::vector<std::pair<int, int>> shown;
    w.ShowStep = [&](int job, int geometry) { shown.emplace_back(job, geometry); };
    w.ViewOptGraph(results, 0, 0, 0);
    w.resize(1000, 600);
    charttest::ShowAndSettle(&w);
    w.Chart1->EnsureLayout();
    const int first = results.Job(0)->fScanBorders[0].firstgeometry;
    ASSERT_GE(w.Core.Series1->Count(), 3);
    const QPoint p(w.Core.Chart1.BottomAxis().CalcPosValue(w.Core.Series1->XValue(1)),
                   w.Core.Chart1.LeftAxis().CalcPosValue(w.Core.Series1->YValue(1)));
    charttest::Move(w.Chart1, p);
    EXPECT_TRUE(w.PosLabel->text().endsWith("[Point 2]")) << w.PosLabel->text().toStdString();
    charttest::Press(w.Chart1, p);
    charttest::Release(w.Chart1, p);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], std::make_pair(0, first + 1));
    // A row of the table: its point's step.
    const QModelIndex row3 = w.StringGrid1->model()->index(3, 0);
    emit w.StringGrid1->clicked(row3);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], std::make_pair(0, first + 2));
    // The next graph starts without the readout and the row of this one.
    w.StringGrid1->selectRow(2);
    w.ViewOptGraph(results, 0, 0, 1);
    EXPECT_TRUE(w.PosLabel->text().isEmpty());
    EXPECT_FALSE(w.StringGrid1->selectionModel()->hasSelection());
    // A graph of values without steps shows nothing when clicked.
    w.ViewCustomDataGraph(Vals({1, 2}), Vals({3, 4}), "c", "x", "y", false);
    emit w.StringGrid1->clicked(w.StringGrid1->model()->index(1, 0));
    EXPECT_EQ(shown.size(), 2u);
    w.close();
}

namespace {

// The dark pixels (a 3x3 neighbourhood darker than mid-grey) among points sampled on the
// straight segment from a to b, leaving 12 pixels at either end.
double DarkShareOnSegment(const QImage& img, QPoint a, QPoint b) {
    const double len = std::hypot(b.x() - a.x(), b.y() - a.y());
    int dark = 0, samples = 0;
    for (double t = 12 / len; t < 1 - 12 / len; t += 2 / len, ++samples) {
        const int x = static_cast<int>(std::lround(a.x() + t * (b.x() - a.x())));
        const int y = static_cast<int>(std::lround(a.y() + t * (b.y() - a.y())));
        int darkest = 255;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (img.valid(x + dx, y + dy)) darkest = std::min(darkest, qGray(img.pixel(x + dx, y + dy)));
        dark += darkest < 128;
    }
    return samples ? static_cast<double>(dark) / samples : 0;
}

// The pixels a line edit has for its text: the style's contents rectangle less the text
// margins and the two pixels a line edit keeps on either side.
int TextRoom(const QLineEdit& e) {
    QStyleOptionFrame opt;
    opt.initFrom(&e);
    opt.lineWidth = e.hasFrame() ? e.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, &e) : 0;
    const QMargins m = e.textMargins();
    return e.style()->subElementRect(QStyle::SE_LineEditContents, &opt, &e).width() - m.left() - m.right() - 4;
}

void ReadRelaxedDihedralScan(TResultData& results) {
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log").string();
    results.ReadFromFile(path, WatchFileType(path));
}

} // namespace

// The dvb relaxed scan of D25 from 180 back to 180: the step from 180 to -150 is where the
// dihedral wraps. The graph and its y title are the same in the first view and after the units
// go to hartree and back, and no line crosses the plot from the first point to the second.
TEST_F(GraphWindows, WrappingScanKeepsItsShapeAndTitleThroughARoundTripOfUnits) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log");
    ReadRelaxedDihedralScan(results);
    ASSERT_GE(results.fjobscount, 1);
    TScanGraphForm w;
    w.resize(1000, 560);
    w.ViewScanGraph(results, 0, 0);
    charttest::ShowAndSettle(&w);
    ASSERT_EQ(w.Core.Series1->Count(), 13);
    ASSERT_DOUBLE_EQ(w.Core.Series1->XValue(0), 180);
    struct TShape {
        std::string title, header;
        std::vector<double> y;
        std::vector<int> breaks;
        double wrapline;
    };
    auto shape = [&w] {
        TShape s{w.Core.Chart1.LeftAxis().TitleCaption, w.StringGrid1->Cells(1, 0), {}, {}, 0};
        for (int i = 0; i < w.Core.Series1->Count(); ++i) {
            s.y.push_back(w.Core.Series1->YValue(i));
            if (w.Core.Series1->Points[static_cast<size_t>(i)].BreakBefore) s.breaks.push_back(i);
        }
        w.Chart1->EnsureLayout();
        const TChartAxis &bottom = w.Core.Chart1.BottomAxis(), &left = w.Core.Chart1.LeftAxis();
        auto at = [&](int i) {
            return QPoint(bottom.CalcPosValue(w.Core.Series1->XValue(i)), left.CalcPosValue(w.Core.Series1->YValue(i)));
        };
        s.wrapline = DarkShareOnSegment(w.Chart1->grab().toImage(), at(0), at(1));
        return s;
    };
    const TShape first = shape();
    EXPECT_EQ(first.title, "Energy, kcal/mol");
    EXPECT_EQ(first.header, first.title);
    EXPECT_EQ(first.breaks, std::vector<int>{1});
    EXPECT_LT(first.wrapline, 0.3);
    w.Recount->StandERecountTypeCombo->setCurrentIndex(4);
    EXPECT_EQ(w.Core.Chart1.LeftAxis().TitleCaption, "Energy, A.U.");
    EXPECT_EQ(w.Core.Series1->Points[1].BreakBefore, true);
    w.Recount->StandERecountTypeCombo->setCurrentIndex(1);
    const TShape back = shape();
    EXPECT_EQ(back.title, first.title);
    EXPECT_EQ(back.header, first.header);
    EXPECT_EQ(back.breaks, first.breaks);
    EXPECT_EQ(back.y, first.y);
    EXPECT_LT(back.wrapline, 0.3) << "a line joins 180 to -150";
    w.close();
}

// The recount fields show their whole numbers: the dvb scan's lowest energy and the kcal/mol
// factor, in the scan graph and in the surface window's panel alike.
TEST_F(GraphWindows, RecountFieldsShowTheirWholeNumbers) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log");
    ReadRelaxedDihedralScan(results);
    TScanGraphForm w;
    w.resize(1000, 560);
    w.ViewScanGraph(results, 0, 0);
    charttest::ShowAndSettle(&w);
    const TEnergyRecountPanel& p = *w.Recount;
    EXPECT_EQ(p.SubstrECoefEdit->text().toStdString(), FloatToStr(w.Core.FMinSourceValuesY));
    EXPECT_EQ(p.MultECoefEdit->text(), "627.5095");
    for (QLineEdit* e : {p.SubstrECoefEdit, p.MultECoefEdit}) {
        SCOPED_TRACE(e->text().toStdString());
        EXPECT_GE(TextRoom(*e), e->fontMetrics().horizontalAdvance(e->text()));
    }
    w.close();
}

TEST_F(GraphWindows, SurfaceWindowDrawsZoomsAndReadsOut) {
    TScan2dGraphForm w;
    w.resize(1100, 640);
    charttest::ShowAndSettle(&w);
    std::vector<TSource3dValsElement> flat;
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) flat.push_back({true, true, true, double(i), double(j), 2.0});
    w.ViewCustomGraph(flat, "Custom 3d graph", "X1", "X2", "Y", 0);
    EXPECT_TRUE(w.Core.FHasData);
    EXPECT_EQ(w.Core.FBitmap.width, w.Image1->width());
    w.ViewCustomGraph(WaterTable(), "Custom 3d graph", "X1", "X2", "Y", 0);
    EXPECT_EQ(w.OriginGrid1->Cells(0, 1), "0.85");
    EXPECT_EQ(w.BottomLabelImage->text(), "X1");
    const double k = w.Core.FParamToPixelRecountData.X1k;
    w.ZoomInButton->click();
    EXPECT_DOUBLE_EQ(w.Core.FParamToPixelRecountData.X1k, 2 * k);
    w.FitButton->click();
    EXPECT_DOUBLE_EQ(w.Core.FParamToPixelRecountData.X1k, k);
    charttest::Move(w.Image1, QPoint(w.Image1->width() / 2, w.Image1->height() / 2));
    EXPECT_FALSE(w.X1Edit->text().isEmpty());
    EXPECT_FALSE(w.EnEdit->text().isEmpty());
    // The readout of a position between the points: parameters to 4 decimals, hartree to 8.
    EXPECT_LE(Decimals(w.X1Edit->text()), 4) << w.X1Edit->text().toStdString();
    EXPECT_LE(Decimals(w.EnEdit->text()), 8) << w.EnEdit->text().toStdString();
    // Right-button pan moves the view.
    const double add = w.Core.FParamToPixelRecountData.Addx1;
    charttest::Press(w.Image1, QPoint(100, 100), Qt::RightButton);
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 100), w.Image1->mapToGlobal(QPointF(130, 100)), Qt::NoButton,
                     Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(w.Image1, &move);
    charttest::Release(w.Image1, QPoint(130, 100), Qt::RightButton);
    EXPECT_DOUBLE_EQ(w.Core.FParamToPixelRecountData.Addx1, add + 30);
    // A step of 0 typed into "Step" is refused.
    const double step = w.Core.FIsoLinesStep;
    w.IsoLinesStepEdit->setText("0");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(w.IsoLinesStepEdit, &enter);
    EXPECT_DOUBLE_EQ(w.Core.FIsoLinesStep, step);
    if (const char* dir = std::getenv("QV_SCREENSHOT_DIR")) {
        w.Redraw();
        QApplication::processEvents();
        ASSERT_TRUE(w.grab().save(QString::fromUtf8(dir) + "/scan2d-surface.png"));
    }
    // The recount panel drives this window's table as well.
    EXPECT_FALSE(w.Recount->StandERecountTypeCombo->isEnabled());
    w.Recount->RecountECheck->click();
    EXPECT_EQ(w.OriginGrid1->Cells(2, 0), "Energy, kcal/mol");
    EXPECT_TRUE(w.Recount->StandERecountTypeCombo->isEnabled());
    int longest = 0;
    for (int r = 1; r < w.OriginGrid1->RowCount(); ++r)
        longest = std::max(longest, Decimals(QString::fromStdString(w.OriginGrid1->Cells(2, r))));
    EXPECT_EQ(longest, 4);
    w.close();
}

TEST_F(GraphWindows, DigitiserReadsASyntheticGraphPicture) {
    // A printed graph: axes and a curve on white, saved as PNG and loaded by the window.
    QImage img(600, 500, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.setPen(Qt::black);
        p.drawLine(100, 400, 500, 400);
        p.drawLine(100, 400, 100, 100);
        p.drawLine(100, 400, 500, 100);
    }
    const QString file = QString::fromStdString((qvtest::TempDir("digitiser") / "graph.png").string());
    ASSERT_TRUE(img.save(file));
    TOldGraphsReaderForm w;
    w.resize(1100, 720);
    charttest::ShowAndSettle(&w);
    ASSERT_TRUE(w.LoadImageFile(file));
    EXPECT_EQ(w.Core.FBitmap32.width, 600);
    EXPECT_EQ(w.Core.FBitmap32.Pixel(300, 250), 0u);  // on the drawn line
    for (auto [edit, text] : {std::pair{w.RefEdits[0][0], "100"}, {w.RefEdits[0][1], "400"}, {w.RefEdits[0][2], "0"},
                              {w.RefEdits[0][3], "0"}, {w.RefEdits[1][0], "500"}, {w.RefEdits[1][1], "100"},
                              {w.RefEdits[1][2], "10"}, {w.RefEdits[1][3], "3"}})
        edit->setText(text);
    w.ActionCombo->setCurrentIndex(w.ActionCombo->findText("Pick original XY values"));
    charttest::Press(w.Image1, QPoint(300, 250));
    charttest::Release(w.Image1, QPoint(300, 250));
    EXPECT_EQ(w.ExtrPointsGrid->Cells(0, 1), "5");
    EXPECT_EQ(w.ExtrPointsGrid->Cells(1, 1), "1.5");
    charttest::Move(w.Image1, QPoint(500, 100));
    EXPECT_EQ(w.CurEdits[2]->text(), "10");
    EXPECT_EQ(w.CurEdits[3]->text(), "3");
    w.close();
}

TEST_F(GraphWindows, MadCalculatorAndPeakAreaThroughTheirControls) {
    TMAECalculatorForm m;
    charttest::ShowAndSettle(&m);
    for (int r = 1; r <= 3; ++r) {
        m.SourceDataGrid->SetCells(0, r, std::to_string(r));
        m.SourceDataGrid->SetCells(1, r, std::to_string(2 * r));
    }
    m.CalculateButton->click();
    EXPECT_EQ(m.ResultsGrid->Cells(1, 3), "2");
    EXPECT_EQ(m.ResultsGrid->Cells(0, 8), "MAD (y)");
    m.close();
    TSpectrumPeakAreaCalcForm p;
    p.Proceed();
    EXPECT_EQ(p.windowTitle(), "Calculate the area of a peak on a spectrum");
    p.close();
}

TEST_F(GraphWindows, ScanGraphScreenshot) {
    const char* dir = std::getenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(dir != nullptr);
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log");
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_scan_relaxed.log").string();
    results.ReadFromFile(path, WatchFileType(path));
    TScanGraphForm w;
    w.resize(1000, 560);
    w.ViewScanGraph(results, 0, 0);
    charttest::ShowAndSettle(&w);
    w.Chart1->EnsureLayout();
    const TChartPoint& pt = w.Core.Series1->Points[2];
    charttest::Move(w.Chart1, QPoint(w.Core.Chart1.BottomAxis().CalcPosValue(pt.X), w.Core.Chart1.LeftAxis().CalcPosValue(pt.Y)));
    QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(QString::fromUtf8(dir) + "/scan-graph.png"));
}
