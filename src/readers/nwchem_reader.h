#pragma once
// Readers of NWChem outputs: one job per task (title, atoms, single points,
// optimisations, QM/MM geometries, normal modes, TDDFT roots) and, per
// structure, the energies, SCF cycles, per-atom properties, bond indices and
// dipole moments.
//
// All searches go through TParserList: markers at 1-based columns, 0-based
// inclusive line ranges.
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// One task of an NWChem output, the lines begline..lastline.
void ReadFromNWChemList(TJobData& job, const TParserList& list, int begline, int lastline);

// SCF cycles, the energy (SCF, DFT, MCSCF, or a later MP2/CC total) and the
// optimiser's gradients of one structure. True when an energy marker was found;
// then begline := the first marker line, lastline := the last line read.
bool FindReadEnergyFromNWChemList(TStepGeometry& step, const TParserList& list, int& begline, int& lastline);
// Populations, shell populations, bond indices, valences, potentials, GIAO
// shieldings, dipoles and Fukui functions of one structure.
bool FindReadPropFromNWChemList(TStepGeometry& step, const TParserList& list, int begline, int lastline);

// Its file kind: reader and job splitting.
TFileKind NWChemFileKind();
