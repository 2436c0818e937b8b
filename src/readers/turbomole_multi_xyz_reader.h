#pragma once
// Turbomole multi-structure XYZ files: count line, caption, atom lines of eight words.
#include "results/file_kind_registry.h"

class TResultData;
class TParserList;

void AddMultXYZTurbomoleFromList(TResultData& data, const TParserList& list, int begline, int lastline);
// The file kind of Turbomole multi-structure XYZ files: its reader.
TFileKind TurbomoleMultiXyzFileKind();
