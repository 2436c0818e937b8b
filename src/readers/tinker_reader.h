#pragma once
// Tinker XYZ files with one or more structures: each structure with its bonds and
// force-field atom types.
class TResultData;
class TParserList;

void AddTinkerMultXYZFromList(TResultData& data, const TParserList& list, int begline, int lastline);
