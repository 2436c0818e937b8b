/*
 * Turns the results of a job, or plain x/y lists, into one drawn curve, a two-column text table
 * and the state of the energy recount controls. A job view checks its arguments, loads the chart
 * style, collects points with missing-value flags and hands them to the core ViewCustomGraph,
 * which fills source points, factors, table and series in that order. Views of scan points and
 * steps then link the points to geometries, which has to come after the core because it resets the
 * links. A recount starts again from the stored source values, so recounts do not accumulate.
 */
#include "charts/scan_graph.h"

#include "charts/chart_style.h"
#include "charts/chart_layout.h"
#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "foundation/chart_axis_fit.h"
#include "molecule/current_molecule.h"
#include "results/job_data.h"
#include "results/main_geometry.h"
#include "results/result_data.h"
#include "results/step_geometry.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

namespace scangraph_detail {

TJobData* JobAt(TResultData& results, int jobnum) {
    if (jobnum < 0 || jobnum >= results.fjobscount) return nullptr;
    return results.Job(jobnum);
}

// A parameter measured on a copy of a geometry: degrees for every kind but a distance.
// A measured parameter: a distance in angstrom, an angle in degrees.
TShownQuantity VariQuantity(const TVariInfo& vari) {
    return vari.typ == vtRange ? TShownQuantity::Angstrom : TShownQuantity::Degrees;
}

// The molecule is built from the geometry and freed by the unique_ptr on return. With
// degreesunlessrange every kind except vtRange is multiplied by 180/pi; without it only vtAngle
// and vtAngle2 are. A raw 1.0471975512 becomes 60.
double MeasureOnCopy(const TStepGeometry& g, int orient, const TVariInfo& vari, bool degreesunlessrange) {
    std::unique_ptr<TMolData> mol(g.GetMolData_WithoutBonds(orient));
    double v = GetVariValue(*mol, vari);
    if (degreesunlessrange ? vari.typ != vtRange : (vari.typ == vtAngle || vari.typ == vtAngle2))
        v *= 57.29577951308232;
    return v;
}

// Add appends to all four lists at once, so one index addresses one point. The flags are inverted:
// 1 in fx or fy means missing, the form the core view expects, and the value stored beside it is
// 0.
struct TPointLists {
    TDoubleArray x, y;
    TIntArray fx, fy;
    void Add(bool hasx, double xv, bool hasy, double yv) {
        x.Add(hasx ? xv : 0);
        y.Add(hasy ? yv : 0);
        fx.Add(hasx ? 0 : 1);
        fy.Add(hasy ? 0 : 1);
    }
};

// The position in this list is the recount item: the factors in UpdateRecountFactors, the titles
// in RecountedEnergyTitle and the units in RecountedEnergyQuantity all go by it. A new order here
// has to be made in all three.
const char* const RecountItems[] = {"Original values ", "kcal/mol", "kJoule/mol", "eV", "A.U."};

} // namespace scangraph_detail

TScanGraphCore::TScanGraphCore() {
    using namespace scangraph_detail;
    Chart1.Color = clWhite;
    Chart1.Legend.Visible = false;
    Chart1.Title.Visible = false;
    Chart1.FrameVisible = false;
    Chart1.MarginLeft = 1;
    Chart1.MarginTop = 2;
    Chart1.MarginRight = 2;
    Chart1.MarginBottom = 1;
    Chart1.LeftAxis().ValueFormat = "#,##0.#####";
    // One curve on the bottom and left axes.
    Chart1.TopAxis().Visible = false;
    Chart1.RightAxis().Visible = false;
    for (TChartAxis* a : {&Chart1.LeftAxis(), &Chart1.BottomAxis()}) {
        a->Grid.Visible = false;
        a->MinorGrid.Style = psDot;
    }
    Series1 = &Chart1.AddSeries(skLine, "");
    Series1->Color = clBlack;
    Series1->LinePen.Color = clBlack;
    Series1->Pointer.Visible = true;
    Series1->Pointer.Style = pstCircle;
    Series1->Pointer.HorizSize = 2;
    Series1->Pointer.VertSize = 2;
    Series1->ValueFormat = "#,##0.000";
    for (const char* s : RecountItems) C.StandERecountTypeCombo.Add(s);
    C.StandERecountTypeCombo.ItemIndex = 0;
    // The header row exists before any view runs; UpdateChart resizes the rows below it and leaves
    // its text alone.
    Grid = {{"", ""}};
}

// Job views call this after their argument checks, so a refused view leaves the chart's look as it
// was. A style file that does not load changes nothing.
void TScanGraphCore::LoadStyle() {
    TChartPrefs prefs;
    if (prefs.LoadFromFile(ChartStyleReadPath(3))) prefs.UpdateChart(Chart1);
}

// assign discards the earlier points even when the count stays the same, so no flag of the
// previous graph survives. A negative count gives an empty list.
void TScanGraphCore::SetSourceValuesCount(int newcount) {
    FSourceValues.assign(static_cast<size_t>(std::max(0, newcount)), TScanGraphSourceValue{});
    FSourceValuesCount = static_cast<int>(FSourceValues.size());
}

// One fractional x, say 2.5, settles the answer; a difference up to 1e-9 is taken as rounding.
// Points without x are passed over, and a graph with no x at all gives false.
bool TScanGraphCore::XValuesAreWhole() const {
    bool any = false;
    for (const TScanGraphSourceValue& p : FSourceValues) {
        if (!p.hasxval) continue;
        if (std::fabs(p.xval - std::round(p.xval)) > 1e-9) return false;
        any = true;
    }
    return any;
}

void TScanGraphCore::UpdateMinSourceValuesY() {
    double m = 99999999999.0;
    for (const TScanGraphSourceValue& p : FSourceValues)
        if (p.hasyval && p.yval < m) m = p.yval;
    // A minimum still near the start value means that no point had a y; 0 is stored so that a
    // recount subtracts nothing.
    FMinSourceValuesY = m > 88888888888.0 ? 0 : m;
}

std::string TScanGraphCore::YTitle() const {
    if (FRecountE) return RecountedEnergyTitle(true, C.StandERecountTypeCombo.ItemIndex);
    // Energies not recounted are hartree; another quantity keeps its own name.
    return FEnergyGraph || FYName.empty() ? RecountedEnergyTitle(false, 0) : FYName;
}

// Needs FRecountE, the combo item and FMinSourceValuesY to be current, and leaves the redraw to
// the caller. With a lowest energy of -76.40 and item 1, an energy of -76.39 is shown as 0.01 *
// 627.5095 = 6.275095 kcal/mol.
void TScanGraphCore::UpdateRecountFactors() {
    if (!FRecountE) {
        FSubstrE = 0;
        FMultE = 1;
    } else {
        static const double mult[] = {1, KcalPerHartree, KJoulePerHartree, EvPerHartree, 1};
        const int item = std::clamp(C.StandERecountTypeCombo.ItemIndex, 0, 4);
        // Item 0 keeps the original zero, while item 4 has the same factor of 1 but counts from
        // the lowest energy.
        FSubstrE = item == 0 ? 0 : FMinSourceValuesY;
        FMultE = mult[item];
        // Coefficients typed by the user are overwritten here, so they last only until the next
        // recount choice.
        C.MultECoefEdit.Text = FloatToStr(FMultE);
        C.SubstrECoefEdit.Text = FloatToStr(FSubstrE);
    }
    SetHeaderY(YTitle());
}

void TScanGraphCore::UpdateChart() {
    Grid.resize(static_cast<size_t>(FSourceValuesCount) + 1);
    Series1->Clear();
    FSeriesSource.clear();
    for (int i = 0; i < FSourceValuesCount; ++i) {
        const TScanGraphSourceValue& p = FSourceValues[static_cast<size_t>(i)];
        std::vector<std::string>& row = Grid[static_cast<size_t>(i) + 1];
        row.assign(2, "");
        // A point with one value shows it beside the "???" of the other.
        row[0] = p.hasxval ? XValueText(p.xval) : "???";
        row[1] = p.hasyval ? YValueText(RecountedValue(p.yval)) : "???";
        // A point lacking either value has its table row but no place in the series. Of four
        // points with the second incomplete, FSeriesSource becomes 0, 2, 3.
        if (!p.hasxval || !p.hasyval) continue;
        const int at = Series1->AddXY(p.xval, RecountedValue(p.yval));
        // The jump is measured from the previous drawn point, so the first one has nothing to
        // compare with. From 170 to -170 the difference is 340, above 180, and the line breaks;
        // from 170 to 180 it is 10 and the line goes on.
        if (FBreakAtWrap && at > 0 && std::fabs(p.xval - Series1->XValue(at - 1)) > 180)
            Series1->Points[static_cast<size_t>(at)].BreakBefore = true;
        FSeriesSource.push_back(i);
    }
}

void TScanGraphCore::WatchCompsEnabled() {
    const bool on = C.RecountECheck.Checked;
    for (TCheckState* s : {&C.StandUnitsLabel, &C.E1Label, &C.E1MultLabel, &C.SetScaleCoefButton}) s->Enabled = on;
    C.StandERecountTypeCombo.Enabled = on;
    C.SubstrECoefEdit.Enabled = on;
    C.MultECoefEdit.Enabled = on;
}

void TScanGraphCore::ScaleToSeries() { ScaleChart(Chart1, *Series1, 0.05, 0.05, 0.05, 0.05); }

// Unlike WatchCompsEnabled, which follows the check box, this also switches the box itself.
void TScanGraphCore::EnableRecountEComps(bool enable) {
    C.RecountECheck.Enabled = enable;
    for (TCheckState* s : {&C.StandUnitsLabel, &C.E1Label, &C.E1MultLabel, &C.SetScaleCoefButton}) s->Enabled = enable;
    C.StandERecountTypeCombo.Enabled = enable;
    C.SubstrECoefEdit.Enabled = enable;
    C.MultECoefEdit.Enabled = enable;
    // When the check already agrees, nothing is redrawn. Otherwise the click handler is run by
    // hand to bring factors, points and scale to the new state.
    if (C.RecountECheck.Checked != enable) {
        C.RecountECheck.Checked = enable;
        RecountECheckClick();
    }
}

// The table header and the axis caption are written together so that they cannot differ.
void TScanGraphCore::SetHeaderY(const std::string& title) {
    if (Grid.empty()) Grid = {{"", ""}};
    Grid[0].resize(2);
    Grid[0][1] = title;
    Chart1.LeftAxis().TitleCaption = title;
}

void TScanGraphCore::EndRecountOff() {
    EnableRecountEComps(false);
    SetHeaderY(YTitle());
}

// FRecountE is copied first because the factors, the title and the shown values depend on it;
// scaling follows the points it has to fit.
void TScanGraphCore::RecountECheckClick() {
    FRecountE = C.RecountECheck.Checked;
    UpdateRecountFactors();
    UpdateChart();
    ScaleToSeries();
    WatchCompsEnabled();
}

void TScanGraphCore::StandERecountTypeComboChange() {
    UpdateRecountFactors();
    UpdateChart();
    ScaleToSeries();
}

// Takes the typed coefficients in place of those of the list item, so it does not go through
// UpdateRecountFactors, which would write its own values over the edits. A factor of 2 and a
// subtrahend of 1 show 5 as (5 - 1) * 2 = 8, under the same title as before.
void TScanGraphCore::SetScaleCoefButtonClick() {
    FMultE = StrToFloat(C.MultECoefEdit.Text);
    FSubstrE = StrToFloat(C.SubstrECoefEdit.Text);
    UpdateChart();
    ScaleToSeries();
}

// A recounttype above 0 marks the graph as one of energies, turns the recount on and is itself the
// list item chosen, clamped to 4. With 1 the graph opens in kcal/mol above its lowest energy.
void TScanGraphCore::ViewCustomGraph(const TDoubleArray& XValues, const TDoubleArray& YValues, const TIntArray& falsex,
                                     const TIntArray& falsey, const std::string& chartname, const std::string& xname,
                                     const std::string& yname, int recounttype,
                                     std::optional<TShownQuantity> xquantity, std::optional<TShownQuantity> yquantity) {
    Series1->Clear();
    Chart1.Title.Text = {chartname};
    FXQuantity = xquantity;
    FYQuantity = yquantity;
    FEnergyGraph = recounttype > 0;
    FYName = yname;
    // Only the view that asked for it breaks the line where an angle wraps, and it keeps doing so
    // whatever the recount redraws.
    FBreakAtWrap = std::exchange(FBreakNextViewAtWrap, false);
    SetSourceValuesCount(XValues.Count());
    // Each point starts without a geometry. Views that know the geometries fill this in after the
    // call; anything set earlier would be lost here.
    FSourceSteps.assign(static_cast<size_t>(FSourceValuesCount), -1);
    for (int i = 0; i < FSourceValuesCount; ++i) {
        TScanGraphSourceValue& p = FSourceValues[static_cast<size_t>(i)];
        p.xval = XValues[i];
        p.yval = i < YValues.Count() ? YValues[i] : 0;
        // An index past the end of falsex or falsey counts as present, but a y past the end of
        // YValues is missing whatever its flag says.
        p.hasxval = !(i < falsex.Count() && falsex[i] == 1);
        p.hasyval = i < YValues.Count() && !(i < falsey.Count() && falsey[i] == 1);
    }
    // Has to precede UpdateRecountFactors, which takes its subtrahend from this minimum.
    UpdateMinSourceValuesY();
    // Steps and other counts label whole numbers only.
    Chart1.BottomAxis().WholeNumbers = XValuesAreWhole();
    FRecountE = recounttype > 0;
    C.RecountECheck.Checked = FRecountE;
    C.StandERecountTypeCombo.ItemIndex = std::clamp(recounttype, 0, 4);
    UpdateRecountFactors();
    WatchCompsEnabled();
    UpdateChart();
    Caption = chartname;
    Series1->Title = yname;
    Grid[0][0] = xname;
    Chart1.BottomAxis().TitleCaption = xname;
    // The y title names the units the values are shown in, as every later recount names them.
    SetHeaderY(YTitle());
    ScaleToSeries();
}

// Works by index: the scan views add one point per scan index from 0, so point i belongs to border
// i. In ViewScanFromParamGraph the start geometry appended for an IRC lies past the loop and keeps
// -1.
void TScanGraphCore::SetScanPointSteps(const TJobData& job) {
    for (int i = 0; i < FSourceValuesCount && i < job.fScanCount && i < static_cast<int>(job.fScanBorders.size()); ++i) {
        const int last = job.fScanBorders[static_cast<size_t>(i)].lastgeometry;
        FSourceSteps[static_cast<size_t>(i)] = last >= 0 && last < job.GeometriesCount() ? last : -1;
    }
}

// Has to walk the same range as the loops of the step views. A section from 5 to 9 gives points 0
// to 4 the geometries 5 to 9; the other bounds stop at the job's end and at the last point.
void TScanGraphCore::SetSectionSteps(const TScanSectionRec& sec, int geometries) {
    int n = 0;
    for (int g = std::max(0, sec.firstgeometry); g <= sec.lastgeometry && g < geometries && n < FSourceValuesCount; ++g)
        FSourceSteps[static_cast<size_t>(n++)] = g;
}

// An x beyond the end of hasyvalues is flagged as having no y, whereas the core would take an
// absent flag as present.
bool TScanGraphCore::ViewCustomGraph(const TDoubleArray& XValues, const TDoubleArray& YValues,
                                     const TBoolArray& hasyvalues, const std::string& chartname,
                                     const std::string& xname, const std::string& yname, int recounttype) {
    TIntArray fx, fy;
    for (int i = 0; i < XValues.Count(); ++i) {
        fx.Add(0);
        fy.Add(i < hasyvalues.Count() && hasyvalues[i] ? 0 : 1);
    }
    ViewCustomGraph(XValues, YValues, fx, fy, chartname, xname, yname, recounttype);
    return true;
}

bool TScanGraphCore::ViewCustomDataGraph(const TDoubleArray& xvals, const TDoubleArray& yvals,
                                         const std::string& chartname, const std::string& xname,
                                         const std::string& yname, bool enrecountenabled) {
    TIntArray fx, fy;
    for (int i = 0; i < xvals.Count(); ++i) {
        fx.Add(0);
        fy.Add(0);
    }
    ViewCustomGraph(xvals, yvals, fx, fy, chartname, xname, yname, enrecountenabled ? 1 : 0);
    if (enrecountenabled) EnableRecountEComps(true);
    else EndRecountOff();
    return true;
}

bool TScanGraphCore::ViewScanGraph(TResultData& results, int jobnum, int graphtype) {
    using namespace scangraph_detail;
    TJobData* job = JobAt(results, jobnum);
    // The refusals come before LoadStyle and fJobNum, so a false return leaves the shown graph
    // untouched.
    if (!job || !IsScanKind(*job) || graphtype < 0 || graphtype > 2) return false;
    LoadStyle();
    fJobNum = jobnum;
    TPointLists l;
    for (int i = 0; i < job->fScanCount && i < static_cast<int>(job->fScanData.size()); ++i) {
        const std::optional<double> x = ScanPointParameter(*job, i), y = ScanPointValue(*job, i, graphtype);
        l.Add(x.has_value(), x.value_or(0), y.has_value(), y.value_or(0));
    }
    // For an IRC the energy of the start geometry joins as the point x = 0. It is added last, so
    // it is also the last row of the table.
    if (graphtype == 0 && job->ftype == jtirc && job->fStartGeometry && job->fStartGeometry->existing &&
        job->fStartGeometry->FHasEnergy)
        l.Add(true, 0, true, job->fStartGeometry->FEnergy);
    static const char* const ynames[] = {"Energy", "RMS grad", "Max grad"};
    const std::string xname = job->FScanParams.FParams.empty() ? std::string() : job->FScanParams.FParams[0].ParamName;
    // The next core call consumes this request, so it is set only once nothing can return before
    // that call.
    FBreakNextViewAtWrap = true;
    // Gradients in atomic units, as energies in hartree.
    ViewCustomGraph(l.x, l.y, l.fx, l.fy, "Scan results", xname, ynames[graphtype], graphtype == 0 ? 1 : 0, {},
                    TShownQuantity::Hartree);
    SetScanPointSteps(*job);
    if (graphtype == 0) EnableRecountEComps(true);
    else EndRecountOff();
    return true;
}

bool TScanGraphCore::ViewScanFromParamGraph(TResultData& results, int jobnum, const TVariInfo& paramvari) {
    using namespace scangraph_detail;
    TJobData* job = JobAt(results, jobnum);
    if (!job || !IsScanKind(*job) || job->FScanParams.ParamsCount() != 1) return false;
    LoadStyle();
    fJobNum = jobnum;
    TPointLists l;
    // x is measured on the last geometry of each scan point, and y is the energy stored under the
    // same index. A point with only one of them still gets its table row.
    for (int i = 0; i < job->fScanCount && i < static_cast<int>(job->fScanBorders.size()); ++i) {
        const int last = job->fScanBorders[static_cast<size_t>(i)].lastgeometry;
        const bool hasx = last >= 0 && last < job->GeometriesCount();
        const double x = hasx ? MeasureOnCopy(*job->Step(last), job->FCurOrient, paramvari, true) : 0;
        const std::optional<double> e =
            i < static_cast<int>(job->fScanData.size()) ? job->fScanData[static_cast<size_t>(i)].Energy : std::nullopt;
        l.Add(hasx, x, e.has_value(), e.value_or(0));
    }
    if (job->ftype == jtirc && job->fStartGeometry && job->fStartGeometry->existing && job->fStartGeometry->FHasEnergy)
        l.Add(true, MeasureOnCopy(*job->fStartGeometry, job->FCurOrient, paramvari, true), true,
              job->fStartGeometry->FEnergy);
    FBreakNextViewAtWrap = true;
    ViewCustomGraph(l.x, l.y, l.fx, l.fy, "Scan results", VariName(paramvari), "Energy", 1, VariQuantity(paramvari));
    SetScanPointSteps(*job);
    EnableRecountEComps(true);
    return true;
}

// x is the scan index from 0. No wrap break is requested, because the break test compares x values
// and the measured parameter is on y here.
bool TScanGraphCore::ViewScanParamFromStepGraph(TResultData& results, int jobnum, const TVariInfo& paramvari) {
    using namespace scangraph_detail;
    TJobData* job = JobAt(results, jobnum);
    if (!job || !IsScanKind(*job) || job->FScanParams.ParamsCount() != 1) return false;
    LoadStyle();
    fJobNum = jobnum;
    TPointLists l;
    for (int i = 0; i < job->fScanCount && i < static_cast<int>(job->fScanBorders.size()); ++i) {
        const int last = job->fScanBorders[static_cast<size_t>(i)].lastgeometry;
        const bool hasy = last >= 0 && last < job->GeometriesCount();
        l.Add(true, i, hasy, hasy ? MeasureOnCopy(*job->Step(last), job->FCurOrient, paramvari, true) : 0);
    }
    const std::string name = VariName(paramvari);
    ViewCustomGraph(l.x, l.y, l.fx, l.fy, "Scan results", "N", name, 0, {}, VariQuantity(paramvari));
    SetScanPointSteps(*job);
    EndRecountOff();
    return true;
}

bool TScanGraphCore::ViewOptGraph(TResultData& results, int jobnum, int scannum, int graphtype) {
    using namespace scangraph_detail;
    TJobData* job = JobAt(results, jobnum);
    if (!job || !job->JobTypeHasOpt() || scannum < 0 || scannum >= static_cast<int>(job->fScanBorders.size()) ||
        graphtype < 0 || graphtype > 7)
        return false;
    const TScanSectionRec& sec = job->fScanBorders[static_cast<size_t>(scannum)];
    // An empty section is refused here, while the trajectory views show an empty graph for one.
    if (sec.lastgeometry < sec.firstgeometry || sec.firstgeometry < 0) return false;
    LoadStyle();
    fJobNum = jobnum;
    TPointLists l;
    for (int g = sec.firstgeometry; g <= sec.lastgeometry && g < job->GeometriesCount(); ++g) {
        const std::optional<double> y = StepGraphValue(*job, g, graphtype);
        // Energies number the steps from 1 within the section, the other kinds by their place in
        // the whole job. In a section starting at geometry 10, geometry 12 gets x = 3 for type 0
        // and x = 13 for the rest.
        l.Add(true, graphtype == 0 ? g - sec.firstgeometry + 1 : g + 1, y.has_value(), y.value_or(0));
    }
    static const char* const ynames[] = {"Energy", "Max force", "RMS force", "Lambda",
                                         "Lambda", "Lambda",    "Lambda",    "Delta energy"};
    // Forces, lambdas and energy changes in atomic units, as energies in hartree.
    ViewCustomGraph(l.x, l.y, l.fx, l.fy, "Optimization convergence", "Step N", ynames[graphtype],
                    graphtype == 0 ? 1 : 0, {}, TShownQuantity::Hartree);
    SetSectionSteps(sec, job->GeometriesCount());
    if (graphtype == 0) EnableRecountEComps(true);
    else EndRecountOff();
    return true;
}

// jobnum is only recorded; the data come from the geometry alone. Cycles are not geometries, so no
// steps are linked and the points keep -1.
bool TScanGraphCore::ViewSCFConvergenceGraph(int jobnum, const TStepGeometry* geometry) {
    if (!geometry || !geometry->FHasSCFCycles) return false;
    LoadStyle();
    fJobNum = jobnum;
    scangraph_detail::TPointLists l;
    const TSCFCyclesRec& c = geometry->FSCFCycles.Read();
    for (int k = 0; k < c.CyclesCount(); ++k) {
        const std::optional<double>& e = c.Cycles[static_cast<size_t>(k)].Energy;
        l.Add(true, k + 1, e.has_value(), e.value_or(0));
    }
    // Item 4 stays in hartree but counts from the lowest energy, so -76.40 and -76.38 are shown as
    // 0 and 0.02.
    ViewCustomGraph(l.x, l.y, l.fx, l.fy, "SCF convergence", "Step N", "Energy", 4);
    EnableRecountEComps(true);
    return true;
}

bool TScanGraphCore::ViewBOMDGraph(TResultData& results, int jobnum, int scannum, int graphtype) {
    using namespace scangraph_detail;
    TJobData* job = JobAt(results, jobnum);
    if (!job || graphtype < 0 || graphtype > 2 || scannum < 0 || scannum >= static_cast<int>(job->fScanBorders.size()))
        return false;
    LoadStyle();
    fJobNum = jobnum;
    const TScanSectionRec& sec = job->fScanBorders[static_cast<size_t>(scannum)];
    TPointLists l;
    for (int g = std::max(0, sec.firstgeometry); g <= sec.lastgeometry && g < job->GeometriesCount(); ++g) {
        const TStepGeometry& s = *job->Step(g);
        const double y = graphtype == 0 ? s.FBOMDKinEnergy : graphtype == 1 ? s.FBOMDPotEnergy : s.FBOMDTotEnergy;
        // A frame without a time gets its geometry index as x instead.
        l.Add(true, s.FHasBOMDTimeFS ? s.FBOMDTimeFS : g, true, y);
    }
    static const char* const names[] = {"Kinetic energy", "Potential energy", "Total energy"};
    ViewCustomGraph(l.x, l.y, l.fx, l.fy, names[graphtype], "Time, fs", "Energy", 1);
    SetSectionSteps(sec, job->GeometriesCount());
    EnableRecountEComps(true);
    return true;
}

bool TScanGraphCore::ViewBOMD1GeomParamGraph(TResultData& results, int jobnum, int scannum, const TVariInfo& vari) {
    using namespace scangraph_detail;
    TJobData* job = JobAt(results, jobnum);
    if (!job || scannum < 0 || scannum >= static_cast<int>(job->fScanBorders.size())) return false;
    LoadStyle();
    fJobNum = jobnum;
    const TScanSectionRec& sec = job->fScanBorders[static_cast<size_t>(scannum)];
    TPointLists l;
    for (int g = std::max(0, sec.firstgeometry); g <= sec.lastgeometry && g < job->GeometriesCount(); ++g) {
        const TStepGeometry& s = *job->Step(g);
        l.Add(true, s.FHasBOMDTimeFS ? s.FBOMDTimeFS : g, true, MeasureOnCopy(s, job->FCurOrient, vari, false));
    }
    const std::string name = VariName(vari);
    ViewCustomGraph(l.x, l.y, l.fx, l.fy, "Geometrical parameter", "Time, fs", name, 0, {}, VariQuantity(vari));
    SetSectionSteps(sec, job->GeometriesCount());
    EndRecountOff();
    return true;
}

int TScanGraphCore::GetSourceValNumByPoint(int pointnum) const {
    // By position, not by x: a scan that comes back to its first value has two points there.
    if (pointnum < 0 || pointnum >= Series1->Count() || pointnum >= static_cast<int>(FSeriesSource.size())) return -1;
    return FSeriesSource[static_cast<size_t>(pointnum)];
}

int TScanGraphCore::StepOfRow(int row) const {
    const int n = row - 1;
    return n >= 0 && n < static_cast<int>(FSourceSteps.size()) ? FSourceSteps[static_cast<size_t>(n)] : -1;
}

// Goes from series index to source index to 1-based table row. With FSeriesSource 0, 2 and
// FSourceSteps 4, -1, 9, point 1 is source 2, row 3, geometry 9.
int TScanGraphCore::StepOfPoint(int pointnum) const {
    const int n = GetSourceValNumByPoint(pointnum);
    return n < 0 ? -1 : StepOfRow(n + 1);
}

// A y read off the axis is already recounted, so PositionText formats it without applying the
// factors again.
std::string TScanGraphCore::MouseReadout(int px, int py) const {
    const double x = Chart1.BottomAxis().CalcPosPoint(px), y = Chart1.LeftAxis().CalcPosPoint(py);
    return PositionText(x, y, SeriesClicked(Chart1, *Series1, px, py));
}

TShownQuantity RecountedEnergyQuantity(bool recount, int item) {
    return recount && item >= 1 && item <= 3 ? TShownQuantity::EnergyUnits : TShownQuantity::Hartree;
}

std::string RecountedEnergyTitle(bool recount, int item) {
    // The units as the recount list names them.
    static const char* const titles[] = {"Energy, A.U.", "Energy, kcal/mol", "Energy, kJoule/mol", "Energy, eV",
                                         "Energy, A.U."};
    return recount ? titles[std::clamp(item, 0, 4)] : titles[0];
}

std::string TScanGraphCore::XValueText(double x) const {
    return FXQuantity ? ShownValueText(x, *FXQuantity) : FloatToStr(x);
}

std::string TScanGraphCore::YValueText(double y) const {
    // An energy graph's values are hartree unless recounted into other units.
    if (FEnergyGraph) return ShownValueText(y, RecountedEnergyQuantity(FRecountE, C.StandERecountTypeCombo.ItemIndex));
    return FYQuantity ? ShownValueText(y, *FYQuantity) : FloatToStrF(y, ffGeneral, 8, 0);
}

std::string TScanGraphCore::PositionText(double x, double y, int pointnum) const {
    std::string s = "(" + (FXQuantity ? XValueText(x) : Format("%.3f", {x})) + " ; " + YValueText(y) + ")";
    if (pointnum >= 0) {
        const int n = GetSourceValNumByPoint(pointnum);
        // This is the number of the source point, which matches the table row and not the place in
        // the series.
        if (n >= 0) s += "  [Point " + std::to_string(n + 1) + "]";
    }
    return s;
}

// Reads the source values and not Grid, whose texts are cut to display decimals. The y column is
// recounted as shown; the header row is left out.
std::string TScanGraphCore::CopyText() const {
    std::string out;
    for (const TScanGraphSourceValue& p : FSourceValues)
        out += (p.hasxval ? FloatToStr(p.xval) : "???") + "\t" + (p.hasyval ? FloatToStr(RecountedValue(p.yval)) : "???") +
               "\r\n";
    return out;
}
