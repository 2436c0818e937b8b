#pragma once
// Turbomole gradient files: one job per optimisation cycle, positions in bohr.
class TResultData;
class TParserList;

void AddMultXYZWithGradientFromTurbomoleList(TResultData& data, const TParserList& list, int begline, int lastline);
