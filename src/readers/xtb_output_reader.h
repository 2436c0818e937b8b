#pragma once
// The text output of xtb holds nothing the program reads: the job stays
// empty and the opening road points the user to xtb's result files.
class TJobData;
class TParserList;

void ReadFromxtbOutList(TJobData& job, const TParserList& list, int begline, int lastline);
