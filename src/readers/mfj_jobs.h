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
class TBasGeomsTrajectory;

// One job per structure of an MFJ text.
void AddMFJStructuresFromList(TResultData& data, const TParserList& list, int begline, int lastline);
// The main geometries of all jobs into one MFJ file; false (and the message
// "The atoms in all structures must be identical" when the atoms differ) when nothing was written.
bool SaveAllToMFJFormat(const TResultData& data, const std::string& filename, bool saveprops, int propnum);
// The names SaveToManyMFJFiles writes: with ownnames the folder of the template
// and each frame's own name with the extension ".mfj" (a name that is empty or
// already taken falls back to the numbered form), else the template with "_"
// and the zero-padded frame number before its extension.
std::vector<std::string> ManyMFJFilesNames(const TBasGeomsTrajectory& traj, const std::string& filetemplate,
                                           bool ownnames);
// One MFJ file per frame (raises EQuorvantaError when a file cannot be written).
void SaveToManyMFJFiles(const TBasGeomsTrajectory& traj, const std::string& filetemplate, bool ownnames);

// The names SaveAllToMultipleMFJFiles would write (one name when saveprops is set).
std::vector<std::string> MultipleMFJFilesNames(const TResultData& data, const std::string& filename,
                                               bool useorignames, bool saveprops);
// With saveprops the single file of SaveAllToMFJFormat; otherwise one file per structure.
// False when nothing was written.
bool SaveAllToMultipleMFJFiles(const TResultData& data, const std::string& filename, bool useorignames,
                               bool saveprops, int propnum);

// The tolerant atom-line reader in the form the result container calls.
void StringsToMolArrayForResults(const std::vector<std::string>& lines, TIntArray& atoms, TVectsArray& coords);
// The same reader giving a molecule with the text's bonds (computed when it has none).
std::unique_ptr<TMolData> StringsToMolDataForResults(const std::vector<std::string>& lines);

// The file kind of MFJ files: its extension and reader.
TFileKind MfjFileKind();
