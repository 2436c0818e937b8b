#pragma once
// Services of libraries above the results core that every result container uses:
// installed once at start-up, before any file is read, and never changed after.
#include <memory>

class TStepGeometry;
class TJobData;
class TStepOrbitalsBase;
class TJobBasisBase;

using TCreateStepOrbitalsFunc = std::unique_ptr<TStepOrbitalsBase> (*)(TStepGeometry* parent);
using TCreateJobBasisFunc = std::unique_ptr<TJobBasisBase> (*)(TJobData* parent);

// The orbitals library installs the factories (InstallOrbitalServices). Without them steps
// hold no orbitals and jobs no basis set.
struct TResultServices {
    TCreateStepOrbitalsFunc CreateStepOrbitals = nullptr;
    TCreateJobBasisFunc CreateJobBasis = nullptr;
};

// The start-up registry of the services, as RegisteredFileKinds is that of the file kinds.
TResultServices& ResultServices();
