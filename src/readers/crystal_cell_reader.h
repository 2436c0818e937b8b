#pragma once
// Crystal cell files (.opt, the fort.34 layout of CRYSTAL): three lattice vectors, the
// symmetry operators, and the atoms by atomic number and Cartesian coordinates.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadCrystCellFromList(TJobData& job, const TParserList& list, int begline, int lastline);

// A CRYSTAL atomic number as an element: 100 + Z (another basis set) and 200 + Z (an
// effective core potential) are element Z.
int CrystalConventionalAtomicNumber(int n);

// The file kind of CRYSTAL cell files (fort.34): its extension and reader.
TFileKind CrystalCellFileKind();
