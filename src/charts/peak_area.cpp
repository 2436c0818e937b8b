/*
 * Finds the area between a sampled curve and a background. The grid supplies equidistant points;
 * the background comes from a third column or is drawn through picked anchors, as a line through
 * two or a cubic through four. CalculatePeakArea then sums the differences, on the points
 * themselves or on spline samples twenty times denser. Source and background are paired by index
 * throughout, so both must have the same length and share one start and step. Flags shared by the
 * methods tell UpdateGraph which of the curves to draw and how.
 */
#include "charts/peak_area.h"

#include "foundation/arrays.h"
#include "foundation/number_format.h"
#include "foundation/numerics.h"
#include "foundation/text_numbers.h"
#include "platform/notifier.h"

#include <cmath>

namespace peakarea_detail {
constexpr TColor AnchorColor2 = 7062528; // red 0, green 196, blue 107
constexpr TColor clFuchsia = 0xFF00FF;

// Gives 20 samples per interval plus the last point: 3 values become 41 samples. The result is
// empty for fewer than two values or when the spline cannot be built.
std::vector<double> SplineSamples(const std::vector<double>& v, double beg, double step) {
    TSpline s;
    std::vector<double> out;
    if (v.size() < 2 || !s.GetFromEqDistValues(v, beg, step)) return out;
    for (size_t a = 0; a + 1 < v.size(); ++a)
        for (int j = 0; j < 20; ++j) out.push_back(s.GetVal(beg + a * step + j * step / 20));
    // The loop stops one sample short of the end, so the final value is added as given.
    out.push_back(v.back());
    return out;
}
} // namespace peakarea_detail

TSpectrumPeakAreaCore::TSpectrumPeakAreaCore() {
    using namespace peakarea_detail;
    SourceDataGrid.SetColCount(2);
    SourceDataGrid.SetRowCount(2);
    SourceDataGrid.SetFixedCols(0);
    SourceDataGrid.SetFixedRows(1);
    SourceDataGrid.SetEditing(true);
    SourceDataGrid.SetCells(0, 0, "X");
    SourceDataGrid.SetCells(1, 0, "Y");
    Chart1.Legend.Visible = false;
    Chart1.Title.Text = {"Source and background functions"};
    Chart1.BottomAxis().TitleCaption = "X";
    Chart1.LeftAxis().TitleCaption = "Y";
    Chart1.TopAxis().Visible = false;
    for (TChartAxis* a : {&Chart1.LeftAxis(), &Chart1.BottomAxis()}) {
        a->Grid.Visible = false;
        a->MinorGrid.Style = psDot;
    }
    // UpdateGraph finds the series by position: 0 background, 1 data, 2 and 3 anchors. Adding them
    // in another order would send points to the wrong series.
    TChartSeries& bg = Chart1.AddSeries(skLine, "Background");
    bg.Color = clRed;
    bg.LinePen.Color = clRed;
    bg.Pointer.Visible = false;
    TChartSeries& data = Chart1.AddSeries(skLine, "Data");
    data.Color = clBlack;
    data.LinePen.Color = clBlack;
    data.Pointer.Visible = false;
    for (TColor c : {clFuchsia, AnchorColor2}) {
        TChartSeries& p = Chart1.AddSeries(skPoint, "Anchors");
        p.Color = c;
        p.Pointer.Style = pstTriangle;
        p.Pointer.Color = c;
    }
}

// Copies the controls into the state the drawing and area code works with. An anchor counts only
// when both its texts are numbers; its x and y mean nothing while Has is false.
void TSpectrumPeakAreaCore::UpdateOptions() {
    FShowAnchors = ShowAnchorsCheck.Checked;
    for (TPeakAreaAnchor* a : {&Anchor2[0], &Anchor2[1], &Anchor4[0], &Anchor4[1], &Anchor4[2], &Anchor4[3]})
        a->Has = TryStrToFloatFree(a->X.Text, a->x) && TryStrToFloatFree(a->Y.Text, a->y);
    FUseBackgroundValues = EnterBackgroundCheck.Checked;
    // A background that is not in use must not stay on the chart.
    if (!FUseBackgroundValues) FShowBackgroundValues = false;
}

void TSpectrumPeakAreaCore::Proceed() {
    for (TPeakAreaAnchor* a : {&Anchor2[0], &Anchor2[1], &Anchor4[0], &Anchor4[1], &Anchor4[2], &Anchor4[3]}) {
        a->X.Text.clear();
        a->Y.Text.clear();
    }
    // Rereads the emptied texts, so the anchors' Has flags follow them.
    UpdateOptions();
}

// With no point in the grid, the previous source and background both stay. Otherwise the
// background is dropped and must be read again, as it may not fit the new points.
void TSpectrumPeakAreaCore::UpdateSourceValues() {
    // Rows before the first point are skipped; reading stops at the first row after it that is not one.
    std::vector<double> xs, ys;
    for (int r = 1; r < SourceDataGrid.RowCount(); ++r) {
        double x = 0, y = 0;
        const bool point = TryStrToFloatFree(SourceDataGrid.Cells(0, r), x) && TryStrToFloatFree(SourceDataGrid.Cells(1, r), y);
        if (!point) {
            if (!xs.empty()) break;
            continue;
        }
        xs.push_back(x);
        ys.push_back(y);
    }
    if (xs.empty()) return;
    TDoubleArray xa;
    for (double x : xs) xa.Add(x);
    double beg = 0, step = 1;
    if (!xa.ValuesAreSubsequent(beg, step)) {
        qv::GetNotifier().ShowMessage("The X values must be equidistant!", qv::MessageKind::Error);
        // Start and step describe the whole curve, so unevenly spaced points cannot be used and
        // the source is left empty.
        FSourceValues.clear();
    } else {
        FSourceBegx = beg;
        FSourceXStep = step;
        FSourceValues = ys;
    }
    FBackgroundValues.clear();
    if (EnterBackgroundCheck.Checked && SourceDataGrid.ColCount() > 2) {
        std::vector<double> bg;
        for (int r = 1; r < SourceDataGrid.RowCount(); ++r) {
            double v = 0;
            if (!TryStrToFloatFree(SourceDataGrid.Cells(2, r), v)) {
                if (!bg.empty()) break;
                continue;
            }
            bg.push_back(v);
        }
        // This column is scanned on its own, so only an equal count lets it be paired with the
        // source; a gap in the middle shortens it and it is ignored.
        if (bg.size() == FSourceValues.size()) FBackgroundValues = bg;
    }
}

void TSpectrumPeakAreaCore::EnterBackgroundClick() {
    UpdateOptions();
    SourceDataGrid.SetColCount(EnterBackgroundCheck.Checked ? 3 : 2);
    if (EnterBackgroundCheck.Checked) SourceDataGrid.SetCells(2, 0, "Background Y");
}

// Final step of both drawing methods. Smoothed samples still belong to the earlier background, so
// the chart goes back to the plain points until the area is calculated again.
void TSpectrumPeakAreaCore::BackgroundDrawn() {
    FUseBackgroundValues = FShowBackgroundValues = true;
    FUseSmoothedValues = FShowValuesForIntegration = false;
    EnterBackgroundCheck.Checked = true;
    SourceDataGrid.SetColCount(3);
    SourceDataGrid.SetCells(2, 0, "Background Y");
    UpdateGraph();
}

// Outside the anchors the background equals the data, so those points add nothing to the area.
// Between anchors (2, 10) and (6, 18), x = 3 gives 10 + 8 * 1 / 4 = 12. The first anchor must lie
// left of the second, or no x falls between them.
void TSpectrumPeakAreaCore::DrawStraightBackground() {
    UpdateOptions();
    if (!Anchor2[0].Has || !Anchor2[1].Has) return;
    const TPeakAreaAnchor &p1 = Anchor2[0], &p2 = Anchor2[1];
    FBackgroundValues.assign(FSourceValues.size(), 0);
    for (size_t i = 0; i < FSourceValues.size(); ++i) {
        const double x = FSourceBegx + i * FSourceXStep;
        FBackgroundValues[i] = p1.x <= x && x <= p2.x && p2.x != p1.x
                                   ? p1.y + (p2.y - p1.y) * (x - p1.x) / (p2.x - p1.x)
                                   : FSourceValues[i];
    }
    BackgroundDrawn();
}

// The cubic passes through all four anchors but is used only between the two inner ones; the outer
// two just set how it bends there. If no polynomial can be fitted, the earlier background stays.
void TSpectrumPeakAreaCore::DrawCurvedBackground() {
    UpdateOptions();
    for (const TPeakAreaAnchor& a : Anchor4)
        if (!a.Has) return;
    TPolynom pol;
    const std::vector<double> xs{Anchor4[0].x, Anchor4[1].x, Anchor4[2].x, Anchor4[3].x};
    const std::vector<double> ys{Anchor4[0].y, Anchor4[1].y, Anchor4[2].y, Anchor4[3].y};
    if (!pol.GetFromValues(xs, ys, 3)) return;
    FBackgroundValues.assign(FSourceValues.size(), 0);
    for (size_t i = 0; i < FSourceValues.size(); ++i) {
        const double x = FSourceBegx + i * FSourceXStep;
        FBackgroundValues[i] = Anchor4[1].x <= x && x <= Anchor4[2].x ? pol.GetValue(x) : FSourceValues[i];
    }
    BackgroundDrawn();
}

void TSpectrumPeakAreaCore::RecalculateSmoothedValues() {
    using peakarea_detail::SplineSamples;
    FSmoothedBegx = FSourceBegx;
    // This 20 must match the sample count per interval in SplineSamples, or the smoothed curve
    // would be stretched and its area wrong.
    FSmoothedXStep = FSourceXStep / 20;
    FSmoothedSourceValues = SplineSamples(FSourceValues, FSourceBegx, FSourceXStep);
    FSmoothedBackgroundValues = SplineSamples(FBackgroundValues, FSourceBegx, FSourceXStep);
}

// A sum of rectangles one step wide: step 0.5 with differences 0, 2, 4 and 2 gives 4. Stretches
// where the data lie below the background count as negative. Without source values the old result
// stays.
void TSpectrumPeakAreaCore::DoCalculateArea() {
    if (FSourceValues.empty()) return;
    double area = 0;
    if (FUseSmoothedValues) {
        for (size_t i = 0; i < FSmoothedSourceValues.size() && i < FSmoothedBackgroundValues.size(); ++i)
            area += FSmoothedXStep * (FSmoothedSourceValues[i] - FSmoothedBackgroundValues[i]);
    } else {
        for (size_t i = 0; i < FSourceValues.size() && i < FBackgroundValues.size(); ++i)
            area += FSourceXStep * (FSourceValues[i] - FBackgroundValues[i]);
    }
    FArea = area;
    PeakAreaEdit.Text = FloatToStr(area);
}

void TSpectrumPeakAreaCore::CalculatePeakArea() {
    // Unequal lengths would leave part of the curve out of the sum.
    if (!EnterBackgroundCheck.Checked || FBackgroundValues.size() != FSourceValues.size()) return;
    // Must come before the area is computed, since the points or the background may have changed
    // since the last samples.
    RecalculateSmoothedValues();
    FUseSmoothedValues = SmoothCheck.Checked;
    FShowValuesForIntegration = true;
    DoCalculateArea();
    UpdateGraph();
}

void TSpectrumPeakAreaCore::UpdateGraph() {
    TChartSeries &bgs = Chart1.Series(0), &data = Chart1.Series(1);
    bgs.Clear();
    data.Clear();
    // Falls back to the plain points when the spline gave no samples.
    const bool smooth = FUseSmoothedValues && !FSmoothedSourceValues.empty();
    const double beg = smooth ? FSmoothedBegx : FSourceBegx, step = smooth ? FSmoothedXStep : FSourceXStep;
    auto draw = [&](TChartSeries& s, const std::vector<double>& v) {
        for (size_t i = 0; i < v.size(); ++i) {
            if (FShowValuesForIntegration) {
                // Each value becomes a flat piece centred on its x, so the chart shows the
                // rectangles that were summed. With start 10 and step 2, point 1 runs from 11 to
                // 13.
                s.AddXY(beg + (i - 0.5) * step, v[i]);
                s.AddXY(beg + (i + 0.5) * step, v[i]);
            } else {
                s.AddXY(beg + i * step, v[i]);
            }
        }
    };
    draw(data, smooth ? FSmoothedSourceValues : FSourceValues);
    if (FShowBackgroundValues) draw(bgs, smooth ? FSmoothedBackgroundValues : FBackgroundValues);
    Chart1.Series(2).Clear();
    Chart1.Series(3).Clear();
    if (FShowAnchors) {
        // The inner pair of the curved background goes to the other anchor series below, so its
        // colour marks where the cubic applies.
        for (const TPeakAreaAnchor* a : {&Anchor2[0], &Anchor2[1], &Anchor4[0], &Anchor4[3]})
            if (a->Has) Chart1.Series(2).AddXY(a->x, a->y);
        for (const TPeakAreaAnchor* a : {&Anchor4[1], &Anchor4[2]})
            if (a->Has) Chart1.Series(3).AddXY(a->x, a->y);
    }
}

// Page 0 writes the background into the grid; another page reads the grid and draws the plain
// curves. Going back and forth thus carries a drawn background through the text of its column.
void TSpectrumPeakAreaCore::SetViewMode(int page) {
    Page = page;
    if (page == 0) {
        if (!FBackgroundValues.empty()) {
            if (SourceDataGrid.ColCount() < 3) SourceDataGrid.SetColCount(3);
            // Wipes the column first, so no value of a longer, older background is left below the
            // new ones.
            for (int r = 1; r < SourceDataGrid.RowCount(); ++r) SourceDataGrid.SetCells(2, r, " ");
            if (SourceDataGrid.RowCount() < static_cast<int>(FBackgroundValues.size()) + 1)
                SourceDataGrid.SetRowCount(static_cast<int>(FBackgroundValues.size()) + 1);
            // The values stand in the rows of the data they belong to.
            int first = 1;
            for (int r = 1; r < SourceDataGrid.RowCount(); ++r) {
                double x = 0, y = 0;
                if (TryStrToFloatFree(SourceDataGrid.Cells(0, r), x) && TryStrToFloatFree(SourceDataGrid.Cells(1, r), y)) {
                    first = r;
                    break;
                }
            }
            for (size_t i = 0; i < FBackgroundValues.size(); ++i)
                SourceDataGrid.SetCells(2, first + static_cast<int>(i), FloatToStr(FBackgroundValues[i]));
        }
        return;
    }
    // The options come first because UpdateGraph takes its anchors and background flag from them;
    // UpdateSourceValues then supplies the points to draw.
    UpdateOptions();
    FUseSmoothedValues = false;
    FShowValuesForIntegration = false;
    UpdateSourceValues();
    UpdateGraph();
}

// Types 0 and 1 pick Anchor2[0] and [1], types 2 to 5 pick Anchor4[0] to [3]. Starting one kind
// empties the texts of the other, so only one kind of background has its anchors filled in.
void TSpectrumPeakAreaCore::StartPicking(int anchortype) {
    if (anchortype <= 1)
        for (TPeakAreaAnchor& a : Anchor4) a.X.Text.clear(), a.Y.Text.clear();
    else
        for (TPeakAreaAnchor& a : Anchor2) a.X.Text.clear(), a.Y.Text.clear();
    FAnchorPointPickingMode = true;
    FAnchorPointType = anchortype;
    Caption = "Click on the chart to pick the point";
}

void TSpectrumPeakAreaCore::PickAt(double x, double y, bool leftbutton) {
    if (!FAnchorPointPickingMode) return;
    // One click ends the picking, whichever button it was; a button other than the left cancels
    // without setting the anchor.
    FAnchorPointPickingMode = false;
    if (leftbutton) {
        TPeakAreaAnchor& a = FAnchorPointType <= 1 ? Anchor2[FAnchorPointType] : Anchor4[FAnchorPointType - 2];
        a.X.Text = FloatToStr(x);
        a.Y.Text = FloatToStr(y);
        UpdateOptions();
        UpdateGraph();
    }
    Caption = "Calculate the area of a peak on a spectrum";
}

// The first click pastes; another within 3000 ticks switches to the chart page instead and returns
// true. A stored time of 0 means no click yet.
bool TSpectrumPeakAreaCore::PasteClick(std::uint32_t tickcount, const std::string& clipboardtext) {
    // Unsigned subtraction survives the counter's wrap: from 4294967000 to 500 it gives 796, still
    // within the limit.
    if (FLastClickTime != 0 && tickcount - FLastClickTime < 3000) {
        SetViewMode(1);
        return true;
    }
    FLastClickTime = tickcount;
    SourceDataGrid.PasteText(clipboardtext, true, false);
    return false;
}
