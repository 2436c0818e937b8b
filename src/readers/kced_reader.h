#pragma once
// KCED listings of gas electron diffraction: the atoms of the initial and final
// parameters with the listing analyser's report as the description.
class TJobData;
class TParserList;

void ReadKced(TJobData& job, const TParserList& list, int begline, int lastline);
