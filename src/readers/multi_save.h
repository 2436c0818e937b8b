#pragma once
// Structures of the result container written as several files or as an SD file.
#include <string>
#include <vector>

class TResultData;
class TBasGeomsTrajectory;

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

// One SD file of job jobnum's main geometry with its perceived bonds and, with
// saveprops, property propnum of that geometry. False when nothing was written.
bool SaveToSDFFormat(const TResultData& data, const std::string& filename, int jobnum, bool saveprops, int propnum);
