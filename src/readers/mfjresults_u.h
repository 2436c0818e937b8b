#pragma once
// MFJ files and the molecule-text reader as parts of the result container.
#include <string>

#include "foundation/arrays.h"

class TResultData;
class TParserList;

// One job per structure of an MFJ text.
void AddMFJStructuresFromList(TResultData& data, const TParserList& list, int begline, int lastline);
// The main geometries of all jobs into one MFJ file; false (and the message
// "The atoms in all structures must be identical" when the atoms differ) when nothing was written.
bool SaveAllToMFJFormat(const TResultData& data, const std::string& filename, bool saveprops, int propnum);
// The tolerant atom-line reader in the form the result container calls.
void StringsToMolArrayForResults(const std::vector<std::string>& lines, TIntArray& atoms, TVectsArray& coords);
