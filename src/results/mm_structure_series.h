#pragma once
// Structure series of the molecular-mechanics and xtb optimisations and scans: one
// molecule per frame with its energy and gradients; the container turns one into an
// optimisation job.
#include "foundation/arrays.h"
#include "molecule/mol_data.h"

#include <memory>
#include <vector>

class TJobData;
class TResultData;

class TMMGeom : public TMolData {
public:
    bool FHasEnergy = false;
    double FEnergy = 0; // hartree
    TVectsArray FGradients; // one vector per atom
};

class TMMGeomsTrajectory {
public:
    std::vector<std::unique_ptr<TMMGeom>> FItems; // owned

    int FCount() const { return static_cast<int>(FItems.size()); }
    TMMGeom& Item(int i) const { return *FItems[static_cast<size_t>(i)]; }
    // Appends a frame and hands it back.
    TMMGeom& Add(std::unique_ptr<TMMGeom> frame);
};

// An optimisation job "Trajectory data" with one step per frame (atoms of the last frame,
// each step with its frame's energy); the caller may rename it. Nothing for an empty series.
TJobData* AddMMTrajAsOpt(TResultData& data, const TMMGeomsTrajectory& traj, int charge, int multiplicity);
