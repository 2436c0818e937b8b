#pragma once
// Tripos mol2 files: one "@<TRIPOS>MOLECULE" record (or a loose atom table)
// into a job.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadMDLMol2(TJobData& job, const TParserList& list, int begline, int lastline);

// Its file kind: one job per molecule record.
TFileKind Mol2FileKind();
