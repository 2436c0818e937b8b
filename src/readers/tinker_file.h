#pragma once
// Tinker XYZ files with one or more structures: each structure with its bonds and
// force-field atom types.
#include "results/file_kind_registry.h"

class TResultData;
class TParserList;

void AddTinkerMultXYZFromList(TResultData& data, const TParserList& list, int begline, int lastline);

bool FileIsTinkerXyz(const TFileHead& head);
// The file kind of Tinker XYZ files: its recognition and reader.
TFileKind TinkerFileKind();
