// The spectrum window's entry points, controls and tables (without widgets).
#include "charts/spectrum_core.h"

#include <algorithm>
#include <cmath>

#include "charts/chart_layout.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

// Sets up the spectrum chart with its controls and value grid, and turns each user action into a
// state change followed by a redraw. A View method records where the lines come from, either
// calculation results or the given pairs in FSpecValues, with FUseSpecValues telling which. It
// then calls StartView for the saved chart style and FinishView, which runs UpdateGraphType and
// sets the title. The handlers copy control states into fields before they start a rebuild, so the
// fields must be set first. FSourceValues feeds the value table, while FInterpValues holds the
// broadened curve that FillExportTable writes out.
TSpectrumCore::TSpectrumCore() : FOwnTable(std::make_unique<TOriginGridCells>()) {
    // ValueTable is a plain pointer to the grid that FOwnTable owns. The other methods write
    // through it, so it must not outlive that owner.
    ValueTable = FOwnTable.get();
    ValueTable->SetColCount(2);
    ValueTable->SetRowCount(2);
    ValueTable->SetFixedCols(0);
    ValueTable->SetFixedRows(1);
    // The chart as designed: white, no frame, the title is the caption.
    TChart& c = Chart1;
    c.Color = clWhite;
    c.FrameVisible = false;
    c.Legend.Visible = false;
    c.Title.Text = {Caption};
    c.TopAxis().Visible = false;
    c.RightAxis().Visible = false;
    c.BottomAxis().TitleCaption = "Frequency, cm-1";
    c.LeftAxis().TitleCaption = "IR intensity, km/mole";
    // The series are reached by number through Chart1.Series(), so the order of these four
    // AddSeries calls has to agree with constants such as SpecSticksSeries and SpecPeaksSeries.
    TChartSeries& sticks = c.AddSeries(skBar, "Main verticals");
    sticks.HorizAxis = aTopAxis;
    sticks.Color = clBlack;
    sticks.BarPen.Visible = false;
    sticks.Marks.Visible = false;
    sticks.ValueFormat = "#,##0.000";
    sticks.BarWidthPercent = 1;
    sticks.CustomBarSize = 2;
    // The line of this series is invisible and its marks are visible, so it serves to carry the
    // peak labels over the curve.
    TChartSeries& peaks = c.AddSeries(skFastLine, "Labels for interp.");
    peaks.HorizAxis = aTopAxis;
    peaks.Color = clRed;
    peaks.LinePen.Visible = false;
    peaks.Marks.Visible = true;
    peaks.Marks.Arrow = TChartPen{clBlack};
    peaks.ValueFormat = "#,##0.000";
    TChartSeries& curve = c.AddSeries(skLine, "Interp. values");
    curve.HorizAxis = aBothHorizAxis;
    curve.Color = clBlack;
    curve.Pointer.Visible = false;
    curve.ColorEachPoint = true;  // points without a colour of their own take the series colour
    curve.ValueFormat = "#,##0.000";
    TChartSeries& border = c.AddSeries(skPoint, "Border");
    border.HorizAxis = aBothHorizAxis;
    border.Color = clGreen;
    border.Pointer.Visible = false;
    border.Clickable = false;
    border.ShowInLegend = false;
    // Controls as designed.
    C.GraphTypesCombo.Add("Energy (eV) / Intensity");
    C.GraphTypesCombo.Add("Wavelength (nm) / Intensity");
    C.GraphTypesCombo.Add("...(sm**-1) / Intensity");
    C.GraphTypesCombo.ItemIndex = 0;
    C.BroadList.Add("Lorentzian broadening");
    C.BroadList.Add("Gaussian broadening");
    C.BroadList.ItemIndex = 1;
    C.PeaksTypeCombo.Add("X values");
    C.PeaksTypeCombo.Add("Y values");
    C.PeaksTypeCombo.ItemIndex = 0;
    C.MarksTypeCombo.Add("X values");
    C.MarksTypeCombo.Add("Y values");
    C.MarksTypeCombo.Add("Numbers");
    C.MarksTypeCombo.ItemIndex = 0;
    for (const char* m : {"Color by types of atoms involved in motion", "Color by types of atoms (mass-weighted)",
                          "Color by types of atoms (square mass-weighted)", "Color by bonds involved in motion",
                          "Color by bonds involving in motion degree"})
        C.ColorModeCombo.Add(m);
    C.ColorModeCombo.ItemIndex = 1;
    C.ColorModeCombo.Enabled = false;
    C.NormalizeYCheck.Enabled = false;
    // Derives the Enabled states of dependent controls from the check boxes, so it comes after the
    // lists are filled.
    WatchCompsEnabled();
}

// ------------------------------------------------------------------ entry points

void TSpectrumCore::StartView(int stylekind) {
    // The kind picks the style file: 0 for vibrational spectra, 1 for excited states, 2 for lines
    // given directly. StyleChartType returns the same numbers. If the file can't be loaded, the
    // chart keeps the look it has.
    FStyleKind = stylekind;
    if (FSpectrumStyle.LoadFromFile(ChartStyleReadPath(stylekind))) FSpectrumStyle.UpdateChart(Chart1);
}

void TSpectrumCore::FinishView(const std::string& caption) {
    // The title is built after the update, here and in GraphTypesComboChange, so that it shows
    // FLackingValues as the update leaves it.
    UpdateGraphType();
    Caption = caption;
    ShowTitle();
}

void TSpectrumCore::ShowTitle() {
    Chart1.Title.Text = {Caption};
    // A non-empty FLackingValues becomes a second title line under the caption.
    if (!FLackingValues.empty()) Chart1.Title.Text.push_back(FLackingValues);
}

void TSpectrumCore::ViewVibrSpectrum(const TResultData& results, TPicture& pic, int jobnum, bool irintens) {
    // The picture and the results are kept by address, not copied, so both must stay alive while
    // this view uses them.
    FModesPicture = &pic;
    FResults = &results;
    C.GraphTypesCombo.Enabled = true;
    EnableValuesPanel();
    FUseSpecValues = false;
    FJobNum = jobnum;
    // Cleared first, so an invalid job number or an empty job leaves no geometry from an earlier
    // view.
    FGeometry = nullptr;
    if (jobnum >= 0 && jobnum < results.fjobscount && results.Job(jobnum))
        FGeometry = results.Job(jobnum)->GetMainGeometry();
    C.GraphTypesCombo.Clear();
    // The second argument is the graph type stored with the item. GraphTypesComboChange reads it
    // back through CurObject, so the item's position and its type need not match.
    C.GraphTypesCombo.Add("IR intensities", gtIRSpec);
    C.GraphTypesCombo.Add("Raman activities", gtRamSpec);
    C.GraphTypesCombo.ItemIndex = irintens ? 0 : 1;
    FCurGraphType = irintens ? gtIRSpec : gtRamSpec;
    // This makes the colour check box available but does not tick it; colouring starts in
    // ColorbandsCheckClick.
    SetCanShowColors(true);
    StartView(0);
    FinishView("Vibrational spectrum");
}

void TSpectrumCore::ViewAnharmSpectrum(const TResultData& results, int jobnum, int sptype) {
    FResults = &results;
    C.GraphTypesCombo.Enabled = true;
    EnableValuesPanel();
    FUseSpecValues = false;
    FJobNum = jobnum;
    SetCanShowColors(false);
    C.GraphTypesCombo.Clear();
    if (jobnum >= 0 && jobnum < results.fjobscount && results.Job(jobnum) && results.Job(jobnum)->FAnharmSpectra) {
        const TAnharmSpectraRec& a = *results.Job(jobnum)->FAnharmSpectra;
        // Item k stands for type gtIrAnh1 + k, and the second condition keeps k from running past
        // gtIrAnh10 when a job holds more spectra than there are types.
        for (int k = 0; k < a.SpectrumsCount() && k <= gtIrAnh10 - gtIrAnh1; ++k)
            C.GraphTypesCombo.Add(a.FSpectrums[static_cast<size_t>(k)].Name, gtIrAnh1 + k);
    }
    sptype = std::clamp(sptype, 0, gtIrAnh10 - gtIrAnh1);
    // The type is set even if the job has no such spectrum. With three spectra and sptype 4, the
    // list shows no selection (-1) while FCurGraphType becomes gtIrAnh1 + 4.
    C.GraphTypesCombo.ItemIndex = sptype < C.GraphTypesCombo.Count() ? sptype : -1;
    FCurGraphType = static_cast<TGraphType>(gtIrAnh1 + sptype);
    StartView(0);
    FinishView("Vibrational spectrum");
}

void TSpectrumCore::ViewTDDFTSpectrum(const TResultData& results, TStepGeometry* geometry, int tdgraphtype) {
    FResults = &results;
    FShownNegFreqsMess = false;
    C.GraphTypesCombo.Enabled = true;
    EnableValuesPanel();
    FUseSpecValues = false;
    FJobNum = JobOfGeometry(results, geometry);
    FGeometry = geometry;
    SetCanShowColors(false);
    tdgraphtype = std::clamp(tdgraphtype, 0, gtTd7 - gtTd1);
    // Set before the list is filled, because the three items below store this value.
    FCurGraphType = static_cast<TGraphType>(gtTd1 + tdgraphtype);
    C.GraphTypesCombo.Clear();
    // The three items share one graph type and differ only in position. Choosing another one
    // therefore leaves FCurGraphType alone and changes FCurTdSpecType, the unit of the x values.
    for (const char* t : {"Energy (eV) / Intensity", "Wavelength (nm) / Intensity", "Wavenumber (cm^-1) / Intensity"})
        C.GraphTypesCombo.Add(t, FCurGraphType);
    // The item index and FCurTdSpecType must agree; 1 means wavelength in both.
    C.GraphTypesCombo.ItemIndex = 1;
    FCurTdSpecType = 1;
    std::string caption;
    // Without a geometry, or with a number past its last spectrum, the caption stays empty.
    if (geometry && tdgraphtype < geometry->FSpectrum->SpectrumsCount())
        caption = geometry->FSpectrum->FSpectrums[static_cast<size_t>(tdgraphtype)].Name;
    StartView(1);
    FinishView(caption);
}

void TSpectrumCore::ViewSpectrum(const TDoubleArray& xvals, const TDoubleArray& yvals, const std::string& xname,
                                 const std::string& yname, const std::string& formcaption, bool axisnoninverted) {
    FShownNegFreqsMess = false;
    // Lines given as they are have no kinds to choose from (the window hides the empty list).
    C.GraphTypesCombo.Clear();
    C.GraphTypesCombo.Enabled = false;
    SetCanShowColors(false);
    FXName = xname;
    FYName = yname;
    FUseSpecValues = true;
    // Pairs are formed up to the shorter array: 5 x values with 3 y values give 3 lines, and the
    // rest are ignored.
    const int n = std::min(xvals.Count(), yvals.Count());
    FSpecValues.resize(static_cast<size_t>(std::max(n, 0)));
    for (int i = 0; i < n; ++i) FSpecValues[static_cast<size_t>(i)] = {xvals.GetItem(i), yvals.GetItem(i)};
    DisableValuesPanel();
    // The flag is given in the opposite sense to Inverted: passing false draws x from high to low.
    // The check box is then set from the axis so that the two agree.
    Chart1.BottomAxis().Inverted = Chart1.TopAxis().Inverted = !axisnoninverted;
    C.InvertXCheck.Checked = Chart1.BottomAxis().Inverted;
    StartView(2);
    FinishView(formcaption);
}

void TSpectrumCore::ViewSpectrumWithBroadening(const TDoubleArray& xvals, const TDoubleArray& yvals,
                                               const std::string& xname, const std::string& yname,
                                               const std::string& formcaption, bool axisnoninverted, double halfwidth) {
    ViewSpectrum(xvals, yvals, xname, yname, formcaption, axisnoninverted);
    // The handler is called directly after the box is ticked, so that the enabled states, curve
    // coordinates and ticks follow. If broadening is already on, this step is skipped.
    if (!C.BroadCheck.Checked) {
        C.BroadCheck.Checked = true;
        BroadCheckClick();
    }
    // The width goes through the edit so that SetBandWidthClick checks it like a typed value and
    // the user sees it. A width refused there leaves the current one in force.
    C.BandWidthEdit.Text = FloatToStr(halfwidth);
    SetBandWidthClick();
}

// ------------------------------------------------------------------ enable rules

void TSpectrumCore::WatchCompsEnabled() {
    // Scaling controls need both the panel flag and, for their edits and buttons, their own check
    // box. The broadening group below depends on BroadCheck alone, so it stays usable for directly
    // given lines, where the panel is off. This method changes Enabled and leaves Checked
    // untouched.
    const bool v = FValueCOmpsEnabled;
    C.ShowNumbersCheck.Enabled = v;
    C.ScaleXCheck.Enabled = v;
    C.ScaleCoefEdit.Enabled = C.SetScaleCoefButton.Enabled = v && C.ScaleXCheck.Checked;
    C.ScaleYCheck.Enabled = v;
    C.ScaleYCoefEdit.Enabled = C.SetScaleYCoefButton.Enabled = v && C.ScaleYCheck.Checked;
    C.NormalizeYCheck.Enabled = v && C.ScaleYCheck.Checked;
    const bool b = C.BroadCheck.Checked;
    C.BroadList.Enabled = b;
    C.ChangeInteprCoordsButton.Enabled = b;
    C.EsportInterpValuesButton.Enabled = b;
    C.BandWidthLabel.Enabled = C.BandWidthEdit.Enabled = C.SetBandWidthButton.Enabled = b;
    C.BandWidthScroll.Enabled = b;
    C.ShowPeaksCheck.Enabled = b;
    C.HideVertsCheck.Enabled = b;
    C.ScaleIntensityCheck.Enabled = b;
    C.PeaksTypeCombo.Enabled = b && C.ShowPeaksCheck.Checked;
    C.ScaleIntensCoefEdit.Enabled = C.SetScaleIntensButton.Enabled = b && C.ScaleIntensityCheck.Checked;
    C.MarksTypeCombo.Enabled = C.ShowMarksCheck.Checked;
}

void TSpectrumCore::EnableValuesPanel() {
    FValueCOmpsEnabled = true;
    WatchCompsEnabled();
}

void TSpectrumCore::DisableValuesPanel() {
    FValueCOmpsEnabled = false;
    WatchCompsEnabled();
}

void TSpectrumCore::SetCanShowColors(bool allowed) {
    C.ColorbandsCheck.Enabled = allowed;
    // Allowing colours keeps the present choice. Forbidding them must also undo it: the box, the
    // per-point colours of the sticks, the mode list and FUseColors are reset together, or a
    // spectrum without colour data could still be drawn as coloured.
    if (allowed) return;
    C.ColorbandsCheck.Checked = false;
    Chart1.Series(SpecSticksSeries).ColorEachPoint = false;
    C.ColorModeCombo.Enabled = false;
    FUseColors = false;
}

// ------------------------------------------------------------------ handlers

void TSpectrumCore::GraphTypesComboChange() {
    if (!C.GraphTypesCombo.HasItem()) return;
    FCurGraphType = static_cast<TGraphType>(C.GraphTypesCombo.CurObject());
    // The comparison relies on the excited state types standing at the end of TGraphType. For
    // other types the item position is not a unit, so FCurTdSpecType is left alone.
    if (FCurGraphType >= gtTd1) FCurTdSpecType = C.GraphTypesCombo.ItemIndex;
    UpdateGraphType();
    ShowTitle();
}

void TSpectrumCore::ValuePanelCheckClick() {
    WatchCompsEnabled();
    UpdateGraphType();
}

void TSpectrumCore::SetScaleCoefClick() { UpdateGraphType(); }

void TSpectrumCore::ColorbandsCheckClick() {
    Chart1.Series(SpecSticksSeries).ColorEachPoint = C.ColorbandsCheck.Checked;
    FUseColors = C.ColorbandsCheck.Checked;
    C.ColorModeCombo.Enabled = C.ColorbandsCheck.Checked;
    UpdateGraphType();
}

void TSpectrumCore::ColorModeComboChange() {
    FColoringMode = C.ColorModeCombo.ItemIndex;
    UpdateGraphType();
}

void TSpectrumCore::UpdateTicksWithMarks() {
    TChartAxis& b = Chart1.BottomAxis();
    // Bottom ticks give way to labels only while broadening is on. With broadening and either kind
    // of marks they are hidden; with marks but no broadening they stay.
    const bool hide = C.BroadCheck.Checked && (C.ShowPeaksCheck.Checked || C.ShowMarksCheck.Checked);
    b.Ticks.Visible = b.MinorTicks.Visible = !hide;
}

void TSpectrumCore::BroadCheckClick() {
    WatchCompsEnabled();
    UpdateInterpolationCoordinates();
    UpdateTicksWithMarks();
    // Applies the current width again, so switching broadening on or off does not lose it.
    SetBandWidth(true, FCurBandWidth);
}

void TSpectrumCore::BroadListChange() {
    FCurInterpType = C.BroadList.ItemIndex;
    UpdateInterpolatedChart();
}

void TSpectrumCore::BandWidthScrollChange(int position) {
    C.BandWidthScroll.Position = std::clamp(position, C.BandWidthScroll.Min, C.BandWidthScroll.Max);
    // Maps the position linearly to a width. If Max were 100 and FMaxBandWidth 50, position 30
    // would give 30 * 50 / 100 = 15.
    SetBandWidth(true, C.BandWidthScroll.Position * FMaxBandWidth / C.BandWidthScroll.Max);
}

bool TSpectrumCore::SetBandWidthClick() {
    double width = 0;
    if (!TryStrToFloat(C.BandWidthEdit.Text, width)) {
        qv::GetNotifier().ShowMessage("Incorrect value format", qv::MessageKind::Error);
        return false;
    }
    // Written as a negated comparison so that NaN is refused along with zero and negative values;
    // the division below needs a positive number.
    if (!(FMaxBandWidth > 0)) {
        qv::GetNotifier().ShowMessage("The band width can't be set: the lines of this spectrum have no x range.",
                                      qv::MessageKind::Error);
        return false;
    }
    // The reverse of the mapping in BandWidthScrollChange. With Max 100 and FMaxBandWidth 50,
    // width 15 gives position 30. Width 80 gives 160, past the end, so the bar stays put but the
    // width of 80 is still applied. The result is narrowed to int only after the check against
    // Max.
    const long long pos = Round(C.BandWidthScroll.Max * width / FMaxBandWidth);
    if (pos < C.BandWidthScroll.Min) {
        qv::GetNotifier().ShowMessage("The band width must not be negative.", qv::MessageKind::Error);
        return false;
    }
    // The scroll bar moves without rewriting the edit; a width beyond its end leaves it.
    if (pos <= C.BandWidthScroll.Max && pos != C.BandWidthScroll.Position) C.BandWidthScroll.Position = static_cast<int>(pos);
    SetBandWidth(false, width);
    return true;
}

void TSpectrumCore::ScaleIntensityCheckClick() {
    WatchCompsEnabled();
    FScaleInterpValues = C.ScaleIntensityCheck.Checked;
    // The coefficient is read when scaling is switched on; switching it off keeps the last value.
    if (FScaleInterpValues) FScaleInterpValuesCoef = StrToFloat(CuttenStringView(C.ScaleIntensCoefEdit.Text));
    UpdateInterpolatedChart();
}

void TSpectrumCore::SetScaleIntensClick() {
    FScaleInterpValuesCoef = StrToFloat(CuttenStringView(C.ScaleIntensCoefEdit.Text));
    UpdateInterpolatedChart();
}

void TSpectrumCore::HideVertsCheckClick() {
    // The check box says hide while the field says visible, hence the negation.
    FSourceValuesVisible = !C.HideVertsCheck.Checked;
    RebuildSticks();
}

void TSpectrumCore::ShowPeaksCheckClick() {
    WatchCompsEnabled();
    Chart1.Series(SpecPeaksSeries).Marks.Visible = C.ShowPeaksCheck.Checked;
    FShowInterpPeaks = C.ShowPeaksCheck.Checked;
    // With nothing selected ItemIndex is -1, which is raised to 0, the "X values" style.
    FInterpMarksStyle = std::max(C.PeaksTypeCombo.ItemIndex, 0);
    CheckMarksPeaksFormat();
    UpdateTicksWithMarks();
    ViewInterpolatedSpectrum();
}

void TSpectrumCore::ShowMarksCheckClick() {
    WatchCompsEnabled();
    Chart1.Series(SpecSticksSeries).Marks.Visible = C.ShowMarksCheck.Checked;
    // Same fallback as for the peaks, but this list has a third style, 2, for line numbers.
    FMainMarksStyle = std::max(C.MarksTypeCombo.ItemIndex, 0);
    CheckMarksPeaksFormat();
    UpdateTicksWithMarks();
    RebuildSticks();
}

void TSpectrumCore::InvertXCheckClick() {
    // Both axes turn together because the sticks hang on the hidden top axis while the readable
    // scale is the bottom one. Turning one alone would put the sticks at wrong labels.
    Chart1.BottomAxis().Inverted = Chart1.TopAxis().Inverted = C.InvertXCheck.Checked;
}

bool TSpectrumCore::SetInterpolationCoordinates(double xbeg, double xstep, int xcount) {
    // A refused count returns before anything changes, so the previous points and curve remain.
    if (xcount < 1 || xcount > MaxInterpValuesCount) {
        qv::GetNotifier().ShowMessage("The points count must be from 1 to " + std::to_string(MaxInterpValuesCount) + ".",
                                      qv::MessageKind::Error);
        return false;
    }
    SetInterpValuesPositions(xcount, xbeg, xstep);
    UpdateInterpolatedChart();
    return true;
}

void TSpectrumCore::FillExportTable(TOriginGridCells& table) const {
    const int n = static_cast<int>(FInterpValues.size());
    table.SetFixedCols(0);
    table.SetColCount(2);
    // One row more than the points, for the header; with no curve the table is just that header.
    table.SetRowCount(n + 1);
    table.SetCells(0, 0, FXName);
    table.SetCells(1, 0, FYName);
    for (int i = 0; i < n; ++i) {
        // The curve stores no x values, so they are worked out from the index. With start 400 and
        // step 2, point 3 is at 406 and lands in row 4. Multiplying avoids the rounding error that
        // repeated adding would build up.
        table.SetCells(0, i + 1, FloatToStr(FInterpValuesBeg + i * FInterpValuesStep));
        table.SetCells(1, i + 1, FloatToStr(FInterpValues[static_cast<size_t>(i)].val));
    }
}

void TSpectrumCore::PrepareImportTable(TOriginGridCells& table) const {
    table.SetFixedCols(0);
    table.SetColCount(2);
    table.SetCells(0, 0, FXName);
    table.SetCells(1, 0, FYName);
    // The row count is the caller's; data rows are blanked and the header row is kept.
    for (int r = 1; r < table.RowCount(); ++r)
        for (int c = 0; c < 2; ++c) table.SetCells(c, r, "");
}

void TSpectrumCore::ImportValues(const TOriginGridCells& table, int lastrowcount) {
    FUseSpecValues = true;
    FSpecValues.clear();
    // The bound is exclusive and counts the header rows: lastrowcount 6 with one fixed row reads
    // rows 1 to 5.
    const int rows = std::min(lastrowcount, table.RowCount());
    std::string error;
    for (int r = table.FixedRows(); r < rows && error.empty(); ++r) {
        double x = 0, y = 0;
        try {
            x = StrToFloat(CuttenStringView(table.Cells(0, r)));
            y = StrToFloat(CuttenStringView(table.Cells(1, r)));
        } catch (const EQuorvantaError& e) {
            error = e.what();
            break;
        }
        FSpecValues.push_back({x, y});
    }
    UpdateGraphType();
    DisableValuesPanel();
    ValueTable->Unselect();
    if (!error.empty()) throw EQuorvantaError(error);
}

int TSpectrumCore::StyleChartType() const {
    // Tested first, because FCurGraphType can still hold the type of an earlier view when lines
    // are given directly.
    if (FUseSpecValues) return 2;
    return FCurGraphType >= gtTd1 ? 1 : 0;
}

void TSpectrumCore::ChartStyleChanged() {
    CheckMarksPeaksFormat();
    UpdateGraphType();
}

void TSpectrumCore::AfterZoom() {
    const TChartAxis& top = Chart1.TopAxis();
    const double lo = top.Minimum(), hi = top.Maximum();
    // An empty, reversed or NaN range leaves the bottom axis as it was.
    if (!(hi > lo)) return;
    TChartAxis& b = Chart1.BottomAxis();
    b.SetAutomatic(false);
    // The maximum is first raised, so that the new minimum can't pass it in between. Going from
    // 0..100 to 200..300, the steps are 0..300, then 200..300. Going back, the maximum stays at
    // 300 until the minimum is 0, and then drops to 100.
    b.SetMaximum(std::max(hi, b.Maximum()));
    b.SetMinimum(lo);
    b.SetMaximum(hi);
}

void TSpectrumCore::ResetRanges() {
    // Ends the fixed range that AfterZoom set on the bottom axis; the three axes finish in
    // automatic mode.
    for (TChartAxis* a : {&Chart1.BottomAxis(), &Chart1.TopAxis(), &Chart1.LeftAxis()}) {
        a->SetAutomatic(false);
        a->SetAutomatic(true);
    }
}

std::string TSpectrumCore::MouseReadout(int px, int py) const {
    const double x = Chart1.BottomAxis().CalcPosPoint(px), y = Chart1.LeftAxis().CalcPosPoint(py);
    std::string s = Format("(%.2f ; %.4f)", {x, y});
    // The click test decides whether a band is named, but its number is looked up from x. Adding 1
    // makes it count from 1, like the N column of the value table.
    if (SeriesClicked(Chart1, Chart1.Series(SpecSticksSeries), px, py) >= 0)
        s += "  [Band " + IntToStr(GetSourceValNumBySourceX(x) + 1) + "]";
    return s;
}

void TSpectrumCore::CopyValues() const { ValueTable->CopyAllToClipboard(); }

bool TSpectrumCore::ResultsReplaced() {
    // Lines given directly don't depend on the results, so they stay and false is returned.
    // Otherwise the job, geometry, values and chart points are dropped, and true reports that the
    // view was emptied.
    if (FUseSpecValues) return false;
    FJobNum = -1;
    FGeometry = nullptr;
    FSourceValues.clear();
    FInterpValues.clear();
    for (int i = 0; i < Chart1.SeriesCount(); ++i) Chart1.Series(i).Clear();
    // Leaves the header and one blank row, the same size the constructor gives the grid.
    ValueTable->SetRowCount(2);
    for (int c = 0; c < ValueTable->ColCount(); ++c) ValueTable->SetCells(c, 1, "");
    return true;
}

// ------------------------------------------------------------------ value table

void TSpectrumCore::FillValueTable() {
    TOriginGridCells& t = *ValueTable;
    const bool numbers = C.ShowNumbersCheck.Checked;
    const int n = static_cast<int>(FSourceValues.size());
    t.SetColCount(numbers ? 3 : 2);
    t.SetRowCount(n + 1);
    // The optional N column shifts the others: x and y are in columns 1 and 2 with it, 0 and 1
    // without. ValueTableColWidths must return as many widths as there are columns here.
    const int c0 = numbers ? 1 : 0;
    if (numbers) t.SetCells(0, 0, "N");
    t.SetCells(c0, 0, FXName);
    t.SetCells(c0 + 1, 0, FYName);
    for (int i = 0; i < n; ++i) {
        if (numbers) t.SetCells(0, i + 1, IntToStr(i + 1));
        t.SetCells(c0, i + 1, XValueText(FSourceValues[static_cast<size_t>(i)].x));
        t.SetCells(c0 + 1, i + 1, FloatToStr(FSourceValues[static_cast<size_t>(i)].y));
    }
}

std::string TSpectrumCore::XValueText(double x) const {
    // Excited states' energies are converted between units: each shown to the decimals the files
    // print it with. Other lines are shown as they were read or given.
    if (FUseSpecValues || FCurGraphType < gtTd1) return FloatToStr(x);
    // The order must follow the items added in ViewTDDFTSpectrum, since FCurTdSpecType is the
    // position in that list: 0 energy, 1 wavelength, 2 wavenumber. The clamp below keeps the index
    // inside the array.
    static constexpr TShownQuantity units[] = {TShownQuantity::EnergyUnits, TShownQuantity::Wavelength,
                                               TShownQuantity::Wavenumber};
    return ShownValueText(x, units[std::clamp(FCurTdSpecType, 0, 2)]);
}

std::vector<int> TSpectrumCore::ValueTableColWidths() const {
    // The total stays nearly the same in both layouts: 25 + 104 + 104 = 233 against 117 + 117 =
    // 234.
    if (C.ShowNumbersCheck.Checked) return {25, 104, 104};
    return {117, 117};
}
