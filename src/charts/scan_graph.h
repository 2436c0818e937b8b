#pragma once
// The graph of one x/y curve taken from the results: a scan or IRC profile, a
// parameter along a scan, the convergence of an optimisation or of the SCF
// cycles of a step, the energies and a parameter along a BOMD trajectory, and
// any x/y data other windows compute. Headless: the source points, the energy
// recount, the value table, the chart and the recount controls; the window
// (charts/ui/scan_graph_form.h) mirrors it.
#include "charts/chart.h"
#include "foundation/arrays.h"
#include "foundation/control_state.h"
#include "foundation/number_format.h"
#include "molecule/geometric_parameters.h"
#include "results/graph_points.h"

#include <optional>
#include <string>
#include <vector>

class TJobData;
class TResultData;
class TStepGeometry;
struct TScanSectionRec;

struct TScanGraphSourceValue {
    bool hasxval = false;
    bool hasyval = false;
    double xval = 0;
    double yval = 0;
};

// Energies are shown as (E - subtrahend) * factor, by the item of the recount list.
constexpr double KcalPerHartree = 627.5095;
constexpr double KJoulePerHartree = 2625.499748;
constexpr double EvPerHartree = 27.2114214632408;

// The quantity of energies recounted by an item of the recount list: hartree for items 0 and 4
// and without a recount, other units (kcal/mol, kJ/mol, eV) for items 1 to 3.
TShownQuantity RecountedEnergyQuantity(bool recount, int item);
// The title of energies so shown: "Energy, A.U." (hartree) or the item's units.
std::string RecountedEnergyTitle(bool recount, int item);

struct TScanGraphControls {
    TCheckState RecountECheck{"Recount energy"};
    TCheckState StandUnitsLabel{"Standard units"};
    TComboState StandERecountTypeCombo;
    TCheckState E1Label{"E1=(E-"};
    TLineEditState SubstrECoefEdit{"1.0"};
    TCheckState E1MultLabel{")*"};
    TLineEditState MultECoefEdit{"1.0"};
    TCheckState SetScaleCoefButton{"Ok"};
};

class TScanGraphCore {
public:
    TScanGraphCore();

    // Entry points: each fills the points (of job jobnum of results), titles the chart and sets
    // the recount, and returns true when the window is to be shown (false: nothing changed).
    bool ViewScanGraph(TResultData& results, int jobnum, int graphtype);
    bool ViewScanFromParamGraph(TResultData& results, int jobnum, const TVariInfo& paramvari);
    bool ViewScanParamFromStepGraph(TResultData& results, int jobnum, const TVariInfo& paramvari);
    bool ViewOptGraph(TResultData& results, int jobnum, int scannum, int graphtype);
    bool ViewSCFConvergenceGraph(int jobnum, const TStepGeometry* geometry);
    bool ViewBOMDGraph(TResultData& results, int jobnum, int scannum, int graphtype);
    // Measured on a copy of every geometry: the current molecule is left as it was.
    bool ViewBOMD1GeomParamGraph(TResultData& results, int jobnum, int scannum, const TVariInfo& vari);
    bool ViewCustomDataGraph(const TDoubleArray& xvals, const TDoubleArray& yvals, const std::string& chartname,
                             const std::string& xname, const std::string& yname, bool enrecountenabled);
    bool ViewCustomGraph(const TDoubleArray& XValues, const TDoubleArray& YValues, const TBoolArray& hasyvalues,
                         const std::string& chartname, const std::string& xname, const std::string& yname,
                         int recounttype);
    // The core all others call (element 1 of falsex / falsey marks a missing value). A graph
    // with a recount type above 0 is one of energies; the others may say what their axes show.
    void ViewCustomGraph(const TDoubleArray& XValues, const TDoubleArray& YValues, const TIntArray& falsex,
                         const TIntArray& falsey, const std::string& chartname, const std::string& xname,
                         const std::string& yname, int recounttype, std::optional<TShownQuantity> xquantity = {},
                         std::optional<TShownQuantity> yquantity = {});

    // Operations.
    void UpdateRecountFactors();
    void UpdateChart();
    void UpdateMinSourceValuesY();
    // Every given x is a whole number (step numbers): the x axis then labels whole numbers only.
    bool XValuesAreWhole() const;
    void SetSourceValuesCount(int newcount);
    int GetSourceValNumByPoint(int pointnum) const;
    void WatchCompsEnabled();
    void EnableRecountEComps(bool enable);
    void ScaleToSeries();
    // The geometry of the job a source point stands for (-1: none), by a point of the series or
    // a row of the table (1-based as the grid's rows).
    int StepOfPoint(int pointnum) const;
    int StepOfRow(int row) const;
    // The readout of a mouse position in axis values; pointnum the series point under it or -1.
    std::string PositionText(double x, double y, int pointnum) const;
    // The readout at a pixel of the last layout.
    std::string MouseReadout(int px, int py) const;
    // "Copy text": column 1, a tab, column 2 per data row, each ended by CR LF; the values to
    // their full precision ("???" for a missing one).
    std::string CopyText() const;
    // A value of the table and the readout, to the decimals of what the axis shows: energies by
    // the recount's units, parameters in angstrom or degrees; a value of no known quantity in
    // its general form (x) or to 8 significant digits (y).
    std::string XValueText(double x) const;
    std::string YValueText(double y) const;
    double RecountedValue(double y) const { return FRecountE ? (y - FSubstrE) * FMultE : y; }

    // Handlers of the recount controls (read the control states first).
    void RecountECheckClick();
    void StandERecountTypeComboChange();
    // Raises EQuorvantaError on a text that is not a number (a multiplier read before stays).
    void SetScaleCoefButtonClick();

    TChart Chart1;
    TChartSeries* Series1 = nullptr;
    TScanGraphControls C;
    std::string Caption;
    // The value table: row 0 the header, then one row per point.
    std::vector<std::vector<std::string>> Grid;

    int fJobNum = -1;
    std::vector<TScanGraphSourceValue> FSourceValues;
    int FSourceValuesCount = 0;
    double FMinSourceValuesY = 0;
    bool FRecountE = false;
    double FSubstrE = 0;
    double FMultE = 1;
    // The geometry each source point stands for (-1: none): views of steps and scan points set it.
    std::vector<int> FSourceSteps;
    // The source point of each series point (points without both values are not drawn).
    std::vector<int> FSeriesSource;
    // Scanned angles: where the parameter wraps (180 to -150) the line breaks instead of
    // crossing the plot. A view of a scan asks for it before it calls the core; the shown graph
    // keeps it through every recount.
    bool FBreakAtWrap = false;
    bool FBreakNextViewAtWrap = false;
    // What the axes show where the view knows it; an energy graph's values go by the recount.
    std::optional<TShownQuantity> FXQuantity, FYQuantity;
    bool FEnergyGraph = false;
    std::string FYName;
    // The y axis title and table header: an energy's units by the recount, else the y name.
    std::string YTitle() const;

    // Reads the scan-graph style file into the chart (when it is there).
    void LoadStyle();

private:
    // The scan points' last geometries, and the geometries of a section from its first.
    void SetScanPointSteps(const TJobData& job);
    void SetSectionSteps(const TScanSectionRec& sec, int geometries);
    void SetHeaderY(const std::string& title);
    void EndRecountOff();
};
