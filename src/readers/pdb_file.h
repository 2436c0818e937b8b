#pragma once
// PDB and ENT files: atoms of every model with their chains and residues.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadPDB(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kind of PDB files: its extensions, reader and job splitting.
TFileKind PdbFileKind();
