#include "foundation/chart_axis_fit.h"

#include <algorithm>

#include "foundation/simple_helpers.h"

void TSimpleScaledAxis::SetMinimum(double value) {
    if (value > FMaximum) throw EQuorvantaError("Axis minimum value must be <= maximum");
    FMinimum = value;
}

void TSimpleScaledAxis::SetMaximum(double value) {
    if (value < FMinimum) throw EQuorvantaError("Axis maximum value must be >= minimum");
    FMaximum = value;
}

namespace tmpfuncs_detail {
// Switches automatic scaling off and sets the range, keeping minimum <= maximum at every step.
void ApplyAxisRange(TScaledAxis& axis, double newmin, double newmax) {
    axis.SetAutomatic(false);
    axis.SetAutomaticMinimum(false);
    axis.SetAutomaticMaximum(false);
    axis.SetMinimum(std::min(newmin, axis.Minimum()));
    axis.SetMaximum(newmax);
    axis.SetMinimum(newmin);
}
} // namespace tmpfuncs_detail

void ScaleChart(TScaledChart& chart, const TScaledSeries& series, double addleft, double addright, double addtop,
                double addbottom) {
    const int n = series.Count();
    if (n <= 0) return;
    double minx = series.XValue(0), maxx = minx;
    double miny = series.YValue(0), maxy = miny;
    for (int i = 1; i < n; ++i) {
        double x = series.XValue(i), y = series.YValue(i);
        minx = std::min(minx, x);
        maxx = std::max(maxx, x);
        miny = std::min(miny, y);
        maxy = std::max(maxy, y);
    }
    const double dx = maxx - minx, dy = maxy - miny;
    tmpfuncs_detail::ApplyAxisRange(chart.BottomAxis(), minx - dx * addleft, maxx + dx * addright);
    tmpfuncs_detail::ApplyAxisRange(chart.LeftAxis(), miny - dy * addtop, maxy + dy * addbottom);
}
