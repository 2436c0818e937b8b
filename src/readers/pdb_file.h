#pragma once
// PDB and ENT files: atoms of every model read with their chains and residues;
// a molecule written as ATOM lines.
#include "results/file_kind_registry.h"

#include <string>
#include <vector>

class TJobData;
class TMolData;
class TParserList;

void ReadPDB(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kind of PDB files: its extensions, reader and job splitting.
TFileKind PdbFileKind();

// The molecule as PDB atom lines; the file writer raises EQuorvantaError when the file cannot be written.
std::vector<std::string> PDBStrings(const TMolData& mol);
void SaveToPDBFile(const TMolData& mol, const std::string& filename);
