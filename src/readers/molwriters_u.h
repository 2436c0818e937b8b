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
