#pragma once
// Reader of PSI4 outputs: atoms, single points, optimisations and finite-
// difference frequencies, each structure with its SCF and coupled-cluster
// iterations, energies, point group and dipole lines.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

// The whole PSI4 output, the lines begline..lastline, into one job.
void ReadFromPsiList(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kind of PSI4 outputs: its recognition and reader.
TFileKind PsiFileKind();
