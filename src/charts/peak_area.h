#pragma once
// The area of a peak of a pasted or typed curve between the curve and a background
// drawn through two anchor points (a line) or four (a cubic whose middle part is
// used), summed as rectangles, optionally over cubic-spline samples at 20 per data
// interval. Headless: the data grid, the anchors, the chart and the options; the
// window (charts/ui/peak_area_form.h) mirrors it.
#include "charts/chart.h"
#include "foundation/grid_cells.h"
#include "foundation/control_state.h"

#include <cstdint>
#include <string>
#include <vector>

struct TPeakAreaAnchor {
    TLineEditState X, Y;
    bool Has = false;
    double x = 0, y = 0;
};

class TSpectrumPeakAreaCore {
public:
    TSpectrumPeakAreaCore();

    // Empties the twelve anchor edits and reads the options.
    void Proceed();
    void UpdateOptions();
    // Reads the data rows; false with the message when the X values are not equidistant.
    void UpdateSourceValues();
    void DrawStraightBackground();   // "Draw background line" of the two anchor points
    void DrawCurvedBackground();     // "Draw background line" of the four anchor points
    void RecalculateSmoothedValues();
    void DoCalculateArea();
    // "Calculate the peak area".
    void CalculatePeakArea();
    void UpdateGraph();
    // Page change: 0 "Source values" (the background into column 3), 1 "Graph" (read and draw).
    void SetViewMode(int page);
    // "Enter background curve values": the grid gets its third column.
    void EnterBackgroundClick();
    // "Pick on graph" of anchor type 0..5, then the left-button release at axis values.
    void StartPicking(int anchortype);
    void PickAt(double x, double y, bool leftbutton);
    // "Paste" at a tick count: a second paste within 3000 ms goes to the graph instead.
    // Returns true when it switched to the graph page.
    bool PasteClick(std::uint32_t tickcount, const std::string& clipboardtext);

    TOriginGridCells SourceDataGrid;
    TChart Chart1;
    TPeakAreaAnchor Anchor2[2];
    TPeakAreaAnchor Anchor4[4];
    TCheckState EnterBackgroundCheck{"Enter background curve values"};
    TCheckState SmoothCheck{"Perform function smoothing when calculating the area", true, true};
    TCheckState ShowAnchorsCheck{"ShowAnchors", true, true};
    TLineEditState PeakAreaEdit;
    std::string Caption = "Calculate the area of a peak on a spectrum";
    int Page = 0;

    double FSourceBegx = 0, FSourceXStep = 1;
    std::vector<double> FSourceValues, FBackgroundValues;
    double FSmoothedBegx = 0, FSmoothedXStep = 1;
    std::vector<double> FSmoothedSourceValues, FSmoothedBackgroundValues;
    bool FAnchorPointPickingMode = false;
    int FAnchorPointType = 0;
    bool FShowAnchors = true, FUseSmoothedValues = false, FUseBackgroundValues = false,
         FShowBackgroundValues = false, FShowValuesForIntegration = false;
    std::uint32_t FLastClickTime = 0;
    double FArea = 0;

private:
    // A drawn background is used, shown and stands in the grid's third column.
    void BackgroundDrawn();
};
