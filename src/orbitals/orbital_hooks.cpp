/*
 * Connects the results code to the concrete orbital and basis classes through factory functions.
 * InstallOrbitalsHooks must run before results are created that need these objects.
 */
#include "orbitals/orbital_hooks.h"

#include "orbitals/orbital_list.h"
#include "results/result_hooks.h"

namespace orbitalhooks {

std::unique_ptr<TStepOrbitalsBase> CreateStepOrbitals(TStepGeometry* parent) {
    return std::make_unique<TOrbitalsMatrixList>(parent);
}

std::unique_ptr<TJobBasisBase> CreateJobBasis(TJobData* parent) { return std::make_unique<TBasisData>(parent); }

} // namespace orbitalhooks

void InstallOrbitalsHooks() {
    ResultHooks.CreateStepOrbitals = orbitalhooks::CreateStepOrbitals;
    ResultHooks.CreateJobBasis = orbitalhooks::CreateJobBasis;
}
