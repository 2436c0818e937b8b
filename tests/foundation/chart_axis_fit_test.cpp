#include "foundation/chart_axis_fit.h"

#include <vector>

#include <gtest/gtest.h>

#include "foundation/simple_helpers.h"

namespace tmpfuncs_test {
struct Series final : TScaledSeries {
    std::vector<std::pair<double, double>> pts;
    int Count() const override { return static_cast<int>(pts.size()); }
    double XValue(int i) const override { return pts[i].first; }
    double YValue(int i) const override { return pts[i].second; }
};
struct Chart final : TScaledChart {
    TSimpleScaledAxis bottom, left;
    TScaledAxis& BottomAxis() override { return bottom; }
    TScaledAxis& LeftAxis() override { return left; }
};
} // namespace tmpfuncs_test

TEST(ScaleChart, FitsAxesWithMargins) {
    tmpfuncs_test::Chart chart;
    tmpfuncs_test::Series s;
    s.pts = {{1, 10}, {3, -10}, {2, 30}};
    ScaleChart(chart, s, 0.05, 0.1, 0.05, 0.2);
    EXPECT_DOUBLE_EQ(chart.bottom.Minimum(), 1 - 2 * 0.05);
    EXPECT_DOUBLE_EQ(chart.bottom.Maximum(), 3 + 2 * 0.1);
    EXPECT_DOUBLE_EQ(chart.left.Minimum(), -10 - 40 * 0.05); // top margin lowers the minimum
    EXPECT_DOUBLE_EQ(chart.left.Maximum(), 30 + 40 * 0.2);
    EXPECT_FALSE(chart.bottom.Automatic());
    EXPECT_FALSE(chart.left.AutomaticMinimum());
}

TEST(ScaleChart, RangeAboveCurrentMaximumIsAccepted) {
    tmpfuncs_test::Chart chart; // axes start at 0..1 and refuse minimum > maximum
    tmpfuncs_test::Series s;
    s.pts = {{100, 200}, {110, 300}};
    EXPECT_NO_THROW(ScaleChart(chart, s, 0.05, 0.05, 0.05, 0.05));
    EXPECT_DOUBLE_EQ(chart.bottom.Minimum(), 99.5);
    EXPECT_DOUBLE_EQ(chart.bottom.Maximum(), 110.5);
    s.pts = {{-50, -70}, {-40, -60}}; // and back below the current minimum
    EXPECT_NO_THROW(ScaleChart(chart, s, 0.05, 0.05, 0.05, 0.05));
    EXPECT_DOUBLE_EQ(chart.left.Maximum(), -59.5);
}

TEST(ScaleChart, SinglePointAndEmptySeries) {
    tmpfuncs_test::Chart chart;
    tmpfuncs_test::Series s;
    ScaleChart(chart, s, 0.05, 0.05, 0.05, 0.05);
    EXPECT_TRUE(chart.bottom.Automatic());
    EXPECT_EQ(chart.bottom.Maximum(), 1);
    s.pts = {{5, 7}};
    ScaleChart(chart, s, 0.05, 0.05, 0.05, 0.05);
    EXPECT_EQ(chart.bottom.Minimum(), 5);
    EXPECT_EQ(chart.bottom.Maximum(), 5);
    EXPECT_EQ(chart.left.Minimum(), 7);
    EXPECT_EQ(chart.left.Maximum(), 7);
}
