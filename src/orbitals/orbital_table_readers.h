#pragma once
// The orbital-table readers of the program outputs, as their file kinds name them
// (TFileKind::orbitalsReader): each reads the tables of its layout in begline..lastline into a
// step's orbital sets; the step reader binds the sets to the step, its atoms and basis set.
class TParserList;
class TStepOrbitalsBase;

void ReadGaussianOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
void ReadGamessOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
// From the "MOLECULAR ORBITALS" line.
void ReadOrcaOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
// From the [MO] header line.
void ReadMoldenOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
