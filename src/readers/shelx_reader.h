#pragma once
// SHELX result files (.res): title, cell, symmetry operations with the lattice type,
// element list and the atoms (and difference peaks) of the asymmetric unit, expanded and
// folded into the cell.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadFromShellxOutList(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kind of SHELX ".res" files: its recognition and reader.
TFileKind ShelxFileKind();
