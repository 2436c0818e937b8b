#pragma once
// The document a window shows: the molecule in the picture and the jobs read from the open file(s).
// The window's core owns one and passes it down, as it passes its picture.
#include "molecule/current_molecule.h"
#include "results/result_data.h"

struct TDocument {
    // The molecule the picture shows and the editing commands change.
    TMolecule Molecule;
    // The jobs read from the open file(s).
    TResultData Results;
};
