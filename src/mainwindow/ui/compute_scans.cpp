// Relaxed scans of the Compute menu: by the program's own optimiser or by xtb, and their jobs.
#include "mainwindow/ui/compute_menu.h"
#include "mainwindow/ui/compute_menu_detail.h"
#include "render/frame_loops.h"

#include "foundation/number_format.h"
#include "foundation/progress_windows.h"
#include "foundation/simple_helpers.h"
#include "results/options.h"
#include "mainwindow/scene_services.h"
#include "mainwindow/ui/main_form.h"
#include "mainwindow/ui/results_dock.h"
#include "molecule/current_molecule.h"
#include "molecule/chem_data.h"
#include "platform/event_pump.h"
#include "platform/notifier.h"
#include "results/result_data.h"
#include "tools/xtb_optimiser.h"
#include "tools/mini_force_field.h"
#include "tools/xtb_driver.h"
#include "tools/ui/compute_dialogs.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <memory>

namespace computecmds {

std::string ParamName(const TVariInfo& v) { return v.GetName(); }

TJobData* NewScanJob(TResultData& results, const TMolDataSource& mol, const TVariInfo& vari, const TChargeMultRec& cm) {
    TJobData* job = results.NewJob();
    job->ftype = jtscan;
    MarkChargeMult(*job, cm);
    for (int i = 0; i < mol.FAtomsCount; ++i) job->fatoms.Add(mol.FAtoms[i].AtomType);
    job->FScanParams.AddParam(ParamName(vari));
    TScanParamRec& p = job->FScanParams.FParams.back();
    p.Vari = vari;
    return job;
}

void AddScanSection(TJobData& job, int first, int last, double v, const TVariInfo& vari) {
    job.GrowScanSteps();
    const size_t k = static_cast<size_t>(job.fScanCount - 1);
    job.fScanBorders[k] = TScanSectionRec();
    job.fScanBorders[k].name = ParamName(vari) + "=" + FloatToStr(v);
    job.fScanBorders[k].firstgeometry = first;
    job.fScanBorders[k].lastgeometry = last;
    job.fScanData[k] = TScanDataRec();
    job.fScanData[k].paramsvalues = std::make_unique<TDoubleArray>();
    job.fScanData[k].paramsvalues->Add(v);
}

TStepGeometry* AddFrameStep(TJobData& job, const TMMGeom& f) {
    TStepGeometry* g = job.AddStep();
    for (int i = 0; i < f.FAtomsCount; ++i) g->Add(f.FAtoms[i].Pos);
    g->FHasEnergy = f.FHasEnergy;
    g->FEnergy = f.FEnergy;
    return g;
}

void FinishScanJob(TJobData& job) {
    job.UpdateScanLastGeometriesHavingEnergies();
    job.UpdateOptGeometriesNames();
    job.AddEnergyNamesToGeomDescriptions();
    job.UnderAssignCoords();
    job.SupplyBonds();
    job.WatchCorrect();
}

TJobData* AddMMTrajAsScanToResData(TResultData& results, const TMMGeomsTrajectory& traj, const TPESScanParamsList& params,
                                   const TChargeMultRec& cm) {
    const TVariInfo& vari = params.FItems[0].vari;
    TJobData* job = NewScanJob(results, traj.Item(traj.FCount() - 1), vari, cm);
    for (int i = 0; i < traj.FCount(); ++i) {
        AddFrameStep(*job, traj.Item(i));
        const double v = GetVariValue(traj.Item(i), vari) * vari.GetRadToGradCoefIfNeeded();
        AddScanSection(*job, job->GeometriesCount() - 1, job->GeometriesCount() - 1, v, vari);
    }
    FinishScanJob(*job);
    job->fname = "Trajectory data";
    return job;
}

} // namespace computecmds

void PerformPESScanClick(TMainForm* form, int tag) {
    using namespace computecmds;
    TMolecule& mol = form->Core.Doc.Molecule;
    if (qv::RefuseWhileBusy()) return;
    if (mol.selected.selnum < 2 || mol.selected.selnum > 4) {
        Message("2, or 3 or 4 atoms must be selected.");
        return;
    }
    TPESScanParamsList list;
    TPESScanParam p;
    p.vari = mol.selected.GetVariOrExcept();
    p.beg = mol.GetVariValue(p.vari);
    p.stepscount = 0;
    list.Add(p);
    std::vector<std::string> text;
    list.UpdateStringList(text);
    double fconst = 1.0;
    if (!ChooseScanParamsForm().GetScanParametersAsText(text, true, fconst)) return;
    DoPeformPESScan(form, text, tag == 1, fconst);
}

void DoPeformPESScan(TMainForm* form, const std::vector<std::string>& text, bool intrinsic, double fconst) {
    using namespace computecmds;
    TPESScanParamsList list;
    bool ok = false;
    Guarded([&] { ok = list.UpdateFromStringList(text); });
    if (ok) DoPeformPESScan(form, list, intrinsic, fconst);
}

void DoPeformPESScan(TMainForm* form, const TPESScanParamsList& params, bool intrinsic, double fconst) {
    using namespace computecmds;
    const TChargeMultRec cm = form->Core.ChargeMult();
    TMolecule& mol = form->Core.Doc.Molecule;
    if (params.FCount() != 1) throw EQuorvantaError("Error!");
    if (qv::RefuseWhileBusy()) return;
    const TPESScanParam& item = params.FItems[0];
    TResultData& results = form->Core.Doc.Results;
    const bool single = item.stepscount <= 1;
    TProgComputator& comp = Comp();
    if (intrinsic) {
        const std::unique_ptr<TMolData> moldata = mol.GetCurMolData();
        const std::unique_ptr<TMMGeomsTrajectory> traj =
            comp.DoScanComputation(*moldata, cm.Charge, cm.Multiplicity, OptCrit(), fconst, params, single, true);
        if (!traj || traj->FCount() == 0) return;
        if (single) AddMMTrajAsOpt(results, *traj, cm.Charge, cm.Multiplicity);
        else AddMMTrajAsScanToResData(results, *traj, params, cm);
    } else {
        TOutProcForm& progress = OutProcForm();
        progress.Prepare("Computing", 1);
        TFinishGuard<TOutProcForm> finishprogress(progress);
        const std::unique_ptr<TMolData> start = mol.GetCurMolData();
        TJobData* job = NewScanJob(results, *start, item.vari, cm);
        TPESScanParamsList work;
        TPESScanParam w = item;
        // A fixed line keeps the coordinate at the value the structure has.
        if (item.auto_) w.beg = GetVariValue(*start, item.vari);
        w.auto_ = true;
        w.stepscount = 1;
        work.Add(w);
        const int count = std::max(1, item.stepscount);
        int p = 0;
        TLoopRun points(form->Core.Picture.Work, TFrameLoops::ComputedPoints);
        for (int t = 0; t < count; ++t) {
            const double u = item.auto_ ? w.beg : t * item.step + item.beg;
            bool prevusable = true;
            std::unique_ptr<TMolData> moldata;
            if (t == 0) moldata = mol.GetCurMolData();
            else {
                if (item.vari.typ == vtAngle && std::fabs(u) > std::numbers::pi) prevusable = false;
                if (prevusable) p = job->GeometriesCount() - 1;
                moldata = std::make_unique<TMolData>();
                const TStepGeometry& from = *job->Step(p);
                for (int i = 0; i < from.Count() && i < job->fatoms.Count(); ++i) moldata->AddAtom(job->fatoms.GetItem(i), from[i]);
            }
            moldata->CountBonds(true, false, false);
            SetVariValue(*moldata, item.vari, u, true);
            const std::unique_ptr<TMMGeomsTrajectory> traj =
                comp.DoScanComputation(*moldata, cm.Charge, cm.Multiplicity, OptCrit(), fconst, work, true, false);
            if (!traj || traj->FCount() == 0) break;
            for (int i = 0; i < traj->FCount(); ++i) AddFrameStep(*job, traj->Item(i));
            const TMMGeom& last = traj->Item(traj->FCount() - 1);
            double v = GetVariValue(last, item.vari) * item.vari.GetRadToGradCoefIfNeeded();
            if (!prevusable) v = u <= 0 ? -360 - v : 360 - v;
            AddScanSection(*job, job->GeometriesCount() - traj->FCount(), job->GeometriesCount() - 1, v, item.vari);
            TMolData shown;
            shown.TMolDataSource::Assign(last);
            mol.ApplyMolData(shown);
            mol.CountBonds(false);
            ShowComputedPoint(form, points);
            if (progress.OutProc(static_cast<double>(t + 1) / count)) break;
        }
        // A cancelled or failed scan keeps and shows the points computed; with none the job goes.
        if (job->GeometriesCount() == 0) {
            results.DeleteJob(results.fjobscount - 1);
            return;
        }
        FinishScanJob(*job);
    }
    results.Job(results.fjobscount - 1)->fname =
        single ? "Quorvanta/xtb constrained optimization" : "Quorvanta/xtb PES scan";
    Finish(form);
}
