#pragma once
// Turbomole multi-structure XYZ files: count line, caption, atom lines of eight words.
class TResultData;
class TParserList;

void AddMultXYZTurbomoleFromList(TResultData& data, const TParserList& list, int begline, int lastline);
