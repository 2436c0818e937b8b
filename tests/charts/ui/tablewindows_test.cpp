// The MO energy diagram, its style dialog, the atomic properties / NMR table,
// the coupling table and the extracted table offscreen. With QV_SCREENSHOT_DIR
// set (tools/table-screenshots) it also takes the pictures for the documentation.
#include "charts/ui/chart_view.h"
#include "charts/ui/mo_diagram_window.h"
#include "charts/ui/nmr_table_window.h"
#include "charts/ui/property_tables_window.h"
#include "charts/ui/spectrum_window.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/ui/color_buttons.h"
#include "foundation/ui/table_grid.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "results/file_kind.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/results_replaced.h"
#include "results/step_geometry.h"

#include "test_data.h"

#include <gtest/gtest.h>

#include "chart_ui_events.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// The lines the spectrum window shows, and its caption.
std::string ShownSpectrum(std::vector<double>& x, std::vector<double>& y) {
    x.clear();
    y.clear();
    for (const TSpectrumSpecValue& v : SpectrumForm().Core.FSpecValues) x.push_back(v.x), y.push_back(v.y);
    return SpectrumForm().Core.Caption;
}
} // namespace

class TableWindows : public ::testing::Test {
protected:
    void SetUp() override {
        prev = qv::SetNotifier(&notes);
        notes.quiet = true;
        qv::Paths::SetUserDataDir(qvtest::TempDir("tablewindows-user"));
        qv::Paths::SetDataDir(qvtest::TempDir("tablewindows-data"));
    }
    void TearDown() override {
        qv::SetNotifier(prev);
        qv::Paths::SetUserDataDir({});
        qv::Paths::SetDataDir({});
    }
    bool Said(const std::string& part) const {
        for (const auto& m : notes.messages)
            if (m.text.find(part) != std::string::npos) return true;
        return false;
    }
    qv::HeadlessNotifier notes;
    qv::Notifier* prev = nullptr;
};

TEST_F(TableWindows, MODiagramWindowMirrorsTheLevels) {
    TMODiagramForm w;
    std::vector<double> levels{-1.0, -0.8, -0.5, -0.3, 0.1, 0.4};
    w.ShowDiagram(levels, nullptr, nullptr, nullptr, false, 3, 3, 0, 0, false);
    charttest::ShowAndSettle(&w);
    EXPECT_EQ(w.OriginGrid1->RowCount(), 7);
    EXPECT_EQ(w.LumoNumCombo->currentText(), "MO 4 (U)");
    EXPECT_EQ(w.HomoNumCombo->currentText(), "MO 3 (O)");
    EXPECT_EQ(w.OrbEnDiffEdit->text(), "0.2");
    EXPECT_EQ(w.LabelsTypeCombo->count(), 2);
    w.OrbDiffUnitsCombo->setCurrentIndex(1);
    EXPECT_EQ(w.OrbEnDiffEdit->text().toStdString(), "5.4423" /* 0.2 hartree in eV, to the four decimals shown */);
    w.EnergiesUnitsCombo->setCurrentIndex(1);
    EXPECT_EQ(w.OriginGrid1->Cells(1, 1), "-27.2114");
    // Arrows on: two per doubly occupied level after a layout.
    w.ShowArrowsCheck->click();
    EXPECT_EQ(w.Core.Chart1.Series(3).Count(), 3);
    EXPECT_EQ(w.Core.Chart1.Series(4).Count(), 3);
    charttest::KeyClick(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Core.FAlphaMOsCount(), 0);
}

TEST_F(TableWindows, MODiagramArrowsCutByTheEnergyRangeStayInsideThePlot) {
    TMODiagramForm w;
    w.resize(700, 520);
    const QColor arrows(17, 200, 99);
    w.Core.FDiagramStyle.ArrowsColor = QColorToTColor(arrows);
    w.Core.FDiagramStyle.ArrowsLength = 40;
    w.Core.FDiagramStyle.ArrowsWidth = 3;
    w.ShowArrowsCheck->setChecked(true);
    w.Core.FDiagramStyle.ShowArrows = true;
    w.Core.ApplyGraphStyle();
    w.ShowDiagram({-1.0, -0.5, -0.3, 0.1}, nullptr, nullptr, nullptr, false, 3, 3, 0, 0, false);
    charttest::ShowAndSettle(&w);
    // The lowest and the highest occupied levels sit a few pixels inside the range, so both
    // arrows of each reach across the plot's border.
    ASSERT_TRUE(w.Core.SetEnergyFrame(-1.02, -0.29));
    w.RedrawArrows();
    const QImage img = w.Chart1->grab().toImage();
    const TChart& c = w.Core.Chart1;
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixelColor(x, y) == arrows) ++(c.InPlot(x, y) ? inside : outside);
    EXPECT_GT(inside, 0);
    EXPECT_EQ(outside, 0) << "plot " << c.PlotLeft << "," << c.PlotTop << " - " << c.PlotRight << "," << c.PlotBottom;
}

TEST_F(TableWindows, MODiagramScreenshotOfARealFile) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_sp.out");
    TResultData data;
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_sp.out").string();
    data.ReadFromFile(path, WatchFileType(path));
    const auto geoms = data.GetAllGeomsWithEnergies();
    ASSERT_FALSE(geoms.empty());
    const TMOEnergies& m = geoms.back().second->FMOEnergies.Read();
    // The levels around the gap, as a user zooms to them.
    std::vector<double> alpha(m.AlphaMOs.begin(), m.AlphaMOs.begin() + m.AlphaMOsCount());
    TMODiagramForm w;
    w.resize(1100, 720);
    w.ShowArrowsCheck->setChecked(true);
    w.Core.FDiagramStyle.ShowArrows = true;
    w.ShowDiagram(alpha, nullptr, m.HasSyms ? &m.AlphaSyms : nullptr, nullptr, m.IsUOrROHF(), m.AlphaOccMOsCount,
                  m.GetRealBetaOccCount(), m.FirstAlphaMONum, m.FirstBetaMONum, m.IsMCSCF);
    w.EnergiesUnitsCombo->setCurrentIndex(1);
    charttest::ShowAndSettle(&w);
    ASSERT_TRUE(w.Core.SetEnergyFrame(-12, 6));
    w.RedrawArrows();
    EXPECT_EQ(w.HomoNumCombo->currentText(), "MO 35 (O)");
    EXPECT_EQ(w.LumoNumCombo->currentText(), "MO 36 (U)");
    w.OrbDiffUnitsCombo->setCurrentIndex(1);
    EXPECT_NEAR(w.OrbEnDiffEdit->text().toDouble(), (0.03742 + 0.15308) * HartreeToEV, 1e-4);
    if (const char* dir = std::getenv("QV_SCREENSHOT_DIR")) {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        ASSERT_TRUE(w.grab().save(QString::fromUtf8(dir) + "/mo-diagram.png"));
    }
    w.close();
}

TEST_F(TableWindows, StyleDialogReadsBackInOrderAndRefusesWidths) {
    TMODiagramStyle style = CreateMoDiagramStyle();
    int applied = 0;
    TMODiagramStyleForm d;
    d.EditStyle(&style, [&] { ++applied; });
    EXPECT_EQ(d.AlBetArrDistEdit->text(), "15");
    d.AlBetArrDistEdit->setText("25");
    d.GraphTitleEdit->setText("New title");
    d.ArrowWidthEdit->setText("0");
    d.AlphaMOsTitleEdit->setText("alpha");
    d.OkButton->click();
    EXPECT_TRUE(Said("Arrow width must be greater than zero."));
    EXPECT_EQ(applied, 0);
    EXPECT_EQ(style.Title, "New title");
    EXPECT_DOUBLE_EQ(style.ArrowsDistance, 0.25);
    EXPECT_EQ(style.AlphaMOsTitle, "Alpha MOs");
    EXPECT_EQ(style.ArrowsWidth, 2);
    d.ArrowWidthEdit->setText("3");
    d.HorizWidthEdit->setText("-1");
    d.ApplyButton->click();
    EXPECT_TRUE(Said("Horizontals width must be greater than zero."));
    d.HorizWidthEdit->setText("4");
    d.ApplyButton->click();
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(style.HorizWidth, 4);
    // Cancel after Apply keeps what was applied.
    d.CancelButton->click();
    EXPECT_EQ(style.AlphaMOsTitle, "alpha");
    // The increment edit follows both check boxes.
    d.EditStyle(&style, [] {});
    d.AxisCustomIncrementCheck->setChecked(true);
    d.ShowAxesCheck->setChecked(false);
    d.WatchCompsEnabled();
    EXPECT_FALSE(d.AxisIncrementEdit->isEnabled());
    EXPECT_FALSE(d.AxisCustomIncrementCheck->isEnabled());
    d.ShowAxesCheck->setChecked(true);
    d.WatchCompsEnabled();
    EXPECT_TRUE(d.AxisIncrementEdit->isEnabled());
    d.ShowLegendCheck->setChecked(false);
    d.WatchCompsEnabled();
    EXPECT_FALSE(d.LegendBackColButton->isEnabled());
    d.close();
}

TEST_F(TableWindows, NMRTableOfARealFile) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_nmr.log");
    TResultData data;
    const std::string path = qvtest::TestDataFile("gaussian/cclib__basicGaussian16--dvb_nmr.log").string();
    data.ReadFromFile(path, WatchFileType(path));
    const TStepGeometry& geom = *data.Job(0)->fMainGeometry;
    int nmr = -1;
    ASSERT_TRUE(geom.PropsIncludeNMR(nmr));
    TNMRShowForm w;
    int numbers = 0, restored = 0;
    std::vector<double> x, y;
    w.RestoreCaptions = [&] { ++restored; };
    numbers += w.ShowAnyValues(geom, nmr, true); // opened now: the picture is to show atom numbers
    charttest::ShowAndSettle(&w);
    EXPECT_EQ(numbers, 1);
    EXPECT_TRUE(w.PrepareNMRButton->isVisible());
    EXPECT_EQ(w.AtomsOrGroupsLabel->text(), "Groups of atoms");
    EXPECT_EQ(w.OriginGrid1->RowCount(), 21);
    // Opened on all atoms: hydrogen chosen, each element against its own reference, the
    // spectrum of the chosen nucleus only.
    EXPECT_EQ(w.ShiftRecountValEdit->currentText(), "30.9");
    ASSERT_TRUE(w.NucleusCombo->isVisible());
    ASSERT_EQ(w.NucleusCombo->count(), 2);
    EXPECT_EQ(w.NucleusCombo->currentText(), "H");
    w.ShowNMRSpectrum();
    EXPECT_EQ(ShownSpectrum(x, y), "NMR spectrum");
    ASSERT_EQ(x.size(), 10u);
    for (double h : x) EXPECT_TRUE(h > 0 && h < 12) << h;
    w.NucleusCombo->setCurrentIndex(w.NucleusCombo->findText("C"));
    w.ShowNMRSpectrum();
    EXPECT_EQ(ShownSpectrum(x, y), "NMR spectrum");
    ASSERT_EQ(x.size(), 10u);
    for (double c : x) EXPECT_TRUE(c > 0 && c < 220) << c;
    // Carbon groups of the symmetric molecule, then the spectrum.
    w.UpdateAtomClick(6);
    EXPECT_EQ(w.ShiftRecountValEdit->currentText(), "183.6");
    const std::vector<std::string> carbons = w.Core.GroupLines;
    ASSERT_EQ(carbons.size(), 10u);
    QString groups;
    for (size_t i = 0; i + 1 < carbons.size(); i += 2)
        groups += QString::fromStdString(carbons[i] + " " + carbons[i + 1] + "\n");
    w.GroupsMemo->setPlainText(groups);
    EXPECT_TRUE(w.UpdateOutGrid(true));
    EXPECT_EQ(w.OriginGrid1->Cells(0, 1), "C1, C2");
    EXPECT_EQ(w.OriginGrid1->Cells(2, 1), "2");
    w.ShowNMRSpectrum();
    EXPECT_EQ(ShownSpectrum(x, y), "NMR spectrum");
    ASSERT_EQ(x.size(), 5u);
    const auto& v = geom.FProps[static_cast<size_t>(nmr)].values;
    EXPECT_NEAR(x[0], 183.6 - (v[0] + v[1]) / 2, 1e-4);
    EXPECT_EQ(y[0], 2);
    if (const char* dir = std::getenv("QV_SCREENSHOT_DIR")) {
        for (int i = 0; i < 5; ++i) QApplication::processEvents();
        ASSERT_TRUE(w.grab().save(QString::fromUtf8(dir) + "/nmr-table.png"));
    }
    // Ctrl+A in the group list selects it all.
    QKeyEvent ctrla(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, "a");
    QApplication::sendEvent(w.GroupsMemo, &ctrla);
    EXPECT_EQ(w.GroupsMemo->textCursor().selectedText().size(), w.GroupsMemo->toPlainText().size());
    // A bad base is said and the table stays.
    w.ShiftRecountValEdit->setCurrentText("abc");
    EXPECT_FALSE(w.UpdateOutGrid(true));
    EXPECT_EQ(w.OriginGrid1->Cells(0, 1), "C1, C2");
    // Other results replaced: nothing happens. Its own: the window closes and gives the
    // captions back once.
    TResultData other;
    other.ReplacedListeners.Notify();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(restored, 0);
    data.ReplacedListeners.Notify();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(restored, 1);
    EXPECT_EQ(w.Core.FAtomsCount, 0);
    // Opened again the numbers are asked for once more, not while it stays open.
    EXPECT_TRUE(w.ShowAnyValues(geom, nmr, true));
    EXPECT_FALSE(w.ShowAnyValues(geom, nmr, true));
    w.close();
    EXPECT_EQ(restored, 2);
}

TEST_F(TableWindows, CouplingAndExtractedTables) {
    TResultData data;
    TJobData job(&data);
    for (int e : {1, 6, 1}) job.fatoms.Add(e);
    TStepGeometry g(&job);
    g.FSpinSpinCoupConstants = std::make_unique<std::vector<TConnectionData>>();
    g.FSpinSpinCoupConstants->push_back({0, 1, 12.5});
    g.FSpinSpinCoupConstants->push_back({1, 2, 3.25});
    TSpinSpinConstShowForm s;
    s.ShowSSConsts(g);
    EXPECT_EQ(s.OriginGrid1->Cells(2, 1), "12.5");
    s.DuplDiagCheck->click();
    EXPECT_EQ(s.OriginGrid1->Cells(1, 2), "12.5");
    EXPECT_EQ(s.OriginGrid2->RowCount(), 3);
    // The window keeps copies and closes with the results; a click then reads no geometry.
    data.ReplacedListeners.Notify();
    EXPECT_FALSE(s.isVisible());

    TExtractTableShowForm e;
    std::vector<double> x, y;
    e.DoShowExtractedTable({});
    EXPECT_FALSE(e.isVisible());
    e.DoShowExtractedTable({{"1", "10", "a"}, {"2", "20", "b"}});
    EXPECT_TRUE(e.isVisible());
    EXPECT_EQ(e.XColCombo->currentText(), "Col 1");
    EXPECT_EQ(e.YColCombo->currentText(), "Col 2");
    EXPECT_TRUE(e.ShowGraph());
    EXPECT_EQ(ShownSpectrum(x, y), "Extracted columns");
    EXPECT_EQ(y, (std::vector<double>{10, 20}));
    e.YColCombo->setCurrentIndex(2);
    EXPECT_FALSE(e.ShowGraph());
    e.DoShowExtractedTable({{"5"}, {"6"}});
    EXPECT_FALSE(e.ShowGraph());
    EXPECT_TRUE(Said("one column"));
    e.close();
}
