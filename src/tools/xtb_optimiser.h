#pragma once
// The program's own geometry optimiser: energies and Cartesian gradients from xtb single
// points, steepest descent with an adaptive factor mixed with random moves, and near
// convergence random torsions about rotatable bonds. The main window runs it step by step.
#include "foundation/arrays.h"
#include "molecule/mol_data.h"

#include <functional>
#include <memory>

class TMolecule;

class TMolMechProcessorSource : public TMolData {
public:
    double FCurEnergy = 0;          // hartree
    TVectsArray FCurGrads;          // hartree per bohr, one vector per atom
    bool FCurPointCalculated = false;
    bool FCurPointGradsCalculated = false;

    // Atoms, bonds and gradients of another state.
    void AssignGeomAndGradOnly(const TMolMechProcessorSource& other);
};

// Energy (and, when grads is given, gradients) of a structure; false when it cannot be had.
using TEnergyGradsProvider = std::function<bool(const TMolData& mol, double& energy, TVectsArray* grads)>;

class TMolMechProcessor : public TMolMechProcessorSource {
public:
    static constexpr double cStepKDescent = 0.9;
    static constexpr double COptAngStepForIncreasingStepKD = 0.08;
    static constexpr double CStandStepR = 0.004;
    static constexpr double cstandStepRAng = 0.25;
    static constexpr double COptRStepProbab = 0.4;
    // Tunable by the developer panel's tuning run.
    static double CStandStepRAngDecrCoef;
    static double StartStepRAng;

    std::unique_ptr<TMolMechProcessorSource> FSavedStep;
    double FGradK = 1.0;
    double FStepR = CStandStepR;
    double FStepRAng = cstandStepRAng;
    int FStepsMade = 0;
    int FRDecrStepsCount = 0, FRDecrSuccCount = 0;
    bool FSwitchedToRand = false;
    double FLastRotAng = 0;
    int FCharge = 0, FMultiplicity = 1;
    double cOptEndGradThreshold = 1e-5;
    // A computation failed (the stop is no convergence).
    bool FCalcFailed = false;
    // Where energies come from (xtb single points when empty).
    TEnergyGradsProvider Provider;

    // convergence: 0 loose, 1 standard, 2 tight.
    TMolMechProcessor(int charge, int multiplicity, int convergence);
    void PrepareOpt(int convergence);

    // One step; true when the optimisation has stopped (converged, or no energy could be had).
    bool DoNextOptStepAnyStopped();
    bool DoNextOptStepGradStopped();
    bool DoNextOptStepRandAddStopped();
    bool DoCalcPoint();
    bool DoCalcPointWithGrads();
    void SaveCurStep();
    void RestoreSavedStep();
    void PerformRandomShift();
    void PerformRandomRotation();
    // The largest absolute gradient component.
    double MaxGradComponent() const;

private:
    bool Compute(double& energy, TVectsArray* grads);
    bool ComputeRaw(double& energy, TVectsArray* grads);
};

// The optimiser on a copy of mol.
std::unique_ptr<TMolMechProcessor> GetCurMolDataAsMMProcessor(TMolecule& mol, int charge, int multiplicity, int convergence);
