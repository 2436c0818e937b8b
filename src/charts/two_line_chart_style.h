#pragma once
// The look of a chart with two line series: the head and axis blocks of the
// one-curve chart style, and per line its pen and point markers; kept in
// "customgraphstyle.dat" in the user's folder.
#include "charts/chart_style.h"

#include <string>
#include <vector>

class T2LinesChartPrefs : public TChartHeadPrefs {
public:
    bool FLine1Visible = false;
    TPenData FLine1Pen;
    bool FShowLine1Points = false;
    int FLine1PointsSize = 0;
    int FLine1PointsStyle = 0;
    TColor FLine1PointsColor = 0;
    bool FLine1PointsBorderVisible = false;
    TPenData FLine1PointsBorderPen;
    bool FLine2Visible = false;
    TPenData FLine2Pen;
    bool FShowLine2Points = false;
    int FLine2PointsSize = 0;
    int FLine2PointsStyle = 0;
    TColor FLine2PointsColor = 0;
    bool FLine2PointsBorderVisible = false;
    TPenData FLine2PointsBorderPen;

    bool operator==(const T2LinesChartPrefs&) const = default;
    std::vector<TStyleField> Fields();

    static std::string GetPrefsFileName();
    // False with nothing changed when the file is missing; a cut or damaged file is refused
    // the same way (with a message), the style staying as it was.
    bool LoadFromFile(const std::string& filename = GetPrefsFileName());
    void SaveToFile(const std::string& filename = GetPrefsFileName()) const;
    void WriteToStream(TStream& s, int buildnum) const;
    void ReadFromStream(TStream& s);

    // Line 1 is the chart's first line series, line 2 the next; a chart without two of them is
    // neither read nor changed.
    void UpdateByChart(const TChart& chart);
    void UpdateChart(TChart& chart) const;
};

T2LinesChartPrefs& CustomGraphPrefs();
