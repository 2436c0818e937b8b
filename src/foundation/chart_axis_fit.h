#pragma once
// Fitting chart axes to the data of a series. The chart layer implements the
// small axis and series interfaces below.
#include <string>

// An axis whose range can be set; a chart component may refuse a minimum above
// the maximum at any moment, so callers keep minimum <= maximum throughout.
class TScaledAxis {
public:
    virtual ~TScaledAxis() = default;
    virtual double Minimum() const = 0;
    virtual double Maximum() const = 0;
    virtual void SetMinimum(double value) = 0;
    virtual void SetMaximum(double value) = 0;
    // Automatic scaling as a whole and for each end.
    virtual bool Automatic() const = 0;
    virtual void SetAutomatic(bool value) = 0;
    virtual bool AutomaticMinimum() const = 0;
    virtual void SetAutomaticMinimum(bool value) = 0;
    virtual bool AutomaticMaximum() const = 0;
    virtual void SetAutomaticMaximum(bool value) = 0;
};

// The points of one series, by index.
class TScaledSeries {
public:
    virtual ~TScaledSeries() = default;
    virtual int Count() const = 0;
    virtual double XValue(int index) const = 0;
    virtual double YValue(int index) const = 0;
};

// A chart with a bottom (x) and a left (y) axis.
class TScaledChart {
public:
    virtual ~TScaledChart() = default;
    virtual TScaledAxis& BottomAxis() = 0;
    virtual TScaledAxis& LeftAxis() = 0;
};

// An axis kept in memory that refuses, like a chart component, a minimum above
// the maximum (raises EQuorvantaError).
class TSimpleScaledAxis final : public TScaledAxis {
public:
    double Minimum() const override { return FMinimum; }
    double Maximum() const override { return FMaximum; }
    void SetMinimum(double value) override;
    void SetMaximum(double value) override;
    bool Automatic() const override { return FAutomatic; }
    void SetAutomatic(bool value) override { FAutomatic = value; }
    bool AutomaticMinimum() const override { return FAutomaticMinimum; }
    void SetAutomaticMinimum(bool value) override { FAutomaticMinimum = value; }
    bool AutomaticMaximum() const override { return FAutomaticMaximum; }
    void SetAutomaticMaximum(bool value) override { FAutomaticMaximum = value; }

private:
    double FMinimum = 0;
    double FMaximum = 1;
    bool FAutomatic = true;
    bool FAutomaticMinimum = true;
    bool FAutomaticMaximum = true;
};

// Fits both axes to the series with margins given as fractions of the data
// range: addleft/addright widen x, addtop lowers the y minimum and addbottom
// raises the y maximum. An empty series leaves the axes as they are.
void ScaleChart(TScaledChart& chart, const TScaledSeries& series, double addleft, double addright, double addtop,
                double addbottom);
