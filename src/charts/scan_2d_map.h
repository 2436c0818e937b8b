#pragma once
// A value over two parameters as a coloured map with isolines: input points put on
// a regular grid (their x1 and x2 values must each be evenly spaced), values inside
// a cell interpolated over two triangles, each pixel coloured from the five-colour
// scale, isolines where the value crosses a multiple of the step. Headless: the
// grid, the view transform, the picture, the recount and the controls; the window
// (charts/ui/scan_2d_form.h) mirrors it.
#include "charts/scan_graph.h"
#include "charts/spectrum_core.h"
#include "foundation/control_state.h"
#include "render/scene_bitmap.h"
#include "render/colors_materials.h"

#include <string>
#include <vector>

struct TSource3dValsElement {
    bool hasx1 = false, hasx2 = false, hasy = false;
    double x1 = 0, x2 = 0, y = 0;
    bool HasVal() const { return hasx1 && hasx2 && hasy; }
};

struct TSource2dItem {
    bool hasval = false;
    double val = 0;
};

// The regular grid: a row is one x2 value, a column one x1 value.
struct TSource2dData {
    int FWidth = 0, FHeight = 0;
    std::vector<TSource2dItem> points; // row-major
    double X1Beg = 0, X1Step = 1, X2Beg = 0, X2Step = 1;
    TSource2dItem& At(int row, int col) { return points[static_cast<size_t>(row) * FWidth + col]; }
    const TSource2dItem& At(int row, int col) const { return points[static_cast<size_t>(row) * FWidth + col]; }
    void SetSize(int width, int height);
    bool GetInterpolatedVal(double x1, double x2, double& val) const;
    bool CalculatePointValIsInRange(double x1, double x2, double dx1, double dx2, double valbeg, double valstep,
                                    int& valfoundinterval) const;
};

struct TParamToPixelRecountData {
    double Addx1 = 0, Addx2 = 0, X1k = 1, X2k = 1;
    double GetParamX1(double px) const { return (px - Addx1) / X1k; }
    double GetParamX2(double py) const { return (py - Addx2) / X2k; }
    double GetPixelPx(double x1) const { return x1 * X1k + Addx1; }
    double GetPixelPy(double x2) const { return x2 * X2k + Addx2; }
};

struct TStandardValuesRecountRec {
    double ValAdd = 0, ValK = 1;
    double RecountVal(double v) const { return ValK * v + ValAdd; }
    double UnderRecountVal(double w) const { return (w - ValAdd) / ValK; }
    void SetIntervals(double newlast, double newbeg);
    void InitAsClear() {
        ValAdd = 0;
        ValK = 1;
    }
};

struct TScan2dControls {
    TCheckState DrawIsoLinesCheck{"Show isolines", true, true};
    TLineEditState IsoLinesBegEdit;
    TLineEditState IsoLinesStepEdit;
    TScrollState IsoLineBegScroll{0, 100, 0, true};
    TScrollState IsoLineStepScroll{1, 100, 1, true};
    TLineEditState MinDeptEdit;
    TLineEditState MaxDeptEdit;
    TScrollState ColMinScroll{0, 100, 0, true};
    TScrollState ColIntScroll{1, 100, 1, true};
    TLineEditState X1Edit, X2Edit, EnEdit;
    TScanGraphControls Recount;
};

class TScan2dCore {
public:
    TScan2dCore();

    // Copies the points and shows them (recounttype > 0: recount on with item recounttype - 1).
    void ViewCustomGraph(const std::vector<TSource3dValsElement>& vals, const std::string& graphname,
                         const std::string& x1name, const std::string& x2name, const std::string& yname,
                         int recounttype);
    // Job jobnum of results, a scan with two scanned parameters; false (nothing changes) otherwise.
    bool ViewScanGraph(TResultData& results, int jobnum, int graphtype);

    void UpdateMinMaxSourceValues();
    void Update2dSourceData();
    // The factors by the controls, then the grid and the colour and isoline defaults again.
    void UpdateRecountFactors();
    void SetRecountFactors();
    void UpdateStandardColorRecs();
    void SetColMinMax(double maxval, double minval);
    // A step of 0 (or not finite) is refused: false, nothing changes.
    bool SetIsoLinesBegStep(double stepval, double begval);
    void UpdateColsByScrolls();
    void UpdateIsolinesByScrolls();
    void UpdateGraph();
    // Computes the picture at the image size.
    void ReDraw2dGraph(int imagewidth, int imageheight);
    double GetRecountedVal(int ind) const;
    // The quantity the energies are shown in, by the recount.
    TShownQuantity EnergyQuantity() const;
    void WatchCompsEnabled();
    void FitView(int imagewidth, int imageheight);
    void Zoom(double k, int imagewidth, int imageheight);
    // A rectangle dragged from (x0, y0) to (x1, y1): to the right zooms in, to the left fits.
    void ZoomRect(int x0, int y0, int x1, int y1, int imagewidth, int imageheight);
    void Pan(int dx, int dy);
    // The "X1:", "X2:", "En:" readouts at a pixel.
    void ShowCurMousePos(int px, int py);

    // Handlers (read the control states first).
    void RecountCheckClick();
    void RecountComboChange();
    void RecountOkClick();          // raises EQuorvantaError on a bad number
    void ColEditsEnter();           // a bad number is ignored
    void IsoEditsEnter();           // a bad number or a step of 0 is ignored
    void DrawIsoLinesClick();

    TScan2dControls C;
    std::string Caption;
    std::vector<std::vector<std::string>> Grid; // row 0 the header (x1, x2, y names)
    std::string Message;                          // the last refusal shown to the user

    bool FDrawIsoLines = true;
    double FIsoLinesBeg = 0, FIsoLinesStep = 1;
    int FJobNum = -1;
    bool FHasData = false;
    std::vector<TSource3dValsElement> FSourceValues;
    TSource2dData FSource2dData;
    bool FRecountE = false;
    double FSubstrE = 0, FMultE = 1;
    TBitmap32 FBitmap;
    TParamToPixelRecountData FParamToPixelRecountData;
    double FSourceX1Min = 0, FSourceX1Max = 0, FSourceX2Min = 0, FSourceX2Max = 0, FSourceYMin = 0, FSourceYMax = 0;
    TStandardValuesRecountRec FColValRecountRec;
    TColorMapRec FColMapRec;
    double FColMin = 0, FColMax = 1;
    double FColEnPossibleBeg = 0, FColEnPossibleInterval = 1;
    double FIsoLinesPossibleBeg = 0, FIsoLinesPossibleInterval = 1, FIsoLinesPossibleStepMax = 1;
    // All shown values equal: one colour, no isolines.
    bool FFlatValues = false;
    // The picture size of the last fit or redraw.
    int FImageWidth = 400, FImageHeight = 400;
};
