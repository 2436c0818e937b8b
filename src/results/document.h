#pragma once
// The document a window shows: the molecule in the picture and the jobs read from the open file(s).
// The window's core owns one and passes it down, as it passes its picture.
#include "molecule/current_molecule.h"
#include "results/result_data.h"

#include <optional>

struct TDocument {
    // The molecule the picture shows and the editing commands change.
    TMolecule Molecule;
    // The jobs read from the open file(s).
    TResultData Results;
    // The charge and multiplicity the user gave the molecule ("Set charge and multiplicity");
    // none: the shown job's. A new file or "Clear" forgets them.
    std::optional<TChargeMultRec> ChargeMult;
};

// The charge and multiplicity of the document's molecule, which every input text and
// computation takes: the user's, else those of the job shown (shownjob, -1: none), else a
// neutral molecule; fitted to the molecule's electrons (FittedChargeMult).
TChargeMultRec DocumentChargeMult(const TDocument& doc, int shownjob);
// The pair fitted to the molecule, always one its electrons allow (ChargeMultiplicityError): as it
// is where it fits them, else its charge (at most the one that leaves no electrons) with the
// lowest multiplicity the electrons left allow.
TChargeMultRec FittedChargeMult(const TMolecule& mol, TChargeMultRec cm);
