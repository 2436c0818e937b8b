#pragma once
// Readers of MSI and HIN model files into a molecule and into the current molecule.
#include <memory>
#include <string>
#include <vector>

class TMolData;

// Null for a file without atoms or with any unreadable number.
std::unique_ptr<TMolData> MsiStringsToMolData(const std::vector<std::string>& lines);
// Never null; bonds are perceived.
std::unique_ptr<TMolData> HinStringsToMolData(const std::vector<std::string>& lines);

// Into the current molecule; true when a molecule was read. The MSI form records
// the undo snapshot "Open file", the HIN form none.
bool msistringstomolecule(const std::vector<std::string>& lines);
bool hinstringstomolecule(const std::vector<std::string>& lines);
