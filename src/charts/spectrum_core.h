#pragma once
// The spectrum window without widgets: lines from the results or given values,
// sticks, value table, broadening on a grid, peaks, colours, ranges, and the
// state of the window's controls with their enable rules and handlers. The
// window (charts/ui/spectrum_window.h) mirrors the controls and paints the chart.
#include "charts/chart_style.h"
#include "charts/chart.h"
#include "foundation/grid_cells.h"
#include "foundation/arrays.h"
#include "foundation/control_state.h"
#include "render/colors_materials.h"
#include "results/result_data_hooks.h"
#include "results/result_records.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class TResultData;
class TStepGeometry;
struct TPicture;

// What the window takes from the results.
enum TGraphType {
    gtIRSpec, gtRamSpec,
    gtIrAnh1, gtIrAnh2, gtIrAnh3, gtIrAnh4, gtIrAnh5, gtIrAnh6, gtIrAnh7, gtIrAnh8, gtIrAnh9, gtIrAnh10,
    gtTd1, gtTd2, gtTd3, gtTd4, gtTd5, gtTd6, gtTd7
};

struct TSpectrumSourceValue {
    double x = 0;
    double y = 0;
    bool visible = false;
    fColor Color;
};

struct TSpectrumSpecValue {
    double x = 0;
    double y = 0;
};

struct TSpectrumInterpValue {
    double val = 0;
    IntColor col = 0;
};

struct TScrollState {
    int Min = 0;
    int Max = 200;
    int Position = 20;
    bool Enabled = true;
};

// The controls of the spectrum window.
struct TSpectrumControls {
    TComboState GraphTypesCombo;
    TCheckState BroadCheck{"Broaden bands"};
    TComboState BroadList;
    TCheckState ChangeInteprCoordsButton{"Interpolation coordinates"};
    TCheckState EsportInterpValuesButton{"Export values"};
    TCheckState HideVertsCheck{"Hide verticals"};
    TCheckState ScaleIntensityCheck{"Scale curve"};
    TLineEditState ScaleIntensCoefEdit{"1.0"};
    TCheckState SetScaleIntensButton{"Ok"};
    TCheckState BandWidthLabel{"Band width on 1/2 height:"};
    TLineEditState BandWidthEdit;
    TCheckState SetBandWidthButton{"Ok"};
    TScrollState BandWidthScroll;
    TCheckState ShowPeaksCheck{"Show peaks"};
    TComboState PeaksTypeCombo;
    TCheckState ShowMarksCheck{"Show marks"};
    TComboState MarksTypeCombo;
    TCheckState InvertXCheck{"Invert X axis"};
    TCheckState ColorbandsCheck{"Color bands"};
    TComboState ColorModeCombo;
    TCheckState ShowNumbersCheck{"Show numbers"};
    TCheckState ScaleXCheck{"Scale X"};
    TLineEditState ScaleCoefEdit{"1.0"};
    TCheckState SetScaleCoefButton{"Ok"};
    TCheckState ScaleYCheck{"Scale Y"};
    TLineEditState ScaleYCoefEdit{"1.0"};
    TCheckState SetScaleYCoefButton{"Ok"};
    TCheckState NormalizeYCheck{"Normalize Y"};
};

// Series of the spectrum chart, by index.
constexpr int SpecSticksSeries = 0;
constexpr int SpecPeaksSeries = 1;
constexpr int SpecCurveSeries = 2;
constexpr int SpecBorderSeries = 3;

// Largest number of grid points a user may type.
constexpr int MaxInterpValuesCount = 1000000;

class TSpectrumCore {
public:
    TSpectrumCore();

    TChart Chart1;
    TSpectrumControls C;
    // The value table (the window's grid, or a table of the core's own).
    TOriginGridCells* ValueTable;
    TChartPrefs FSpectrumStyle;
    std::string Caption = "Vibrational spectrum";
    // Special warnings met (negative heights), kept for the window to show (TakeNotes).
    std::vector<TReadNote> Notes;
    std::vector<TReadNote> TakeNotes() { return std::exchange(Notes, {}); }

    // Window state.
    int FMainMarksStyle = 0;
    int FInterpMarksStyle = 0;
    bool FValueCOmpsEnabled = false;
    // Lines, curve and grid.
    std::vector<TSpectrumSourceValue> FSourceValues;
    std::vector<TSpectrumSpecValue> FSpecValues;
    std::vector<TSpectrumInterpValue> FInterpValues;
    double FInterpValuesBeg = 0;
    double FInterpValuesStep = 0;
    bool FUseSpecValues = false;
    TGraphType FCurGraphType = gtIRSpec;
    int FCurTdSpecType = 0;
    // The results the job number and the geometry belong to (set by the views of a job).
    const TResultData* FResults = nullptr;
    int FJobNum = 0;
    TStepGeometry* FGeometry = nullptr;
    std::string FXName, FYName;
    double FMinSourceValueX = 0, FMaxSourceValueX = 0;
    double FMinSourceValueY = 0, FMaxSourceValueY = 0;
    bool FHasSourceYValues = false;
    // No line is visible although some height is not 0 (all negative): no range, no curve.
    bool FNoVisibleRange = false;
    int FCurInterpType = 1;
    double FMaxBandWidth = 0;
    double FCurBandWidth = 0;
    bool FBroadeningEnabled = false;
    // The margin the grid was last made with (GridMargin then).
    double FGridMargin = 0;
    bool FScaleInterpValues = false;
    double FScaleInterpValuesCoef = 0;
    bool FUseColors = false;
    int FColoringMode = 1;
    // The picture whose scheme colours the modes (given with the vibrational view).
    TPicture* FModesPicture = nullptr;
    bool FShowInterpPeaks = false;
    bool FSourceValuesVisible = true;
    bool FShownNegFreqsMess = false;
    // The style file kind of the view (0 vibrational, 1 excited states, 2 given values).
    int FStyleKind = 0;
    // Why the lines shown have no heights: the values the file does not give ("" when it gives them).
    std::string FLackingValues;

    // Entry points: each replaces what the window showed and rebuilds everything.
    // The modes are coloured with the elements' colours of the picture's scheme.
    void ViewVibrSpectrum(const TResultData& results, TPicture& pic, int jobnum, bool irintens);
    void ViewAnharmSpectrum(const TResultData& results, int jobnum, int sptype);
    void ViewTDDFTSpectrum(const TResultData& results, TStepGeometry* geometry, int tdgraphtype);
    void ViewSpectrum(const TDoubleArray& xvals, const TDoubleArray& yvals, const std::string& xname,
                      const std::string& yname, const std::string& formcaption, bool axisnoninverted);
    void ViewSpectrumWithBroadening(const TDoubleArray& xvals, const TDoubleArray& yvals, const std::string& xname,
                                    const std::string& yname, const std::string& formcaption, bool axisnoninverted,
                                    double halfwidth);

    // Handlers of the controls (the new state is set on C before the call where a control has one).
    void GraphTypesComboChange();
    void ValuePanelCheckClick();      // "Show numbers", "Scale X", "Scale Y", "Normalize Y"
    void SetScaleCoefClick();         // "Ok" beside either scale factor
    void ColorbandsCheckClick();
    void ColorModeComboChange();
    void BroadCheckClick();
    void BroadListChange();
    void BandWidthScrollChange(int position);
    // "Ok" beside the band width, or Enter in its edit: false (with a message) when refused.
    bool SetBandWidthClick();
    void ScaleIntensityCheckClick();
    void SetScaleIntensClick();
    void HideVertsCheckClick();
    void ShowPeaksCheckClick();       // also the peak label list
    void ShowMarksCheckClick();       // also the stick label list
    void InvertXCheckClick();
    // The grid typed in the grid dialog; false (with a message) for a count out of 1..MaxInterpValuesCount.
    bool SetInterpolationCoordinates(double xbeg, double xstep, int xcount);
    // "Export values": the table of the curve (titles, then x and height per grid point).
    void FillExportTable(TOriginGridCells& table) const;
    // "Import values": the table prepared for typing, then its complete rows taken as given values.
    void PrepareImportTable(TOriginGridCells& table) const;
    // Rows 1 .. lastrowcount - 1 become the given values. A cell that is not a number keeps
    // the rows read before it, shows them and raises the number error.
    void ImportValues(const TOriginGridCells& table, int lastrowcount);
    // Chart kind for the style dialog and its "Save".
    int StyleChartType() const;
    // Called by the style dialog when the number of mark digits changed.
    void ChartStyleChanged();
    // After a zoom or a mouse release: the bottom axis follows the top axis.
    void AfterZoom();
    // The range-reset button.
    void ResetRanges();
    // Mouse read-out for a pixel of the chart (after a layout).
    std::string MouseReadout(int px, int py) const;
    // "Copy": the value rows as tab-separated lines.
    void CopyValues() const;
    // Results were replaced or a job deleted: true when the window showed results and must
    // close (it then forgets its job and geometry); given values stay.
    bool ResultsReplaced();

    // Building (the computing half of the window).
    void UpdateGraphType();
    void ViewCustomSpectrum(const std::vector<double>& x, const std::vector<double>& y, const std::vector<IntColor>* colors,
                            const std::string& xname, const std::string& yname);
    void UpdateMinMaxSourceValues();
    void SetChartBordersBySerie();
    void ResizeChart();
    void UpdateInterpolationCoordinates();
    // How far the broadened curve reaches beyond a band (0 without broadening), and the margin of
    // the grid beyond the outer bands: the band-width scale or that reach, the larger.
    double CurveReach() const;
    double GridMargin() const;
    // After a new band width: the grid widens for bands it no longer holds, and the ranges follow
    // the bands' flanks.
    void FollowBandWidth();
    void SetInterpValuesPositions(int count, double beg, double step);
    void SetBandWidth(bool rewriteedit, double width);
    void BroadenBands(int broadtype);
    void ViewInterpolatedSpectrum();
    void UpdateInterpolatedChart();
    int GetSourceValNumBySourceX(double x) const;
    void RebuildSticks();
    void CheckMarksPeaksFormat();
    void FillValueTable();
    // A line's x in the value table.
    std::string XValueText(double x) const;
    void WatchCompsEnabled();
    void EnableValuesPanel();
    void DisableValuesPanel();
    void SetCanShowColors(bool allowed);
    // Widths of the value table's columns (the window applies them).
    std::vector<int> ValueTableColWidths() const;

private:
    void StartView(int stylekind);
    void FinishView(const std::string& caption);
    // The caption, and below it why the lines have no heights when the file lacks their values.
    void ShowTitle();
    void CollectResultLines(std::vector<double>& x, std::vector<double>& y, std::vector<IntColor>& colors, bool& withcolors);
    // The excited-state set shown, while some job still holds its geometry; none for other views.
    const TSpectrumRec* ShownExcitedStates() const;
    void UpdateTicksWithMarks();
    std::unique_ptr<TOriginGridCells> FOwnTable;
};

// The title of the axis and the column of an excited-state set's values: "f" for oscillator
// strengths, R with its unit for rotatory strengths.
std::string ExcitedStateValueTitle(TBandValueKind kind);

// The geometry's job index in results, -1 when no job holds it any more.
int JobOfGeometry(const TResultData& results, const TStepGeometry* geometry);
