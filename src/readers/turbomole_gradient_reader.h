#pragma once
// Turbomole gradient files: the optimisation cycles as the steps of one job,
// positions in bohr, the SCF energy of each cycle.
#include "results/file_kind_registry.h"

class TResultData;
class TParserList;

void AddMultXYZWithGradientFromTurbomoleList(TResultData& data, const TParserList& list, int begline, int lastline);

bool FileIsTurbomoleCoord(const TFileHead& head);
bool FileIsTurbomoleGradient(const TFileHead& head);
// The file kind of Turbomole "$grad" groups: its recognition (that of "$coord" groups too) and reader.
TFileKind TurbomoleGradientFileKind();
