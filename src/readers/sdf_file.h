#pragma once
// One record of an SD file (V2000 or V3000 connection table with data items)
// into a job.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadFromSDFList(TJobData& job, const TParserList& list, int begline, int lastline);

// Its file kind: one job per record.
TFileKind SDFFileKind();
