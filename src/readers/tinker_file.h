#pragma once
// Tinker XYZ files with one or more structures: each structure read with its bonds
// and force-field atom types; a molecule written with its atom types.
#include "results/file_kind_registry.h"

#include <string>
#include <vector>

class TMolData;
class TResultData;
class TParserList;

void AddTinkerMultXYZFromList(TResultData& data, const TParserList& list, int begline, int lastline);

bool FileIsTinkerXyz(const TFileHead& head);
// The file kind of Tinker XYZ files: its recognition and reader.
TFileKind TinkerFileKind();

// Tinker XYZ: the atom count and the gross formula (of the dummy atoms when there are no others),
// then the atoms; types holds the Tinker atom type of each atom; every bond, of any type, is
// listed.
// The file writer raises EQuorvantaError when the file cannot be written.
std::vector<std::string> TinkerStrings(const TMolData& mol, const std::vector<int>& types);
void SaveToTinkerFile(const TMolData& mol, const std::string& filename, const std::vector<int>& types);
