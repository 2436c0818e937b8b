// The spectrum window offscreen: its entry points on real outputs, controls
// that drive the chart, the mouse read-out, export and import through the data
// table, keys, and closing when the results are replaced. With
// QV_SCREENSHOT_DIR set (tools/spectrum-screenshot) it also takes the picture
// of the window for the documentation.
#include "charts/ui/chart_dialogs.h"
#include "charts/ui/chart_view.h"
#include "charts/ui/spectrum_window.h"
#include "foundation/ui/color_buttons.h"
#include "foundation/ui/table_grid.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/results_replaced.h"
#include "results/step_geometry.h"
#include "results/ui/hint_form.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/scheme_files.h"

#include "test_data.h"

#include <gtest/gtest.h>

#include "chart_ui_events.h"

#include <algorithm>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include "real_display.h"
#include "installed_picture.h"
#include "installed_molecule.h"

namespace {
// Counts the events of one type a watched object receives.
class TEventCounter : public QObject {
public:
    TEventCounter(QObject* watched, QEvent::Type type, int& count) : FType(type), FCount(count) {
        watched->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == FType) ++FCount;
        return false;
    }

private:
    QEvent::Type FType;
    int& FCount;
};
} // namespace

class SpectrumWindow : public ::testing::Test {
protected:
    void SetUp() override {
        prev = qv::SetNotifier(&notes);
        notes.quiet = true;
        qv::Paths::SetUserDataDir(qvtest::TempDir("spectrumwindow-user"));
        qv::Paths::SetDataDir(qvtest::BuiltDataDir());
        ReadSchemesFromDir(qvtest::BuiltDataDir() / "Schemes3");
        ApplyCurScheme(CurPicture(), CurScene(), CurrentMolecule());
    }
    void TearDown() override {
        w.close();
        qv::SetNotifier(prev);
        qv::Paths::SetUserDataDir({});
        qv::Paths::SetDataDir({});
    }
    void Read(const std::string& relative) {
        const std::string path = qvtest::TestDataFile(relative).string();
        results.ReadFromFile(path, WatchFileType(path));
    }
    void Shown() {
        w.resize(1200, 700);
        charttest::ShowAndSettle(&w);
        w.Chart1->EnsureLayout();
    }
    TResultData results; // made before the window, which points into it
    TSpectrumForm w;
    qv::HeadlessNotifier notes;
    qv::Notifier* prev = nullptr;
};

TEST_F(SpectrumWindow, InfraredWithBroadeningColoursPeaksAndReadout) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    Read("gaussian/cclib__basicGaussian16--dvb_ir.out");
    w.ViewVibrSpectrum(results, CurPicture(), 0, true);
    Shown();
    EXPECT_EQ(w.windowTitle(), "Vibrational spectrum");
    EXPECT_EQ(w.GraphTypesCombo->currentText(), "IR intensities");
    // Every check box of the side panel shows its whole text.
    for (QCheckBox* b : {w.ShowNumbersCheck, w.ScaleXCheck, w.ScaleYCheck, w.NormalizeYCheck})
        EXPECT_GE(b->width(), b->minimumSizeHint().width()) << b->text().toStdString();
    // The wavenumber axis starts at 0 (no negative band), its labels are not grouped.
    EXPECT_DOUBLE_EQ(w.Core.Chart1.BottomAxis().Minimum(), 0);
    EXPECT_EQ(w.Core.Chart1.BottomAxis().LabelText(2900), "2900");
    EXPECT_EQ(w.OriginGrid1->RowCount(), 55);  // all 54 modes in the table
    const TChartSeries& sticks = w.Core.Chart1.Series(SpecSticksSeries);
    const int visible = sticks.Count();
    EXPECT_GT(visible, 20);
    // Gaussian broadening from the check box, then Lorentzian from the list.
    w.BroadCheck->click();
    EXPECT_TRUE(w.BroadList->isEnabled());
    EXPECT_EQ(w.Core.Chart1.Series(SpecCurveSeries).Count(), 3000);
    const double gauss = w.Core.FInterpValues[10].val;
    w.BroadList->setCurrentIndex(0);
    EXPECT_EQ(w.Core.FCurInterpType, 0);
    EXPECT_NE(w.Core.FInterpValues[10].val, gauss);
    // Coloured bands and peak marks.
    w.ColorbandsCheck->click();
    EXPECT_TRUE(w.ColorModeCombo->isEnabled());
    w.ShowPeaksCheck->click();
    EXPECT_GT(w.Core.Chart1.Series(SpecPeaksSeries).Count(), 3);
    // The band width: scroll bar and typed width with Enter.
    w.BandWidthScroll->setValue(40);
    EXPECT_NEAR(w.Core.FCurBandWidth, 40 * w.Core.FMaxBandWidth / 200, 1e-9);
    w.BandWidthEdit->setText("25");
    charttest::KeyClick(w.BandWidthEdit, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(w.Core.FCurBandWidth, 25);
    // The picture shows each stick in the colour of its mode (greys of carbon and hydrogen here).
    const QImage img = ChartToImage(w.Core.Chart1, w.Chart1->width(), w.Chart1->height());
    int matched = 0, grey = 0;
    for (const TChartPoint& p : sticks.Points) {
        const int px = w.Core.Chart1.TopAxis().CalcPosValue(p.X), py = w.Core.Chart1.LeftAxis().CalcPosValue(p.Y / 2);
        matched += img.pixelColor(px, py) == TColorToQColor(p.Color);
        grey += p.Color != clBlack;
    }
    EXPECT_GT(matched, visible / 2);
    EXPECT_GT(grey, 0);
    // The mouse over a stick names its band.
    w.Chart1->EnsureLayout();
    const TChartPoint& p = sticks.Points[static_cast<size_t>(visible / 2)];
    const QPoint at(w.Core.Chart1.TopAxis().CalcPosValue(p.X), w.Core.Chart1.LeftAxis().CalcPosValue(p.Y / 2));
    charttest::Move(w.Chart1, at);
    const std::string readout = w.PosLabel->text().toStdString();
    EXPECT_EQ(readout.substr(0, 1), "(");
    const int band = w.Core.GetSourceValNumBySourceX(p.X) + 1;
    EXPECT_NE(readout.find("  [Band " + std::to_string(band) + "]"), std::string::npos) << readout;
}

TEST_F(SpectrumWindow, ExcitedStatesSwitchBetweenUnits) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    Read("gaussian/cclib__basicGaussian16--dvb_td.out");
    TStepGeometry* g = results.Job(0)->GetMainGeometry();
    w.ViewTDDFTSpectrum(results, g, 0);
    Shown();
    EXPECT_EQ(w.GraphTypesCombo->count(), 3);
    EXPECT_EQ(w.GraphTypesCombo->currentIndex(), 1);
    EXPECT_EQ(w.Core.Chart1.BottomAxis().TitleCaption, "Wavelength, nm");
    EXPECT_EQ(w.windowTitle().toStdString(), g->FSpectrum->FSpectrums[0].Name);
    w.GraphTypesCombo->setCurrentIndex(0);
    EXPECT_EQ(w.Core.Chart1.BottomAxis().TitleCaption, "Energy, eV");
    EXPECT_EQ(w.OriginGrid1->Cells(0, 0), "Energy, eV");
    w.GraphTypesCombo->setCurrentIndex(2);
    EXPECT_EQ(w.Core.Chart1.BottomAxis().TitleCaption, "Wavenumber, cm^-1");
    EXPECT_FALSE(w.ColorbandsCheck->isEnabled());
}

TEST_F(SpectrumWindow, RotatoryStrengthsAreNamedOnTheAxisAndTheColumn) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    Read("gaussian/cclib__basicGaussian16--dvb_td.out");
    TStepGeometry* g = results.Job(0)->GetMainGeometry();
    const std::vector<TSpectrumRec>& sets = g->FSpectrum->FSpectrums;
    const auto r = std::find_if(sets.begin(), sets.end(), [](const TSpectrumRec& s) {
        return s.Name.find("Rotatory Strengths R") != std::string::npos;
    });
    ASSERT_NE(r, sets.end());
    w.ViewTDDFTSpectrum(results, g, static_cast<int>(r - sets.begin()));
    Shown();
    EXPECT_EQ(w.windowTitle().toStdString(), r->Name);
    EXPECT_EQ(w.Core.Chart1.LeftAxis().TitleCaption, "R, 10^-40 erg-esu-cm/Gauss");
    EXPECT_EQ(w.OriginGrid1->Cells(0, 0), "Wavelength, nm");
    EXPECT_EQ(w.OriginGrid1->Cells(1, 0), "R, 10^-40 erg-esu-cm/Gauss");
    w.GraphTypesCombo->setCurrentIndex(0);
    EXPECT_EQ(w.Core.Chart1.LeftAxis().TitleCaption, "R, 10^-40 erg-esu-cm/Gauss");
    EXPECT_EQ(w.OriginGrid1->Cells(1, 0), "R, 10^-40 erg-esu-cm/Gauss");
    // The first set, the states' oscillator strengths, stays "f".
    w.ViewTDDFTSpectrum(results, g, 0);
    EXPECT_EQ(w.Core.Chart1.LeftAxis().TitleCaption, "f");
    EXPECT_EQ(w.OriginGrid1->Cells(1, 0), "f");
}

namespace {
// The value cells whose text the column cuts ("column,row: text"); the item's text margins kept.
std::vector<std::string> CutCells(const TOriginGrid& g) {
    const int margins = 2 * (g.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &g) + 1);
    std::vector<std::string> cut;
    for (int c = 0; c < g.ColCount(); ++c)
        for (int r = 0; r < g.RowCount(); ++r) {
            const QString t = QString::fromStdString(g.Cells(c, r));
            if (g.fontMetrics().horizontalAdvance(t) + margins > g.columnWidth(c))
                cut.push_back(std::to_string(c) + "," + std::to_string(r) + ": " + t.toStdString());
        }
    return cut;
}
} // namespace

TEST_F(SpectrumWindow, ValueColumnsHoldTheirNumbers) {
    // Wavelengths computed from the energies show to 0.01 nm.
    QV_REQUIRE_TESTDATA("nwchem/nwchem__h2o-td.out");
    Read("nwchem/nwchem__h2o-td.out");
    w.ViewTDDFTSpectrum(results, results.Job(0)->GetMainGeometry(), 0);
    Shown();
    EXPECT_EQ(w.OriginGrid1->Cells(0, 1), "148.27");
    EXPECT_EQ(CutCells(*w.OriginGrid1), std::vector<std::string>{});
    w.ShowNumbersCheck->click();
    ASSERT_EQ(w.OriginGrid1->ColCount(), 3);
    EXPECT_EQ(CutCells(*w.OriginGrid1), std::vector<std::string>{});
    w.ShowNumbersCheck->click();
    // Given lines keep all their digits, and their columns widen to them, also after the panel
    // is resized.
    w.ViewSpectrum(std::vector<double>{1234567.12345678, 2345678.98765432}, std::vector<double>{0.000123456789012, 1},
                   "Position", "Height", "Wide", true);
    EXPECT_EQ(w.OriginGrid1->Cells(0, 1), "1234567.12345678");
    EXPECT_EQ(CutCells(*w.OriginGrid1), std::vector<std::string>{});
    w.resize(900, 600);
    charttest::ShowAndSettle(&w);
    EXPECT_EQ(CutCells(*w.OriginGrid1), std::vector<std::string>{});
}

TEST_F(SpectrumWindow, NmrSticksFromGivenValuesAndImportExport) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_nmr.log");
    Read("gaussian/cclib__basicGaussian16--dvb_nmr.log");
    const TStepGeometry* g = results.Job(0)->GetMainGeometry();
    TDoubleArray x, y;
    for (int k = 0; k < g->PropsCount(); ++k)
        if (const TAtomPropRec& p = g->FProps[static_cast<size_t>(k)]; p.isNMR)
            for (double v : p.values) x.Add(v), y.Add(1);
    w.ViewSpectrumWithBroadening(x, y, "Shielding, ppm", "Intensity", "GIAO NMR", false, 1.5);
    Shown();
    EXPECT_EQ(w.Core.Chart1.Series(SpecSticksSeries).Count(), 20);
    EXPECT_TRUE(w.InvertXCheck->isChecked());
    EXPECT_TRUE(w.BroadCheck->isChecked());
    EXPECT_DOUBLE_EQ(w.Core.FCurBandWidth, 1.5);
    EXPECT_FALSE(w.GraphTypesCombo->isEnabled());
    // The infrared kinds of the previous view are not offered for given lines.
    EXPECT_FALSE(w.GraphTypesCombo->isVisible());
    EXPECT_EQ(w.GraphTypesCombo->count(), 0);
    EXPECT_FALSE(w.ScaleXCheck->isEnabled());
    // "Export values": the data table holds the curve as the core gives it.
    w.EsportInterpValuesButton->click();
    TExportDataForm& f = ExportDataForm();
    EXPECT_TRUE(f.isVisible());
    TOriginGridCells expected;
    w.Core.FillExportTable(expected);
    ASSERT_EQ(f.OriginGrid1->RowCount(), 3001);
    for (int r : {0, 1, 1500, 3000}) EXPECT_EQ(f.OriginGrid1->Cells(1, r), expected.Cells(1, r)) << r;
    f.close();
    // "Import values": typed rows become the given values.
    QTimer::singleShot(0, &f, [&f] {
        f.OriginGrid1->SetRowCount(4);
        const char* rows[][2] = {{"100", "1"}, {"120", "3"}, {"", ""}};
        for (int r = 0; r < 3; ++r) f.OriginGrid1->SetCells(0, r + 1, rows[r][0]), f.OriginGrid1->SetCells(1, r + 1, rows[r][1]);
        f.OkButton->click();
    });
    w.Button5->click();
    ASSERT_EQ(w.Core.FSpecValues.size(), 2u);
    EXPECT_EQ(w.OriginGrid1->RowCount(), 3);
    EXPECT_EQ(w.Core.Chart1.Series(SpecSticksSeries).Count(), 2);
    EXPECT_EQ(w.Core.StyleChartType(), 2);
}

TEST_F(SpectrumWindow, ReplacedResultsCloseTheWindowAndEscapeCloses) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_raman.out");
    Read("gaussian/cclib__basicGaussian16--dvb_raman.out");
    w.ViewVibrSpectrum(results, CurPicture(), 0, false);
    Shown();
    EXPECT_EQ(w.GraphTypesCombo->currentText(), "Raman activities");
    EXPECT_EQ(w.Core.Chart1.LeftAxis().TitleCaption, "Raman activity");
    results.Clear();
    results.ReplacedListeners.Notify();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Core.Chart1.Series(SpecSticksSeries).Count(), 0);
    // A view of given values stays open.
    w.ViewSpectrum(TDoubleArray(), TDoubleArray(), "X", "Y", "Empty", true);
    Shown();
    results.ReplacedListeners.Notify();
    EXPECT_TRUE(w.isVisible());
    charttest::KeyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
}

TEST(SpectrumScreens, SticksCurveAndPeakMarks) {
    const QByteArray dir = qgetenv("QV_SCREENSHOT_DIR");
    QV_REQUIRE_SCREENSHOT_DIR(!dir.isEmpty());
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    qv::GetHeadlessNotifier().quiet = true;
    qv::Paths::SetDataDir(qvtest::BuiltDataDir());
    qv::Paths::SetUserDataDir(qvtest::TempDir("spectrumscreens-user"));
    ReadSchemesFromDir(qvtest::BuiltDataDir() / "Schemes3");
    ApplyCurScheme(CurPicture(), CurScene(), CurrentMolecule());
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_ir.out").string();
    TResultData results;
    results.ReadFromFile(path, WatchFileType(path));
    TSpectrumForm w;
    w.ViewVibrSpectrum(results, CurPicture(), 0, true);
    w.resize(1300, 720);
    w.BroadCheck->click();
    w.ColorbandsCheck->click();
    w.ShowPeaksCheck->click();
    w.BandWidthScroll->setValue(12);
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 500) {
        QApplication::processEvents();
        QThread::msleep(20);
    }
    w.Chart1->EnsureLayout();
    const TChartSeries& sticks = w.Core.Chart1.Series(SpecSticksSeries);
    const TChartPoint& p = sticks.Points[sticks.Points.size() / 2];
    charttest::Move(w.Chart1, QPoint(w.Core.Chart1.TopAxis().CalcPosValue(p.X), w.Core.Chart1.LeftAxis().CalcPosValue(p.Y / 2)));
    QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(QString::fromUtf8(dir) + "/spectrum-window.png"));
    w.close();
    qv::Paths::SetUserDataDir({});
    qv::Paths::SetDataDir({});
}

TEST_F(SpectrumWindow, WarningWindowStaysInSightAndColumnsFollowThePanel) {
    // The real warning window is up; its raises are counted as the changes of its stacking.
    TShowWarningForm* warning = ShowWarningForm();
    warning->show();
    int raised = 0;
    TEventCounter zorder(warning, QEvent::ZOrderChange, raised);
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    Read("gaussian/cclib__basicGaussian16--dvb_td.out");
    w.ViewTDDFTSpectrum(results, results.Job(0)->GetMainGeometry(), 0);
    Shown();
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    // Given values while the warning is up: an ordinary window, still shown.
    TDoubleArray x, y;
    x.Add(100), y.Add(-1);
    w.ViewSpectrum(x, y, "X", "Y", "Given", true);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(raised, 1);
    // Resizing the right panel sets every value column to half the table less 15.
    QWidget* panel = w.OriginGrid1->parentWidget();
    panel->resize(panel->width() + 60, panel->height());
    QApplication::processEvents();
    const int expected = w.OriginGrid1->width() / 2 - 15;
    for (int c = 0; c < w.OriginGrid1->ColCount(); ++c) EXPECT_EQ(w.OriginGrid1->columnWidth(c), expected) << c;
    warning->hide();
}
