#pragma once
// The look of a chart with one curve, one stick series and one series with
// marks: taken from a chart, applied to a chart, and kept in a small binary
// style file (the build number, a head block, two axis blocks, a series block).
#include "charts/chart.h"
#include "foundation/graphics_records.h"

#include <functional>
#include <string>
#include <vector>

class TStream;

struct TChartAxisPrefs {
    std::string FTitle;
    TFontData FTitleFont;
    int FMinorTicksCount = 0;
    bool FUseCustomIncrement = false;
    double FCustomIncrement = 0;
    int FMinorTicksLength = 0;
    TPenData FMinorTicksPen;
    int FMajorTicksLength = 0;
    TPenData FMajorTicksPen;
    bool FShowMinorGrid = false;
    TPenData FMinorGridPen;
    bool FShowMajorGrid = false;
    TPenData FMajorGridPen;
    bool FShowLabels = false;
    TFontData FLabelsFont;
    int FLabelsDigNum = 0;
    double FLabelsSep = 0;

    bool operator==(const TChartAxisPrefs&) const = default;
};

// One field of a style, in file order: the binary file and the readable source both
// walk these lists.
enum TStyleFieldKind { sfkInt, sfkBool, sfkDouble, sfkColor, sfkString, sfkFont, sfkPen };
struct TStyleField {
    std::string Name;
    TStyleFieldKind Kind;
    void* Target;
};
void WriteStyleFields(TStream& s, const std::vector<TStyleField>& fields);
// Raises EQuorvantaError when the data end before the fields or a font or pen is out of range.
void ReadStyleFields(TStream& s, const std::vector<TStyleField>& fields);

// An axis block from an axis and back.
void AxisPrefsFromAxis(TChartAxisPrefs& p, const TChartAxis& a);
void AxisPrefsToAxis(const TChartAxisPrefs& p, TChartAxis& a);

// The head block (colour and title) and the two axis blocks, which both chart styles begin with.
struct TChartHeadPrefs {
    TColor FChartColor = 0;
    std::string FChartName;
    TFontData FChartNameFont;
    TColor FChartNameBackColor = 0;
    bool FShowLeftAxis = false;
    bool FShowBottomAxis = false;
    TChartAxisPrefs FLeftAxis;
    TChartAxisPrefs FBottomAxis;

    bool operator==(const TChartHeadPrefs&) const = default;
    std::vector<TStyleField> HeadAndAxesFields();
    void HeadAndAxesByChart(const TChart& chart);
    void HeadAndAxesToChart(TChart& chart) const;
};

// The pen and point markers of a line series and back.
void LineFromSeries(const TChartSeries& s, bool& visible, TPenData& pen, bool& showpoints, int& size, int& style,
                    TColor& pcolor, bool& bordervisible, TPenData& borderpen);
void LineToSeries(TChartSeries& s, bool visible, const TPenData& pen, bool showpoints, int size, int style,
                  TColor pcolor, bool bordervisible, const TPenData& borderpen);

// Reads a style file with `read`: false when it does not exist; a cut or damaged one (read
// raises) is refused with a message once per file and run.
bool LoadStyleFileWith(const std::string& filename, const std::function<void(TStream&)>& read);

// Sets the font's height from its size and pixels per inch, as reading it from a style file does.
void FontHeightFromSize(TFontData& font);

// The style files by chart kind: 0 vibrational spectra, 1 excited-state spectra,
// 2 spectra of given values, 3 scan graphs.
const char* ChartStyleFileName(int charttype);

class TChartPrefs : public TChartHeadPrefs {
public:
    // Series.
    bool FLineVisible = false;
    TPenData FLinePen;
    bool FShowLinePoints = false;
    int FLinePointsSize = 0;
    int FLinePointsStyle = 0;
    TColor FLinePointsColor = 0;
    bool FLinePointsBorderVisible = false;
    TPenData FLinePointsBorderPen;
    int FVertsStyle = 0;
    int FVertsWidth = 0;
    TColor FVertsColor = 0;
    bool FVertsBorderVisible = false;
    TPenData FVerstBorderPen;
    TColor FMarksBackColor = 0;
    bool FMarksTransparent = false;
    TFontData FMarksFont;
    bool FMarksBorderVisible = false;
    TPenData FMarksBorderPen;
    bool FMarksArrowsVisible = false;
    int FMarksArrowsLength = 0;
    TPenData FMarksArrowPen;
    int FMarksDigitsCount = 0;
    bool FLinesPresent = false;
    bool FVerticalsPresent = false;
    bool FMarksPresent = false;

    bool operator==(const TChartPrefs&) const = default;
    // Every field after the build number, in file order.
    std::vector<TStyleField> Fields();

    // False, with the style untouched, when the file does not exist. A file that ends
    // before its layout or holds fields out of range is refused too: the style stays
    // as it was and the user is told once per file and run.
    bool LoadFromFile(const std::string& filename);
    // The layout with the program's build number first, written beside the file and
    // renamed over it (raises EQuorvantaError when it cannot be written).
    void SaveToFile(const std::string& filename) const;
    void WriteToStream(TStream& s, int buildnum) const;
    // Reads the whole layout or raises EQuorvantaError (the style is then unchanged).
    void ReadFromStream(TStream& s);

    void UpdateByChart(const TChart& chart);
    void UpdateChart(TChart& chart) const;
};

// Where a chart kind's style is read (the user's copy, else the shipped default;
// empty when neither exists) and where "Save" writes it (the user's folder).
std::string ChartStyleReadPath(int charttype);
std::string ChartStyleSavePath(int charttype);
