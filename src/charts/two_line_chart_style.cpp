/*
 * Carries the style of a two-line chart between three places: the style object, a chart, and a
 * stream or file. One field list built from the object's own members drives both writing and
 * reading, so the two directions cannot drift apart. Copying from or to a chart first picks the
 * two line series, then moves the head and axis block, then the lines one by one. A single shared
 * style object serves the callers that want a common look.
 */
#include "charts/two_line_chart_style.h"

#include "foundation/streams.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "platform/paths.h"


namespace chartline2_detail {
// Series of other kinds are skipped and a third line series is ignored: for bar, line, bar, line,
// line the result is l1 = 1, l2 = 3. With a single line series l1 is already set when false comes
// back, so test the result and not l1.
bool FindTwoLines(const TChart& chart, int& l1, int& l2) {
    l1 = l2 = -1;
    for (int i = 0; i < chart.SeriesCount(); ++i)
        if (chart.Series(i).IsLineSeries()) {
            if (l1 < 0) l1 = i;
            else if (l2 < 0) l2 = i;
        }
    return l2 >= 0;
}
} // namespace chartline2_detail

std::vector<TStyleField> T2LinesChartPrefs::Fields() {
    // The entries point into this object, so the list must not outlive it or be used for a copy.
    std::vector<TStyleField> f = HeadAndAxesFields();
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
    // Fields() hands out writable pointers and is not const, hence the copy in this const method.
    T2LinesChartPrefs copy = *this;
    WriteStyleFields(s, copy.Fields());
}

void T2LinesChartPrefs::ReadFromStream(TStream& s) {
    // Fields are read into a copy that is assigned last, so an exception on the way leaves the
    // current style whole.
    T2LinesChartPrefs r = *this;
    // The build number is not used, but must be consumed for the fields to start at the right
    // place.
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
    int l1 = -1, l2 = -1;
    if (!chartline2_detail::FindTwoLines(chart, l1, l2)) return;
    HeadAndAxesByChart(chart);
    LineFromSeries(chart.Series(l1), FLine1Visible, FLine1Pen, FShowLine1Points, FLine1PointsSize, FLine1PointsStyle,
                   FLine1PointsColor, FLine1PointsBorderVisible, FLine1PointsBorderPen);
    LineFromSeries(chart.Series(l2), FLine2Visible, FLine2Pen, FShowLine2Points, FLine2PointsSize, FLine2PointsStyle,
                   FLine2PointsColor, FLine2PointsBorderVisible, FLine2PointsBorderPen);
}

void T2LinesChartPrefs::UpdateChart(TChart& chart) const {
    int l1 = -1, l2 = -1;
    if (!chartline2_detail::FindTwoLines(chart, l1, l2)) return;
    HeadAndAxesToChart(chart);
    LineToSeries(chart.Series(l1), FLine1Visible, FLine1Pen, FShowLine1Points, FLine1PointsSize, FLine1PointsStyle,
                 FLine1PointsColor, FLine1PointsBorderVisible, FLine1PointsBorderPen);
    LineToSeries(chart.Series(l2), FLine2Visible, FLine2Pen, FShowLine2Points, FLine2PointsSize, FLine2PointsStyle,
                 FLine2PointsColor, FLine2PointsBorderVisible, FLine2PointsBorderPen);
}

T2LinesChartPrefs& CustomGraphPrefs() {
    // Built on the first call with the defaults; the style file is not read here.
    static T2LinesChartPrefs prefs;
    return prefs;
}
