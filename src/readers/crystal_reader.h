#pragma once
// Outputs of the periodic program CRYSTAL: the atoms of the primitive cell (orientation 0)
// and of the input echo (orientation 1), each with its cell, the steps of an optimisation
// with their energies, and the normal modes with frequencies, labels and IR intensities.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadFromCrystalList(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kind of CRYSTAL outputs: its recognition and reader.
TFileKind CrystalFileKind();
