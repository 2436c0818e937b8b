/*
 * Connects the orbital classes to the results core: two factory functions build them and hand
 * ownership over as base-class pointers, and one install call registers both with the shared
 * service table.
 */
#include "orbitals/orbital_services.h"

#include "orbitals/orbital_list.h"
#include "results/result_services.h"

namespace orbitalservices {

std::unique_ptr<TStepOrbitalsBase> CreateStepOrbitals(TStepGeometry* parent) {
    return std::make_unique<TOrbitalsMatrixList>(parent);
}

std::unique_ptr<TJobBasisBase> CreateJobBasis(TJobData* parent) { return std::make_unique<TBasisData>(parent); }

} // namespace orbitalservices

void InstallOrbitalServices() {
    ResultServices().CreateStepOrbitals = orbitalservices::CreateStepOrbitals;
    ResultServices().CreateJobBasis = orbitalservices::CreateJobBasis;
}
