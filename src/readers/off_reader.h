#pragma once
// OFF object files: a job without atoms whose main geometry carries the mesh.
class TJobData;
class TParserList;

void ReadFromOffList(TJobData& job, const TParserList& list, int begline, int lastline);
