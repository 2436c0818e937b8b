#pragma once
// MFJ files and the molecule-text reader as parts of the result container.
#include "results/file_kind_registry.h"
#include <memory>
#include <string>
#include <vector>

#include "foundation/arrays.h"

class TResultData;
class TParserList;
class TMolData;

// One job per structure of an MFJ text.
void AddMFJStructuresFromList(TResultData& data, const TParserList& list, int begline, int lastline);
// The main geometries of all jobs into one MFJ file; false (and the message
// "The atoms in all structures must be identical" when the atoms differ) when nothing was written.
bool SaveAllToMFJFormat(const TResultData& data, const std::string& filename, bool saveprops, int propnum);
// The tolerant atom-line reader in the form the result container calls.
void StringsToMolArrayForResults(const std::vector<std::string>& lines, TIntArray& atoms, TVectsArray& coords);
// The same reader giving a molecule with the text's bonds (computed when it has none).
std::unique_ptr<TMolData> StringsToMolDataForResults(const std::vector<std::string>& lines);

// The file kind of MFJ files: its extension and reader.
TFileKind MfjFileKind();
