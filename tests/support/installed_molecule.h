#pragma once
// The molecule the tests work on when none is passed: the one installed last (the executable's
// own, or one a test, a fixture or a fresh main window installs for its scope), as CurPicture()
// gives the picture. The program itself passes its molecules down and has no such thing.
#include "molecule/current_molecule.h"

namespace testmolecule {
TMolecule*& Installed(); // defined in test_molecule.cpp
}

inline TMolecule& CurrentMolecule() { return *testmolecule::Installed(); }

// Makes a molecule the one CurrentMolecule() gives while the guard lives; the one before comes
// back after.
class TMoleculeInstall {
public:
    explicit TMoleculeInstall(TMolecule& molecule) : previous_(testmolecule::Installed()), mine_(&molecule) {
        testmolecule::Installed() = &molecule;
    }
    ~TMoleculeInstall() {
        if (testmolecule::Installed() == mine_) testmolecule::Installed() = previous_;
    }
    TMoleculeInstall(const TMoleculeInstall&) = delete;
    TMoleculeInstall& operator=(const TMoleculeInstall&) = delete;

private:
    TMolecule* previous_;
    TMolecule* mine_;
};

// Empties the installed molecule, as each test starts.
inline void InitCurrentMolecule() { CurrentMolecule().Reset(); }
