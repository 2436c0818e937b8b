/*
 * Carries the look of a chart with two line series between the chart, an object of plain fields
 * and a style file. UpdateByChart takes colours, title, axes and the first two line series from a
 * chart, and UpdateChart puts them on one; both do nothing on a chart with fewer than two line
 * series. Writing and reading go through the same list built by Fields, so a new setting is added
 * to the file in one place. CustomGraphPrefs hands all its callers the same object.
 */
#include "charts/ChartLine2Prefs_u.h"

#include "foundation/MyStreams_u.h"
#include "foundation/safesave.h"
#include "foundation/simplefuncs.h"
#include "platform/Paths.h"


namespace chartline2_detail {
// Gives the first two line series in chart order, passing over other kinds and ignoring a third
// line. Series of bar, line, line give l1 = 1 and l2 = 2. With a lone line l1 is set although the
// result is false, so the indices count only after true.
bool FindTwoLines(const TChart& chart, int& l1, int& l2) {
    l1 = l2 = -1;
    for (int i = 0; i < chart.SeriesCount(); ++i)
        if (chart.Series(i).IsLineSeries()) {
            if (l1 < 0) l1 = i;
            else if (l2 < 0) l2 = i;
        }
    return l2 >= 0;
}

void LineFromSeries(const TChartSeries& s, bool& visible, TPenData& pen, bool& showpoints, int& size, int& style,
                    TColor& pcolor, bool& bordervisible, TPenData& borderpen) {
    visible = s.LinePen.Visible;
    pen = s.LinePen.Data();
    // The series colour replaces the pen's own, so one stored pen carries both; LineToSeries hands
    // it back to s.Color.
    pen.Color = s.Color;
    showpoints = s.Pointer.Visible;
    size = s.Pointer.HorizSize;
    style = s.Pointer.Style;
    pcolor = s.Pointer.Color;
    bordervisible = s.Pointer.Pen.Visible;
    borderpen = s.Pointer.Pen.Data();
}

void LineToSeries(TChartSeries& s, bool visible, const TPenData& pen, bool showpoints, int size, int style,
                  TColor pcolor, bool bordervisible, const TPenData& borderpen) {
    s.LinePen.Data() = pen;
    s.LinePen.Visible = visible;
    s.Color = pen.Color;
    s.Pointer.Visible = showpoints;
    // One stored size sets width and height alike, since LineFromSeries keeps only the width.
    s.Pointer.HorizSize = s.Pointer.VertSize = size;
    s.Pointer.Style = style;
    s.Pointer.Color = pcolor;
    s.Pointer.Pen.Visible = bordervisible;
    s.Pointer.Pen.Data() = borderpen;
}
} // namespace chartline2_detail

// The list holds addresses of this object's members, so it must not be used after the object is
// gone.
std::vector<TStyleField> T2LinesChartPrefs::Fields() {
    std::vector<TStyleField> f = ChartHeadAndAxesFields(FChartColor, FChartName, FChartNameFont, FChartNameBackColor,
                                                        FShowLeftAxis, FShowBottomAxis, FLeftAxis, FBottomAxis);
    // The kind in each entry has to agree with the type of the member it points to, such as sfkPen
    // with a TPenData.
    f.insert(f.end(), {{"Line1Visible", sfkBool, &FLine1Visible},
                       {"Line1Pen", sfkPen, &FLine1Pen},
                       {"ShowLine1Points", sfkBool, &FShowLine1Points},
                       {"Line1PointsSize", sfkInt, &FLine1PointsSize},
                       {"Line1PointsStyle", sfkInt, &FLine1PointsStyle},
                       {"Line1PointsColor", sfkColor, &FLine1PointsColor},
                       {"Line1PointsBorderVisible", sfkBool, &FLine1PointsBorderVisible},
                       {"Line1PointsBorderPen", sfkPen, &FLine1PointsBorderPen},
                       {"Line2Visible", sfkBool, &FLine2Visible},
                       {"Line2Pen", sfkPen, &FLine2Pen},
                       {"ShowLine2Points", sfkBool, &FShowLine2Points},
                       {"Line2PointsSize", sfkInt, &FLine2PointsSize},
                       {"Line2PointsStyle", sfkInt, &FLine2PointsStyle},
                       {"Line2PointsColor", sfkColor, &FLine2PointsColor},
                       {"Line2PointsBorderVisible", sfkBool, &FLine2PointsBorderVisible},
                       {"Line2PointsBorderPen", sfkPen, &FLine2PointsBorderPen}});
    return f;
}

std::string T2LinesChartPrefs::GetPrefsFileName() { return qv::Paths::UserFile("customgraphstyle.dat").string(); }

void T2LinesChartPrefs::WriteToStream(TStream& s, int buildnum) const {
    s.hfWriteInteger(buildnum);
    // Fields is not const, because reading stores through its pointers; a const object therefore
    // lists the fields of a copy.
    T2LinesChartPrefs copy = *this;
    WriteStyleFields(s, copy.Fields());
}

void T2LinesChartPrefs::ReadFromStream(TStream& s) {
    // Values are read into a copy that replaces this object only at the end, so an exception
    // midway leaves the present style whole.
    T2LinesChartPrefs r = *this;
    // The build number is read just to step past it; the value is not used.
    s.hfReadInteger();
    ReadStyleFields(s, r.Fields());
    *this = r;
}

bool T2LinesChartPrefs::LoadFromFile(const std::string& filename) {
    return LoadStyleFileWith(filename, [this](TStream& s) { ReadFromStream(s); });
}

void T2LinesChartPrefs::SaveToFile(const std::string& filename) const {
    SafeSaveStream(filename, [&](TStream& s) { WriteToStream(s, QuorvantaBuildNumber); });
}

void T2LinesChartPrefs::UpdateByChart(const TChart& chart) {
    using namespace chartline2_detail;
    int l1 = -1, l2 = -1;
    if (!FindTwoLines(chart, l1, l2)) return;
    FChartColor = chart.Color;
    // Only the first title line is kept.
    FChartName = chart.Title.Text.empty() ? std::string() : chart.Title.Text.front();
    FChartNameFont = chart.Title.Font;
    FChartNameBackColor = chart.Title.Color;
    FShowLeftAxis = chart.LeftAxis().Visible;
    AxisPrefsFromAxis(FLeftAxis, chart.LeftAxis());
    FShowBottomAxis = chart.BottomAxis().Visible;
    AxisPrefsFromAxis(FBottomAxis, chart.BottomAxis());
    LineFromSeries(chart.Series(l1), FLine1Visible, FLine1Pen, FShowLine1Points, FLine1PointsSize, FLine1PointsStyle,
                   FLine1PointsColor, FLine1PointsBorderVisible, FLine1PointsBorderPen);
    LineFromSeries(chart.Series(l2), FLine2Visible, FLine2Pen, FShowLine2Points, FLine2PointsSize, FLine2PointsStyle,
                   FLine2PointsColor, FLine2PointsBorderVisible, FLine2PointsBorderPen);
}

void T2LinesChartPrefs::UpdateChart(TChart& chart) const {
    using namespace chartline2_detail;
    int l1 = -1, l2 = -1;
    // The lines are looked up afresh, so styles follow the order of the line series, not the
    // indices they had when taken.
    if (!FindTwoLines(chart, l1, l2)) return;
    chart.Color = FChartColor;
    chart.Title.Text.clear();
    if (!FChartName.empty()) chart.Title.Text.push_back(FChartName);
    chart.Title.Font = FChartNameFont;
    chart.Title.Color = FChartNameBackColor;
    chart.LeftAxis().Visible = FShowLeftAxis;
    AxisPrefsToAxis(FLeftAxis, chart.LeftAxis());
    chart.BottomAxis().Visible = FShowBottomAxis;
    AxisPrefsToAxis(FBottomAxis, chart.BottomAxis());
    LineToSeries(chart.Series(l1), FLine1Visible, FLine1Pen, FShowLine1Points, FLine1PointsSize, FLine1PointsStyle,
                 FLine1PointsColor, FLine1PointsBorderVisible, FLine1PointsBorderPen);
    LineToSeries(chart.Series(l2), FLine2Visible, FLine2Pen, FShowLine2Points, FLine2PointsSize, FLine2PointsStyle,
                 FLine2PointsColor, FLine2PointsBorderVisible, FLine2PointsBorderPen);
}

T2LinesChartPrefs& CustomGraphPrefs() {
    // Built at the first call with default values; no style file is read here.
    static T2LinesChartPrefs prefs;
    return prefs;
}
