#pragma once
// ASCII STL files: a job without atoms whose main geometry carries the triangles.
class TJobData;
class TParserList;

void ReadFromstlList(TJobData& job, const TParserList& list, int begline, int lastline);
