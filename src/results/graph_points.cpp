/*
 * Answers whether a graph has anything to draw and gives the single values it draws. The scan
 * functions pair a parameter with an energy or force at each scan point, while the step functions
 * take their values from the job's geometries. The "has points" functions stop at the first usable
 * point and reuse the same value functions, so that an offered graph and its drawn points agree.
 * Energies go through job.StepEnergy, which spares decoding trajectory frames.
 */
#include "results/graph_points.h"

#include <cmath>

#include "results/job_data.h"
#include "results/missing_structure.h"
#include "results/step_geometry.h"

bool IsScanKind(const TJobData& job) {
    return job.ftype == jtscan || job.ftype == jtirc || job.ftype == jtnonrelscan;
}

std::optional<double> ScanPointParameter(const TJobData& job, int i) {
    if (i < 0 || i >= job.fScanCount || i >= static_cast<int>(job.fScanData.size())) return std::nullopt;
    // Only the first parameter of a point is used, even when several were scanned.
    const TScanDataRec& d = job.fScanData[static_cast<size_t>(i)];
    if (!d.paramsvalues || d.paramsvalues->Count() == 0) return std::nullopt;
    const double x = (*d.paramsvalues)[0];
    // The marker for a missing value is compared with a tolerance, as it is a floating-point
    // number.
    if (std::fabs(x - MissingScanParamValue) < 1e-10) return std::nullopt;
    return x;
}

// Any graphtype other than 0 and 1 reads the maximum force, so the range has to be checked by the
// caller, as ScanGraphHasPoints does.
std::optional<double> ScanPointValue(const TJobData& job, int i, int graphtype) {
    double y = 0;
    const bool has = graphtype == 0   ? job.HasScanEnergy(i, y)
                     : graphtype == 1 ? job.HasScanRMSForce(i, y)
                                      : job.HasScanMaxForce(i, y);
    return has ? std::optional<double>(y) : std::nullopt;
}

bool ScanGraphHasPoints(const TJobData& job, int graphtype) {
    if (!IsScanKind(job) || graphtype < 0 || graphtype > 2) return false;
    if (graphtype == 0 && job.ftype == jtirc && job.fStartGeometry->existing && job.fStartGeometry->FHasEnergy)
        return true;
    // Both limits are needed, since the scan count and the stored data are separate and may differ
    // in length.
    for (int i = 0; i < job.fScanCount && i < static_cast<int>(job.fScanData.size()); ++i)
        if (ScanPointParameter(job, i) && ScanPointValue(job, i, graphtype)) return true;
    return false;
}

bool ScanParameterGraphHasPoints(const TJobData& job, bool withenergy) {
    if (!IsScanKind(job) || job.FScanParams.ParamsCount() != 1) return false;
    const TStepGeometry& start = *job.fStartGeometry;
    if (withenergy && job.ftype == jtirc && start.existing && start.FHasEnergy && start.fcount > 0) return true;
    for (int i = 0; i < job.fScanCount && i < static_cast<int>(job.fScanBorders.size()); ++i) {
        // A scan point is represented by the last geometry of its steps; the range test below
        // passes over points whose index names no geometry of the job.
        const int last = job.fScanBorders[static_cast<size_t>(i)].lastgeometry;
        if (last < 0 || last >= job.GeometriesCount() || (withenergy && !ScanPointValue(job, i, 0))) continue;
        if (!StepsWithStructures(job, {last}).empty()) return true;
    }
    return false;
}

bool TrajectoryHasEnergies(const TJobData& job) {
    // The start and main structures are tested first, being outside the numbered steps that the
    // loop goes through.
    if ((job.fStartGeometry->existing && job.fStartGeometry->FHasEnergy) ||
        (job.fMainGeometry->existing && job.fMainGeometry->FHasEnergy))
        return true;
    for (int g = 0; g < job.GeometriesCount(); ++g)
        if (StepGraphValue(job, g, 0)) return true;
    return false;
}

// Graphs 1 and 2 are maximum then RMS here, the reverse of the scan graphs, so a graphtype cannot
// be passed from one family to the other. Both hang on one flag, as the lambdas do on theirs.
// Numbers outside 0 to 6 fall to the delta energy, which is why SectionGraphHasPoints limits the
// range first.
std::optional<double> StepGraphValue(const TJobData& job, int g, int graphtype) {
    double y = 0;
    // Energies are read without decoding the frames of a trajectory.
    if (graphtype == 0) return job.StepEnergy(g, y) ? std::optional<double>(y) : std::nullopt;
    const TStepGeometry& s = *job.Step(g);
    switch (graphtype) {
    case 1: return s.FHasMaxRMSGradient ? std::optional<double>(s.FMaxGradient) : std::nullopt;
    case 2: return s.FHasMaxRMSGradient ? std::optional<double>(s.FRMSGradient) : std::nullopt;
    case 3: return s.FHasLambdas ? std::optional<double>(s.FLambdas->lam1) : std::nullopt;
    case 4: return s.FHasLambdas ? std::optional<double>(s.FLambdas->lam2) : std::nullopt;
    case 5: return s.FHasLambdas ? std::optional<double>(s.FLambdas->lamsc) : std::nullopt;
    case 6: return s.FHasLambdas ? std::optional<double>(s.FLambdas->lam) : std::nullopt;
    default: return s.FHasLambdaDeltaEnergy ? std::optional<double>(s.FDeltaEnergy) : std::nullopt;
    }
}

bool SectionGraphHasPoints(const TJobData& job, int scannum, int graphtype) {
    if (!job.JobTypeHasOpt() || graphtype < 0 || graphtype > 7) return false;
    for (int g : SectionSteps(job, scannum)) {
        // The frames of a trajectory left in its file carry energies alone: they are not decoded
        // for the other graphs.
        if (graphtype > 0 && !job.StepDecoded(g)) continue;
        if (StepGraphValue(job, g, graphtype)) return true;
    }
    return false;
}
