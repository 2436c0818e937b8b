#pragma once
// Reader of PSI4 outputs: each calculation of an output (a structure and what was computed
// for it) as a job with its atoms, the structure that stands for it with its highest-level
// total, optimisation steps and the modes of its frequencies; SCF and coupled-cluster
// iterations, point group and dipole lines.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

// One calculation of a PSI4 output, the lines begline..lastline, into one job.
void ReadFromPsiList(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kind of PSI4 outputs: its recognition and reader.
TFileKind PsiFileKind();
