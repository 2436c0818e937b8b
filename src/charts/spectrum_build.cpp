// The computing half of the spectrum window: lines, visibility, ranges, border
// points, grid, broadening, colours and peaks.
#include "charts/spectrum_core.h"

#include <algorithm>
#include <cmath>

#include "charts/mode_colors.h"
#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_numbers.h"
#include "foundation/text_helpers.h"
#include "platform/notifier.h"
#include "results/normal_mode.h"
#include "results/job_data.h"
#include "results/result_data.h"
#include "results/step_geometry.h"
#include "render/draw_frame.h"

// Compares addresses and never reads through the pointer, so it can be asked about a geometry
// whose job may be gone. A null or unheld geometry gives -1.
int JobOfGeometry(const TResultData& results, const TStepGeometry* geometry) {
    if (!geometry) return -1;
    for (int j = 0; j < results.fjobscount; ++j) {
        const TJobData* job = results.Job(j);
        if (!job) continue;
        if (geometry == job->fMainGeometry.get() || geometry == job->fStartGeometry.get()) return j;
        // A frame not decoded yet is no geometry anyone holds.
        for (int i = 0; i < job->GeometriesCount(); ++i)
            if (job->StepDecoded(i) && geometry == job->Step(i)) return j;
    }
    return -1;
}

namespace spectrumbuild_detail {
constexpr const char* NegValuesWarning =
    "This spectrum contains negative Y values and currently they can' be drawn properly in Quorvanta. You will see "
    "this negative values if you draw a broadened spectrum.";

// A factor typed into an edit, or the number-conversion error.
double FactorOf(const TLineEditState& edit) { return StrToFloat(CuttenStringView(edit.Text)); }
} // namespace spectrumbuild_detail

// Appends to the lists passed in and adds nothing when the source is not there. It relies on the
// order of the graph types: those up to gtIrAnh10 come from a job, the later ones from the excited
// states of FGeometry. Colours are filled for IR and Raman modes only.
void TSpectrumCore::CollectResultLines(std::vector<double>& x, std::vector<double>& y, std::vector<IntColor>& colors,
                                       bool& withcolors) {
    withcolors = false;
    FLackingValues.clear();
    const int type = FCurGraphType;
    if (type <= gtIrAnh10) {
        // Modes and anharmonic spectra of a job, while the job is still there.
        if (!FResults || FJobNum < 0 || FJobNum >= FResults->fjobscount || !FResults->Job(FJobNum)) return;
        const TJobData& job = *FResults->Job(FJobNum);
        if (type == gtIRSpec || type == gtRamSpec) {
            withcolors = true;
            if (job.FrequenciesCount() > 0 && !job.ModesHaveIntensities(type == gtIRSpec))
                FLackingValues = std::string("The file gives no ") +
                                 (type == gtIRSpec ? "IR intensities" : "Raman activities") + " of these modes.";
            const TScheme* scheme = FModesPicture ? &DrawScheme(*FModesPicture) : nullptr;
            for (int i = 0; i < job.FrequenciesCount(); ++i) {
                const TFreqGeometry* m = job.Mode(i);
                // A missing mode is skipped in all three lists at once, which keeps a line and its
                // colour on the same index.
                if (!m) continue;
                x.push_back(m->Freq());
                y.push_back(m->Intensity(type == gtIRSpec));
                colors.push_back(scheme ? ModeColor(*m, FColoringMode, *scheme) : 0);
            }
            return;
        }
        const int k = type - gtIrAnh1;
        if (!job.FAnharmSpectra) return;
        const TAnharmSpectraRec& a = *job.FAnharmSpectra;
        if (k >= a.SpectrumsCount()) return;
        const TAnharmSpectrumSlot& s = a.FSpectrums[static_cast<size_t>(k)];
        for (int i = 0; i < s.xvals.Count() && i < s.yvals.Count(); ++i) {
            x.push_back(s.xvals.GetItem(i));
            y.push_back(s.yvals.GetItem(i));
        }
        return;
    }
    const TSpectrumRec* set = ShownExcitedStates();
    if (!set) return;
    const TSpectrumData& sp = FGeometry->FSpectrum.Read();
    const std::vector<TTransDataRec>& bands = set->Bands;
    // Energies and band values sit in separate lists, so only indices present in both become
    // lines.
    const int n = std::min(sp.BandsCount(), static_cast<int>(bands.size()));
    for (int i = 0; i < n; ++i) {
        const TBandEnergyRec& e = sp.Energies[static_cast<size_t>(i)];
        x.push_back(FCurTdSpecType == 0 ? e.ev : FCurTdSpecType == 1 ? e.nm : e.cmm1);
        y.push_back(bands[static_cast<size_t>(i)].val);
    }
}

// The job test comes before FGeometry is read, because the geometry may be used only while a job
// holds it. Callers build on this: after a non-null result CollectResultLines reads FGeometry
// without a test of its own.
const TSpectrumRec* TSpectrumCore::ShownExcitedStates() const {
    // Excited states of a step geometry, while some job still holds it.
    if (FCurGraphType < gtTd1 || !FResults || JobOfGeometry(*FResults, FGeometry) < 0) return nullptr;
    const TSpectrumData& sp = FGeometry->FSpectrum.Read();
    const int k = FCurGraphType - gtTd1;
    return k < sp.SpectrumsCount() ? &sp.FSpectrums[static_cast<size_t>(k)] : nullptr;
}

std::string ExcitedStateValueTitle(TBandValueKind kind) {
    return kind == TBandValueKind::RotatoryStrength ? "R, 10^-40 erg-esu-cm/Gauss" : "f";
}

// Takes the lines, scales them, draws them as sticks, derives the band width from their range and
// then computes the curve. Each stage reads what the one before has stored, so the order is fixed.
void TSpectrumCore::UpdateGraphType() {
    using namespace spectrumbuild_detail;
    // Factors first: a text that is not a number changes nothing.
    const double kx = C.ScaleXCheck.Checked ? FactorOf(C.ScaleCoefEdit) : 1;
    const double ky = C.ScaleYCheck.Checked ? FactorOf(C.ScaleYCoefEdit) : 1;
    std::vector<double> x, y;
    std::vector<IntColor> colors;
    bool withcolors = false;
    if (FUseSpecValues) {
        for (const TSpectrumSpecValue& v : FSpecValues) {
            x.push_back(v.x);
            y.push_back(v.y);
        }
    } else {
        CollectResultLines(x, y, colors, withcolors);
    }
    if (C.ScaleXCheck.Checked)
        for (double& v : x) v *= kx;
    if (C.ScaleYCheck.Checked) {
        double f = ky;
        // With heights 2 and 4 and a factor of 100, f becomes 100 / 4 = 25 and the heights 50 and
        // 100. Normalising has no effect unless Y scaling is checked too.
        if (C.NormalizeYCheck.Checked && !y.empty()) f /= Safe(*std::max_element(y.begin(), y.end()));
        for (double& v : y) v *= f;
    }
    std::string xname = FXName, yname = FYName;
    if (!FUseSpecValues) {
        if (FCurGraphType >= gtTd1) {
            xname = FCurTdSpecType == 0 ? "Energy, eV" : FCurTdSpecType == 1 ? "Wavelength, nm" : "Wavenumber, cm^-1";
            const TSpectrumRec* set = ShownExcitedStates();
            yname = ExcitedStateValueTitle(set ? set->ValueKind : TBandValueKind::OscillatorStrength);
        } else {
            xname = "Frequency, cm^-1";
            yname = FCurGraphType == gtRamSpec ? "Raman activity" : "IR intensity";
        }
    }
    ViewCustomSpectrum(x, y, withcolors ? &colors : nullptr, xname, yname);
    // Uses the range that ViewCustomSpectrum has just stored. A range of 4000 allows widths up to
    // 600, and a scroll bar at 10 of 100 then gives 60.
    FMaxBandWidth = 0.15 * (FMaxSourceValueX - FMinSourceValueX);
    FCurBandWidth = C.BandWidthScroll.Position * FMaxBandWidth / C.BandWidthScroll.Max;
    // The grid has to be laid out before SetBandWidth, which sums the bands into it.
    UpdateInterpolationCoordinates();
    SetBandWidth(true, FCurBandWidth);
    ViewInterpolatedSpectrum();
}

// The order of the calls matters: visibility decides which sticks exist, the mark style decides
// whether they carry their own labels, the sticks give the border points, and those give the axis
// ranges. Surplus values of the longer list are dropped.
void TSpectrumCore::ViewCustomSpectrum(const std::vector<double>& x, const std::vector<double>& y,
                                       const std::vector<IntColor>* colors, const std::string& xname,
                                       const std::string& yname) {
    const size_t n = std::min(x.size(), y.size());
    FSourceValues.resize(n);
    for (size_t i = 0; i < n; ++i) {
        FSourceValues[i].x = x[i];
        FSourceValues[i].y = y[i];
        if (colors && i < colors->size()) FSourceValues[i].Color = IntColorToF((*colors)[i]);
    }
    UpdateMinMaxSourceValues();
    CheckMarksPeaksFormat();
    RebuildSticks();
    FXName = xname;
    FYName = yname;
    FillValueTable();
    Chart1.BottomAxis().TitleCaption = xname;
    Chart1.LeftAxis().TitleCaption = yname;
    SetChartBordersBySerie();
    ResizeChart();
}

// An empty list returns at once and leaves the earlier ranges in place.
void TSpectrumCore::UpdateMinMaxSourceValues() {
    if (FSourceValues.empty()) return;
    FHasSourceYValues = std::any_of(FSourceValues.begin(), FSourceValues.end(), [](auto& v) { return v.y != 0; });
    FMinSourceValueY = 1e12;
    FMaxSourceValueY = -1e12;
    for (const TSpectrumSourceValue& v : FSourceValues) {
        FMinSourceValueY = std::min(FMinSourceValueY, v.y);
        FMaxSourceValueY = std::max(FMaxSourceValueY, v.y);
    }
    // With a highest line of 500 the limit is 0.05. When all heights are 0 no line passes, and
    // when all are negative the limit, itself negative, still lies above them.
    for (TSpectrumSourceValue& v : FSourceValues) v.visible = v.y > 1e-4 * FMaxSourceValueY;
    FMinSourceValueX = 1e12;
    FMaxSourceValueX = -1e12;
    for (const TSpectrumSourceValue& v : FSourceValues) {
        // With all heights at zero the visibility flags are ignored, so the x range still covers
        // the lines.
        if (FHasSourceYValues && !v.visible) continue;
        FMinSourceValueX = std::min(FMinSourceValueX, v.x);
        FMaxSourceValueX = std::max(FMaxSourceValueX, v.x);
    }
    FNoVisibleRange = FMinSourceValueX > FMaxSourceValueX;
    if (FNoVisibleRange) {
        // No visible line (all heights negative): no range, so no band width and no curve.
        FMinSourceValueX = FMaxSourceValueX = 0;
    } else if (std::fabs(FMaxSourceValueX - FMinSourceValueX) < 1e-10) {
        // One position alone has no spread, so the range runs from 0 to twice its x: 1600 gives 0
        // to 3200. For -50 the ends come out as 0 and -100 and are swapped.
        FMaxSourceValueX = 2 * FMinSourceValueX;
        FMinSourceValueX = 0;
        if (FMaxSourceValueX < FMinSourceValueX) std::swap(FMinSourceValueX, FMaxSourceValueX);
    }
    if (FMinSourceValueY < 0 && !FShownNegFreqsMess) {
        FShownNegFreqsMess = true;
        Notes.push_back(TReadNote{true, 1, spectrumbuild_detail::NegValuesWarning, {}, {}});
    }
}

// Reduces the sticks to two corner points, which ResizeChart reads back as the x range. With no
// sticks the series stays empty and ResizeChart leaves the axes alone.
void TSpectrumCore::SetChartBordersBySerie() {
    TChartSeries& border = Chart1.Series(SpecBorderSeries);
    const TChartSeries& sticks = Chart1.Series(SpecSticksSeries);
    border.Clear();
    if (sticks.Count() == 0) return;
    // ymin starts at 0 and not at the first stick, so the baseline stays inside the plot.
    double xmin = sticks.XValue(0), xmax = xmin, ymax = sticks.YValue(0), ymin = 0;
    for (int i = 0; i < sticks.Count(); ++i) {
        xmin = std::min(xmin, sticks.XValue(i));
        xmax = std::max(xmax, sticks.XValue(i));
        ymax = std::max(ymax, sticks.YValue(i));
        ymin = std::min(ymin, sticks.YValue(i));
    }
    // A single stick has no spread to take margins from. Without broadening, one at 1600 gives 0
    // to 3200.
    if (sticks.Count() == 1) {
        border.AddXY(std::min(0.0, xmax - CurveReach()), 0);
        border.AddXY(std::max(2 * xmax, xmax + CurveReach()), 1.1 * ymax);
        return;
    }
    const double dx = xmax - xmin, dy = ymax - ymin;
    // The broadened outer bands keep their flanks in view; the axis starts at 0 unless a band
    // lies below it.
    const double reach = CurveReach();
    // Sticks from 100 to 300 with a top of 10 and no broadening give x from 90 to 310 and y from 0
    // to 12.5.
    const double lo = std::min(xmin - 0.05 * dx, xmin - reach);
    border.AddXY(xmin >= 0 ? std::max(0.0, lo) : lo, ymin);
    border.AddXY(std::max(xmax + 0.05 * dx, xmax + reach), ymax + 0.25 * dy);
}

double TSpectrumCore::CurveReach() const {
    // 1.5 widths from its top a Gaussian band is down to 1/512 of its height.
    return FBroadeningEnabled ? 1.5 * FCurBandWidth : 0;
}

// The widest band of the scroll bar sets the margin until 1.5 times the current width passes it:
// with a maximum of 600, a width above 400 enlarges the margin.
double TSpectrumCore::GridMargin() const { return std::max(FMaxBandWidth, CurveReach()); }

void TSpectrumCore::ResizeChart() {
    const TChartSeries& border = Chart1.Series(SpecBorderSeries);
    if (border.Count() < 2) return;
    TChartAxis& left = Chart1.LeftAxis();
    left.SetAutomatic(false);
    left.SetAutomatic(true);
    // With a single stick at x <= 0 the two border points change places.
    const double lo = std::min(border.XValue(0), border.XValue(1)), hi = std::max(border.XValue(0), border.XValue(1));
    for (TChartAxis* a : {&Chart1.BottomAxis(), &Chart1.TopAxis()}) {
        a->SetAutomatic(false);
        // The maximum is moved out of the way first, so the new minimum stays below it whatever
        // range the axis had before; then the real maximum goes in.
        a->SetMaximum(999999999999);
        a->SetMinimum(lo);
        a->SetMaximum(hi);
    }
}

void TSpectrumCore::UpdateInterpolationCoordinates() {
    if (FSourceValues.empty()) return;
    FBroadeningEnabled = C.BroadCheck.Checked;
    // Kept so that FollowBandWidth can tell whether a new width needs another grid.
    FGridMargin = GridMargin();
    if (C.BroadCheck.Checked && !FNoVisibleRange) {
        // Lines from 1000 to 3000 with a margin of 300 start the grid at 700 with a step of 2600 /
        // 3000 = 0.8667. The last of the 3000 points lies one step short of 3300.
        SetInterpValuesPositions(3000, FMinSourceValueX - FGridMargin,
                                 (FMaxSourceValueX - FMinSourceValueX + 2 * FGridMargin) / 3000);
    } else {
        SetInterpValuesPositions(0, 0, 0);
    }
}

void TSpectrumCore::FollowBandWidth() {
    if (FSourceValues.empty()) return;
    // A band wider than the grid's margin needs a wider grid; narrower ones keep the grid (and a
    // grid the user typed).
    if (FBroadeningEnabled && std::fabs(GridMargin() - FGridMargin) > 1e-10) UpdateInterpolationCoordinates();
    const TChartSeries& border = Chart1.Series(SpecBorderSeries);
    // This has to be a copy, because SetChartBordersBySerie clears the series that border refers
    // to. The axes are set again only when the corner points have moved.
    const std::vector<TChartPoint> before = border.Points;
    SetChartBordersBySerie();
    if (border.Points.size() != before.size() ||
        !std::equal(before.begin(), before.end(), border.Points.begin(),
                    [](const TChartPoint& a, const TChartPoint& b) { return a.X == b.X && a.Y == b.Y; }))
        ResizeChart();
}

// An unchanged grid keeps its computed heights. A changed one starts with zeros, so BroadenBands
// has to run before the curve is drawn.
void TSpectrumCore::SetInterpValuesPositions(int count, double beg, double step) {
    if (static_cast<int>(FInterpValues.size()) == count && std::fabs(beg - FInterpValuesBeg) <= 1e-10 &&
        std::fabs(step - FInterpValuesStep) <= 1e-10)
        return;
    FInterpValues.assign(static_cast<size_t>(std::max(count, 0)), TSpectrumInterpValue{});
    FInterpValuesBeg = beg;
    FInterpValuesStep = step;
}

// The width is stored before FollowBandWidth, which derives reach and margin from it. The curve
// comes last, since the grid may just have been replaced by an empty one.
void TSpectrumCore::SetBandWidth(bool rewriteedit, double width) {
    if (rewriteedit) {
        const std::string t = Format("%.6f", {width});
        if (t != C.BandWidthEdit.Text) C.BandWidthEdit.Text = t;
    }
    FCurBandWidth = width;
    FollowBandWidth();
    UpdateInterpolatedChart();
}

// Sums one band per line over the grid, Lorentzian for type 0 and Gaussian for type 1, each as
// high at its centre as the line. Another type gives a curve of zeros; a width below 1e-10 leaves
// the stored heights as they were.
void TSpectrumCore::BroadenBands(int broadtype) {
    const double w = FCurBandWidth;
    if (w < 1e-10) return;
    const size_t npts = FInterpValues.size();
    // Lines as the curve takes them: given values as given, else the (scaled) lines.
    std::vector<double> lx, ly;
    std::vector<fColor> lc;
    if (FUseSpecValues) {
        for (const TSpectrumSpecValue& v : FSpecValues) lx.push_back(v.x), ly.push_back(v.y);
    } else {
        for (const TSpectrumSourceValue& v : FSourceValues) lx.push_back(v.x), ly.push_back(v.y), lc.push_back(v.Color);
    }
    // lc is filled from FSourceValues only. With given values it is empty, and the colour sums
    // below would read past its end.
    const bool colors = FUseColors && !FUseSpecValues;
    std::vector<double> xs(npts), sum(npts, 0.0), sr, sg, sb, ss;
    for (size_t i = 0; i < npts; ++i) xs[i] = FInterpValuesBeg + static_cast<double>(i) * FInterpValuesStep;
    if (colors) sr.assign(npts, 0.0), sg.assign(npts, 0.0), sb.assign(npts, 0.0), ss.assign(npts, 0.0);
    const double h = w / 2;
    if (broadtype == 0 || broadtype == 1) {
        // h is half the full width at half height. At d = h the Lorentzian is 1 / (1 + 1) and the
        // Gaussian exp(-ln 2), both one half.
        const double c = broadtype == 0 ? 1 / (h * h) : -std::log(2.0) / (h * h);
        // A Gaussian term is exactly 0 where c d^2 <= -746 (exp underflows), so only the
        // grid points nearer than that are summed; the sums are those of every term.
        const double reach = broadtype == 1 ? std::sqrt(746.0 / -c) : 0;
        for (size_t j = 0; j < lx.size(); ++j) {
            size_t i0 = 0, i1 = npts;
            if (broadtype == 1 && FInterpValuesStep > 0) {
                const double a = std::floor((lx[j] - reach - FInterpValuesBeg) / FInterpValuesStep) - 1;
                const double b = std::ceil((lx[j] + reach - FInterpValuesBeg) / FInterpValuesStep) + 2;
                // The limits are compared as doubles before the conversion, because casting a
                // negative or too large double to size_t is undefined.
                i0 = a <= 0 ? 0 : a >= double(npts) ? npts : static_cast<size_t>(a);
                i1 = b <= 0 ? 0 : b >= double(npts) ? npts : static_cast<size_t>(b);
            }
            const double xj = lx[j], yj = ly[j];
            if (broadtype == 0) {
                for (size_t i = i0; i < i1; ++i) {
                    const double d = xs[i] - xj;
                    const double s = 1 / (1 + c * d * d);
                    sum[i] += yj * s;
                    if (colors) sr[i] += s * lc[j].red, sg[i] += s * lc[j].green, sb[i] += s * lc[j].blue, ss[i] += s;
                }
            } else {
                for (size_t i = i0; i < i1; ++i) {
                    const double d = xs[i] - xj;
                    const double e = c * d * d;
                    const double s = e > -10000 ? std::exp(e) : 0;
                    sum[i] += yj * s;
                    if (colors) sr[i] += s * lc[j].red, sg[i] += s * lc[j].green, sb[i] += s * lc[j].blue, ss[i] += s;
                }
            }
        }
    }
    for (size_t i = 0; i < npts; ++i) {
        FInterpValues[i].val = FScaleInterpValues ? sum[i] * FScaleInterpValuesCoef : sum[i];
        if (colors) {
            // The colour is a mean weighted by band shape and not by height, so a weak line tints
            // a point as much as a strong one at the same distance.
            const double k = 1 / Safe(ss[i]);
            FInterpValues[i].col = FColorToInt(fColor{sr[i] * k, sg[i] * k, sb[i] * k});
        }
    }
}

void TSpectrumCore::ViewInterpolatedSpectrum() {
    TChartSeries& curve = Chart1.Series(SpecCurveSeries);
    TChartSeries& peaks = Chart1.Series(SpecPeaksSeries);
    // Both series are cleared before the broadening test, so switching broadening off removes the
    // old curve and its peaks.
    curve.Clear();
    peaks.Clear();
    if (!FBroadeningEnabled) return;
    const int n = static_cast<int>(FInterpValues.size());
    curve.Points.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        curve.AddXY(FInterpValuesBeg + i * FInterpValuesStep, FInterpValues[static_cast<size_t>(i)].val, {},
                    FUseColors ? IntToTColor(FInterpValues[static_cast<size_t>(i)].col) : clTeeColor);
    if (!FShowInterpPeaks) return;
    const bool ownlabels = peaks.Marks.Style == smsLabel;
    for (int i = 0; i < n; ++i) {
        const double v = FInterpValues[static_cast<size_t>(i)].val;
        // The comparisons are strict: 1, 3, 2 marks the 3, while 1, 3, 3, 1 marks nothing. An end
        // point has only one neighbour to beat, so a peak can sit on the edge of the grid.
        if (i > 0 && !(v > FInterpValues[static_cast<size_t>(i - 1)].val)) continue;
        if (i < n - 1 && !(v > FInterpValues[static_cast<size_t>(i + 1)].val)) continue;
        const double x = FInterpValuesBeg + i * FInterpValuesStep;
        peaks.AddXY(x, v, ownlabels ? FormatFloat(peaks.ValueFormat, FInterpMarksStyle == 0 ? x : v) : std::string());
    }
}

void TSpectrumCore::UpdateInterpolatedChart() {
    BroadenBands(FCurInterpType);
    ViewInterpolatedSpectrum();
}

// Gives the index of the nearest visible line, the first one when two are equally near. The result
// is also 0 when no line is visible or the list is empty, so 0 alone does not prove a hit.
int TSpectrumCore::GetSourceValNumBySourceX(double x) const {
    int best = 0;
    double dist = 1e10;
    for (size_t j = 0; j < FSourceValues.size(); ++j) {
        if (!FSourceValues[j].visible) continue;
        const double d = std::fabs(FSourceValues[j].x - x);
        if (d < dist) {
            dist = d;
            best = static_cast<int>(j);
        }
    }
    return best;
}

// The chart writes the marks itself only for a plain x or y value in a format of 3 digits. Other
// formats, and the line numbers of style 2, need smsLabel with texts supplied when the points are
// added, so this has to run before they are.
void TSpectrumCore::CheckMarksPeaksFormat() {
    TChartSeries& sticks = Chart1.Series(SpecSticksSeries);
    TChartSeries& peaks = Chart1.Series(SpecPeaksSeries);
    const bool chartsticks = FormatToDigNum(sticks.ValueFormat) == 3 && (FMainMarksStyle == 0 || FMainMarksStyle == 1);
    sticks.Marks.Style = chartsticks ? (FMainMarksStyle == 0 ? smsXValue : smsValue) : smsLabel;
    const bool chartpeaks = FormatToDigNum(peaks.ValueFormat) == 3 && (FInterpMarksStyle == 0 || FInterpMarksStyle == 1);
    peaks.Marks.Style = chartpeaks ? (FInterpMarksStyle == 0 ? smsXValue : smsValue) : smsLabel;
}

void TSpectrumCore::RebuildSticks() {
    TChartSeries& sticks = Chart1.Series(SpecSticksSeries);
    sticks.Clear();
    const bool any = std::any_of(FSourceValues.begin(), FSourceValues.end(), [](auto& v) { return v.visible; });
    // Hidden sticks leave the series empty, and SetChartBordersBySerie then finds no corner
    // points.
    if (!any || C.HideVertsCheck.Checked) return;
    const bool ownlabels = C.ShowMarksCheck.Checked && sticks.Marks.Style == smsLabel;
    for (size_t j = 0; j < FSourceValues.size(); ++j) {
        const TSpectrumSourceValue& v = FSourceValues[j];
        if (!v.visible) continue;
        std::string label;
        if (ownlabels) {
            // The number counts the invisible lines too: with the second of three lines invisible,
            // the sticks read 1 and 3.
            if (FMainMarksStyle == 2) label = IntToStr(static_cast<long long>(j) + 1);
            else label = FormatFloat(sticks.ValueFormat, FMainMarksStyle == 0 ? v.x : v.y);
        }
        sticks.AddXY(v.x, v.y, label, FUseColors ? FColorToT(v.Color) : clTeeColor);
    }
}
