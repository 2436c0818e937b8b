#include "results/mm_structure_series.h"

#include "results/result_data.h"

TMMGeom& TMMGeomsTrajectory::Add(std::unique_ptr<TMMGeom> frame) {
    FItems.push_back(std::move(frame));
    return *FItems.back();
}

TJobData* AddMMTrajAsOpt(TResultData& data, const TMMGeomsTrajectory& traj, int charge, int multiplicity) {
    if (traj.FCount() == 0) return nullptr;
    TJobData* job = data.NewJob();
    job->ftype = jtopt;
    job->FChargeMult = TChargeMultRec{charge, multiplicity};
    const TMMGeom& last = traj.Item(traj.FCount() - 1);
    for (int i = 0; i < last.FAtomsCount; ++i) job->fatoms.Add(last.FAtoms[i].AtomType);
    job->SetGeometriesCapacity(traj.FCount());
    for (int k = 0; k < traj.FCount(); ++k) {
        const TMMGeom& f = traj.Item(k);
        TStepGeometry* g = job->AddStep();
        g->SetCapacity(f.FAtomsCount);
        for (int i = 0; i < f.FAtomsCount; ++i) g->TVectsArray::Add(f.FAtoms[i].Pos);
        g->FHasEnergy = f.FHasEnergy;
        g->FEnergy = f.FEnergy;
    }
    SanitizeJobAtoms(*job);
    job->SetStandScanBorders();
    job->UpdateOptGeometriesNames();
    job->AddEnergyNamesToGeomDescriptions();
    job->UnderAssignCoords();
    job->WatchCorrect();
    job->UnderAssignCoords();
    job->SupplyBonds();
    job->fname = "Trajectory data";
    return job;
}
