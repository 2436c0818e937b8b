/*
 * Fits and smooths sampled data with splines, polynomials and straight lines, on top of a small
 * dense linear solver. A TStatProcessor holds the points; its binning methods turn them into
 * values on an even grid, directly or through a temporary TSpline. TSpline and TPolynom set up
 * their equations in a TLinearSystem, call GetResValues, which eliminates in place, and then read
 * the solution with GetResValue. The matrix is stored by column, so the first index of an item is
 * its column and the second its row. Binning goes through BinOf, which centres bins on the grid
 * points.
 */
#include "foundation/numerics.h"

#include <algorithm>
#include <cmath>

#include "foundation/arrays.h"

namespace mymathfuncs_detail {

// Bin index of x, rounded half to even; -1 when outside 0..count-1.
int BinOf(double x, double xbeg, double xstepobr, int count) {
    // xstepobr is the reciprocal of the bin width. In the default rounding mode, with xbeg 0 and
    // width 1, x = 2.5 goes to bin 2 and x = 3.5 to bin 4.
    double u = std::nearbyint((x - xbeg) * xstepobr);
    // The negated test also rejects NaN, and comparing as double keeps huge values away from the
    // cast to int.
    if (!(u >= 0) || u > count - 1) return -1;
    return static_cast<int>(u);
}

std::unique_ptr<TDoubleArray> ZeroArray(int count) {
    auto res = std::make_unique<TDoubleArray>();
    res->SetZeroValues(std::max(count, 0));
    return res;
}

} // namespace mymathfuncs_detail

// ---- TLinearSystem

void TLinearSystem::setcount(int Value) {
    // Old contents go first, so a count of zero or less leaves an empty system. The ranges start
    // as defaults and have to be set after this call if constraints are to be used.
    Clear();
    if (Value <= 0) return;
    FCount = Value;
    FItems.assign(Value, std::vector<long double>(Value, 0.0L));
    FValues.assign(Value, 0.0L);
    FResValues.assign(Value, 0.0L);
    FColumns.assign(Value, TRange{});
    FRows.assign(Value, TRange{});
}

void TLinearSystem::Clear() {
    FCount = 0;
    FItems.clear();
    FValues.clear();
    FResValues.clear();
    FColumns.clear();
    FRows.clear();
}

// item1 is the column and item2 the row; indices outside the system are ignored.
void TLinearSystem::SetItemSafe(int item1, int item2, long double value) {
    if (item1 < 0 || item1 >= FCount || item2 < 0 || item2 >= FCount) return;
    FItems[item1][item2] = value;
}

void TLinearSystem::AddItemSafe(int item1, int item2, long double value) {
    if (item1 < 0 || item1 >= FCount || item2 < 0 || item2 >= FCount) return;
    FItems[item1][item2] += value;
}

void TLinearSystem::AddValueSafe(int index, long double value) {
    if (index < 0 || index >= FCount) return;
    FValues[index] += value;
}

// Storage is by column, so a row swap has to visit each column. The right-hand side and the row's
// range move along with it.
void TLinearSystem::SwapRows(int row1, int row2) {
    for (auto& col : FItems) std::swap(col[row1], col[row2]);
    std::swap(FValues[row1], FValues[row2]);
    if (FUseConstraints) std::swap(FRows[row1], FRows[row2]);
}

// Adds x times one row to another, right-hand side included. With constraints, just the columns in
// the source row's range are touched.
void TLinearSystem::AddRowToAnother(int row, int addtorow, long double x) {
    int beg = 0, last = FCount - 1;
    if (FUseConstraints) {
        beg = FRows[row].beg;
        last = FRows[row].last;
    }
    for (int c = beg; c <= last; ++c) FItems[c][addtorow] += x * FItems[c][row];
    FValues[addtorow] += x * FValues[row];
    if (FUseConstraints) {
        // The target row can gain entries wherever the source has them, so its range grows to
        // cover both: 1..3 added to 2..5 gives 1..5. Without this, later additions would miss the
        // new entries.
        FRows[addtorow].beg = std::min(FRows[addtorow].beg, FRows[row].beg);
        FRows[addtorow].last = std::max(FRows[addtorow].last, FRows[row].last);
    }
}

// Returns the first row whose entry exceeds 1e-10 in magnitude, which need not be the largest. If
// none does, the row with the largest entry is returned, or the clipped begrow when the range is
// empty.
int TLinearSystem::FirstNonZeroOrMaxItemInColumn(int colnum, int begrow, int lastrow) const {
    if (FUseConstraints) {
        begrow = std::max(begrow, FColumns[colnum].beg);
        lastrow = std::min(lastrow, FColumns[colnum].last);
    }
    int best = begrow;
    long double bestval = -1;
    for (int r = begrow; r <= lastrow; ++r) {
        long double v = std::fabs(FItems[colnum][r]);
        if (v > 1e-10L) return r;
        if (v > bestval) {
            bestval = v;
            best = r;
        }
    }
    return best;
}

// Gauss-Jordan elimination: each column is cleared both above and below the diagonal, so no back
// substitution is needed. The matrix and right-hand side are overwritten.
bool TLinearSystem::Diagonalize() {
    for (int c = 0; c < FCount; ++c) {
        double piv = static_cast<double>(FItems[c][c]);
        if (std::fabs(piv) < 1e-60) {
            // Rows are exchanged just for a practically zero pivot, and the search starts at row c
            // because the rows above already serve as pivots of earlier columns.
            int r = FirstNonZeroOrMaxItemInColumn(c, c, FCount - 1);
            if (r > c) {
                SwapRows(c, r);
                piv = static_cast<double>(FItems[c][c]);
            }
        }
        for (int r = 0; r < FCount; ++r) {
            if (r == c) continue;
            double m = static_cast<double>(FItems[c][r]);
            if (std::fabs(m) < 1e-60) continue;
            // A zero pivot fails here only if another row still has an entry to clear in this
            // column; otherwise GetResValues finds the zero on the diagonal.
            if (piv == 0) return false;
            double f = -m / piv;
            if (!std::isfinite(f)) return false;
            AddRowToAnother(c, r, f);
        }
    }
    return true;
}

// After elimination each unknown is its right-hand side divided by its diagonal entry. A false
// result can leave FResValues partly filled, so the values count only after true.
bool TLinearSystem::GetResValues() {
    if (!Diagonalize()) return false;
    for (int i = 0; i < FCount; ++i) {
        if (FItems[i][i] == 0) return false;
        long double v = FValues[i] / FItems[i][i];
        if (!std::isfinite(v)) return false;
        FResValues[i] = v;
    }
    return true;
}

void TLinearSystem::SetDiagonalConstraints(int maxinrow) {
    FUseConstraints = true;
    // Half the width goes to each side of the diagonal: maxinrow 5 gives h = 2, so row 4 of a
    // system of 10 spans columns 2..6. The band is symmetric, so rows and columns share the range.
    int h = maxinrow / 2;
    for (int i = 0; i < FCount; ++i) {
        TRange r{std::max(0, i - h), std::min(FCount - 1, i + h)};
        FColumns[i] = r;
        FRows[i] = r;
    }
}

// Derives the ranges from the current items, treating magnitudes up to 1e-10 as zero. Items set
// afterwards outside these ranges are not covered until it runs again.
void TLinearSystem::UpdateConstraints() {
    FUseConstraints = true;
    const int n = FCount;
    for (int i = 0; i < n; ++i) {
        // Starting from n - 1 and 0 lets the scans stop one short of the far end. With n = 4 and a
        // single entry in row 3, beg stays 3 and last becomes 3; a column of zeros keeps 3..0,
        // which loops treat as empty.
        TRange col{n - 1, 0};
        for (int r = 0; r <= n - 2; ++r)
            if (std::fabs(FItems[i][r]) > 1e-10L) {
                col.beg = r;
                break;
            }
        for (int r = n - 1; r >= 1; --r)
            if (std::fabs(FItems[i][r]) > 1e-10L) {
                col.last = r;
                break;
            }
        FColumns[i] = col;
        TRange row{n - 1, 0};
        for (int c = 0; c <= n - 2; ++c)
            if (std::fabs(FItems[c][i]) > 1e-10L) {
                row.beg = c;
                break;
            }
        for (int c = n - 1; c >= 1; --c)
            if (std::fabs(FItems[c][i]) > 1e-10L) {
                row.last = c;
                break;
            }
        FRows[i] = row;
    }
}

long double TLinearSystem::tfGetSumInRow(int rownum) const {
    long double s = 0;
    for (int c = 0; c < FCount; ++c) s += FItems[c][rownum];
    return s;
}

// ---- TStatProcessor

void TStatProcessor::AddPoint(double x, double y) {
    SetCount(FCount + 1);
    FPoints[FCount - 1] = {x, y, 1.0};
}

void TStatProcessor::SetItem(int n, double x, double y) {
    if (n < 0 || n >= FCount) return;
    FPoints[n] = {x, y, 1.0};
}

void TStatProcessor::SetCount(int Value) {
    if (Value < 0) Value = 0;
    // Storage is resized only when the count passes FCapacity; otherwise the points already stored
    // stay in place and just the number in use changes.
    if (Value > FCapacity) FPoints.resize(Value);
    FCount = Value;
}

void TStatProcessor::SetCapacity(int Value) {
    FPoints.resize(std::max(Value, 0));
    // Shrinking drops the points at the end, so the count is clipped with it.
    FCount = std::min(FCount, GetCapacity());
}

void TStatProcessor::Clear() {
    FCount = 0;
    FPoints.clear();
}

// Least-squares line y = a + b * x. Fewer than two points give false with the outputs untouched;
// equal x values or a non-finite result throw.
bool TStatProcessor::BuildLinearFit(double& a, double& b, double& r, double& StSDy, double& RMSDy, double& MADy,
                                    double& CI95, double& CI99) const {
    const int n = FCount;
    if (n < 2) return false;
    // Compared exactly, because rounding can leave dxx slightly off zero even when the x values
    // are identical.
    bool allXEqual = true;
    long double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
    for (int i = 0; i < n; ++i) {
        long double x = FPoints[i].x, y = FPoints[i].y;
        sx += x;
        sy += y;
        sxx += x * x;
        syy += y * y;
        sxy += x * y;
        if (FPoints[i].x != FPoints[0].x) allXEqual = false;
    }
    // Centred sums. For (0,1), (1,3), (2,5): dxx = 5 - 9/3 = 2 and dxy = 13 - 27/3 = 4, so b = 2
    // and a = (9 - 3 * 2) / 3 = 1.
    long double dxx = sxx - sx * sx / n;
    long double dyy = syy - sy * sy / n;
    long double dxy = sxy - sy * sx / n;
    if (allXEqual || dxx == 0) throw EQuorvantaError("Invalid floating point operation");
    long double lb = dxy / dxx;
    long double la = (sy - sx * lb) / n;
    if (!std::isfinite(lb) || !std::isfinite(la)) throw EQuorvantaError("Invalid floating point operation");
    a = static_cast<double>(la);
    b = static_cast<double>(lb);
    // Rounding can leave the spreads a hair below zero for constant data.
    r = static_cast<double>(dxy / Safe(std::sqrt(std::max(dxx, 0.0L)) * std::sqrt(std::max(dyy, 0.0L))));
    long double se2 = 0, sabs = 0;
    for (int i = 0; i < n; ++i) {
        long double e = FPoints[i].y - (la + lb * FPoints[i].x);
        se2 += e * e;
        sabs += std::fabs(e);
    }
    RMSDy = static_cast<double>(std::sqrt(se2 / n));
    MADy = static_cast<double>(sabs / n);
    StSDy = static_cast<double>(std::sqrt(se2 / Safe(static_cast<long double>(n - 2))));
    // The factors are fixed and do not widen for small sets: StSDy 0.5 with 25 points gives CI95 =
    // 0.5 * 1.96 / 5 = 0.196.
    CI95 = StSDy * 1.96 / std::sqrt(static_cast<double>(n));
    CI99 = StSDy * 2.576 / std::sqrt(static_cast<double>(n));
    return true;
}

// With the slope given, just the intercept is fitted, as mean y minus slope times mean x, so one
// point is enough. For (1,3), (3,9) and slope 2, a = (12 - 8) / 2 = 2. The correlation, StSDy and
// confidence outputs are set to 0, not computed.
bool TStatProcessor::BuildLinearFitWithFixedB(double fixedbval, double& a, double& b, double& r, double& StSDy,
                                              double& RMSDy, double& MADy, double& CI95, double& CI99) const {
    const int n = FCount;
    if (n < 1) return false;
    long double sx = 0, sy = 0;
    for (int i = 0; i < n; ++i) {
        sx += FPoints[i].x;
        sy += FPoints[i].y;
    }
    long double la = (sy - fixedbval * sx) / n;
    long double se2 = 0, sabs = 0;
    for (int i = 0; i < n; ++i) {
        long double e = FPoints[i].y - (la + fixedbval * FPoints[i].x);
        se2 += e * e;
        sabs += std::fabs(e);
    }
    a = static_cast<double>(la);
    b = fixedbval;
    RMSDy = static_cast<double>(std::sqrt(se2 / n));
    MADy = static_cast<double>(sabs / n);
    r = 0;
    StSDy = 0;
    CI95 = 0;
    CI99 = 0;
    return true;
}

bool TStatProcessor::BuildAnyLinearFit(bool fixb, double fixedbval, double& a, double& b, double& r, double& StSDy,
                                       double& RMSDy, double& MADy, double& CI95, double& CI99) const {
    if (fixb) return BuildLinearFitWithFixedB(fixedbval, a, b, r, StSDy, RMSDy, MADy, CI95, CI99);
    return BuildLinearFit(a, b, r, StSDy, RMSDy, MADy, CI95, CI99);
}

// Averages y per bin; a bin without points stays 0, which looks the same as a true average of 0.
// With xbeg 0 and step 1, points (0.9, 2) and (1.2, 4) both fall in bin 1 and give 3.
std::unique_ptr<TDoubleArray> TStatProcessor::GetAveragedSet(double xbeg, double xstep, int xcount) const {
    auto res = mymathfuncs_detail::ZeroArray(xcount);
    std::vector<int> counts(std::max(xcount, 0), 0);
    const double obr = 1 / xstep;
    for (int i = 0; i < FCount; ++i) {
        int bin = mymathfuncs_detail::BinOf(FPoints[i].x, xbeg, obr, xcount);
        if (bin < 0) continue;
        (*res)[bin] += FPoints[i].y;
        ++counts[bin];
    }
    for (int k = 0; k < xcount; ++k)
        if (counts[k] > 0) (*res)[k] /= counts[k];
    return res;
}

// Estimates y at each bin centre by drawing a line through each pair of points on opposite sides
// of it and averaging the results. A bin with points on one side alone stays 0. The work grows
// with the square of the points in a bin.
std::unique_ptr<TDoubleArray> TStatProcessor::GetLinInterpolatedSet(double xbeg, double xstep, int xcount) const {
    auto res = mymathfuncs_detail::ZeroArray(xcount);
    if (xcount <= 0) return res;
    const double obr = 1 / xstep;
    // Points of each bin with their offsets from the bin centre, in the order of the set.
    std::vector<std::vector<std::pair<double, double>>> bins(xcount);
    for (int i = 0; i < FCount; ++i) {
        int bin = mymathfuncs_detail::BinOf(FPoints[i].x, xbeg, obr, xcount);
        if (bin < 0) continue;
        double u = (FPoints[i].x - xbeg) / xstep;
        bins[bin].push_back({u - bin, FPoints[i].y});
    }
    for (int k = 0; k < xcount; ++k) {
        const auto& pts = bins[k];
        double sum = 0;
        int cnt = 0;
        for (std::size_t i = 0; i < pts.size(); ++i)
            for (std::size_t j = i + 1; j < pts.size(); ++j) {
                auto [o1, y1] = pts[i];
                auto [o2, y2] = pts[j];
                // An offset of 0 counts as the left side. Pairs that pass have different offsets,
                // so the division below is never by zero. Offsets -0.2 and 0.3 with y 1 and 2 give
                // 1 + 0.2 * 1 / 0.5 = 1.4.
                if ((o1 <= 0) == (o2 <= 0)) continue;
                sum += y1 + (0 - o1) * (y2 - y1) / (o2 - o1);
                ++cnt;
            }
        if (cnt > 0) (*res)[k] = sum / cnt;
    }
    return res;
}

std::unique_ptr<TDoubleArray> TStatProcessor::GetSplineSmoothedSet(double xbeg, double xstep, int xcount,
                                                                   double splinestep) const {
    auto res = mymathfuncs_detail::ZeroArray(xcount);
    TSpline spline;
    // The range runs to the outer edges of the first and last bins: xbeg 0, step 1 and 5 bins give
    // -0.5..4.5.
    spline.GetFromSetByAverage(*this, xbeg - xstep / 2, xbeg + xstep * (xcount - 0.5), splinestep);
    for (int i = 0; i < xcount; ++i) (*res)[i] = spline.GetVal(xbeg + i * xstep);
    return res;
}

std::unique_ptr<TDoubleArray> TStatProcessor::GetCorrAveragedSet(double xbeg, double xstep, int xcount,
                                                                 double splinestep) const {
    auto res = mymathfuncs_detail::ZeroArray(xcount);
    TSpline spline;
    spline.GetFromSetByAverage(*this, xbeg - xstep / 2, xbeg + xstep * (xcount - 0.5), splinestep);
    std::vector<double> sums(std::max(xcount, 0), 0.0);
    std::vector<int> counts(std::max(xcount, 0), 0);
    const double obr = 1 / xstep;
    for (int i = 0; i < FCount; ++i) {
        int bin = mymathfuncs_detail::BinOf(FPoints[i].x, xbeg, obr, xcount);
        if (bin < 0) continue;
        // Averaging the distance from the spline instead of y itself keeps an uneven spread of
        // points within a bin from shifting the result. On y = x, a lone point at 1.2 would make a
        // plain average 1.2 for bin 1; here the distance is near 0 and the spline's value at 1
        // remains.
        sums[bin] += FPoints[i].y - spline.GetVal(FPoints[i].x);
        ++counts[bin];
    }
    for (int k = 0; k < xcount; ++k) {
        double v = spline.GetVal(xbeg + k * xstep);
        // A bin without points takes the spline value alone.
        if (counts[k] > 0) v += sums[k] / counts[k];
        (*res)[k] = v;
    }
    return res;
}

// ---- TSpline

void TSpline::Clear() {
    FPols.clear();
    fPolsCount = 0;
}

// Natural cubic spline through evenly spaced values. The unknowns are the second derivatives at
// the nodes; n nodes give n - 1 pieces. The old spline is cleared first, so a failure leaves none.
bool TSpline::GetFromEqDistValues(std::span<const double> values, double xbeg, double xstep) {
    Clear();
    const int n = static_cast<int>(values.size());
    FXBeg = xbeg;
    FXStep = xstep;
    FXStepObr = 1 / xstep;
    if (n == 0 || xstep == 0) return false;
    const double h = xstep;
    TLinearSystem sys(n);
    // The first and last equations have a zero right-hand side, which makes the second derivative
    // 0 at both ends.
    sys.SetItemSafe(0, 0, 1);
    sys.SetItemSafe(n - 1, n - 1, 1);
    // Continuity of the slope at each inner node. For values 0, 1, 0 with h = 1 the middle
    // equation is 4 * m = 6 * (0 - 2 + 0), so m = -3.
    for (int i = 1; i <= n - 2; ++i) {
        sys.SetItemSafe(i - 1, i, h);
        sys.SetItemSafe(i, i, 4 * h);
        sys.SetItemSafe(i + 1, i, h);
        sys.AddValueSafe(i, 6 * (values[i + 1] - 2 * values[i] + values[i - 1]) / h);
    }
    if (!sys.GetResValues()) return false;
    fPolsCount = n - 1;
    FPols.assign(fPolsCount, TPol{});
    for (int i = 0; i < fPolsCount; ++i) {
        double mi = static_cast<double>(sys.GetResValue(i));
        double mi1 = static_cast<double>(sys.GetResValue(i + 1));
        // Each piece is expanded around its right node: a is the value there, b the slope, c the
        // second and d the third derivative. For 0, 1, 0 the first piece gets b = 1 - 1.5 + 0.5 =
        // 0, flat at the peak.
        TPol& p = FPols[i];
        p.c = mi1;
        p.d = (mi1 - mi) / h;
        p.b = (values[i + 1] - values[i]) / h + h * p.c / 2 - h * h * p.d / 6;
        p.a = values[i + 1];
    }
    return true;
}

bool TSpline::GetVal(double x, double& res) const {
    double fi = std::floor((x - FXBeg) * FXStepObr);
    // Also rejects NaN. The right end is excluded: two pieces of width 1 from 0 cover 0 <= x < 2.
    // Outside, res is left as it was.
    if (!(fi >= 0) || fi > fPolsCount - 1) return false;
    int i = static_cast<int>(fi);
    // Measured from the right node of the piece, to match how the coefficients are built, so d is
    // zero or negative up to rounding.
    double d = x - (FXBeg + (i + 1) * FXStep);
    const TPol& p = FPols[i];
    res = p.a + p.b * d + p.c * d * d / 2 + p.d * d * d * d / 6;
    return true;
}

// Gives 0 outside the spline, so callers that need to tell this from a true 0 use the other
// overload.
double TSpline::GetVal(double x) const {
    double res = 0;
    return GetVal(x, res) ? res : 0.0;
}

void TSpline::SetZeroSpline(double xbeg, double xlast, double xstep) {
    Clear();
    FXBeg = xbeg;
    FXStep = xstep;
    FXStepObr = 1 / xstep;
    // One piece fewer than the rounded-up number of steps: 0..10 with step 1 gives 9. The cap
    // bounds the allocation and the cast.
    double cnt = std::ceil((xlast - xbeg) / xstep) - 1;
    if (!(cnt > 0)) return;
    fPolsCount = static_cast<int>(std::min(cnt, 1e7));
    FPols.assign(fPolsCount, TPol{});
}

// Smooths scattered points by fitting node values in repeated rounds. A bad range, a step that is
// not positive or more than 1e6 steps gives false before the current spline is touched.
bool TSpline::GetFromSetByAverage(const TStatProcessor& processor, double xbeg, double xlast, double xstep) {
    if (!(xstep > 0) || !(xlast >= xbeg)) return false;
    const double f = (xlast - xbeg) / xstep;
    if (f > 1e6) return false;
    int c = static_cast<int>(f);
    // A remainder above 0.35 earns another interval: 3.3 steps become 3, 3.4 become 4.
    if (f - c > 0.35) ++c;
    // The end extrapolation needs nodes c - 1 .. c + 1.
    c = std::max(c, 1);
    // Centres the grid on the range and adds nodes beyond both ends. For 0..10 with step 1, c = 10
    // and s0 = -1.5, so the 14 nodes run from -1.5 to 11.5.
    const double s0 = xbeg - (c * xstep - (xlast - xbeg)) / 2 + xstep / 2 - 2 * xstep;
    SetZeroSpline(s0, s0 + (c + 6) * xstep, xstep);
    const int nodes = c + 4;
    std::vector<double> vals(nodes);
    std::vector<double> sums(nodes);
    std::vector<int> counts(nodes);
    const double obr = 1 / xstep;
    // The first round measures against the zero spline and yields plain bin averages. Later rounds
    // add the mean remaining distance of the points from the current spline, then rebuild it. Node
    // values must be read before the rebuild, since that clears the pieces.
    for (int round = 0; round < 4; ++round) {
        std::fill(sums.begin(), sums.end(), 0.0);
        std::fill(counts.begin(), counts.end(), 0);
        int counted = 0;
        for (int i = 0; i < processor.Count(); ++i) {
            const auto& p = processor.Point(i);
            int bin = mymathfuncs_detail::BinOf(p.x, s0, obr, nodes);
            if (bin < 0) continue;
            sums[bin] += p.y - GetVal(p.x);
            ++counts[bin];
            ++counted;
        }
        for (int k = 0; k < nodes; ++k) {
            vals[k] = GetVal(s0 + k * xstep);
            if (counts[k] > 0) vals[k] += sums[k] / counts[k];
        }
        const double avenums = static_cast<double>(counted) / nodes;
        // End nodes with under a fifth of the mean count are extrapolated by the parabola through
        // the next three nodes. With 4, 9, 16 at nodes 2, 3, 4, node 1 gets 12 - 27 + 16 = 1 and
        // node 0 gets 24 - 72 + 48 = 0.
        if (counts[1] < 0.2 * avenums) vals[1] = 3 * vals[2] - 3 * vals[3] + vals[4];
        if (counts[0] < 0.2 * avenums) vals[0] = 6 * vals[2] - 8 * vals[3] + 3 * vals[4];
        if (counts[c + 2] < 0.2 * avenums) vals[c + 2] = 3 * vals[c + 1] - 3 * vals[c] + vals[c - 1];
        if (counts[c + 3] < 0.2 * avenums) vals[c + 3] = 6 * vals[c + 1] - 8 * vals[c] + 3 * vals[c - 1];
        GetFromEqDistValues(vals, s0, xstep);
    }
    return true;
}

// ---- TPolynom

bool TPolynom::GetFromSet(const TStatProcessor& processor, int newpower) {
    // Weighted least squares through the normal equations. A power out of range gives false and
    // keeps the old polynomial; if the equations cannot be solved, the coefficients are 0 and the
    // result is true.
    const int m = newpower + 1;
    if (m < 1 || m > MaxKoefs) return false;
    FPolCount = m;
    FKoefs.fill(0.0L);
    // s collects sums of w * x^k and t sums of w * y * x^k. For power 1 and points (0,1), (1,3)
    // the equations are 2a + b = 4 and a + b = 3, giving a = 1, b = 2.
    std::vector<long double> s(2 * m, 0.0L), t(m, 0.0L);
    for (int i = 0; i < processor.Count(); ++i) {
        const auto& p = processor.Point(i);
        long double xk = 1;
        for (int k = 0; k < 2 * m; ++k) {
            s[k] += p.w * xk;
            if (k < m) t[k] += p.w * p.y * xk;
            xk *= p.x;
        }
    }
    TLinearSystem sys(m);
    for (int r = 0; r < m; ++r) {
        for (int c = 0; c < m; ++c) sys.SetItemSafe(c, r, s[r + c]);
        sys.AddValueSafe(r, t[r]);
    }
    if (sys.GetResValues())
        for (int i = 0; i < m; ++i) FKoefs[i] = sys.GetResValue(i);
    return true;
}

bool TPolynom::GetFromValues(std::span<const double> xvalues, std::span<const double> yvalues, int newpower) {
    TStatProcessor proc;
    // Values beyond the shorter of the two lists are ignored.
    const std::size_t n = std::min(xvalues.size(), yvalues.size());
    for (std::size_t i = 0; i < n; ++i) proc.AddPoint(xvalues[i], yvalues[i]);
    return GetFromSet(proc, newpower);
}

bool TPolynom::GetFromEqDistValues(std::span<const double> values, double xbeg, double xstep, int newpower) {
    TStatProcessor proc;
    for (std::size_t i = 0; i < values.size(); ++i) proc.AddPoint(xbeg + i * xstep, values[i]);
    return GetFromSet(proc, newpower);
}

double TPolynom::GetValue(double x) const {
    // Coefficients run from the constant term upwards, with xi holding the current power of x.
    long double sum = 0, xi = 1;
    for (int i = 0; i < FPolCount; ++i) {
        sum += FKoefs[i] * xi;
        xi *= x;
    }
    return static_cast<double>(sum);
}

// ---- Free functions

double LagrInterpolatePoints(const double* xvalues, const double* yvalues, int n, double x) {
    // Sums each y times a factor that is 1 at its own x and 0 at the others. For (0,1), (2,5) at x
    // = 1 this is 0.5 + 2.5 = 3. The x values must differ from one another, as their differences
    // are divisors.
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        double term = yvalues[i];
        for (int j = 0; j < n; ++j)
            if (j != i) term *= (x - xvalues[j]) / (xvalues[i] - xvalues[j]);
        sum += term;
    }
    return sum;
}

double BinominalCoefficient(int n, int k) {
    if (n == 1) return 1;
    if (k > n) throw EQuorvantaError("Binomial Coefficient computation error");
    // Uses the symmetry of n over k to shorten the product.
    if (k > n / 2) k = n - k;
    if (k == 0) return 1;
    if (k == 1) return n;
    double r = 1;
    int num = n - k + 1, div = 2;
    // Multiplying and dividing in turn keeps r small, where a full product first could overflow.
    // For n = 5, k = 3, k becomes 2 and r goes 1, 4, 2, then 10 in the loop for leftover factors.
    // Values on the way can be fractions, so the result can carry rounding.
    while (num <= n && div <= k) {
        if (r > 1)
            r /= div++;
        else
            r *= num++;
    }
    while (num <= n) r *= num++;
    while (div <= k) r /= div++;
    return r;
}
