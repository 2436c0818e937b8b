#pragma once
// Tripos mol2 files: one "@<TRIPOS>MOLECULE" record (or a loose atom table)
// into a job.
class TJobData;
class TParserList;

void ReadMDLMol2(TJobData& job, const TParserList& list, int begline, int lastline);
