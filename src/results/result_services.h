#pragma once
// Services of libraries above the results core that every result container uses:
// installed once at start-up, before any file is read, and never changed after.
#include <memory>
#include <string>
#include <vector>

class TStepGeometry;
class TJobData;
class TIntArray;
class TVectsArray;
class TStepOrbitalsBase;
class TJobBasisBase;

using TCreateStepOrbitalsFunc = std::unique_ptr<TStepOrbitalsBase> (*)(TStepGeometry* parent);
using TCreateJobBasisFunc = std::unique_ptr<TJobBasisBase> (*)(TJobData* parent);

// The tolerant molecule-text reader of the structure readers: atoms and
// coordinates from lines of atom coordinates.
using TStringsToMolArrayFunc = void (*)(const std::vector<std::string>& lines, TIntArray& atoms,
                                        TVectsArray& coords);

// The orbitals library installs the factories (InstallOrbitalServices), the readers
// library the molecule-text reader (RegisterAllReaders). Without the factories steps
// hold no orbitals and jobs no basis set; without the reader a plain "symbol x y z"
// reader stands in.
struct TResultServices {
    TCreateStepOrbitalsFunc CreateStepOrbitals = nullptr;
    TCreateJobBasisFunc CreateJobBasis = nullptr;
    TStringsToMolArrayFunc StringsToMolArray = nullptr;
};

// The start-up registry of the services, as RegisteredFileKinds is that of the file kinds.
TResultServices& ResultServices();
