#pragma once
// The orbital-table readers of the program outputs, as their file kinds name them
// (TFileKind::orbitalsReader): each reads the tables of its layout in begline..lastline into a
// step's orbital sets; the step reader binds the sets to the step, its atoms and basis set.
class TFCHReader;
class TParserList;
class TStepOrbitalsBase;

void ReadGaussianOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
void ReadGamessOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
// The natural orbitals of one QDPT state, from its "ZERO-ORDER PROPERTIES FOR STATE" block.
void ReadGamessQdptOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
// The MO sets of a parsed formatted checkpoint.
void ReadFchOrbitals(TStepOrbitalsBase& orbitals, TFCHReader& reader);
// From the "MOLECULAR ORBITALS" line.
void ReadOrcaOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
// From the [MO] header line.
void ReadMoldenOrbitalTables(TStepOrbitalsBase& orbitals, const TParserList& list, int begline, int lastline);
