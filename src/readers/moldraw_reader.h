#pragma once
// MolDraw ".mol" files: coordinates by atomic number, optional vibrational
// modes and atomic charges.
#include "results/file_kind_registry.h"

class TJobData;
class TParserList;

void ReadMol(TJobData& job, const TParserList& list, int begline, int lastline);

bool FileIsMoldrawMol(const TFileHead& head);
// The file kind of Moldraw ".mol" files: its recognition and reader.
TFileKind MoldrawFileKind();
