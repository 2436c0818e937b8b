#pragma once
// A free-standing molecule written as text in the common exchange formats.
// Each writer raises EQuorvantaError when its file cannot be written.
#include <string>
#include <vector>

class TMolData;

void SaveToXYZStrings(const TMolData& mol, std::vector<std::string>& lines, bool withnums, bool withbonds);
void SaveToXYZFile(const TMolData& mol, const std::string& filename);
// Appends the Turbomole "$coord" block (bohr).
void SaveToTurbomoleStrings(const TMolData& mol, std::vector<std::string>& lines);
std::vector<std::string> MDLStrings(const TMolData& mol);
std::vector<std::string> MDL3000Strings(const TMolData& mol);
std::vector<std::string> PDBStrings(const TMolData& mol);
std::vector<std::string> XtbXYZStrings(const TMolData& mol);
void SaveToMDLFile(const TMolData& mol, const std::string& filename);
void SaveToMDL3000File(const TMolData& mol, const std::string& filename);
void SaveToPDBFile(const TMolData& mol, const std::string& filename);
void SaveToxtbXYZFile(const TMolData& mol, const std::string& filename);

// One SDF record; with values (one per atom) the property data item follows "M  END".
// No "$$$$" line is written.
std::vector<std::string> SDFStrings(const TMolData& mol, const std::string& jobname, const std::string& propname,
                                    const std::vector<double>* values);
void SaveToSDFFile(const TMolData& mol, const std::string& filename, const std::string& jobname,
                   const std::string& propname, const std::vector<double>* values);
// Tinker XYZ: types holds the Tinker atom type of each atom; every bond, of any type, is listed.
std::vector<std::string> TinkerStrings(const TMolData& mol, const std::vector<int>& types);
void SaveToTinkerFile(const TMolData& mol, const std::string& filename, const std::vector<int>& types);
