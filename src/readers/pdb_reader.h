#pragma once
// PDB and ENT files: atoms of every model with their chains and residues.
class TJobData;
class TParserList;

void ReadPDB(TJobData& job, const TParserList& list, int begline, int lastline);
