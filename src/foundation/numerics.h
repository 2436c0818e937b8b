#pragma once
// Small numerics: dense linear systems, straight-line fits and binned
// averages of point sets, cubic splines on equidistant nodes, least-squares
// polynomials, Lagrange interpolation and the binomial coefficient.
#include <array>
#include <memory>
#include <span>
#include <vector>

#include "foundation/simple_helpers.h"

class TDoubleArray;

// Linear equations; FItems[c][r] is the coefficient of unknown c in equation r.
class TLinearSystem {
public:
    struct TRange {
        int beg = 0;
        int last = 0;
    };

    TLinearSystem() = default;
    explicit TLinearSystem(int newcount) { setcount(newcount); }

    int Count() const { return FCount; }
    void setcount(int Value);
    void Clear();

    void SetItemSafe(int item1, int item2, long double value);
    void AddItemSafe(int item1, int item2, long double value);
    void AddValueSafe(int index, long double value);
    long double GetItem(int col, int row) const { return FItems[col][row]; }
    long double GetValue(int row) const { return FValues[row]; }
    long double GetResValue(int i) const { return FResValues[i]; }

    void SwapRows(int row1, int row2);
    void AddRowToAnother(int row, int addtorow, long double x);
    int FirstNonZeroOrMaxItemInColumn(int colnum, int begrow, int lastrow) const;
    // Gauss-Jordan elimination to a diagonal; false on a zero pivot or overflow.
    bool Diagonalize();
    bool GetResValues();

    void SetDiagonalConstraints(int maxinrow);
    void UpdateConstraints();
    bool UseConstraints() const { return FUseConstraints; }
    TRange ColumnRange(int i) const { return FColumns[i]; }
    TRange RowRange(int i) const { return FRows[i]; }
    long double tfGetSumInRow(int rownum) const;

private:
    int FCount = 0;
    std::vector<std::vector<long double>> FItems;
    std::vector<long double> FValues;
    std::vector<long double> FResValues;
    std::vector<TRange> FColumns;
    std::vector<TRange> FRows;
    bool FUseConstraints = false;
};

// A set of (x, y) points with a weight (1.0 for every point added).
class TStatProcessor {
public:
    struct TStatPoint {
        double x = 0;
        double y = 0;
        double w = 1.0;
    };

    int Count() const { return FCount; }
    const TStatPoint& Point(int i) const { return FPoints[i]; }
    void AddPoint(double x, double y);
    void SetItem(int n, double x, double y);
    void SetCount(int Value);
    void SetCapacity(int Value);
    int GetCapacity() const { return static_cast<int>(FPoints.size()); }
    void Clear();

    // Least-squares line y = a + b x; false with fewer than 2 points.
    // Raises EQuorvantaError when all x are equal (the slope is undefined).
    bool BuildLinearFit(double& a, double& b, double& r, double& StSDy, double& RMSDy, double& MADy, double& CI95,
                        double& CI99) const;
    // The line with slope fixedbval; false without points. r, StSDy, CI95 and CI99 are 0.
    bool BuildLinearFitWithFixedB(double fixedbval, double& a, double& b, double& r, double& StSDy, double& RMSDy,
                                  double& MADy, double& CI95, double& CI99) const;
    bool BuildAnyLinearFit(bool fixb, double fixedbval, double& a, double& b, double& r, double& StSDy, double& RMSDy,
                           double& MADy, double& CI95, double& CI99) const;

    // Bin of a point: round((x - xbeg) / xstep), ties to even; bins outside 0..xcount-1 are ignored.
    std::unique_ptr<TDoubleArray> GetAveragedSet(double xbeg, double xstep, int xcount) const;
    std::unique_ptr<TDoubleArray> GetLinInterpolatedSet(double xbeg, double xstep, int xcount) const;
    std::unique_ptr<TDoubleArray> GetSplineSmoothedSet(double xbeg, double xstep, int xcount, double splinestep) const;
    std::unique_ptr<TDoubleArray> GetCorrAveragedSet(double xbeg, double xstep, int xcount, double splinestep) const;

private:
    int FCount = 0;
    double FCapacity = 0;
    std::vector<TStatPoint> FPoints;
};

// Cubic spline on equidistant nodes. Interval i lies between nodes i and i + 1
// and keeps the value and the first three derivatives at its right node.
class TSpline {
public:
    struct TPol {
        double a = 0, b = 0, c = 0, d = 0;
    };

    // Natural spline through values[i] at xbeg + i xstep.
    bool GetFromEqDistValues(std::span<const double> values, double xbeg, double xstep);
    bool GetVal(double x, double& res) const;
    double GetVal(double x) const;
    void SetZeroSpline(double xbeg, double xlast, double xstep);
    // Smoothing spline through bin averages of a scattered point set.
    bool GetFromSetByAverage(const TStatProcessor& processor, double xbeg, double xlast, double xstep);
    void Clear();

    int PolsCount() const { return fPolsCount; }
    const TPol& Pol(int i) const { return FPols[i]; }
    double XBeg() const { return FXBeg; }
    double XStep() const { return FXStep; }

private:
    double FXBeg = 0;
    double FXStep = 0;
    double FXStepObr = 0;
    int fPolsCount = 0;
    std::vector<TPol> FPols;
};

// Least-squares polynomial; FKoefs[i] is the coefficient of x^i (at most 100).
class TPolynom {
public:
    static constexpr int MaxKoefs = 100;

    bool GetFromSet(const TStatProcessor& processor, int newpower);
    bool GetFromValues(std::span<const double> xvalues, std::span<const double> yvalues, int newpower);
    bool GetFromEqDistValues(std::span<const double> values, double xbeg, double xstep, int newpower);
    double GetValue(double x) const;

    int PolCount() const { return FPolCount; }
    long double Koef(int i) const { return FKoefs[i]; }

private:
    int FPolCount = 0;
    std::array<long double, MaxKoefs> FKoefs{};
};

double LagrInterpolatePoints(const double* xvalues, const double* yvalues, int n, double x);
// Raises EQuorvantaError "Binomial Coefficient computation error" when k > n (n = 1 gives 1).
double BinominalCoefficient(int n, int k);
