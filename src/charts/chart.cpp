/*
 * Models a chart as series of points and four axes, with the arithmetic that turns values into
 * pixels and back. An axis takes its range from the active series attached to it or from stored
 * manual limits, and FixRange puts the result into IMinimum and IMaximum. Pixel conversion, label
 * steps, zooming and scrolling work from these two, and mostly from IStartPos and IEndPos as well,
 * so all four must be up to date before those calls. Zooming and scrolling set manual limits, and
 * the first zoom saves the earlier ranges for UndoZoom.
 */
#include "charts/chart.h"

#include <algorithm>
#include <cmath>

#include "foundation/number_format.h"
#include "foundation/simple_helpers.h"

// ------------------------------------------------------------------ series

TChartSeries::TChartSeries(TSeriesKind kind, std::string title) : Kind(kind), Title(std::move(title)) {
    Marks.Font.Name = "Arial";
    Marks.Font.Size = 8;
    Marks.Font.Height = -11;
}

int TChartSeries::AddXY(double x, double y, const std::string& label, TColor color) {
    Points.push_back({x, y, color, label});
    return Count() - 1;
}

// clTeeColor on a point means it has no colour of its own. The index is not checked here or in
// MarkText.
TColor TChartSeries::PointColor(int index) const {
    const TColor c = Points[static_cast<size_t>(index)].Color;
    return ColorEachPoint && c != clTeeColor ? c : Color;
}

std::string TChartSeries::MarkText(int index) const {
    const TChartPoint& p = Points[static_cast<size_t>(index)];
    switch (Marks.Style) {
    case smsXValue: return FormatFloat(ValueFormat, p.X);
    case smsLabel: return p.Label;
    // A horizontal bar carries its value in X, other series in Y.
    default: return FormatFloat(ValueFormat, IsHorizBar() ? p.X : p.Y);
    }
}

namespace chartseries_detail {
// Without points the result is false and lo and hi stay untouched.
bool ValuesRange(const std::vector<TChartPoint>& pts, bool xs, double& lo, double& hi) {
    if (pts.empty()) return false;
    lo = hi = xs ? pts[0].X : pts[0].Y;
    for (const TChartPoint& p : pts) {
        const double v = xs ? p.X : p.Y;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    return true;
}
} // namespace chartseries_detail

bool TChartSeries::HorizRange(double& lo, double& hi) const {
    if (!chartseries_detail::ValuesRange(Points, true, lo, hi)) return false;
    // Horizontal bars start from BarOrigin, so the range must take it in: values 5 and 8 with
    // origin 0 give 0 to 8.
    if (IsHorizBar()) {
        lo = std::min(lo, BarOrigin);
        hi = std::max(hi, BarOrigin);
    }
    return true;
}

bool TChartSeries::VertRange(double& lo, double& hi) const {
    if (!chartseries_detail::ValuesRange(Points, false, lo, hi)) return false;
    if (IsBarSeries()) {
        lo = std::min(lo, BarOrigin);
        hi = std::max(hi, BarOrigin);
    }
    return true;
}

// ------------------------------------------------------------------ axis

TChartAxis::TChartAxis(TChart& chart, bool horizontal, bool otherside)
    : FChart(chart), FHorizontal(horizontal), FOtherSide(otherside) {
    TitleFont.Name = "Arial";
    LabelsFont.Name = "Arial";
}

// Joins the ranges of the active series on this axis. Callers pass lo and hi uninitialised, so
// they mean something only when the result is true.
bool TChartAxis::AutoRange(double& lo, double& hi) const {
    bool any = false;
    for (int i = 0; i < FChart.SeriesCount(); ++i) {
        const TChartSeries& s = FChart.Series(i);
        if (!s.Active) continue;
        const bool on = FHorizontal ? (FOtherSide ? s.OnTopAxis() : s.OnBottomAxis())
                                    : (FOtherSide ? s.OnRightAxis() : s.OnLeftAxis());
        double a = 0, b = 0;
        if (!on || !(FHorizontal ? s.HorizRange(a, b) : s.VertRange(a, b))) continue;
        // A series with a range that is not finite is left out, so it cannot spoil the range of
        // the others.
        if (!std::isfinite(a) || !std::isfinite(b)) continue;
        lo = any ? std::min(lo, a) : a;
        hi = any ? std::max(hi, b) : b;
        any = true;
    }
    return any;
}

// The stored limit serves a manual axis and also an automatic one with no series to take a range
// from.
double TChartAxis::Minimum() const {
    double lo, hi;
    if ((FAutomatic || FAutomaticMinimum) && AutoRange(lo, hi)) return lo;
    return FMinimum;
}

double TChartAxis::Maximum() const {
    double lo, hi;
    if ((FAutomatic || FAutomaticMaximum) && AutoRange(lo, hi)) return hi;
    return FMaximum;
}

void TChartAxis::SetMinimum(double value) {
    // The check is against the maximum in force, so moving both limits one after the other can
    // throw halfway; SetMinMax avoids that.
    if (value > Maximum()) throw EQuorvantaError("Axis minimum value must be <= maximum");
    FMinimum = value;
}

void TChartAxis::SetMaximum(double value) {
    if (value < Minimum()) throw EQuorvantaError("Axis maximum value must be >= minimum");
    FMaximum = value;
}

void TChartAxis::SetAutomatic(bool value) {
    if (value == FAutomatic) return;
    if (!value) {
        // The range in force stays as the manual range.
        const double lo = Minimum(), hi = Maximum();
        FMinimum = lo;
        FMaximum = hi;
        FAutomatic = FAutomaticMinimum = FAutomaticMaximum = false;
    } else {
        FAutomatic = FAutomaticMinimum = FAutomaticMaximum = true;
    }
}

void TChartAxis::SetAutomaticMinimum(bool value) {
    // The value in force is stored before the flag drops, so the end of the axis does not jump.
    if (!value) FMinimum = Minimum();
    FAutomaticMinimum = value;
}

void TChartAxis::SetAutomaticMaximum(bool value) {
    if (!value) FMaximum = Maximum();
    FAutomaticMaximum = value;
}

void TChartAxis::SetMinMax(double minvalue, double maxvalue) {
    SetAutomatic(false);
    // The maximum is lifted out of the way first. Going from 0..10 to 20..30, SetMinimum(20) would
    // otherwise throw against the old maximum 10. maxvalue must not be below minvalue, or the last
    // call throws after the minimum has already changed.
    SetMaximum(std::max(Maximum(), 99999999999999.0));
    SetMinimum(minvalue);
    SetMaximum(maxvalue);
}

void TChartAxis::FixRange() {
    IMinimum = Minimum();
    IMaximum = Maximum();
    // Equal limits 5 and 5 become 4 and 6, which keeps CalcPosValueF from dividing by zero.
    if (!(IMaximum > IMinimum)) {
        // A range of zero width is drawn one unit wide around its value.
        IMinimum -= 1;
        IMaximum += 1;
    }
}

// Places a value by its share k of the range; values outside it land beyond the axis ends. With
// range 0..10 on pixels 100..300, 2.5 gives k = 0.25, so 150 on a horizontal axis and 250 on a
// vertical one.
double TChartAxis::CalcPosValueF(double value) const {
    const double k = (value - IMinimum) / (IMaximum - IMinimum);
    const double len = IEndPos - IStartPos;
    // Horizontal axes grow to the right, vertical ones upwards, unless inverted.
    const bool fromstart = FHorizontal != Inverted;
    return fromstart ? IStartPos + k * len : IEndPos - k * len;
}

int TChartAxis::CalcPosValue(double value) const {
    const double p = CalcPosValueF(value);
    // Far positions are capped so that the rounded number fits an int. The negated test also sends
    // NaN here.
    if (!(p > -1e7)) return -10000000;
    if (!(p < 1e7)) return 10000000;
    return static_cast<int>(std::lround(p));
}

// Inverse of CalcPosValueF: pixel 150 on a horizontal axis over 100..300 with range 0..10 gives
// 2.5. An axis without length returns IMinimum instead of dividing by zero.
double TChartAxis::CalcPosPoint(double pixel) const {
    const double len = IEndPos - IStartPos;
    if (len == 0) return IMinimum;
    const bool fromstart = FHorizontal != Inverted;
    const double k = fromstart ? (pixel - IStartPos) / len : (IEndPos - pixel) / len;
    return IMinimum + k * (IMaximum - IMinimum);
}

namespace chartaxis_detail {
// The next step of the 1, 2, 5 series above `step`.
double NextStep(double step) {
    // The small addition keeps a power of ten whose logarithm falls a hair short from being put
    // one decade lower.
    const double p = std::pow(10.0, std::floor(std::log10(step) + 1e-9));
    const double m = step / p;
    // The limits lie between members of the series, so rounding errors do no harm and custom steps
    // fit in too: 0.2 gives 0.5, 0.5 gives 1, and 3 gives 5.
    if (m < 1.5) return 2 * p;
    if (m < 3.5) return 5 * p;
    return 10 * p;
}
// The smallest step of the 1, 2, 5 series not below `step`.
double NiceStep(double step) {
    const double p = std::pow(10.0, std::floor(std::log10(step)));
    // For 0.23 the power is 0.1, and 0.5 is the first candidate large enough. The tolerance keeps
    // a step that equals a candidate but for rounding from going one further.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= step * (1 - 1e-9)) return m * p;
    return 10 * p;
}
} // namespace chartaxis_detail

double TChartAxis::CalcIncrement(int labelsize) const {
    const double range = IMaximum - IMinimum;
    const int len = std::abs(IEndPos - IStartPos);
    // Zero stands for no usable step, and LabelValues then returns no labels.
    if (!(range > 0) || !std::isfinite(range)) return 0;
    // LabelsSeparation is a percentage of the label size: 40 pixels with 10 percent need 44, so an
    // axis of 300 pixels has room for 6.
    const double room = std::max(1.0, labelsize * (1 + LabelsSeparation / 100.0));
    const double maxlabels = std::max(1.0, std::floor(len / room));
    // With range 100 and room for 6, the automatic step is 16.7 raised to 20. A custom increment
    // of 5 would give 20 parts, so the loop below widens it to 10 and then 20.
    double step = Increment > 0 ? Increment : chartaxis_detail::NiceStep(range / maxlabels);
    // A fractional step goes up to the next whole one, 2.5 to 3; the subtraction stops a 2 with a
    // rounding error from becoming 3.
    if (WholeNumbers) step = std::max(1.0, std::ceil(step - 1e-9));
    // Never more labels than fit (and never an endless walk).
    for (int guard = 0; range / step > maxlabels && guard < 200; ++guard) step = chartaxis_detail::NextStep(step);
    return step;
}

// On a whole-number axis with step 10 and MinorTickCount 3, four and three parts do not divide 10
// but two do, so one tick remains. A step of 1 gets none.
int TChartAxis::MinorTicksBetween(double step) const {
    if (!WholeNumbers) return MinorTickCount;
    const long long whole = std::llround(step);
    // Parts of the step that are whole numbers: a divisor of it, at most MinorTickCount + 1 of them.
    for (int n = MinorTickCount; n > 0; --n)
        if (whole % (n + 1) == 0) return n;
    return 0;
}

std::vector<double> TChartAxis::LabelValues(int labelsize) const {
    std::vector<double> values;
    const double step = CalcIncrement(labelsize);
    if (!(step > 0)) return values;
    const double eps = step * 1e-9;
    // Each value is k times the step, so rounding errors do not add up along the axis. The
    // tolerances keep labels that fall on either end, and the size limit bounds the list.
    for (double k = std::ceil(IMinimum / step - 1e-9); k * step <= IMaximum + eps && values.size() < 10000; k += 1) {
        double v = k * step;
        // Turns a tiny remainder or a negative zero into plain 0, so the label does not show a
        // stray sign or digits.
        if (std::fabs(v) < eps) v = 0;
        values.push_back(v);
    }
    return values;
}

namespace chartaxis_detail {
// The format without digit grouping ("#,##0.###" and "# ##0.##" give "###0..."): grouped
// labels of a crowded axis ("2 900 3 000") read as other numbers.
std::string WithoutGrouping(const std::string& format) {
    std::string r;
    for (size_t i = 0; i < format.size(); ++i) {
        const char ch = format[i];
        // A comma or space goes only when it stands directly between two digit places; elsewhere
        // in the format it stays.
        const bool between = i > 0 && i + 1 < format.size() && (format[i - 1] == '#' || format[i - 1] == '0') &&
                             (format[i + 1] == '#' || format[i + 1] == '0');
        if ((ch == ',' || ch == ' ') && between) continue;
        r += ch;
    }
    return r;
}

// Decimals that tell apart values a step apart (0 for a whole step).
int StepDecimals(double step) {
    if (!(step > 0) || !std::isfinite(step)) return 0;
    // Tries ever more decimals until the scaled step is whole: 0.25 gives 2.5 and then 25, hence
    // 2. If none fits, the answer is 16.
    for (int d = 0; d < 16; ++d) {
        const double scaled = step * std::pow(10.0, d);
        if (scaled >= 1 - 1e-9 && std::fabs(scaled - std::round(scaled)) <= 1e-6 * scaled) return d;
    }
    return 16;
}

// Decimals the format shows at most.
int FormatDecimals(const std::string& format) {
    const size_t point = format.find('.');
    if (point == std::string::npos) return 0;
    return static_cast<int>(std::count_if(format.begin() + static_cast<std::ptrdiff_t>(point), format.end(),
                                          [](char c) { return c == '0' || c == '#'; }));
}

// The format with `decimals` decimals, the added ones always shown.
std::string WithDecimals(const std::string& format, int decimals) {
    const size_t last = format.find_last_of("0#");
    if (last == std::string::npos) return format;
    const int have = FormatDecimals(format);
    // `decimals` must not be below what the format already has, or the subtraction goes negative;
    // LabelText ensures this. "###0" with 2 becomes "###0.00", and text behind the last digit
    // place is kept.
    const std::string added = (have == 0 ? "." : "") + std::string(static_cast<size_t>(decimals - have), '0');
    return format.substr(0, last + 1) + added + format.substr(last + 1);
}

// Beyond this many decimals labels go as powers of ten.
constexpr int MaxFixedLabelDecimals = 6;

// "3.4E-7": the mantissa with the digits down to the step's last decimal.
std::string PowerOfTenText(double value, int stepdecimals) {
    // Zero has no logarithm, so it is handled first.
    if (value == 0) return "0";
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    // For 3.4E-7 with a step of 2E-8 the exponent is -7 and the step has 8 decimals, which leaves
    // one digit after the point.
    const int digits = std::clamp(exponent + stepdecimals, 0, 15);
    return FloatToStrF(value, ffExponent, digits + 1, 1);
}
} // namespace chartaxis_detail

std::string TChartAxis::LabelText(double value, double step) const {
    using namespace chartaxis_detail;
    const std::string format = WithoutGrouping(ValueFormat);
    const int need = StepDecimals(step);
    // The axis format is used as it is while it can tell neighbouring labels apart. A step of
    // 0.0005 needs four decimals, so "0.##" would show several labels alike and gets two more.
    if (need <= FormatDecimals(format)) return FormatFloat(format, value);
    if (need <= MaxFixedLabelDecimals) return FormatFloat(WithDecimals(format, need), value);
    return PowerOfTenText(value, need);
}

// ------------------------------------------------------------------ chart

TChart::TChart() : FLeft(*this, false, false), FTop(*this, true, true), FRight(*this, false, true), FBottom(*this, true, false) {
    Title.Font.Name = "Arial";
    Title.Font.Color = clBlack;
    Legend.Font.Name = "Arial";
}

// The numbering must stay the same for SaveZoomState and UndoZoom, which match FSavedRanges by it.
TChartAxis* TChart::Axes(int i) {
    switch (i) {
    case 0: return &FLeft;
    case 1: return &FTop;
    case 2: return &FRight;
    default: return &FBottom;
    }
}

TChartSeries& TChart::AddSeries(TSeriesKind kind, const std::string& title) {
    // The series is held by pointer, so the returned reference stays valid when more series are
    // added.
    FSeries.push_back(std::make_unique<TChartSeries>(kind, title));
    return *FSeries.back();
}

const TChartAxis& TChart::SeriesHorizAxis(const TChartSeries& s) const { return s.HorizAxis == aTopAxis ? FTop : FBottom; }
const TChartAxis& TChart::SeriesVertAxis(const TChartSeries& s) const { return s.VertAxis == aRightAxis ? FRight : FLeft; }

void TChart::SaveZoomState() {
    // Further zooms keep the first saved state, so UndoZoom goes back to the view before all of
    // them in one step.
    if (FZoomed) return;
    for (int i = 0; i < 4; ++i) {
        TChartAxis& a = *Axes(i);
        FSavedRanges[i] = {a.Automatic(), a.AutomaticMinimum(), a.AutomaticMaximum(), a.Minimum(), a.Maximum()};
    }
    FZoomed = true;
}

void TChart::ZoomRect(int x0, int y0, int x1, int y1) {
    SaveZoomState();
    for (int i = 0; i < 4; ++i) {
        TChartAxis& a = *Axes(i);
        const double v0 = a.CalcPosPoint(a.Horizontal() ? x0 : y0), v1 = a.CalcPosPoint(a.Horizontal() ? x1 : y1);
        // The corners may come in any order, and on upright axes pixels run against values, so the
        // two are sorted.
        a.SetMinMax(std::min(v0, v1), std::max(v0, v1));
    }
}

// Factor 2 turns 0..10 into 2.5..7.5, and factor 0.5 widens it to -5..15. IMinimum and IMaximum
// follow only at the next FixRange.
void TChart::ZoomByFactor(double factor) {
    if (!(factor > 0)) return;
    SaveZoomState();
    for (int i = 0; i < 4; ++i) {
        TChartAxis& a = *Axes(i);
        const double mid = (a.IMinimum + a.IMaximum) / 2, half = (a.IMaximum - a.IMinimum) / 2 / factor;
        a.SetMinMax(mid - half, mid + half);
    }
}

void TChart::UndoZoom() {
    if (!FZoomed) return;
    for (int i = 0; i < 4; ++i) {
        TChartAxis& a = *Axes(i);
        const TAxisRangeState& r = FSavedRanges[i];
        a.SetAutomatic(false);
        // The saved limits go in while the axis is manual, and the automatic flags come back after
        // them. Full automatic is last, as it sets all three flags.
        a.SetMinMax(r.Minimum, r.Maximum);
        a.SetAutomaticMinimum(r.AutomaticMinimum);
        a.SetAutomaticMaximum(r.AutomaticMaximum);
        if (r.Automatic) a.SetAutomatic(true);
    }
    FZoomed = false;
}

void TChart::ScrollBy(int dx, int dy) {
    for (int i = 0; i < 4; ++i) {
        TChartAxis& a = *Axes(i);
        const int d = a.Horizontal() ? dx : dy;
        if (d == 0) continue;
        // The content follows the mouse: values move against the pixels.
        const double shift = a.CalcPosPoint(a.IStartPos) - a.CalcPosPoint(a.IStartPos + d);
        a.SetMinMax(a.IMinimum + shift, a.IMaximum + shift);
        // Updated here as well, so several moves before the next FixRange add up. No zoom state is
        // saved for a scroll.
        a.IMinimum += shift;
        a.IMaximum += shift;
    }
}

void TChart::ResetAxes() {
    for (int i = 0; i < 4; ++i) Axes(i)->SetAutomatic(true);
    // Drops the saved ranges, so a later UndoZoom does nothing.
    FZoomed = false;
}

bool SetChartFrame(TChart& chart, double xmin, double xmax, double ymin, double ymax) {
    // Refuses reversed limits and NaN before any axis is touched; equal limits are allowed.
    if (!(xmin <= xmax) || !(ymin <= ymax)) return false;
    for (TChartAxis* a : {&chart.BottomAxis(), &chart.TopAxis()}) a->SetMinMax(xmin, xmax);
    chart.LeftAxis().SetMinMax(ymin, ymax);
    return true;
}
