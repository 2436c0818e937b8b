#pragma once
// ASCII STL files: a job without atoms whose main geometry carries the triangles.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadFromstlList(TJobData& job, const TParserList& list, int begline, int lastline);

// The file kind of ASCII STL surfaces: its extension, reader and job splitting.
TFileKind StlFileKind();
