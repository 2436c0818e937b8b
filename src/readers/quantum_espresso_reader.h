#pragma once
// Quantum ESPRESSO pw.x outputs: species, and for a single point the structure, for an
// optimisation or a dynamics run the start, every ionic step and the final structure;
// each with its lattice, total energy (hartree), energy block and forces as gradients.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadFromQuantumEspressoList(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kind of pw.x outputs: its recognition and reader.
TFileKind QuantumEspressoFileKind();
