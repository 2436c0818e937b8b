// The spectrum window's logic: lines, visibility and ranges, border points, the
// grid, Lorentzian and Gaussian broadening, colours, peaks, the band width, the
// mouse read-out, imports, and real spectra read from program outputs.
#include "charts/chart_layout.h"
#include "charts/spectrum_core.h"
#include "foundation/simple_helpers.h"
#include "molecule/current_molecule.h"
#include "platform/notifier.h"
#include "platform/paths.h"
#include "results/file_kind.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/result_data_hooks.h"
#include "results/step_geometry.h"
#include "scene/scene.h"
#include "installed_scene.h"
#include "scene/scheme_files.h"

#include "test_data.h"
#include "installed_picture.h"
#include "installed_molecule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

TDoubleArray Values(std::initializer_list<double> v) {
    TDoubleArray a;
    for (double x : v) a.Add(x);
    return a;
}

} // namespace

class SpectrumCore : public ::testing::Test {
protected:
    void SetUp() override {
        prev = qv::SetNotifier(&notes);
        notes.quiet = true;
        // No user styles: the chart keeps its own look unless a test writes one.
        qv::Paths::SetUserDataDir(qvtest::TempDir("spectrum-user"));
        qv::Paths::SetDataDir(qvtest::TempDir("spectrum-data"));
    }
    void TearDown() override {
        qv::SetNotifier(prev);
        qv::Paths::SetUserDataDir({});
        qv::Paths::SetDataDir({});
    }
    // Given lines, broadened.
    void Given(std::initializer_list<double> x, std::initializer_list<double> y) {
        s.ViewSpectrum(Values(x), Values(y), "X", "Y", "Custom", true);
        s.C.BroadCheck.Checked = true;
        s.BroadCheckClick();
    }
    int Visible() const {
        return static_cast<int>(std::count_if(s.FSourceValues.begin(), s.FSourceValues.end(), [](auto& v) { return v.visible; }));
    }
    TResultData results; // made before the spectrum, which points into it
    TSpectrumCore s;
    qv::HeadlessNotifier notes;
    qv::Notifier* prev = nullptr;
};

namespace {

void ReadInto(TResultData& results, const std::string& relative) {
    const std::string path = qvtest::TestDataFile(relative).string();
    results.ReadFromFile(path, WatchFileType(path));
}

} // namespace

TEST_F(SpectrumCore, TwoLinesGiveRangeBandWidthAndGrid) {
    Given({1000, 2000}, {1, 2});
    EXPECT_DOUBLE_EQ(s.FMinSourceValueX, 1000);
    EXPECT_DOUBLE_EQ(s.FMaxSourceValueX, 2000);
    EXPECT_DOUBLE_EQ(s.FMaxBandWidth, 150);
    EXPECT_DOUBLE_EQ(s.FCurBandWidth, 15);
    EXPECT_EQ(s.C.BandWidthEdit.Text, "15.000000");
    ASSERT_EQ(s.FInterpValues.size(), 3000u);
    EXPECT_DOUBLE_EQ(s.FInterpValuesBeg, 850);
    EXPECT_NEAR(s.FInterpValuesStep, 1300.0 / 3000, 1e-12);
    EXPECT_NEAR(s.FInterpValuesBeg + 2999 * s.FInterpValuesStep, 2149.5666666666666, 1e-9);
    EXPECT_EQ(s.Chart1.Series(SpecCurveSeries).Count(), 3000);
    // Border points: 5 % beyond the sticks, a quarter above.
    const TChartSeries& border = s.Chart1.Series(SpecBorderSeries);
    ASSERT_EQ(border.Count(), 2);
    EXPECT_DOUBLE_EQ(border.XValue(0), 950);
    EXPECT_DOUBLE_EQ(border.YValue(0), 0);
    EXPECT_DOUBLE_EQ(border.XValue(1), 2050);
    EXPECT_DOUBLE_EQ(border.YValue(1), 2.5);
    EXPECT_DOUBLE_EQ(s.Chart1.BottomAxis().Minimum(), 950);
    EXPECT_DOUBLE_EQ(s.Chart1.TopAxis().Maximum(), 2050);
    EXPECT_DOUBLE_EQ(s.Chart1.LeftAxis().Maximum(), 2.5);
}

TEST_F(SpectrumCore, TheAxisStartsAtZeroUnlessABandIsNegative) {
    // Infrared bands from 20 to 3000: 5 % before the first would be -129.
    Given({20, 1500, 3000}, {1, 2, 1});
    const TChartSeries& border = s.Chart1.Series(SpecBorderSeries);
    ASSERT_EQ(border.Count(), 2);
    EXPECT_DOUBLE_EQ(border.XValue(0), 0);
    EXPECT_DOUBLE_EQ(s.Chart1.BottomAxis().Minimum(), 0);
    // Far from 0 the margin stays; a negative (imaginary) band keeps its room below it.
    Given({1000, 2000}, {1, 2});
    EXPECT_DOUBLE_EQ(border.XValue(0), 950);
    Given({-100, 1500, 3000}, {1, 2, 1});
    EXPECT_DOUBLE_EQ(border.XValue(0), -100 - 0.05 * 3100);
}

TEST_F(SpectrumCore, SingleLineRangeAndBorder) {
    s.ViewSpectrum(Values({500}), Values({3}), "X", "Y", "One", true);
    EXPECT_DOUBLE_EQ(s.FMinSourceValueX, 0);
    EXPECT_DOUBLE_EQ(s.FMaxSourceValueX, 1000);
    const TChartSeries& border = s.Chart1.Series(SpecBorderSeries);
    ASSERT_EQ(border.Count(), 2);
    EXPECT_DOUBLE_EQ(border.XValue(0), 0);
    EXPECT_DOUBLE_EQ(border.YValue(0), 0);
    EXPECT_DOUBLE_EQ(border.XValue(1), 1000);
    EXPECT_DOUBLE_EQ(border.YValue(1), 3.3);
}

TEST_F(SpectrumCore, BothShapesReachHalfHeightAtHalfWidth) {
    for (int type : {0, 1}) {
        Given({1000}, {4});
        s.C.BroadList.ItemIndex = type;
        s.BroadListChange();
        s.C.BandWidthEdit.Text = "20";
        ASSERT_TRUE(s.SetBandWidthClick());
        // Grid points exactly at the line and 10 on either side.
        ASSERT_TRUE(s.SetInterpolationCoordinates(990, 10, 3));
        EXPECT_NEAR(s.FInterpValues[0].val, 2, 1e-12) << type;
        EXPECT_NEAR(s.FInterpValues[1].val, 4, 1e-12) << type;
        EXPECT_NEAR(s.FInterpValues[2].val, 2, 1e-12) << type;
    }
}

TEST_F(SpectrumCore, WeakLinesAreHiddenButBroadened) {
    // 1e-4 of the largest height is not visible; just above it is.
    Given({1000, 1500, 3000}, {1, 1e-4, 1.0001e-4});
    EXPECT_TRUE(s.FSourceValues[0].visible);
    EXPECT_FALSE(s.FSourceValues[1].visible);
    EXPECT_TRUE(s.FSourceValues[2].visible);
    Given({1000, 1500, 3000}, {1, 1e-5, 0.5});
    EXPECT_EQ(Visible(), 2);
    EXPECT_EQ(s.Chart1.Series(SpecSticksSeries).Count(), 2);
    EXPECT_DOUBLE_EQ(s.FMinSourceValueX, 1000);
    EXPECT_EQ(s.GetSourceValNumBySourceX(1490), 0);
    // The hidden line still adds to the curve.
    ASSERT_TRUE(s.SetInterpolationCoordinates(1500, 1, 1));
    EXPECT_GT(s.FInterpValues[0].val, 0.99e-5);
}

TEST_F(SpectrumCore, ZeroAndNegativeHeights) {
    // All heights 0: every line counts for the range, none is drawn, the curve is flat.
    Given({100, 200}, {0, 0});
    EXPECT_EQ(Visible(), 0);
    EXPECT_DOUBLE_EQ(s.FMinSourceValueX, 100);
    EXPECT_DOUBLE_EQ(s.FMaxSourceValueX, 200);
    ASSERT_FALSE(s.FInterpValues.empty());
    EXPECT_TRUE(std::all_of(s.FInterpValues.begin(), s.FInterpValues.end(), [](auto& v) { return v.val == 0; }));
    // Only negative heights: no visible line, no range, no grid and no curve (the warning once).
    EXPECT_TRUE(s.TakeNotes().empty());
    Given({100, 200}, {-1, -2});
    const std::vector<TReadNote> met = s.TakeNotes();
    ASSERT_EQ(met.size(), 1u);
    EXPECT_TRUE(met[0].Warning);
    EXPECT_EQ(met[0].Num, 1);
    EXPECT_EQ(Visible(), 0);
    EXPECT_DOUBLE_EQ(s.FMinSourceValueX, 0);
    EXPECT_DOUBLE_EQ(s.FMaxSourceValueX, 0);
    EXPECT_DOUBLE_EQ(s.FMaxBandWidth, 0);
    EXPECT_TRUE(s.FShownNegFreqsMess);
    EXPECT_TRUE(s.FInterpValues.empty());
    EXPECT_EQ(s.Chart1.Series(SpecCurveSeries).Count(), 0);
    // A typed width cannot be set without a range.
    s.C.BandWidthEdit.Text = "5";
    notes.Clear();
    EXPECT_FALSE(s.SetBandWidthClick());
    EXPECT_EQ(notes.messages.size(), 1u);
}

TEST_F(SpectrumCore, WidthZeroKeepsTheCurve) {
    Given({1000, 2000}, {1, 2});
    const double before = s.FInterpValues[400].val;
    s.BandWidthScrollChange(0);
    EXPECT_EQ(s.C.BandWidthEdit.Text, "0.000000");
    EXPECT_DOUBLE_EQ(s.FInterpValues[400].val, before);
}

TEST_F(SpectrumCore, PeaksAreStrictMaxima) {
    Given({1000}, {1});
    s.C.ShowPeaksCheck.Checked = true;
    s.ShowPeaksCheckClick();
    s.SetInterpValuesPositions(7, 0, 1);
    const double v[] = {5, 1, 3, 3, 1, 2, 4};
    for (int i = 0; i < 7; ++i) s.FInterpValues[static_cast<size_t>(i)].val = v[i];
    s.ViewInterpolatedSpectrum();
    const TChartSeries& peaks = s.Chart1.Series(SpecPeaksSeries);
    // Ends count with their one neighbour; the plateau of two 3s is no peak.
    ASSERT_EQ(peaks.Count(), 2);
    EXPECT_DOUBLE_EQ(peaks.XValue(0), 0);
    EXPECT_DOUBLE_EQ(peaks.XValue(1), 6);
    EXPECT_TRUE(s.Chart1.Series(SpecPeaksSeries).Marks.Visible);
}

TEST_F(SpectrumCore, ColoursMixByShapesNotHeights) {
    Given({1000, 1010}, {100, 1});
    s.FUseColors = true;
    s.FUseSpecValues = false;  // colours come with lines of modes
    s.FSourceValues[0].Color = {1, 0, 0};
    s.FSourceValues[1].Color = {0, 0, 1};
    s.FCurBandWidth = 20;
    s.SetInterpValuesPositions(3, 1000, 5);
    s.BroadenBands(1);
    // Halfway between the lines both shapes weigh the same: an even mix.
    const IntColor mid = s.FInterpValues[1].col;
    EXPECT_EQ((mid >> 16) & 0xFF, (mid & 0xFF));
    EXPECT_GT((s.FInterpValues[0].col >> 16) & 0xFF, s.FInterpValues[0].col & 0xFF);
}

TEST_F(SpectrumCore, GivenValuesAreBroadenedAsGivenWhileSticksFollowTheChecks) {
    s.C.ScaleXCheck.Checked = true;
    s.C.ScaleCoefEdit.Text = "2";
    Given({1000, 2000}, {1, 2});
    EXPECT_FALSE(s.C.ScaleXCheck.Enabled);
    EXPECT_DOUBLE_EQ(s.Chart1.Series(SpecSticksSeries).XValue(0), 2000);
    // The curve peaks where the given line is, not where the stick is drawn.
    ASSERT_TRUE(s.SetInterpolationCoordinates(1000, 1000, 2));
    EXPECT_NEAR(s.FInterpValues[0].val, 1, 1e-6);
}

TEST_F(SpectrumCore, TypedBandWidths) {
    Given({1000, 2000}, {1, 2});
    s.C.BandWidthEdit.Text = "300";  // beyond the scroll bar: applied, the bar stays
    EXPECT_TRUE(s.SetBandWidthClick());
    EXPECT_DOUBLE_EQ(s.FCurBandWidth, 300);
    EXPECT_EQ(s.C.BandWidthScroll.Position, 20);
    EXPECT_EQ(s.C.BandWidthEdit.Text, "300");
    s.C.BandWidthEdit.Text = "75";
    EXPECT_TRUE(s.SetBandWidthClick());
    EXPECT_EQ(s.C.BandWidthScroll.Position, 100);
    notes.Clear();
    s.C.BandWidthEdit.Text = "-5";
    EXPECT_FALSE(s.SetBandWidthClick());
    EXPECT_DOUBLE_EQ(s.FCurBandWidth, 75);
    s.C.BandWidthEdit.Text = "wide";
    EXPECT_FALSE(s.SetBandWidthClick());
    ASSERT_EQ(notes.messages.size(), 2u);
    EXPECT_EQ(notes.messages[1].text, "Incorrect value format");
    // Grid counts out of bounds are refused.
    EXPECT_FALSE(s.SetInterpolationCoordinates(0, 1, -5));
    EXPECT_FALSE(s.SetInterpolationCoordinates(0, 1, MaxInterpValuesCount + 1));
    EXPECT_EQ(s.FInterpValues.size(), 3000u);
}

TEST_F(SpectrumCore, BroadBandsKeepTheirFlanksInView) {
    // The isotope pattern of C6H6(+) as the mass spectrum analyser shows it: bands of width 0.5,
    // wider than the 5 % margin around the bands.
    const double x0 = 78.04695, x2 = 80.05366;
    s.ViewSpectrumWithBroadening(Values({x0, 79.05031, x2}), Values({1, 0.0649, 0.00195}), "Amu/charge", "Intensity",
                                 "Fragment  ions mass spectrum", true, 0.5);
    ASSERT_DOUBLE_EQ(s.FCurBandWidth, 0.5);
    const TChartAxis& b = s.Chart1.BottomAxis();
    EXPECT_LE(b.Minimum(), x0 - 0.5);
    EXPECT_GE(b.Maximum(), x2 + 0.5);
    EXPECT_DOUBLE_EQ(s.Chart1.TopAxis().Minimum(), b.Minimum());
    // The curve is computed over the whole axis and falls to the floor at its ends.
    ASSERT_EQ(s.FInterpValues.size(), 3000u);
    EXPECT_LE(s.FInterpValuesBeg, b.Minimum());
    EXPECT_GE(s.FInterpValuesBeg + 3000 * s.FInterpValuesStep, b.Maximum());
    EXPECT_LT(s.FInterpValues.front().val, 0.01);
    EXPECT_LT(s.FInterpValues.back().val, 0.01);
    // A narrow band brings back the usual 5 % margin and grid.
    s.C.BandWidthEdit.Text = "0.01";
    ASSERT_TRUE(s.SetBandWidthClick());
    EXPECT_NEAR(b.Minimum(), x0 - 0.05 * (x2 - x0), 1e-12);
    EXPECT_NEAR(s.FInterpValuesBeg, x0 - s.FMaxBandWidth, 1e-12);
}

TEST_F(SpectrumCore, MouseReadoutNamesTheBand) {
    s.ViewSpectrum(Values({990, 995, 1000, 1200}), Values({3, 4, 12.5, 5}), "X", "Y", "Readout", true);
    TApproxTextMeasure m;
    LayoutChart(s.Chart1, 900, 500, m);
    const TChartAxis& top = s.Chart1.TopAxis();
    const TChartAxis& left = s.Chart1.LeftAxis();
    // The bottom axis equals the top one, on which the sticks hang.
    EXPECT_DOUBLE_EQ(s.Chart1.BottomAxis().IMinimum, top.IMinimum);
    const int px = top.CalcPosValue(1000), py = left.CalcPosValue(6);
    const std::string over = s.MouseReadout(px, py);
    EXPECT_NE(over.find("  [Band 3]"), std::string::npos) << over;
    const std::string away = s.MouseReadout(top.CalcPosValue(1100), py);
    EXPECT_EQ(away.find("[Band"), std::string::npos);
    EXPECT_EQ(away.substr(0, 1), "(");
    EXPECT_NE(away.find(" ; "), std::string::npos);
}

TEST_F(SpectrumCore, MarksNumberEveryLineIncludingHiddenOnes) {
    s.ViewSpectrum(Values({100, 200, 300}), Values({0, 5, 6}), "X", "Y", "Marks", true);
    s.C.ShowMarksCheck.Checked = true;
    s.C.MarksTypeCombo.ItemIndex = 2;
    s.ShowMarksCheckClick();
    const TChartSeries& sticks = s.Chart1.Series(SpecSticksSeries);
    ASSERT_EQ(sticks.Count(), 2);
    EXPECT_EQ(sticks.Marks.Style, smsLabel);
    EXPECT_EQ(sticks.Points[0].Label, "2");
    EXPECT_EQ(sticks.Points[1].Label, "3");
    // X values with three digits: the chart formats the marks itself.
    s.C.MarksTypeCombo.ItemIndex = 0;
    s.ShowMarksCheckClick();
    EXPECT_EQ(sticks.Marks.Style, smsXValue);
    EXPECT_EQ(sticks.MarkText(0), "200.000");
}

TEST_F(SpectrumCore, EnableRules) {
    s.ViewSpectrum(Values({1, 2}), Values({1, 1}), "X", "Y", "Rules", false);
    EXPECT_FALSE(s.C.ShowNumbersCheck.Enabled);
    EXPECT_FALSE(s.C.BroadList.Enabled);
    EXPECT_FALSE(s.C.ColorbandsCheck.Enabled);
    EXPECT_TRUE(s.C.InvertXCheck.Checked);
    EXPECT_TRUE(s.Chart1.BottomAxis().Inverted);
    s.C.BroadCheck.Checked = true;
    s.BroadCheckClick();
    EXPECT_TRUE(s.C.BroadList.Enabled && s.C.BandWidthEdit.Enabled && s.C.ShowPeaksCheck.Enabled);
    EXPECT_FALSE(s.C.PeaksTypeCombo.Enabled);
    EXPECT_FALSE(s.C.ScaleIntensCoefEdit.Enabled);
    s.C.ShowPeaksCheck.Checked = true;
    s.ShowPeaksCheckClick();
    EXPECT_TRUE(s.C.PeaksTypeCombo.Enabled);
    // Ticks of the bottom axis hide while peaks are marked on a broadened spectrum.
    EXPECT_FALSE(s.Chart1.BottomAxis().Ticks.Visible);
    s.EnableValuesPanel();
    EXPECT_TRUE(s.C.ScaleYCheck.Enabled);
    EXPECT_FALSE(s.C.NormalizeYCheck.Enabled);
    s.C.ScaleYCheck.Checked = true;
    s.WatchCompsEnabled();
    EXPECT_TRUE(s.C.NormalizeYCheck.Enabled && s.C.ScaleYCoefEdit.Enabled);
}

TEST_F(SpectrumCore, ImportKeepsTheRowsBeforeABadCell) {
    s.ViewSpectrum(Values({1, 2}), Values({1, 1}), "X", "Y", "Import", true);
    TOriginGridCells t;
    t.SetColCount(2);
    t.SetRowCount(5);
    s.PrepareImportTable(t);
    EXPECT_EQ(t.Cells(0, 0), "X");
    const char* rows[][2] = {{"10", "1"}, {"20", "2"}, {"30", "x"}, {"40", "4"}};
    for (int r = 0; r < 4; ++r) t.SetCells(0, r + 1, rows[r][0]), t.SetCells(1, r + 1, rows[r][1]);
    EXPECT_THROW(s.ImportValues(t, 5), EQuorvantaError);
    ASSERT_EQ(s.FSpecValues.size(), 2u);
    EXPECT_DOUBLE_EQ(s.FSpecValues[1].x, 20);
    EXPECT_EQ(s.FSourceValues.size(), 2u);
    EXPECT_EQ(s.StyleChartType(), 2);
}

TEST_F(SpectrumCore, ExportTableHoldsTheCurve) {
    Given({1000, 2000}, {1, 2});
    TOriginGridCells t;
    s.FillExportTable(t);
    ASSERT_EQ(t.RowCount(), 3001);
    EXPECT_EQ(t.Cells(0, 0), "X");
    EXPECT_EQ(t.Cells(0, 1), "850");
    EXPECT_DOUBLE_EQ(std::stod(t.Cells(1, 1501)), s.FInterpValues[1500].val);
}

TEST_F(SpectrumCore, StyleFileOfTheViewIsApplied) {
    TChartPrefs p;
    p.UpdateByChart(s.Chart1);
    p.FVertsWidth = 4;
    p.FVertsColor = 0x0000FF;
    p.SaveToFile(qv::Paths::UserFile("nmrspectrumstyle1.bin").string());
    s.ViewSpectrum(Values({1, 2}), Values({1, 1}), "X", "Y", "Styled", true);
    EXPECT_EQ(s.Chart1.Series(SpecSticksSeries).CustomBarSize, 5);
    EXPECT_EQ(s.Chart1.Series(SpecSticksSeries).Color, 0x0000FF);
    EXPECT_EQ(s.Chart1.Title.Text, std::vector<std::string>{"Styled"});
    // A vibrational view has no style file here: the chart keeps the look it has.
    s.ViewVibrSpectrum(results, CurPicture(), 0, true);
    EXPECT_EQ(s.Chart1.Series(SpecSticksSeries).CustomBarSize, 5);
}

TEST_F(SpectrumCore, InfraredAndRamanOfARealOutput) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    ReadInto(results, "gaussian/cclib__basicGaussian16--dvb_ir.out");
    ASSERT_EQ(results.fjobscount, 1);
    // Band colours come from the element colours of the display scheme.
    ASSERT_GT(ReadSchemesFromDir(qvtest::BuiltDataDir() / "Schemes3"), 0);
    ApplyCurScheme(CurPicture(), CurScene(), CurrentMolecule());
    s.ViewVibrSpectrum(results, CurPicture(), 0, true);
    EXPECT_EQ(s.FSourceValues.size(), 54u);
    EXPECT_EQ(s.ValueTable->RowCount(), 55);
    EXPECT_EQ(s.ValueTable->Cells(0, 0), "Frequency, cm^-1");
    EXPECT_EQ(s.ValueTable->Cells(1, 0), "IR intensity");
    // Modes without IR intensity (the gerade ones of this centrosymmetric molecule) draw no stick.
    EXPECT_EQ(s.Chart1.Series(SpecSticksSeries).Count(), Visible());
    EXPECT_GT(Visible(), 20);
    EXPECT_LT(Visible(), 54);
    EXPECT_TRUE(s.C.ColorbandsCheck.Enabled);
    s.C.ColorbandsCheck.Checked = true;
    s.ColorbandsCheckClick();
    s.C.BroadCheck.Checked = true;
    s.BroadCheckClick();
    s.C.ShowPeaksCheck.Checked = true;
    s.ShowPeaksCheckClick();
    EXPECT_EQ(s.Chart1.Series(SpecCurveSeries).Count(), 3000);
    EXPECT_GT(s.Chart1.Series(SpecPeaksSeries).Count(), 3);
    EXPECT_TRUE(s.Chart1.Series(SpecSticksSeries).ColorEachPoint);
    const auto& pts = s.Chart1.Series(SpecSticksSeries).Points;
    EXPECT_TRUE(std::any_of(pts.begin(), pts.end(), [](auto& p) { return p.Color != clTeeColor && p.Color != 0; }));
    // Lorentzian tails reach further than Gaussian ones.
    const double gauss = s.FInterpValues[0].val;
    s.C.BroadList.ItemIndex = 0;
    s.BroadListChange();
    EXPECT_GT(s.FInterpValues[0].val, gauss);
    // Raman activities of the same job.
    s.C.GraphTypesCombo.ItemIndex = 1;
    s.GraphTypesComboChange();
    EXPECT_EQ(s.Chart1.LeftAxis().TitleCaption, "Raman activity");
    s.ViewVibrSpectrum(results, CurPicture(), 0, false);
    EXPECT_EQ(s.C.GraphTypesCombo.ItemIndex, 1);
    EXPECT_EQ(s.FYName, "Raman activity");
    EXPECT_EQ(s.FXName, "Frequency, cm^-1");
}

// A PSI4 1.3 frequency job prints no IR intensities nor Raman activities: the chart says so
// below its caption, for the kind chosen, and a job whose file gives them shows the caption alone.
TEST_F(SpectrumCore, ValuesTheFileLacksAreNamedInTheTitle) {
    QV_REQUIRE_TESTDATA("generated/psi4/water_b3lyp_optfreq/water_optfreq.out");
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_raman.out");
    ReadInto(results, "generated/psi4/water_b3lyp_optfreq/water_optfreq.out");
    ASSERT_EQ(results.fjobscount, 2);
    ASSERT_EQ(results.Job(1)->FrequenciesCount(), 3);
    s.ViewVibrSpectrum(results, CurPicture(), 1, true);
    EXPECT_EQ(s.Chart1.Title.Text, (std::vector<std::string>{"Vibrational spectrum",
                                                             "The file gives no IR intensities of these modes."}));
    s.C.GraphTypesCombo.ItemIndex = 1;
    s.GraphTypesComboChange();
    EXPECT_EQ(s.Chart1.Title.Text, (std::vector<std::string>{"Vibrational spectrum",
                                                             "The file gives no Raman activities of these modes."}));
    TResultData raman;
    ReadInto(raman, "gaussian/cclib__basicGaussian16--dvb_raman.out");
    for (bool ir : {true, false}) {
        s.ViewVibrSpectrum(raman, CurPicture(), 0, ir);
        EXPECT_EQ(s.Chart1.Title.Text, std::vector<std::string>{"Vibrational spectrum"}) << ir;
    }
}

TEST_F(SpectrumCore, ExcitedStatesSwitchUnits) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_td.out");
    ReadInto(results, "gaussian/cclib__basicGaussian16--dvb_td.out");
    TStepGeometry* g = results.Job(0)->GetMainGeometry();
    ASSERT_TRUE(g && g->FSpectrum->SpectrumsCount() >= 7);
    s.ViewTDDFTSpectrum(results, g, 0);
    EXPECT_EQ(s.Caption, g->FSpectrum->FSpectrums[0].Name);
    EXPECT_EQ(s.FCurTdSpecType, 1);
    EXPECT_EQ(s.FXName, "Wavelength, nm");
    EXPECT_EQ(s.StyleChartType(), 1);
    const double nm = s.FSourceValues[0].x;
    s.C.GraphTypesCombo.ItemIndex = 0;
    s.GraphTypesComboChange();
    EXPECT_EQ(s.Chart1.BottomAxis().TitleCaption, "Energy, eV");
    EXPECT_EQ(s.Chart1.LeftAxis().TitleCaption, "f");
    const double ev = s.FSourceValues[0].x;
    EXPECT_NEAR(ev * nm, 1239.84, 0.5);
    s.C.GraphTypesCombo.ItemIndex = 2;
    s.GraphTypesComboChange();
    EXPECT_EQ(s.FXName, "Wavenumber, cm^-1");
    EXPECT_NEAR(s.FSourceValues[0].x, 1e7 / nm, 1e-6 * 1e7 / nm);
    // The seventh set of the same geometry.
    s.ViewTDDFTSpectrum(results, g, 6);
    EXPECT_EQ(s.FCurGraphType, gtTd7);
    EXPECT_EQ(s.FSourceValues.size(), static_cast<size_t>(g->FSpectrum->BandsCount()));
}

TEST_F(SpectrumCore, EachExcitedStateSetNamesItsValues) {
    // Oscillator strengths are "f"; rotatory strengths (Gaussian's R(velocity) and R(length),
    // ORCA's CD spectra) are signed R in 10^-40 erg-esu-cm/Gauss, as the files print them.
    const std::string rotatory = "R, 10^-40 erg-esu-cm/Gauss";
    struct Case {
        const char* file;
        std::vector<std::string> titles; // one per set with values, in order
    };
    const Case cases[] = {
        {"gaussian/cclib__basicGaussian16--dvb_td.out", {"f", "f", "f", rotatory, rotatory, "f"}},
        {"orca/cclib__basicORCA6.0--dvb_td.out", {"f", "f", rotatory, rotatory}},
    };
    for (const Case& c : cases) {
        QV_REQUIRE_TESTDATA(c.file);
        TResultData r;
        ReadInto(r, c.file);
        TStepGeometry* g = r.Job(0)->GetMainGeometry();
        ASSERT_TRUE(g) << c.file;
        std::vector<std::string> titles;
        for (int k = 0; k < g->FSpectrum->SpectrumsCount(); ++k) {
            if (!g->FSpectrum->FSpectrums[static_cast<size_t>(k)].HasFVals) continue;
            s.ViewTDDFTSpectrum(r, g, k);
            const std::string title = s.Chart1.LeftAxis().TitleCaption;
            titles.push_back(title);
            EXPECT_EQ(s.ValueTable->Cells(1, 0), title) << c.file << " set " << k;
            // Another unit of the x axis keeps the title of the values.
            s.C.GraphTypesCombo.ItemIndex = 0;
            s.GraphTypesComboChange();
            EXPECT_EQ(s.Chart1.LeftAxis().TitleCaption, title) << c.file << " set " << k;
        }
        EXPECT_EQ(titles, c.titles) << c.file;
    }
}

TEST_F(SpectrumCore, ExcitedStatesTableShowsEachUnitToItsFilesDecimals) {
    // NWChem prints the states in hartree and eV; wavelengths and wavenumbers are computed.
    QV_REQUIRE_TESTDATA("nwchem/nwchem__h2o-td.out");
    ReadInto(results, "nwchem/nwchem__h2o-td.out");
    TStepGeometry* g = results.Job(0)->GetMainGeometry();
    ASSERT_TRUE(g && g->FSpectrum->SpectrumsCount() >= 1);
    s.ViewTDDFTSpectrum(results, g, 0);
    ASSERT_EQ(s.ValueTable->RowCount(), 6);
    EXPECT_EQ(s.ValueTable->Cells(0, 0), "Wavelength, nm");
    EXPECT_EQ(s.ValueTable->Cells(0, 1), "148.27");
    EXPECT_NEAR(s.FSourceValues[0].x, 148.2692, 1e-4) << "the curve keeps the computed value";
    const std::pair<int, const char*> units[] = {{0, "8.3621"}, {2, "67444.87"}};
    for (const auto& [item, first] : units) {
        s.C.GraphTypesCombo.ItemIndex = item;
        s.GraphTypesComboChange();
        EXPECT_EQ(s.ValueTable->Cells(0, 1), first) << item;
    }
    // With the numbers column the values move one column on.
    s.C.ShowNumbersCheck.Checked = true;
    s.ValuePanelCheckClick();
    EXPECT_EQ(s.ValueTable->Cells(0, 1), "1");
    EXPECT_EQ(s.ValueTable->Cells(1, 1), "67444.87");
}

TEST_F(SpectrumCore, NmrSticksFromGivenShieldings) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_nmr.log");
    ReadInto(results, "gaussian/cclib__basicGaussian16--dvb_nmr.log");
    const TStepGeometry* g = results.Job(0)->GetMainGeometry();
    TDoubleArray x, y;
    for (int k = 0; k < g->PropsCount(); ++k)
        if (const TAtomPropRec& p = g->FProps[static_cast<size_t>(k)]; p.isNMR)
            for (double v : p.values) x.Add(v), y.Add(1);
    ASSERT_EQ(x.Count(), 20);
    s.ViewSpectrum(x, y, "Shielding, ppm", "Intensity", "NMR", false);
    EXPECT_EQ(s.Chart1.Series(SpecSticksSeries).Count(), 20);
    EXPECT_TRUE(s.Chart1.BottomAxis().Inverted);
    EXPECT_FALSE(s.C.GraphTypesCombo.Enabled);
    // The given values are copies: the caller's arrays may go.
    x.SetCount(0);
    s.UpdateGraphType();
    EXPECT_EQ(s.Chart1.Series(SpecSticksSeries).Count(), 20);
}

TEST_F(SpectrumCore, ReplacedResultsCloseAViewOfResultsOnly) {
    QV_REQUIRE_TESTDATA("gaussian/cclib__basicGaussian16--dvb_ir.out");
    ReadInto(results, "gaussian/cclib__basicGaussian16--dvb_ir.out");
    s.ViewVibrSpectrum(results, CurPicture(), 0, true);
    results.Clear();
    // A rebuild after the job went finds no job and reads nothing.
    s.UpdateGraphType();
    EXPECT_TRUE(s.FSourceValues.empty());
    EXPECT_TRUE(s.ResultsReplaced());
    EXPECT_EQ(s.FJobNum, -1);
    EXPECT_EQ(s.Chart1.Series(SpecSticksSeries).Count(), 0);
    s.ViewSpectrum(Values({1, 2}), Values({1, 1}), "X", "Y", "Given", true);
    EXPECT_FALSE(s.ResultsReplaced());
    EXPECT_EQ(s.Chart1.Series(SpecSticksSeries).Count(), 2);
}
