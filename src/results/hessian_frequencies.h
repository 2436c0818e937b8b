#pragma once
// Harmonic vibrational analysis of a job's Hessian: mass weighting, optional
// projection of translations and rotations, diagonalisation, and a new job
// "Frequencies computed by Hessian" with the normal modes.
#include <memory>

class TSqMatrix;
class THessian;
class TMoldataWithA;
class TResultData;

enum class THessFreqsOutcome {
    Done,
    Nothing,  // one atom or no Hessian
    Linear,   // a linear molecule while the projection is on
    Stopped,  // the user stopped the diagonalisation
};

extern const char* const LinearMoleculeHessianMessage;

// sqmat (the mass-weighted Hessian) becomes D H D^T with the six translation and
// rotation coordinates first and decoupled; moldata (a copy of the geometry) is
// moved into its principal axes; resdmat receives D (basis vectors as rows).
// Raises "Error!" when the sizes of the matrix, molecule and masses disagree.
void ProcessSqMatRemoveTrRot(TSqMatrix& sqmat, const THessian& hess, TMoldataWithA& moldata,
                             std::unique_ptr<TSqMatrix>& resdmat);

// The whole computation for job `jobnum`; on Done the new job is the last one.
THessFreqsOutcome ComputeFrequenciesByHessian(TResultData& data, int jobnum, bool removetrrot);

// Wavenumber (cm-1) of an eigenvalue of the mass-weighted Hessian in atomic units.
double HessEigenvalueToWavenumber(double eigenvalue);
