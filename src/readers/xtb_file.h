#pragma once
// The text output of xtb holds nothing the program reads: the job stays
// empty and the opening road points the user to xtb's result files.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadFromxtbOutList(TJobData& job, const TParserList& list, int begline, int lastline);

bool FileIsxtbMultXYZ(const TFileHead& head);
// The file kind of xtb outputs: its recognition (that of xtb trajectories too), reader and job splitting.
TFileKind XtbOutFileKind();
