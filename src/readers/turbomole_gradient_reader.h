#pragma once
// Turbomole gradient files: the optimisation cycles as the steps of one job,
// positions in bohr, the SCF energy of each cycle.
class TResultData;
class TParserList;

void AddMultXYZWithGradientFromTurbomoleList(TResultData& data, const TParserList& list, int begline, int lastline);
