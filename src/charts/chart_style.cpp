/*
 * Copies the look of a chart (title, axes, lines, bars, marks) into a preferences object and back,
 * and stores that object in a binary style file. UpdateByChart and UpdateChart move values between
 * chart and preferences. Fields lists pointers to the members with their kinds, and the same list
 * drives both writing and reading. The stream holds a build number followed by bare values without
 * names, so the order and kinds in the list are the file format. Loading fills a copy first, so a
 * file that fails midway leaves the preferences unchanged.
 */
#include "charts/chart_style.h"

#include <filesystem>
#include <set>

#include "foundation/streams.h"
#include "foundation/number_format.h"
#include "foundation/safe_save.h"
#include "foundation/simple_helpers.h"
#include "foundation/text_helpers.h"
#include "platform/notifier.h"
#include "platform/paths.h"

namespace chartprefs_detail {

// Appends the 17 settings of one axis, with p as the name prefix, so "LeftAxis." gives
// "LeftAxis.Title". The entries point into a, which must outlive the list. Inserting, removing or
// reordering an entry shifts every later value in the stream, and files already saved would then
// be misread.
void AddAxisFields(std::vector<TStyleField>& f, const std::string& p, TChartAxisPrefs& a) {
    f.insert(f.end(), {{p + "Title", sfkString, &a.FTitle},
                       {p + "TitleFont", sfkFont, &a.FTitleFont},
                       {p + "MinorTicksCount", sfkInt, &a.FMinorTicksCount},
                       {p + "UseCustomIncrement", sfkBool, &a.FUseCustomIncrement},
                       {p + "CustomIncrement", sfkDouble, &a.FCustomIncrement},
                       {p + "MinorTicksLength", sfkInt, &a.FMinorTicksLength},
                       {p + "MinorTicksPen", sfkPen, &a.FMinorTicksPen},
                       {p + "MajorTicksLength", sfkInt, &a.FMajorTicksLength},
                       {p + "MajorTicksPen", sfkPen, &a.FMajorTicksPen},
                       {p + "ShowMinorGrid", sfkBool, &a.FShowMinorGrid},
                       {p + "MinorGridPen", sfkPen, &a.FMinorGridPen},
                       {p + "ShowMajorGrid", sfkBool, &a.FShowMajorGrid},
                       {p + "MajorGridPen", sfkPen, &a.FMajorGridPen},
                       {p + "ShowLabels", sfkBool, &a.FShowLabels},
                       {p + "LabelsFont", sfkFont, &a.FLabelsFont},
                       {p + "LabelsDigNum", sfkInt, &a.FLabelsDigNum},
                       {p + "LabelsSep", sfkDouble, &a.FLabelsSep}});
}

// Files already reported as refused in this run.
std::set<std::string>& RefusedStyleFiles() {
    // The static set lives until the program ends and is shared by all callers, which is what
    // limits the warning to one per file name and run.
    static std::set<std::string> files;
    return files;
}

} // namespace chartprefs_detail

// Head settings come first, then the left axis, then the bottom axis. Fields puts its own entries
// after these, so a change here moves everything that follows in the file. The pointers refer to
// this object and are valid only while it exists.
std::vector<TStyleField> TChartHeadPrefs::HeadAndAxesFields() {
    std::vector<TStyleField> f = {{"ChartColor", sfkColor, &FChartColor},
                                  {"ChartName", sfkString, &FChartName},
                                  {"ChartNameFont", sfkFont, &FChartNameFont},
                                  {"ChartNameBackColor", sfkColor, &FChartNameBackColor},
                                  {"ShowLeftAxis", sfkBool, &FShowLeftAxis},
                                  {"ShowBottomAxis", sfkBool, &FShowBottomAxis}};
    chartprefs_detail::AddAxisFields(f, "LeftAxis.", FLeftAxis);
    chartprefs_detail::AddAxisFields(f, "BottomAxis.", FBottomAxis);
    return f;
}

void TChartHeadPrefs::HeadAndAxesByChart(const TChart& chart) {
    FChartColor = chart.Color;
    // Only the first title line is kept, and a title without lines becomes an empty name. Text
    // {"A", "B"} is stored as "A", and applying it back leaves the single line "A".
    FChartName = chart.Title.Text.empty() ? std::string() : chart.Title.Text.front();
    FChartNameFont = chart.Title.Font;
    FChartNameBackColor = chart.Title.Color;
    FShowLeftAxis = chart.LeftAxis().Visible;
    AxisPrefsFromAxis(FLeftAxis, chart.LeftAxis());
    FShowBottomAxis = chart.BottomAxis().Visible;
    AxisPrefsFromAxis(FBottomAxis, chart.BottomAxis());
}

void TChartHeadPrefs::HeadAndAxesToChart(TChart& chart) const {
    chart.Color = FChartColor;
    chart.Title.Text.clear();
    // An empty name leaves the title with no lines at all instead of one blank line, matching how
    // HeadAndAxesByChart reads an empty title.
    if (!FChartName.empty()) chart.Title.Text.push_back(FChartName);
    chart.Title.Font = FChartNameFont;
    chart.Title.Color = FChartNameBackColor;
    chart.LeftAxis().Visible = FShowLeftAxis;
    AxisPrefsToAxis(FLeftAxis, chart.LeftAxis());
    chart.BottomAxis().Visible = FShowBottomAxis;
    AxisPrefsToAxis(FBottomAxis, chart.BottomAxis());
}

void LineFromSeries(const TChartSeries& s, bool& visible, TPenData& pen, bool& showpoints, int& size, int& style,
                    TColor& pcolor, bool& bordervisible, TPenData& borderpen) {
    visible = s.LinePen.Visible;
    pen = s.LinePen.Data();
    // The series colour replaces the colour held in the pen, so this must come after the pen is
    // copied. LineToSeries does the reverse and sets the series colour from the pen.
    pen.Color = s.Color;
    showpoints = s.Pointer.Visible;
    // Only the horizontal size is read; LineToSeries writes the one number to both directions, so
    // a marker of 4 by 6 comes back as 4 by 4.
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
    s.Pointer.HorizSize = s.Pointer.VertSize = size;
    s.Pointer.Style = style;
    s.Pointer.Color = pcolor;
    s.Pointer.Pen.Visible = bordervisible;
    s.Pointer.Pen.Data() = borderpen;
}

// Writes the values in list order with no names or tags. Target is an untyped pointer, so Kind
// must match the real type of the member, or the cast reads the memory as something else.
void WriteStyleFields(TStream& s, const std::vector<TStyleField>& fields) {
    for (const TStyleField& f : fields) {
        switch (f.Kind) {
        case sfkInt: s.hfWriteInteger(*static_cast<const int*>(f.Target)); break;
        case sfkBool: s.hfWriteBoolean(*static_cast<const bool*>(f.Target)); break;
        case sfkDouble: s.hfWriteDouble(*static_cast<const double*>(f.Target)); break;
        case sfkColor: s.hfWriteColor(*static_cast<const TColor*>(f.Target)); break;
        case sfkString: s.hfWriteString(*static_cast<const std::string*>(f.Target)); break;
        case sfkFont: s.hfWriteFont(*static_cast<const TFontData*>(f.Target)); break;
        case sfkPen: s.hfWritePen(*static_cast<const TPenData*>(f.Target)); break;
        }
    }
}

// Mirror of WriteStyleFields: each case must consume exactly what the matching case there
// produces, because one mismatch misplaces all values after it. Fields are stored as they are
// read, so a failure midway leaves the earlier ones changed; ReadFromStream guards against this by
// reading into a copy.
void ReadStyleFields(TStream& s, const std::vector<TStyleField>& fields) {
    for (const TStyleField& f : fields) {
        switch (f.Kind) {
        case sfkInt: *static_cast<int*>(f.Target) = s.hfReadInteger(); break;
        case sfkBool: *static_cast<bool*>(f.Target) = s.hfReadBoolean(); break;
        case sfkDouble: *static_cast<double*>(f.Target) = s.hfReadDouble(); break;
        case sfkColor: *static_cast<TColor*>(f.Target) = s.hfReadColor(); break;
        case sfkString: *static_cast<std::string*>(f.Target) = s.hfReadString(); break;
        case sfkFont: s.hfReadFont(*static_cast<TFontData*>(f.Target)); break;
        case sfkPen: s.hfReadPen(*static_cast<TPenData*>(f.Target)); break;
        }
    }
}

void AxisPrefsFromAxis(TChartAxisPrefs& p, const TChartAxis& a) {
    p.FTitle = a.TitleCaption;
    p.FTitleFont = a.TitleFont;
    p.FMinorTicksCount = a.MinorTickCount;
    // An increment counts as custom only on an axis that isn't automatic and when it is at least
    // 1e-11, so zero means none. A manual axis with increment 0.5 gives true; an automatic axis
    // with 0.5 gives false, though the 0.5 is still stored in the next line.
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
    p.FLabelsDigNum = FormatToDigNum(a.ValueFormat);
    p.FLabelsSep = a.LabelsSeparation;
}

void AxisPrefsToAxis(const TChartAxisPrefs& p, TChartAxis& a) {
    a.TitleCaption = p.FTitle;
    a.TitleFont = p.FTitleFont;
    a.MinorTickCount = p.FMinorTicksCount;
    // Without a usable custom increment the axis gets 0, which AxisPrefsFromAxis reads back as not
    // custom. The automatic setting isn't touched here, so a manual axis stays manual.
    if (!p.FUseCustomIncrement || p.FCustomIncrement < 1e-11) {
        a.Increment = 0;
    } else {
        // A custom increment needs the axis out of automatic mode, since AxisPrefsFromAxis ignores
        // the increment of an automatic axis.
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
    // The preference is a double but the axis takes whole numbers, so 2.6 is applied as 3.
    a.LabelsSeparation = static_cast<int>(Round(p.FLabelsSep));
}

// Sends the font through the stream's own writer and reader, so it ends up with the values a font
// loaded from a style file would have.
void FontHeightFromSize(TFontData& font) {
    TMemoryStream s;
    s.hfWriteFont(font);
    // Writing leaves the position behind the font; reading has to start at its beginning.
    s.SetPosition(0);
    s.hfReadFont(font);
}

// Each chart type has its own style file. Any number other than 0, 1 or 2, negative ones included,
// shares the last one.
const char* ChartStyleFileName(int charttype) {
    switch (charttype) {
    case 0: return "vibrspectrumstyle1.bin";
    case 1: return "elspectrumstyle1.bin";
    case 2: return "nmrspectrumstyle1.bin";
    default: return "scangraphstyle1.bin";
    }
}

std::string ChartStyleReadPath(int charttype) { return qv::Paths::FindDataFile(ChartStyleFileName(charttype)).string(); }

// Saving goes through the user file lookup while reading uses the data file search, so the path
// read from need not be the path written to.
std::string ChartStyleSavePath(int charttype) { return qv::Paths::UserFile(ChartStyleFileName(charttype)).string(); }

// Full field list in file order: head and axes, then lines, bars, marks and the three presence
// flags. It is not const because the list hands out writable pointers to the members.
std::vector<TStyleField> TChartPrefs::Fields() {
    std::vector<TStyleField> f = HeadAndAxesFields();
    f.insert(f.end(), {{"LineVisible", sfkBool, &FLineVisible},
                       {"LinePen", sfkPen, &FLinePen},
                       {"ShowLinePoints", sfkBool, &FShowLinePoints},
                       {"LinePointsSize", sfkInt, &FLinePointsSize},
                       {"LinePointsStyle", sfkInt, &FLinePointsStyle},
                       {"LinePointsColor", sfkColor, &FLinePointsColor},
                       {"LinePointsBorderVisible", sfkBool, &FLinePointsBorderVisible},
                       {"LinePointsBorderPen", sfkPen, &FLinePointsBorderPen},
                       {"VertsStyle", sfkInt, &FVertsStyle},
                       {"VertsWidth", sfkInt, &FVertsWidth},
                       {"VertsColor", sfkColor, &FVertsColor},
                       {"VertsBorderVisible", sfkBool, &FVertsBorderVisible},
                       {"VerstBorderPen", sfkPen, &FVerstBorderPen},
                       {"MarksBackColor", sfkColor, &FMarksBackColor},
                       {"MarksTransparent", sfkBool, &FMarksTransparent},
                       {"MarksFont", sfkFont, &FMarksFont},
                       {"MarksBorderVisible", sfkBool, &FMarksBorderVisible},
                       {"MarksBorderPen", sfkPen, &FMarksBorderPen},
                       {"MarksArrowsVisible", sfkBool, &FMarksArrowsVisible},
                       {"MarksArrowsLength", sfkInt, &FMarksArrowsLength},
                       {"MarksArrowPen", sfkPen, &FMarksArrowPen},
                       {"MarksDigitsCount", sfkInt, &FMarksDigitsCount},
                       {"LinesPresent", sfkBool, &FLinesPresent},
                       {"VerticalsPresent", sfkBool, &FVerticalsPresent},
                       {"MarksPresent", sfkBool, &FMarksPresent}});
    return f;
}

void TChartPrefs::WriteToStream(TStream& s, int buildnum) const {
    s.hfWriteInteger(buildnum);
    // Fields needs a non-const object, so the list is built on a copy, which lives until the
    // writing is done.
    TChartPrefs copy = *this;
    WriteStyleFields(s, copy.Fields());
}

void TChartPrefs::ReadFromStream(TStream& s) {
    // Reads into a copy and assigns it only after the last field, so an exception from the stream
    // leaves this object as it was.
    TChartPrefs r = *this;
    // The number isn't used, but it must be consumed for the first field to start at the right
    // place.
    s.hfReadInteger();  // build number of the writer
    ReadStyleFields(s, r.Fields());
    *this = r;
}

// Runs read on the file's contents in memory and returns true only if it finishes. An empty name,
// a missing file or something that isn't a regular file gives false silently, since the error code
// overload doesn't throw. An EQuorvantaError also gives false, with a warning; other exceptions
// pass on to the caller.
bool LoadStyleFileWith(const std::string& filename, const std::function<void(TStream&)>& read) {
    std::error_code ec;
    if (filename.empty() || !std::filesystem::is_regular_file(filename, ec)) return false;
    try {
        TMemoryStream s = ReadFileIntoMemoryStream(filename);
        read(s);
        return true;
    } catch (const EQuorvantaError& e) {
        // insert reports true only for a name not yet in the set. Later failures of the same file
        // are silent, but the file is still tried again on each call.
        if (chartprefs_detail::RefusedStyleFiles().insert(filename).second)
            qv::GetNotifier().ShowMessage("The chart style file \"" + filename +
                                              "\" cannot be used, the chart keeps its look: " + e.what(),
                                          qv::MessageKind::Warning);
        return false;
    }
}

bool TChartPrefs::LoadFromFile(const std::string& filename) {
    return LoadStyleFileWith(filename, [this](TStream& s) { ReadFromStream(s); });
}

void TChartPrefs::SaveToFile(const std::string& filename) const {
    SafeSaveStream(filename, [&](TStream& s) { WriteToStream(s, QuorvantaBuildNumber); });
}

// Takes the look from the last non-empty series of each sort: with filled line series 0 and 2 and
// an empty line series 3, series 2 is used. One series can serve in several roles, for example as
// a bar series with visible marks. Where no series fits, the old values stay and only the presence
// flag becomes false.
void TChartPrefs::UpdateByChart(const TChart& chart) {
    int lineser = -1, barser = -1, marksser = -1;
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        const TChartSeries& s = chart.Series(i);
        if (s.Count() == 0) continue;
        if (s.IsLineSeries()) lineser = i;
        if (s.IsBarSeries()) barser = i;
        if (s.Marks.Visible) marksser = i;
    }
    FLinesPresent = lineser >= 0;
    FVerticalsPresent = barser >= 0;
    FMarksPresent = marksser >= 0;
    HeadAndAxesByChart(chart);
    if (lineser >= 0)
        LineFromSeries(chart.Series(lineser), FLineVisible, FLinePen, FShowLinePoints, FLinePointsSize,
                       FLinePointsStyle, FLinePointsColor, FLinePointsBorderVisible, FLinePointsBorderPen);
    if (barser >= 0) {
        const TChartSeries& s = chart.Series(barser);
        FVertsStyle = s.BarStyle;
        // The stored width is one less than the bar size and UpdateChart adds it back, so a bar
        // size of 5 is kept as 4 and applied as 5. Both places must change together.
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

// Applies the look to every series of a fitting sort, empty ones included, unlike UpdateByChart,
// which skips those. The presence flags aren't consulted.
void TChartPrefs::UpdateChart(TChart& chart) const {
    HeadAndAxesToChart(chart);
    for (int i = 0; i < chart.SeriesCount(); ++i) {
        TChartSeries& s = chart.Series(i);
        if (s.IsLineSeries())
            LineToSeries(s, FLineVisible, FLinePen, FShowLinePoints, FLinePointsSize, FLinePointsStyle,
                         FLinePointsColor, FLinePointsBorderVisible, FLinePointsBorderPen);
        if (s.IsBarSeries()) {
            s.BarStyle = FVertsStyle;
            s.CustomBarSize = FVertsWidth + 1;
            s.Color = FVertsColor;
            s.BarPen.Visible = FVertsBorderVisible;
            s.BarPen.Data() = FVerstBorderPen;
        }
        // Marks are styled only where they are already shown; the preferences never switch them on
        // or off. The value format also changes only for these series.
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
