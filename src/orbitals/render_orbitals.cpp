/*
 * Evaluates the chosen orbitals and densities on one shared grid and adds each finished one to the
 * job container as a cube job. A code is split into matrix and index, a job with an empty geometry
 * is appended, and the matrix list fills that geometry. The job in progress is the last in the
 * container, so it can be dropped without moving the cubes made before it. The selected-MO density
 * reads those earlier cubes back, so its code has to come after the orbitals it sums.
 */
#include "orbitals/render_orbitals.h"

#include <memory>

#include "foundation/simple_helpers.h"
#include "orbitals/orbital_list.h"
#include "orbitals/volume_grid.h"
#include "results/job_data.h"
#include "results/result_data.h"

TRenderOrbitalsResult RenderOrbitals(TResultData& data, const TOrbitalsMatrixList& list, const std::vector<int>& codes,
                                     const TRenderGrid& grid, bool deleteold, const TRenderProgress& progress) {
    TRenderOrbitalsResult r;
    if (codes.empty()) return r;
    // Runs from the end so that a deletion cannot shift jobs still to be tested.
    if (deleteold)
        for (int q = data.fjobscount - 1; q >= 0; --q)
            if (data.Job(q)->ftype == jtcube) data.DeleteJob(q);
    std::string message;
    if (!GridSizeFits(grid.xcount, grid.ycount, grid.zcount, message)) {
        r.message = message;
        return r;
    }
    // Taken after the old cubes are gone, otherwise the index would point past the new jobs.
    // Starting lastorbcube one below it means that no orbital has been made yet.
    r.firstjob = data.fjobscount;
    int lastorbcube = r.firstjob - 1;
    for (int e = 0; e < static_cast<int>(codes.size()); ++e) {
        // Code 65541 gives matrix 1, index 5; code -65525 gives matrix -1, index 11, the total SCF
        // density.
        const int matrix = ChoiceMatrix(codes[static_cast<size_t>(e)]);
        const int index = ChoiceIndex(codes[static_cast<size_t>(e)]);
        TJobData& job = *data.NewJob();
        const int jobnum = data.fjobscount - 1;
        job.ftype = jtcube;
        job.fname = "???";
        job.fCorrect = true;
        job.fjobnum = jobnum;
        job.fatoms.Assign(list.FAtoms);
        auto g = std::make_unique<TSurfGeometry>(&job);
        // The reference stays good after the move below, which hands over ownership but leaves the
        // object in place.
        TSurfGeometry& geom = *g;
        geom.SetAtoms(job.fatoms, list.FCenters);
        geom.SetCubeCoords(grid.xbeg, grid.ybeg, grid.zbeg, grid.xstep, grid.ystep, grid.zstep, grid.xcount,
                           grid.ycount, grid.zcount);
        geom.existing = true;
        job.fMainGeometry = std::move(g);
        // An empty progress function yields false here, so a run without one cannot be cancelled.
        const TPercentOutProc out = [&](double f) { return progress && progress(e, f); };
        bool done = true;
        bool dropped = false;
        if (matrix == -1) {
            r.drewdensity = true;
            if (index == DensityTotalSCF) {
                geom.Name = "Total SCF density";
                done = list.GetSumDensity(geom, out);
            } else if (index == DensityAlBetSCF) {
                geom.Name = "Alpha - Beta SCF density";
                done = list.GetAlBetDiffDensity(geom, out);
            } else if (index == DensityAlBetSelected && lastorbcube >= r.firstjob) {
                geom.Name = "Alpha - Beta density of selected MOs";
                // Adds the square of each orbital value, negative for beta: an alpha value of 0.3
                // and a beta value of 0.2 at one point give 0.09 - 0.04 = 0.05. Geometries of
                // another size are passed over, since points are matched by index.
                for (int k = r.firstjob; k <= lastorbcube; ++k) {
                    const auto* c = dynamic_cast<const TSurfGeometry*>(data.Job(k)->fMainGeometry.get());
                    if (!c || c->fValues.size() != geom.fValues.size()) continue;
                    const double sign = c->FIsBeta ? -1 : 1;
                    for (size_t p = 0; p < geom.fValues.size(); ++p) geom.fValues[p] += sign * c->fValues[p] * c->fValues[p];
                }
                done = !(progress && progress(e, 1));
            } else {
                r.message = "No orbitals selected";
                dropped = true;
            }
        } else {
            const TOrbitalsMatrix* m = matrix >= 0 && matrix < list.FCount ? list.GetMatrix(matrix) : nullptr;
            // A matrix that is absent or too short for the index drops this entry only; the loop
            // goes on with the next code.
            if (!m || !m->MatExisting || index >= m->FXCount) {
                dropped = true;
            } else {
                if (index < static_cast<int>(m->FMolOrbitalsData.size())) geom.Name = m->FMolOrbitalsData[size_t(index)].name;
                geom.FIsBeta = geom.FMOIsBeta = matrix == 1;
                geom.FHasMONum = true;
                geom.FMONum = index;
                done = m->GetCube(index, geom, out);
                // A cancelled orbital must not widen the range that the selected-MO density sums.
                if (done) lastorbcube = jobnum;
            }
        }
        if (dropped || !done) {
            // Neither job nor geom may be used after this. A dropped entry frees its index for the
            // next job, while a cancelled one ends the run.
            data.DeleteJob(jobnum);
            if (!done) {
                r.cancelled = true;
                break;
            }
            continue;
        }
        job.UnderAssignCoords();
        // The bonds are copied once the job's atoms are its orientation 0: before, there is
        // nothing to match them with and the cube would show the atoms without bonds.
        if (list.FParentGeometry) geom.AssignBonds(*list.FParentGeometry);
        ++r.made;
    }
    return r;
}
