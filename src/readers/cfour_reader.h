#pragma once
// Readers of CFOUR outputs: atoms, single points and optimisation cycles,
// normal modes with IR intensities and symmetries; per structure the
// coordinates, SCF and coupled-cluster iterations, energies and dipole.
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// The whole CFOUR output, the lines begline..lastline, into one job.
void ReadFromCFourList(TJobData& job, const TParserList& list, int begline, int lastline);

// One structure of a CFOUR output. Raises EQuorvantaError for a coordinate
// that is not a number.
void FindReadFromCfourList(TStepGeometry& step, const TParserList& list, int begline, int lastline);

// The file kind of CFOUR outputs: its recognition and reader.
TFileKind CfourFileKind();
