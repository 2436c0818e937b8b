/*
 * Pins down numerical routines with cases whose answers can be worked out by hand: linear systems,
 * line fits, binning and smoothing of point sets, splines, polynomials, Lagrange interpolation and
 * binomial coefficients. Point sets are built through one helper and then fitted, averaged or
 * turned into a spline. Much of the attention goes to the edges: singular systems, empty bins,
 * arguments outside a spline's range and too few points. Some failures come back as false and
 * others are raised as exceptions, and the tests fix which is which.
 */
#include "foundation/numerics.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/arrays.h"

namespace mymathfuncs_test {
TStatProcessor Points(std::initializer_list<std::pair<double, double>> pts) {
    TStatProcessor p;
    for (auto [x, y] : pts) p.AddPoint(x, y);
    return p;
}
} // namespace mymathfuncs_test
using mymathfuncs_test::Points;

TEST(LinearSystem, RowExchangeAtFirstColumn) {
    // Rows (0 1 1 | 2), (1 0 1 | 4), (1 1 0 | 3); FItems[column][row].
    TLinearSystem s(3);
    const double rows[3][4] = {{0, 1, 1, 2}, {1, 0, 1, 4}, {1, 1, 0, 3}};
    for (int r = 0; r < 3; ++r) {
        // The literal is indexed by row first, but SetItemSafe takes the column first. The zero in
        // the top left corner is what forces the row exchange.
        for (int c = 0; c < 3; ++c) s.SetItemSafe(c, r, rows[r][c]);
        s.AddValueSafe(r, rows[r][3]);
    }
    // If either of these out-of-range writes landed, the solution 2.5, 0.5, 1.5 would change.
    s.SetItemSafe(5, 0, 100); // ignored
    s.AddValueSafe(-1, 100);  // ignored
    ASSERT_TRUE(s.GetResValues());
    EXPECT_NEAR(static_cast<double>(s.GetResValue(0)), 2.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.GetResValue(1)), 0.5, 1e-15);
    EXPECT_NEAR(static_cast<double>(s.GetResValue(2)), 1.5, 1e-15);
}

TEST(LinearSystem, SingularSystemReportsFailure) {
    TLinearSystem s(2);
    // The second row is twice the first on the left, but the right-hand sides are 1 and 3, so no
    // solution exists.
    s.SetItemSafe(0, 0, 1);
    s.SetItemSafe(1, 0, 2);
    s.SetItemSafe(0, 1, 2);
    s.SetItemSafe(1, 1, 4);
    s.AddValueSafe(0, 1);
    s.AddValueSafe(1, 3);
    EXPECT_FALSE(s.GetResValues());
    TLinearSystem zero(2);
    EXPECT_FALSE(zero.GetResValues());
}

TEST(LinearSystem, BandModeSolvesTridiagonal) {
    const int n = 6;
    TLinearSystem s(n);
    for (int i = 0; i < n; ++i) {
        // At i = 0 this addresses column -1, and the last pass addresses column n below; the safe
        // setter drops both, so the ends need no special case.
        s.SetItemSafe(i - 1, i, 1);
        s.SetItemSafe(i, i, 4);
        s.SetItemSafe(i + 1, i, 1);
    }
    // Right-hand sides for the solution x = (1, 2, ..., n).
    for (int r = 0; r < n; ++r) {
        long double v = 0;
        for (int c = 0; c < n; ++c) v += s.GetItem(c, r) * (c + 1);
        // The first row gives 4 * 1 + 1 * 2 = 6.
        s.AddValueSafe(r, v);
    }
    // The nonzero ranges are taken while the matrix is still intact, because solving reduces it in
    // place. Column 2 is occupied in rows 1 to 3, and row 0 in columns 0 to 1.
    s.UpdateConstraints();
    EXPECT_TRUE(s.UseConstraints());
    EXPECT_EQ(s.ColumnRange(2).beg, 1);
    EXPECT_EQ(s.ColumnRange(2).last, 3);
    EXPECT_EQ(s.RowRange(0).beg, 0);
    EXPECT_EQ(s.RowRange(0).last, 1);
    ASSERT_TRUE(s.GetResValues());
    for (int i = 0; i < n; ++i) EXPECT_NEAR(static_cast<double>(s.GetResValue(i)), i + 1, 1e-12);
    EXPECT_NEAR(static_cast<double>(s.tfGetSumInRow(0)), static_cast<double>(s.GetItem(0, 0)), 1e-12); // only the diagonal is left
}

TEST(StatProcessor, LinearFit) {
    auto p = Points({{0, 1}, {1, 3}, {2, 5}});
    double a, b, r, st, rms, mad, c95, c99;
    ASSERT_TRUE(p.BuildLinearFit(a, b, r, st, rms, mad, c95, c99));
    EXPECT_NEAR(a, 1, 1e-14);
    EXPECT_NEAR(b, 2, 1e-14);
    EXPECT_NEAR(r, 1, 1e-14);
    // Looser than the bounds above because a square root magnifies rounding: a residue of 1e-16
    // becomes 1e-8.
    EXPECT_NEAR(st, 0, 1e-7);
    EXPECT_NEAR(rms, 0, 1e-7);
    EXPECT_NEAR(mad, 0, 1e-7);
    EXPECT_NEAR(c95, 0, 1e-7);

    auto noisy = Points({{0, 0}, {1, 1}, {2, 0}, {3, 1}});
    // The means are 1.5 and 0.5, so b = 1 / 5 and a = 0.5 - 0.2 * 1.5 = 0.2. The squared residuals
    // add up to 0.8; rms divides that by the 4 points, st by 4 - 2.
    ASSERT_TRUE(noisy.BuildLinearFit(a, b, r, st, rms, mad, c95, c99));
    EXPECT_NEAR(b, 0.2, 1e-14);
    EXPECT_NEAR(a, 0.2, 1e-14);
    EXPECT_NEAR(rms, std::sqrt(0.8 / 4), 1e-14);
    EXPECT_NEAR(st, std::sqrt(0.8 / 2), 1e-14);
    EXPECT_NEAR(c95, st * 1.96 / 2, 1e-14);
    EXPECT_NEAR(c99, st * 2.576 / 2, 1e-14);

    // Constant y: r is 0, not NaN.
    auto flat = Points({{0.1, 0.7}, {0.2, 0.7}, {0.3, 0.7}});
    ASSERT_TRUE(flat.BuildLinearFit(a, b, r, st, rms, mad, c95, c99));
    EXPECT_NEAR(b, 0, 1e-12);
    EXPECT_FALSE(std::isnan(r));

    // A single point is reported by returning false, unlike equal x values, which raise.
    EXPECT_FALSE(Points({{1, 1}}).BuildLinearFit(a, b, r, st, rms, mad, c95, c99));
    // All x equal: the slope is undefined and the fit raises.
    EXPECT_THROW(Points({{0.1, 1}, {0.1, 2}, {0.1, 4}}).BuildLinearFit(a, b, r, st, rms, mad, c95, c99),
                 EQuorvantaError);
}

TEST(StatProcessor, FixedSlopeFit) {
    auto p = Points({{0, 1.5}, {1, 2.5}});
    // The 9s are markers: the zeros expected below can only come from the fit writing them.
    double a, b, r = 9, st = 9, rms, mad, c95 = 9, c99 = 9;
    // With the slope held at 2, a is the mean of y - 2x, (1.5 + 0.5) / 2 = 1, which leaves
    // residuals of 0.5 and -0.5.
    ASSERT_TRUE(p.BuildAnyLinearFit(true, 2, a, b, r, st, rms, mad, c95, c99));
    EXPECT_DOUBLE_EQ(a, 1);
    EXPECT_DOUBLE_EQ(b, 2);
    EXPECT_DOUBLE_EQ(rms, 0.5);
    EXPECT_DOUBLE_EQ(mad, 0.5);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(c95, 0);
    EXPECT_EQ(c99, 0);
    EXPECT_FALSE(TStatProcessor().BuildLinearFitWithFixedB(2, a, b, r, st, rms, mad, c95, c99));
}

TEST(StatProcessor, CountAndCapacity) {
    TStatProcessor p;
    p.AddPoint(1, 2);
    p.AddPoint(3, 4);
    // Growing the count keeps the two stored points and makes index 4 valid for SetItem.
    p.SetCount(5);
    EXPECT_EQ(p.Count(), 5);
    EXPECT_EQ(p.GetCapacity(), 5);
    EXPECT_EQ(p.Point(1).x, 3);
    EXPECT_EQ(p.Point(1).w, 1.0);
    p.SetItem(4, 7, 8);
    EXPECT_EQ(p.Point(4).y, 8);
    p.Clear();
    EXPECT_EQ(p.Count(), 0);
    EXPECT_EQ(p.GetCapacity(), 0);
}

TEST(StatProcessor, BinnedAverages) {
    auto p = Points({{0.4, 1}, {0.6, 3}, {2.5, 5}, {7, 100}, {-3, 100}});
    // A point goes to the nearest bin centre, and 2.5, halfway between 2 and 3, must land in bin
    // 2. The points at 7 and -3 are dropped, not clamped, or their 100 would show up in the end
    // bins.
    auto avg = p.GetAveragedSet(0, 1, 3);
    ASSERT_EQ(avg->Count(), 3);
    EXPECT_EQ((*avg)[0], 1);
    EXPECT_EQ((*avg)[1], 3);
    EXPECT_EQ((*avg)[2], 5);
    auto empty = Points({{0.1, 1}}).GetAveragedSet(0, 1, 3);
    EXPECT_EQ((*empty)[2], 0);

    // Pairs on either side of the bin centre are interpolated to it.
    auto lin = Points({{0.8, 1}, {1.2, 3}, {1.4, 5}, {2.1, 9}}).GetLinInterpolatedSet(0, 1, 3);
    // Around the centre 1, the pair 0.8 and 1.2 gives 2, and the pair 0.8 and 1.4 gives 1 + 0.2 *
    // 4 / 0.6. The pair 1.2 and 1.4 lies on one side and does not count.
    EXPECT_NEAR((*lin)[1], (2.0 + (1 + 0.2 * 4 / 0.6)) / 2, 1e-12);
    EXPECT_EQ((*lin)[2], 0); // one point only
}

TEST(StatProcessor, SplineSmoothingFollowsALine) {
    TStatProcessor p;
    for (int i = 0; i <= 100; ++i) p.AddPoint(i * 0.1, 2 + 0.5 * i * 0.1);
    auto sm = p.GetSplineSmoothedSet(0, 1, 11, 1);
    ASSERT_EQ(sm->Count(), 11);
    for (int i = 0; i < 11; ++i) EXPECT_NEAR((*sm)[i], 2 + 0.5 * i, 0.02) << i;
    auto corr = p.GetCorrAveragedSet(0, 1, 11, 1);
    // Only the inner nodes are compared here; the first and last are left out.
    for (int i = 1; i < 10; ++i) EXPECT_NEAR((*corr)[i], 2 + 0.5 * i, 0.02) << i;
}

TEST(Spline, ThroughThreeValues) {
    TSpline s;
    std::vector<double> v{0, 1, 4};
    ASSERT_TRUE(s.GetFromEqDistValues(v, 0, 1));
    EXPECT_EQ(s.PolsCount(), 2);
    // With zero curvature at both ends, 4c = 6 * (4 - 2 * 1 + 0) gives c = 3. At 0.5 the first
    // piece is then 3 * 0.125 / 6 + 0.5 * 0.5 = 0.3125.
    EXPECT_DOUBLE_EQ(s.Pol(0).c, 3); // second derivative at node 1
    EXPECT_DOUBLE_EQ(s.GetVal(0.5), 0.3125);
    EXPECT_DOUBLE_EQ(s.GetVal(1), 1);
    EXPECT_DOUBLE_EQ(s.GetVal(0), 0);
    double res = 7;
    EXPECT_FALSE(s.GetVal(2, res)); // the last node lies outside
    EXPECT_EQ(s.GetVal(2), 0);
    EXPECT_EQ(s.GetVal(-0.1), 0);
    EXPECT_TRUE(s.GetVal(1.999, res));
    EXPECT_NEAR(res, 4, 1e-2);
}

TEST(Spline, LineIsReproduced) {
    TSpline s;
    std::vector<double> v;
    for (int i = 0; i < 8; ++i) v.push_back(3 - 0.25 * (1 + 0.5 * i));
    ASSERT_TRUE(s.GetFromEqDistValues(v, 1, 0.5));
    for (int i = 0; i < s.PolsCount(); ++i) EXPECT_NEAR(s.Pol(i).c, 0, 1e-12);
    // The last node is at 4.5 and lies outside the spline, so x has to stay below it.
    for (double x = 1; x < 4.4; x += 0.3) EXPECT_NEAR(s.GetVal(x), 3 - 0.25 * x, 1e-12);
}

TEST(Spline, ZeroSplineAndDegenerateInput) {
    TSpline s;
    s.SetZeroSpline(0, 5, 1);
    EXPECT_EQ(s.PolsCount(), 4);
    EXPECT_EQ(s.GetVal(3.5), 0);
    // A failed build also discards the four pieces left from the zero spline.
    EXPECT_FALSE(s.GetFromEqDistValues(std::vector<double>{}, 0, 1));
    EXPECT_EQ(s.PolsCount(), 0);
    // A point set over a range shorter than one step still gives a spline.
    auto p = Points({{0, 1}, {0.1, 1}});
    EXPECT_TRUE(s.GetFromSetByAverage(p, 0, 0.1, 1));
    EXPECT_NEAR(s.GetVal(0.05), 1, 1e-2);
}

TEST(Polynom, QuadraticThroughThreePoints) {
    TPolynom pol;
    std::vector<double> x{0, 1, 2}, y{1, 3, 7};
    // The points lie on 1 + x + x * x, so the three coefficients are 1 and the value at 3 is 13.
    ASSERT_TRUE(pol.GetFromValues(x, y, 2));
    EXPECT_EQ(pol.PolCount(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(static_cast<double>(pol.Koef(i)), 1, 1e-12);
    EXPECT_NEAR(pol.GetValue(3), 13, 1e-10);
    ASSERT_TRUE(pol.GetFromEqDistValues(std::vector<double>{1, 3, 7}, 0, 1, 2));
    EXPECT_NEAR(pol.GetValue(3), 13, 1e-10);
    // Too few points for the degree: the normal equations are singular and the polynomial is zero.
    ASSERT_TRUE(pol.GetFromValues(std::vector<double>{1}, std::vector<double>{5}, 2));
    // The build above still returns true, so its result does not tell a zero polynomial from a
    // real fit.
    EXPECT_EQ(pol.GetValue(2), 0);
}

TEST(MathFuncs, LagrangeAndBinomial) {
    const double x[] = {0, 1, 2}, y[] = {0, 1, 4};
    // The points lie on x * x, and 3 is beyond the last of them, so this extrapolates.
    EXPECT_DOUBLE_EQ(LagrInterpolatePoints(x, y, 3, 3), 9);
    EXPECT_DOUBLE_EQ(BinominalCoefficient(5, 2), 10);
    EXPECT_DOUBLE_EQ(BinominalCoefficient(5, 0), 1);
    EXPECT_DOUBLE_EQ(BinominalCoefficient(5, 5), 1);
    EXPECT_DOUBLE_EQ(BinominalCoefficient(1, 0), 1);
    // A first argument of 1 gives 1 even when the second is larger, whereas (4, 5) below raises.
    EXPECT_DOUBLE_EQ(BinominalCoefficient(1, 7), 1);
    EXPECT_DOUBLE_EQ(BinominalCoefficient(7, 1), 7);
    EXPECT_NEAR(BinominalCoefficient(30, 15), 155117520, 1e-3);
    // Near 9e58 an absolute tolerance would mean nothing, so the ratio to the expected value is
    // compared with 1.
    EXPECT_NEAR(BinominalCoefficient(200, 100) / 9.054851465610328e58, 1, 1e-12);
    try {
        BinominalCoefficient(4, 5);
        FAIL();
    } catch (const EQuorvantaError& e) {
        EXPECT_STREQ(e.what(), "Binomial Coefficient computation error");
    }
}
