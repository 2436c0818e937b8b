#pragma once
// Readers of ORCA files: output jobs (single points, optimisations, scans,
// frequencies), the steps they print (coordinates, SCF cycles, orbitals,
// populations, spectra, NMR) and ".hess" files.
//
// All searches go through TParserList: markers at 1-based columns, 0-based
// inclusive line ranges.
#include "results/file_kind_registry.h"

class TJobData;
class TStepGeometry;
class TParserList;

// One job of an ORCA output, the lines begline..lastline; then notes special hint 3 on
// the job's container (TResultData::NoteHint).
void ReadFromOrcaList(TJobData& job, const TParserList& list, int begline, int lastline);

// One structure of an ORCA output. coordtype 0: the first coordinate line has its
// decimal point at column 10, 1: at column 11. Raises EQuorvantaError when a
// number that must convert does not (the job reader then drops the step).
void FindReadFromOrcaList(TStepGeometry& step, const TParserList& list, int begline, int lastline, int coordtype);

// An ORCA ".hess" file into one job: atoms, Hessian, modes.
void ReadFromOrcaHessList(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kinds of ORCA outputs and ".hess" files: their readers and job splitting.
TFileKind OrcaFileKind();
TFileKind OrcaHessFileKind();
