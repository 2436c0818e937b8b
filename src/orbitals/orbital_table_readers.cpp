/*
 * Forwards each reader call to the matching method of TOrbitalsMatrixList, so that callers need to
 * know only the base class. Each function casts the orbitals down first and returns silently if
 * they are of another class. No state is kept here; the list does the parsing and holds the
 * results.
 */
#include "orbitals/orbital_table_readers.h"

#include "orbitals/orbital_list.h"

void ReadGaussianOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline) {
    if (auto* matrices = dynamic_cast<TOrbitalsMatrixList*>(&orbitals))
        matrices->FindReadGauss(list, begline, lastline);
}

void ReadGamessOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline) {
    if (auto* matrices = dynamic_cast<TOrbitalsMatrixList*>(&orbitals))
        matrices->FindReadGamess(list, begline, lastline);
}

void ReadGamessQdptOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline) {
    if (auto* matrices = dynamic_cast<TOrbitalsMatrixList*>(&orbitals))
        matrices->FindReadAddGamessQDPT(list, begline, lastline);
}

// Takes no line range, unlike the others, because the reader already holds the file split into
// sections.
void ReadFchOrbitals(TStepOrbitalsBase& orbitals, TFCHReader& reader) {
    if (auto* matrices = dynamic_cast<TOrbitalsMatrixList*>(&orbitals)) matrices->ReadFCH(reader);
}

void ReadOrcaOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline) {
    if (auto* matrices = dynamic_cast<TOrbitalsMatrixList*>(&orbitals)) matrices->FindReadOrca(list, begline, lastline);
}

void ReadMoldenOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline) {
    if (auto* matrices = dynamic_cast<TOrbitalsMatrixList*>(&orbitals)) matrices->ReadMolden(list, begline, lastline);
}
