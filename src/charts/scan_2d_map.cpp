#include "charts/scan_2d_map.h"

#include "foundation/number_format.h"
#include "foundation/text_numbers.h"
#include "platform/notifier.h"
#include "results/job_data.h"
#include "results/result_data.h"

#include <algorithm>
#include <cmath>

namespace scan2d_detail {

const double RecountMults[] = {1, KcalPerHartree, KJoulePerHartree, EvPerHartree, 1};

int RoundInt(double v) { return static_cast<int>(Round(v)); }

// Sorted distinct values (within tol) and whether their gaps are whole multiples of the
// smallest one.
bool Equidistant(std::vector<double> vals, double tol, double& d) {
    std::sort(vals.begin(), vals.end());
    d = 1e50;
    for (size_t i = 1; i < vals.size(); ++i) d = std::min(d, vals[i] - vals[i - 1]);
    for (size_t i = 1; i < vals.size(); ++i) {
        const double g = vals[i] - vals[i - 1];
        const double k = std::round(g / d);
        if (std::fabs(g / d - k) > tol / d) return false;
    }
    return true;
}

void AddDistinct(std::vector<double>& list, double v, double tol) {
    for (double x : list)
        if (std::fabs(x - v) < tol) return;
    list.push_back(v);
}

} // namespace scan2d_detail

void TSource2dData::SetSize(int width, int height) {
    FWidth = std::max(0, width);
    FHeight = std::max(0, height);
    points.assign(static_cast<size_t>(FWidth) * FHeight, TSource2dItem{});
}

bool TSource2dData::GetInterpolatedVal(double x1, double x2, double& val) const {
    const double u = (x1 - X1Beg) / X1Step, v = (x2 - X2Beg) / X2Step;
    if (!std::isfinite(u) || !std::isfinite(v)) return false;
    const double cf = std::floor(u), rf = std::floor(v);
    if (cf < 0 || cf + 1 > FWidth - 1 || rf < 0 || rf + 1 > FHeight - 1) return false;
    const int c = static_cast<int>(cf), r = static_cast<int>(rf);
    const double fu = u - cf, fv = v - rf;
    const TSource2dItem &p00 = At(r, c), &p10 = At(r + 1, c), &p01 = At(r, c + 1), &p11 = At(r + 1, c + 1);
    if (!p00.hasval || !p10.hasval || !p01.hasval || !p11.hasval) return false;
    if (fv > fu) val = (1 - fv) * p00.val + (fv - fu) * p10.val + fu * p11.val;
    else val = (1 - fu) * p00.val + (fu - fv) * p01.val + fv * p11.val;
    return true;
}

bool TSource2dData::CalculatePointValIsInRange(double x1, double x2, double dx1, double dx2, double valbeg,
                                               double valstep, int& valfoundinterval) const {
    if (!(std::fabs(valstep) > 0) || !std::isfinite(valstep)) return false;
    double kmin = 1e300, kmax = -1e300;
    for (double sx : {-0.5, 0.5})
        for (double sy : {-0.5, 0.5}) {
            double v = 0;
            if (!GetInterpolatedVal(x1 + sx * dx1, x2 + sy * dx2, v)) return false;
            const double k = std::floor((v - valbeg) / valstep);
            kmin = std::min(kmin, k);
            kmax = std::max(kmax, k);
        }
    if (kmax > kmin) {
        valfoundinterval = static_cast<int>(std::clamp(kmin, -2e9, 2e9));
        return true;
    }
    return false;
}

void TStandardValuesRecountRec::SetIntervals(double newlast, double newbeg) {
    ValK = 1 / (newlast - newbeg);
    ValAdd = -newbeg * ValK;
}

TScan2dCore::TScan2dCore() {
    FColMapRec.SetStandMap();
    C.Recount.StandERecountTypeCombo.ItemIndex = 1;
    for (const char* s : {"Original values ", "kcal/mol", "kJoule/mol", "eV", "A.U."})
        if (C.Recount.StandERecountTypeCombo.Count() < 5) C.Recount.StandERecountTypeCombo.Add(s);
    C.Recount.StandERecountTypeCombo.ItemIndex = 1;
    Grid = {{"", "", ""}};
    WatchCompsEnabled();
}

double TScan2dCore::GetRecountedVal(int ind) const {
    const double y = FSourceValues[static_cast<size_t>(ind)].y;
    return FRecountE ? (y - FSubstrE) * FMultE : y;
}

void TScan2dCore::UpdateMinMaxSourceValues() {
    FSourceX1Min = FSourceX2Min = FSourceYMin = 1e50;
    FSourceX1Max = FSourceX2Max = FSourceYMax = -1e50;
    for (const TSource3dValsElement& p : FSourceValues) {
        if (!p.HasVal()) continue;
        FSourceX1Min = std::min(FSourceX1Min, p.x1);
        FSourceX1Max = std::max(FSourceX1Max, p.x1);
        FSourceX2Min = std::min(FSourceX2Min, p.x2);
        FSourceX2Max = std::max(FSourceX2Max, p.x2);
        FSourceYMin = std::min(FSourceYMin, p.y);
        FSourceYMax = std::max(FSourceYMax, p.y);
    }
}

void TScan2dCore::Update2dSourceData() {
    using namespace scan2d_detail;
    bool any = false;
    for (const TSource3dValsElement& p : FSourceValues) any = any || p.HasVal();
    if (!any) return;
    const double x1min = FSourceX1Min, x1max = FSourceX1Max, x2min = FSourceX2Min, x2max = FSourceX2Max;
    if (std::fabs(x1max - x1min) < 1e-10 || std::fabs(x2max - x2min) < 1e-10) return;
    const double tol1 = x1max - x1min > 10 ? 0.001 : 0.0001;
    const double tol2 = x2max - x2min > 10 ? 0.001 : 0.0001;
    std::vector<double> l1, l2;
    for (const TSource3dValsElement& p : FSourceValues)
        if (p.HasVal()) {
            AddDistinct(l1, p.x1, tol1);
            AddDistinct(l2, p.x2, tol2);
        }
    double d1 = 1e50, d2 = 1e50;
    if (l1.size() > 1 && !Equidistant(l1, tol1, d1)) {
        Message = "Can't build the surface because x1 values are not equidistant.";
        qv::GetNotifier().ShowMessage(Message, qv::MessageKind::Error);
        return;
    }
    if (l2.size() > 1 && !Equidistant(l2, tol2, d2)) {
        Message = "Can't build the surface because x2 values are not equidistant.";
        qv::GetNotifier().ShowMessage(Message, qv::MessageKind::Error);
        return;
    }
    if (l1.size() < 2 || l2.size() < 2) return;
    const double step1 = (x1max - x1min) / RoundInt((x1max - x1min) / d1);
    const double step2 = (x2max - x2min) / RoundInt((x2max - x2min) / d2);
    FSource2dData.SetSize(RoundInt((x1max - x1min) / step1) + 1, RoundInt((x2max - x2min) / step2) + 1);
    FSource2dData.X1Beg = x1min;
    FSource2dData.X1Step = step1;
    FSource2dData.X2Beg = x2min;
    FSource2dData.X2Step = step2;
    for (int i = 0; i < static_cast<int>(FSourceValues.size()); ++i) {
        const TSource3dValsElement& p = FSourceValues[static_cast<size_t>(i)];
        if (!p.HasVal()) continue;
        const int c = RoundInt((p.x1 - x1min) / step1), r = RoundInt((p.x2 - x2min) / step2);
        if (c < 0 || c >= FSource2dData.FWidth || r < 0 || r >= FSource2dData.FHeight) continue;
        FSource2dData.At(r, c) = {true, GetRecountedVal(i)};
    }
    FitView(FImageWidth, FImageHeight);
    FHasData = true;
}

void TScan2dCore::FitView(int imagewidth, int imageheight) {
    FImageWidth = std::max(1, imagewidth);
    FImageHeight = std::max(1, imageheight);
    TParamToPixelRecountData& t = FParamToPixelRecountData;
    t.X1k = FImageWidth / (FSourceX1Max - FSourceX1Min);
    t.Addx1 = -FSourceX1Min * t.X1k;
    t.X2k = FImageHeight / (FSourceX2Max - FSourceX2Min);
    t.Addx2 = -FSourceX2Min * t.X2k;
}

void TScan2dCore::Zoom(double k, int imagewidth, int imageheight) {
    TParamToPixelRecountData& t = FParamToPixelRecountData;
    const double cx = imagewidth / 2.0, cy = imageheight / 2.0;
    t.X1k *= k;
    t.Addx1 = cx - k * (cx - t.Addx1);
    t.X2k *= k;
    t.Addx2 = cy - k * (cy - t.Addx2);
}

void TScan2dCore::ZoomRect(int x0, int y0, int x1, int y1, int imagewidth, int imageheight) {
    if (x1 == x0 || y1 == y0) return;
    if (x1 < x0) return FitView(imagewidth, imageheight);
    TParamToPixelRecountData& t = FParamToPixelRecountData;
    const double a1 = t.GetParamX1(x0), b1 = t.GetParamX1(x1);
    const double a2 = t.GetParamX2(std::min(y0, y1)), b2 = t.GetParamX2(std::max(y0, y1));
    t.X1k = imagewidth / (b1 - a1);
    t.Addx1 = -a1 * t.X1k;
    t.X2k = imageheight / (b2 - a2);
    t.Addx2 = -a2 * t.X2k;
}

void TScan2dCore::Pan(int dx, int dy) {
    FParamToPixelRecountData.Addx1 += dx;
    FParamToPixelRecountData.Addx2 += dy;
}

void TScan2dCore::ReDraw2dGraph(int imagewidth, int imageheight) {
    if (!FHasData) return;
    FImageWidth = std::max(1, imagewidth);
    FImageHeight = std::max(1, imageheight);
    FBitmap.SetSize(FImageWidth, FImageHeight);
    const TParamToPixelRecountData& t = FParamToPixelRecountData;
    const double dx1 = 1 / t.X1k, dx2 = 1 / t.X2k;
    const bool iso = FDrawIsoLines && !FFlatValues && std::fabs(FIsoLinesStep) > 0;
    const IntColor flatcol = FColorToInt(FColMapRec.GetFColorFromRange(0));
    for (int py = 0; py < FImageHeight; ++py) {
        IntColor* row = FBitmap.ScanLine(py);
        const double x2 = t.GetParamX2(py);
        for (int px = 0; px < FImageWidth; ++px) {
            const double x1 = t.GetParamX1(px);
            int k = 0;
            if (iso && FSource2dData.CalculatePointValIsInRange(x1, x2, dx1, dx2, FIsoLinesBeg, FIsoLinesStep, k)) {
                row[px] = 0;
                continue;
            }
            double v = 0;
            if (!FSource2dData.GetInterpolatedVal(x1, x2, v)) row[px] = 0x808080;
            else if (FFlatValues) row[px] = flatcol;
            else row[px] = FColorToInt(FColMapRec.GetFColorFromRange(FColValRecountRec.RecountVal(v)));
        }
    }
}

void TScan2dCore::SetColMinMax(double maxval, double minval) {
    FColMin = minval;
    FColMax = maxval;
    FFlatValues = !(std::fabs(maxval - minval) > 0);
    if (FFlatValues) FColValRecountRec.InitAsClear();
    else FColValRecountRec.SetIntervals(maxval, minval);
    C.MinDeptEdit.Text = FloatToStr(minval);
    C.MaxDeptEdit.Text = FloatToStr(maxval);
    if (FColEnPossibleInterval > 0) {
        C.ColMinScroll.Position = std::clamp(scan2d_detail::RoundInt(100 * (minval - FColEnPossibleBeg) / FColEnPossibleInterval), 0, 100);
        C.ColIntScroll.Position = std::clamp(scan2d_detail::RoundInt(100 * (maxval - minval) / FColEnPossibleInterval), 1, 100);
    }
}

bool TScan2dCore::SetIsoLinesBegStep(double stepval, double begval) {
    if (!(std::fabs(stepval) > 0) || !std::isfinite(stepval) || !std::isfinite(begval)) return false;
    FIsoLinesBeg = begval;
    FIsoLinesStep = stepval;
    C.IsoLinesBegEdit.Text = FloatToStr(begval);
    C.IsoLinesStepEdit.Text = FloatToStr(stepval);
    if (FIsoLinesPossibleInterval > 0) {
        C.IsoLineBegScroll.Position =
            std::clamp(scan2d_detail::RoundInt(100 * (begval - FIsoLinesPossibleBeg) / FIsoLinesPossibleInterval), 0, 100);
        C.IsoLineStepScroll.Position =
            std::clamp(scan2d_detail::RoundInt(100 * stepval / FIsoLinesPossibleStepMax), 1, 100);
    }
    return true;
}

void TScan2dCore::UpdateStandardColorRecs() {
    if (!FHasData) return;
    double mn = 1e50, mx = -1e50;
    for (int i = 0; i < static_cast<int>(FSourceValues.size()); ++i)
        if (FSourceValues[static_cast<size_t>(i)].HasVal()) {
            mn = std::min(mn, GetRecountedVal(i));
            mx = std::max(mx, GetRecountedVal(i));
        }
    if (mn > mx) return;
    FColEnPossibleBeg = mn - (mx - mn);
    FColEnPossibleInterval = 2 * (mx - mn);
    SetColMinMax(mx, mn);
    FIsoLinesPossibleBeg = mn;
    FIsoLinesPossibleInterval = (mx - mn) / 5;
    FIsoLinesPossibleStepMax = (mx - mn) / 5;
    double beg = FSourceYMin, step = (FSourceYMax - FSourceYMin) / 20;
    if (FRecountE) {
        beg = (beg - FSubstrE) * FMultE;
        step *= FMultE;
    }
    if (!SetIsoLinesBegStep(step, beg)) {
        // Equal values: no isolines to place.
        FIsoLinesBeg = beg;
        C.IsoLinesBegEdit.Text = FloatToStr(beg);
    }
}

void TScan2dCore::WatchCompsEnabled() {
    TScanGraphControls& r = C.Recount;
    const bool on = r.RecountECheck.Checked;
    for (TCheckState* s : {&r.StandUnitsLabel, &r.E1Label, &r.E1MultLabel, &r.SetScaleCoefButton}) s->Enabled = on;
    r.StandERecountTypeCombo.Enabled = on;
    r.SubstrECoefEdit.Enabled = on;
    r.MultECoefEdit.Enabled = on;
}

void TScan2dCore::UpdateRecountFactors() {
    SetRecountFactors();
    Update2dSourceData();
    UpdateStandardColorRecs();
}

void TScan2dCore::SetRecountFactors() {
    using namespace scan2d_detail;
    TScanGraphControls& r = C.Recount;
    FRecountE = r.RecountECheck.Checked;
    if (Grid.empty()) Grid = {{"", "", ""}};
    Grid[0].resize(3);
    if (FRecountE) {
        const int item = std::clamp(r.StandERecountTypeCombo.ItemIndex, 0, 4);
        FSubstrE = item == 0 ? 0 : FSourceYMin;
        FMultE = RecountMults[item];
        Grid[0][2] = RecountedEnergyTitle(true, item);
        r.MultECoefEdit.Text = FloatToStr(FMultE);
        r.SubstrECoefEdit.Text = FloatToStr(FSubstrE);
    } else {
        FSubstrE = 0;
        FMultE = 1;
        Grid[0][2] = RecountedEnergyTitle(false, 0);
        r.MultECoefEdit.Text = "1";
        r.SubstrECoefEdit.Text = "0";
    }
}

TShownQuantity TScan2dCore::EnergyQuantity() const {
    return RecountedEnergyQuantity(FRecountE, C.Recount.StandERecountTypeCombo.ItemIndex);
}

void TScan2dCore::UpdateGraph() {
    Grid.resize(FSourceValues.size() + 1);
    for (size_t i = 0; i < FSourceValues.size(); ++i) {
        const TSource3dValsElement& p = FSourceValues[i];
        Grid[i + 1] = {p.hasx1 ? FloatToStr(p.x1) : "???", p.hasx2 ? FloatToStr(p.x2) : "???",
                       p.hasy ? ShownValueText(GetRecountedVal(static_cast<int>(i)), EnergyQuantity()) : "???"};
    }
    Update2dSourceData();
    ReDraw2dGraph(FImageWidth, FImageHeight);
}

void TScan2dCore::ViewCustomGraph(const std::vector<TSource3dValsElement>& vals, const std::string& graphname,
                                  const std::string& x1name, const std::string& x2name, const std::string& yname,
                                  int recounttype) {
    FSourceValues = vals;
    Message.clear();
    UpdateMinMaxSourceValues();
    TScanGraphControls& r = C.Recount;
    r.RecountECheck.Checked = recounttype > 0;
    r.StandERecountTypeCombo.ItemIndex = recounttype > 0 ? std::clamp(recounttype - 1, 0, 4) : 1;
    SetRecountFactors();
    WatchCompsEnabled();
    Caption = graphname;
    Grid.assign(1, {x1name, x2name, yname});
    UpdateGraph();
    UpdateStandardColorRecs();
    ReDraw2dGraph(FImageWidth, FImageHeight);
}

bool TScan2dCore::ViewScanGraph(TResultData& results, int jobnum, int /*graphtype*/) {
    if (jobnum < 0 || jobnum >= results.fjobscount) return false;
    TJobData* job = results.Job(jobnum);
    if (!job || !job->JobTypeHasScan() || job->FScanParams.ParamsCount() != 2) return false;
    std::vector<TSource3dValsElement> vals;
    for (int i = 0; i < job->fScanCount && i < static_cast<int>(job->fScanData.size()); ++i) {
        const TScanDataRec& d = job->fScanData[static_cast<size_t>(i)];
        TSource3dValsElement e;
        if (d.paramsvalues && d.paramsvalues->Count() == 2) {
            e.x1 = (*d.paramsvalues)[0];
            e.x2 = (*d.paramsvalues)[1];
            e.hasx1 = std::fabs(e.x1 - MissingScanParamValue) >= 1e-10;
            e.hasx2 = std::fabs(e.x2 - MissingScanParamValue) >= 1e-10;
        }
        e.hasy = job->HasScanEnergy(i, e.y);
        vals.push_back(e);
    }
    FJobNum = jobnum;
    ViewCustomGraph(vals, "Scan results", job->FScanParams.FParams[0].ParamName, job->FScanParams.FParams[1].ParamName,
                    "Energy", 2);
    return true;
}

void TScan2dCore::UpdateColsByScrolls() {
    const double mn = C.ColMinScroll.Position / 100.0 * FColEnPossibleInterval + FColEnPossibleBeg;
    const double mx = mn + FColEnPossibleInterval * (C.ColIntScroll.Position / 100.0);
    FColMin = mn;
    FColMax = mx;
    FFlatValues = !(std::fabs(mx - mn) > 0);
    if (!FFlatValues) FColValRecountRec.SetIntervals(mx, mn);
    C.MinDeptEdit.Text = FloatToStr(mn);
    C.MaxDeptEdit.Text = FloatToStr(mx);
    ReDraw2dGraph(FImageWidth, FImageHeight);
}

void TScan2dCore::UpdateIsolinesByScrolls() {
    const double beg = C.IsoLineBegScroll.Position / 100.0 * FIsoLinesPossibleInterval + FIsoLinesPossibleBeg;
    const double step = C.IsoLineStepScroll.Position / 100.0 * FIsoLinesPossibleStepMax;
    if (std::fabs(step) > 0) {
        FIsoLinesBeg = beg;
        FIsoLinesStep = step;
        C.IsoLinesBegEdit.Text = FloatToStr(beg);
        C.IsoLinesStepEdit.Text = FloatToStr(step);
    }
    ReDraw2dGraph(FImageWidth, FImageHeight);
}

void TScan2dCore::ColEditsEnter() {
    double mn = 0, mx = 0;
    if (!TryStrToFloat(C.MinDeptEdit.Text, mn) || !TryStrToFloat(C.MaxDeptEdit.Text, mx)) return;
    SetColMinMax(mx, mn);
    ReDraw2dGraph(FImageWidth, FImageHeight);
}

void TScan2dCore::IsoEditsEnter() {
    double beg = 0, step = 0;
    if (!TryStrToFloat(C.IsoLinesBegEdit.Text, beg) || !TryStrToFloat(C.IsoLinesStepEdit.Text, step)) return;
    if (!SetIsoLinesBegStep(step, beg)) {
        // A step of 0: the edits show the isolines in force again.
        C.IsoLinesBegEdit.Text = FloatToStr(FIsoLinesBeg);
        C.IsoLinesStepEdit.Text = FloatToStr(FIsoLinesStep);
        return;
    }
    ReDraw2dGraph(FImageWidth, FImageHeight);
}

void TScan2dCore::DrawIsoLinesClick() {
    FDrawIsoLines = C.DrawIsoLinesCheck.Checked;
    ReDraw2dGraph(FImageWidth, FImageHeight);
}

void TScan2dCore::RecountCheckClick() {
    RecountComboChange();
    WatchCompsEnabled();
}

void TScan2dCore::RecountComboChange() {
    SetRecountFactors();
    UpdateGraph();
    UpdateStandardColorRecs();
    ReDraw2dGraph(FImageWidth, FImageHeight);
}

void TScan2dCore::RecountOkClick() {
    FMultE = StrToFloat(C.Recount.MultECoefEdit.Text);
    FSubstrE = StrToFloat(C.Recount.SubstrECoefEdit.Text);
    UpdateGraph();
}

void TScan2dCore::ShowCurMousePos(int px, int py) {
    if (!FHasData) return;
    const double x1 = FParamToPixelRecountData.GetParamX1(px), x2 = FParamToPixelRecountData.GetParamX2(py);
    // A position between the points: the parameters to 4 decimals, the energy as the table shows it.
    C.X1Edit.Text = ShownValueText(x1, TShownQuantity::Occupancy);
    C.X2Edit.Text = ShownValueText(x2, TShownQuantity::Occupancy);
    double v = 0;
    C.EnEdit.Text = FSource2dData.GetInterpolatedVal(x1, x2, v) ? ShownValueText(v, EnergyQuantity()) : std::string();
}
