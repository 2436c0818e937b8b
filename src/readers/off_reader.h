#pragma once
// OFF object files: a job without atoms whose main geometry carries the mesh.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadFromOffList(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kind of OFF surfaces: its extension and reader.
TFileKind OffFileKind();
