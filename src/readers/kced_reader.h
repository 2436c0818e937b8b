#pragma once
// KCED listings of gas electron diffraction: the atoms of the initial and final
// parameters with the listing analyser's report as the description.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadKced(TJobData& job, const TParserList& list, int begline, int lastline);

bool FileIsKCED(const TFileHead& head);
// The file kind of KCED files: its recognition and reader.
TFileKind KcedFileKind();
