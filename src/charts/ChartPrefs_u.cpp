/*
 * Holds the style of a chart in plain fields, moves it to and from a TChart, and stores it in a
 * binary file. The file is a bare sequence of values without names, so each reading function must
 * take them in exactly the order its writing partner put them. UpdateByChart samples one line
 * series, one bar series and one series with marks, while UpdateChart spreads that style over
 * every series of the fitting kind. A file that cannot be read leaves the style as it was and is
 * reported once per run.
 */
#include "charts/ChartPrefs_u.h"

#include <filesystem>
#include <set>

#include "foundation/MyStreams_u.h"
#include "foundation/delphiformat.h"
#include "foundation/simplefuncs.h"
#include "foundation/withtext.h"
#include "platform/Notifier.h"
#include "platform/Paths.h"

namespace chartprefs_detail {

// The order of these seventeen values is the file layout. A value added, dropped or moved needs
// the same change in ReadAxis, and files already saved would then be misread, as the readers do
// not look at the build number.
void WriteAxis(TStream& s, const TChartAxisPrefs& a) {
    s.hfWriteString(a.FTitle);
    s.hfWriteFont(a.FTitleFont);
    s.hfWriteInteger(a.FMinorTicksCount);
    s.hfWriteBoolean(a.FUseCustomIncrement);
    // Written even when the custom increment is off, so that every axis record holds the same
    // sequence of values.
    s.hfWriteDouble(a.FCustomIncrement);
    s.hfWriteInteger(a.FMinorTicksLength);
    s.hfWritePen(a.FMinorTicksPen);
    s.hfWriteInteger(a.FMajorTicksLength);
    s.hfWritePen(a.FMajorTicksPen);
    s.hfWriteBoolean(a.FShowMinorGrid);
    s.hfWritePen(a.FMinorGridPen);
    s.hfWriteBoolean(a.FShowMajorGrid);
    s.hfWritePen(a.FMajorGridPen);
    s.hfWriteBoolean(a.FShowLabels);
    s.hfWriteFont(a.FLabelsFont);
    s.hfWriteInteger(a.FLabelsDigNum);
    s.hfWriteDouble(a.FLabelsSep);
}

// Fills the axis as it goes, so a failure midway leaves it half read; TChartPrefs::ReadFromStream
// guards against this by passing in a copy.
void ReadAxis(TStream& s, TChartAxisPrefs& a) {
    a.FTitle = s.hfReadString();
    s.hfReadFont(a.FTitleFont);
    a.FMinorTicksCount = s.hfReadInteger();
    a.FUseCustomIncrement = s.hfReadBoolean();
    a.FCustomIncrement = s.hfReadDouble();
    a.FMinorTicksLength = s.hfReadInteger();
    s.hfReadPen(a.FMinorTicksPen);
    a.FMajorTicksLength = s.hfReadInteger();
    s.hfReadPen(a.FMajorTicksPen);
    a.FShowMinorGrid = s.hfReadBoolean();
    s.hfReadPen(a.FMinorGridPen);
    a.FShowMajorGrid = s.hfReadBoolean();
    s.hfReadPen(a.FMajorGridPen);
    a.FShowLabels = s.hfReadBoolean();
    s.hfReadFont(a.FLabelsFont);
    a.FLabelsDigNum = s.hfReadInteger();
    a.FLabelsSep = s.hfReadDouble();
}

// Files already reported as refused in this run.
std::set<std::string>& RefusedStyleFiles() {
    // Names are kept just as LoadFromFile received them, so two spellings of one path count as two
    // files.
    static std::set<std::string> files;
    return files;
}

} // namespace chartprefs_detail

void WriteChartHeadAndAxes(TStream& s, TColor chartcolor, const std::string& chartname, const TFontData& namefont,
                           TColor namebackcolor, bool showleft, bool showbottom, const TChartAxisPrefs& left,
                           const TChartAxisPrefs& bottom) {
    s.hfWriteColor(chartcolor);
    s.hfWriteString(chartname);
    s.hfWriteFont(namefont);
    s.hfWriteColor(namebackcolor);
    // Both visibility flags come before the two axis records, and a hidden axis is still written
    // in full.
    s.hfWriteBoolean(showleft);
    s.hfWriteBoolean(showbottom);
    chartprefs_detail::WriteAxis(s, left);
    chartprefs_detail::WriteAxis(s, bottom);
}

// Mirror of WriteChartHeadAndAxes: left axis before bottom axis. The arguments change one by one,
// so after an exception they may hold a mix of old and new values.
void ReadChartHeadAndAxes(TStream& s, TColor& chartcolor, std::string& chartname, TFontData& namefont,
                          TColor& namebackcolor, bool& showleft, bool& showbottom, TChartAxisPrefs& left,
                          TChartAxisPrefs& bottom) {
    chartcolor = s.hfReadColor();
    chartname = s.hfReadString();
    s.hfReadFont(namefont);
    namebackcolor = s.hfReadColor();
    showleft = s.hfReadBoolean();
    showbottom = s.hfReadBoolean();
    chartprefs_detail::ReadAxis(s, left);
    chartprefs_detail::ReadAxis(s, bottom);
}

void AxisPrefsFromAxis(TChartAxisPrefs& p, const TChartAxis& a) {
    p.FTitle = a.TitleCaption;
    p.FTitleFont = a.TitleFont;
    p.FMinorTicksCount = a.MinorTickCount;
    // A step counts as custom only on a manual axis and from 1e-11 up; below that it is taken as
    // not set. An automatic axis with Increment 5 gives false here, though the 5 is still stored
    // in the next field.
    p.FUseCustomIncrement = !a.Automatic() && a.Increment >= 1e-11;
    p.FCustomIncrement = a.Increment;
    p.FMinorTicksLength = a.MinorTickLength;
    p.FMinorTicksPen = a.MinorTicks.Data();
    p.FMajorTicksLength = a.TickLength;
    p.FMajorTicksPen = a.Ticks.Data();
    p.FShowMinorGrid = a.MinorGrid.Visible;
    p.FMinorGridPen = a.MinorGrid.Data();
    p.FShowMajorGrid = a.Grid.Visible;
    p.FMajorGridPen = a.Grid.Data();
    p.FShowLabels = a.LabelsVisible;
    p.FLabelsFont = a.LabelsFont;
    // Of the label format just a digit number is kept; AxisPrefsToAxis builds a format from it
    // again.
    p.FLabelsDigNum = FormatToDigNum(a.ValueFormat);
    p.FLabelsSep = a.LabelsSeparation;
}

void AxisPrefsToAxis(const TChartAxisPrefs& p, TChartAxis& a) {
    a.TitleCaption = p.FTitle;
    a.TitleFont = p.FTitleFont;
    a.MinorTickCount = p.FMinorTicksCount;
    // The same threshold as in AxisPrefsFromAxis, checked again because the value may come from a
    // file. Increment 0 makes TChartAxis::CalcIncrement choose a round step itself, and the
    // automatic state of the axis is left alone.
    if (!p.FUseCustomIncrement || p.FCustomIncrement < 1e-11) {
        a.Increment = 0;
    } else {
        // Going manual keeps the range now in force. Without it AxisPrefsFromAxis would not
        // recognise the step as custom when the style is next taken from this chart.
        a.SetAutomatic(false);
        a.Increment = p.FCustomIncrement;
    }
    a.MinorTickLength = p.FMinorTicksLength;
    a.MinorTicks.Data() = p.FMinorTicksPen;
    a.TickLength = p.FMajorTicksLength;
    a.Ticks.Data() = p.FMajorTicksPen;
    a.MinorGrid.Visible = p.FShowMinorGrid;
    a.MinorGrid.Data() = p.FMinorGridPen;
    a.Grid.Visible = p.FShowMajorGrid;
    a.Grid.Data() = p.FMajorGridPen;
    a.LabelsVisible = p.FShowLabels;
    a.LabelsFont = p.FLabelsFont;
    a.ValueFormat = DigNumToFormat(p.FLabelsDigNum, false);
    // The axis holds a whole number while the style holds a double, so the value is rounded, not
    // cut: 2.7 gives 3.
    a.LabelsSeparation = static_cast<int>(Round(p.FLabelsSep));
}

// Sends the font through a memory stream and back, so it comes out just as a font loaded from a
// style file would, including whatever hfReadFont works out for it.
void FontHeightFromSize(TFontData& font) {
    TMemoryStream s;
    s.hfWriteFont(font);
    // Back to the start, or the read would begin behind the data just written.
    s.SetPosition(0);
    s.hfReadFont(font);
}

// Any number other than 0, 1 and 2, negative ones included, gets the scan graph file.
const char* ChartStyleFileName(int charttype) {
    switch (charttype) {
    case 0: return "vibrspectrumstyle1.bin";
    case 1: return "elspectrumstyle1.bin";
    case 2: return "nmrspectrumstyle1.bin";
    default: return "scangraphstyle1.bin";
    }
}

std::string ChartStyleReadPath(int charttype) { return qv::Paths::FindDataFile(ChartStyleFileName(charttype)).string(); }

// Saving goes to the user's file, whereas reading asks FindDataFile, so the path written need not
// be the path the style was read from.
std::string ChartStyleSavePath(int charttype) { return qv::Paths::UserFile(ChartStyleFileName(charttype)).string(); }

// ReadFromStream must match this order value for value. The build number leads, then head and
// axes, line, bars, marks and the three presence flags.
void TChartPrefs::WriteToStream(TStream& s, int buildnum) const {
    s.hfWriteInteger(buildnum);
    WriteChartHeadAndAxes(s, FChartColor, FChartName, FChartNameFont, FChartNameBackColor, FShowLeftAxis, FShowBottomAxis,
                          FLeftAxis, FBottomAxis);
    s.hfWriteBoolean(FLineVisible);
    s.hfWritePen(FLinePen);
    s.hfWriteBoolean(FShowLinePoints);
    s.hfWriteInteger(FLinePointsSize);
    s.hfWriteInteger(FLinePointsStyle);
    s.hfWriteColor(FLinePointsColor);
    s.hfWriteBoolean(FLinePointsBorderVisible);
    s.hfWritePen(FLinePointsBorderPen);
    s.hfWriteInteger(FVertsStyle);
    s.hfWriteInteger(FVertsWidth);
    s.hfWriteColor(FVertsColor);
    s.hfWriteBoolean(FVertsBorderVisible);
    s.hfWritePen(FVerstBorderPen);
    s.hfWriteColor(FMarksBackColor);
    s.hfWriteBoolean(FMarksTransparent);
    s.hfWriteFont(FMarksFont);
    s.hfWriteBoolean(FMarksBorderVisible);
    s.hfWritePen(FMarksBorderPen);
    s.hfWriteBoolean(FMarksArrowsVisible);
    s.hfWriteInteger(FMarksArrowsLength);
    s.hfWritePen(FMarksArrowPen);
    s.hfWriteInteger(FMarksDigitsCount);
    // These flags tell which kinds of series the style was sampled from; UpdateChart does not
    // consult them.
    s.hfWriteBoolean(FLinesPresent);
    s.hfWriteBoolean(FVerticalsPresent);
    s.hfWriteBoolean(FMarksPresent);
}

void TChartPrefs::ReadFromStream(TStream& s) {
    // Reading goes into a copy that is assigned after the last value, so a short or damaged file
    // that raises an exception changes nothing in this object.
    TChartPrefs r = *this;
    s.hfReadInteger();  // build number of the writer
    ReadChartHeadAndAxes(s, r.FChartColor, r.FChartName, r.FChartNameFont, r.FChartNameBackColor, r.FShowLeftAxis,
                         r.FShowBottomAxis, r.FLeftAxis, r.FBottomAxis);
    r.FLineVisible = s.hfReadBoolean();
    s.hfReadPen(r.FLinePen);
    r.FShowLinePoints = s.hfReadBoolean();
    r.FLinePointsSize = s.hfReadInteger();
    r.FLinePointsStyle = s.hfReadInteger();
    r.FLinePointsColor = s.hfReadColor();
    r.FLinePointsBorderVisible = s.hfReadBoolean();
    s.hfReadPen(r.FLinePointsBorderPen);
    r.FVertsStyle = s.hfReadInteger();
    r.FVertsWidth = s.hfReadInteger();
    r.FVertsColor = s.hfReadColor();
    r.FVertsBorderVisible = s.hfReadBoolean();
    s.hfReadPen(r.FVerstBorderPen);
    r.FMarksBackColor = s.hfReadColor();
    r.FMarksTransparent = s.hfReadBoolean();
    s.hfReadFont(r.FMarksFont);
    r.FMarksBorderVisible = s.hfReadBoolean();
    s.hfReadPen(r.FMarksBorderPen);
    r.FMarksArrowsVisible = s.hfReadBoolean();
    r.FMarksArrowsLength = s.hfReadInteger();
    s.hfReadPen(r.FMarksArrowPen);
    r.FMarksDigitsCount = s.hfReadInteger();
    r.FLinesPresent = s.hfReadBoolean();
    r.FVerticalsPresent = s.hfReadBoolean();
    r.FMarksPresent = s.hfReadBoolean();
    *this = r;
}

bool TChartPrefs::LoadFromFile(const std::string& filename) {
    std::error_code ec;
    // An empty name, a missing file or a folder is an ordinary case and gives false without a
    // message. The error code form of the test turns a file system error into false instead of an
    // exception.
    if (filename.empty() || !std::filesystem::is_regular_file(filename, ec)) return false;
    try {
        TMyFileStream s(filename, fmOpenRead);
        ReadFromStream(s);
        return true;
    } catch (const EQuorvantaError& e) {
        // insert reports true just for a name not yet in the set, so the warning appears at the
        // first refusal and later ones return false silently. Exceptions of other types pass on to
        // the caller.
        if (chartprefs_detail::RefusedStyleFiles().insert(filename).second)
            qv::GetNotifier().ShowMessage("The chart style file \"" + filename +
                                              "\" cannot be used, the chart keeps its look: " + e.what(),
                                          qv::MessageKind::Warning);
        return false;
    }
}

void TChartPrefs::SaveToFile(const std::string& filename) const {
    // The whole style is put together in memory first, so an exception while composing it comes
    // before the file is touched.
    TMemoryStream s;
    WriteToStream(s, QuorvantaBuildNumber);
    s.SaveToFile(filename);
}

void TChartPrefs::UpdateByChart(const TChart& chart) {
    int lineser = -1, barser = -1, marksser = -1;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const TChartSeries& s = chart.Series(i);
        // A series without points does not lend its style, not even for marks.
        if (s.Count() == 0) continue;
        // There is no break, so the last match of each sort wins, and one series may fill two
        // roles. With a line, an empty line and a bar with marks, lineser is 0 while barser and
        // marksser are both 2.
        if (s.IsLineSeries()) lineser = i;
        if (s.IsBarSeries()) barser = i;
        if (s.Marks.Visible) marksser = i;
    }
    // The flags are set anew each time, but the style fields of a kind that is absent keep their
    // earlier values.
    FLinesPresent = lineser >= 0;
    FVerticalsPresent = barser >= 0;
    FMarksPresent = marksser >= 0;
    FChartColor = chart.Color;
    FChartName = chart.Title.Text.empty() ? std::string() : chart.Title.Text.front();
    FChartNameFont = chart.Title.Font;
    FChartNameBackColor = chart.Title.Color;
    FShowLeftAxis = chart.LeftAxis().Visible;
    AxisPrefsFromAxis(FLeftAxis, chart.LeftAxis());
    FShowBottomAxis = chart.BottomAxis().Visible;
    AxisPrefsFromAxis(FBottomAxis, chart.BottomAxis());
    if (lineser >= 0) {
        const TChartSeries& s = chart.Series(lineser);
        FLineVisible = s.LinePen.Visible;
        FLinePen = s.LinePen.Data();
        // The series colour overrides the pen's; UpdateChart uses the pen colour for both.
        FLinePen.Color = s.Color;
        FShowLinePoints = s.Pointer.Visible;
        FLinePointsSize = s.Pointer.HorizSize;
        FLinePointsStyle = s.Pointer.Style;
        FLinePointsColor = s.Pointer.Color;
        FLinePointsBorderVisible = s.Pointer.Pen.Visible;
        FLinePointsBorderPen = s.Pointer.Pen.Data();
    }
    if (barser >= 0) {
        const TChartSeries& s = chart.Series(barser);
        FVertsStyle = s.BarStyle;
        // Stored one less than the bar size, and UpdateChart adds the one back: 21 is kept as 20
        // and returns as 21.
        FVertsWidth = s.CustomBarSize - 1;
        FVertsColor = s.Color;
        FVertsBorderVisible = s.BarPen.Visible;
        FVerstBorderPen = s.BarPen.Data();
    }
    if (marksser >= 0) {
        const TChartSeries& s = chart.Series(marksser);
        FMarksBackColor = s.Marks.BackColor;
        FMarksTransparent = s.Marks.Transparent;
        FMarksFont = s.Marks.Font;
        FMarksBorderVisible = s.Marks.Frame.Visible;
        FMarksBorderPen = s.Marks.Frame.Data();
        FMarksArrowsVisible = s.Marks.Arrow.Visible;
        FMarksArrowPen = s.Marks.Arrow.Data();
        FMarksArrowsLength = s.Marks.ArrowLength;
        FMarksDigitsCount = FormatToDigNum(s.ValueFormat);
    }
}

void TChartPrefs::UpdateChart(TChart& chart) const {
    chart.Color = FChartColor;
    chart.Title.Text.clear();
    // An empty name leaves the title without lines instead of with one blank line.
    if (!FChartName.empty()) chart.Title.Text.push_back(FChartName);
    chart.Title.Font = FChartNameFont;
    chart.Title.Color = FChartNameBackColor;
    chart.LeftAxis().Visible = FShowLeftAxis;
    AxisPrefsToAxis(FLeftAxis, chart.LeftAxis());
    chart.BottomAxis().Visible = FShowBottomAxis;
    AxisPrefsToAxis(FBottomAxis, chart.BottomAxis());
    // Unlike UpdateByChart, this does not skip empty series, so points added later show in the
    // right style.
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        TChartSeries& s = chart.Series(i);
        if (s.IsLineSeries()) {
            s.LinePen.Data() = FLinePen;
            s.LinePen.Visible = FLineVisible;
            s.Color = FLinePen.Color;
            s.Pointer.Visible = FShowLinePoints;
            s.Pointer.HorizSize = s.Pointer.VertSize = FLinePointsSize;
            s.Pointer.Style = FLinePointsStyle;
            s.Pointer.Color = FLinePointsColor;
            s.Pointer.Pen.Visible = FLinePointsBorderVisible;
            s.Pointer.Pen.Data() = FLinePointsBorderPen;
        }
        if (s.IsBarSeries()) {
            s.BarStyle = FVertsStyle;
            s.CustomBarSize = FVertsWidth + 1;
            s.Color = FVertsColor;
            s.BarPen.Visible = FVertsBorderVisible;
            s.BarPen.Data() = FVerstBorderPen;
        }
        // Visibility of marks is only tested, never changed: hidden marks stay hidden and keep
        // their old look and number format.
        if (s.Marks.Visible) {
            s.Marks.BackColor = FMarksBackColor;
            s.Marks.Transparent = FMarksTransparent;
            s.Marks.Font = FMarksFont;
            s.Marks.Frame.Visible = FMarksBorderVisible;
            s.Marks.Frame.Data() = FMarksBorderPen;
            s.Marks.Arrow.Visible = FMarksArrowsVisible;
            s.Marks.Arrow.Data() = FMarksArrowPen;
            s.Marks.ArrowLength = FMarksArrowsLength;
            s.ValueFormat = DigNumToFormat(FMarksDigitsCount, true);
        }
    }
}
