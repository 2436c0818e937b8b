#pragma once
// Readers of Q-Chem outputs: one job per Q-Chem run of the file (single
// points, optimisations, frequencies with IR and Raman data) and, per
// structure, the coordinates, SCF cycles, energies, charges, dipole, NMR
// shieldings, excited states and the optimiser's convergence table.
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// One Q-Chem job, the lines begline..lastline.
void ReadFromQChemList(TJobData& job, const TParserList& list, int begline, int lastline);

// One structure of a Q-Chem job. curlast := the line after the coordinates,
// moved on by the point-group block, the SCF table and the energy line; left
// alone when no coordinates are found. Raises EQuorvantaError for a coordinate
// that is not a number or an atom line of fewer than five words.
void FindReadFromQChemList(TStepGeometry& step, const TParserList& list, int begline, int lastline, int& curlast);

// Its file kind: one job per Q-Chem run.
TFileKind QChemFileKind();
