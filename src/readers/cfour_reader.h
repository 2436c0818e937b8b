#pragma once
// Readers of CFOUR outputs: each run of the program a job with its atoms, single
// point or optimisation cycles, normal modes with IR intensities and symmetries;
// per structure the coordinates, SCF and coupled-cluster iterations, the totals of
// the run's level and the dipole.
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// One run of CFOUR, the lines begline..lastline, into one job.
void ReadFromCFourList(TJobData& job, const TParserList& list, int begline, int lastline);

// What a run asked for, from its control parameters ("CALCLEVEL", "EXCITE").
struct TCfourRunLevel {
    // An SCF run: the MP2 total its integral step prints on the way is no result of it.
    bool scfOnly = false;
    // A run of excited states: its final total is the last state's, not the ground state's.
    bool excitedStates = false;
};

// One structure of a CFOUR output. Raises EQuorvantaError for a coordinate
// that is not a number.
void FindReadFromCfourList(TStepGeometry& step, const TParserList& list, int begline, int lastline,
                           const TCfourRunLevel& run = {});

// The file kind of CFOUR outputs: its recognition and reader.
TFileKind CfourFileKind();
