#pragma once
// Readers of MSI and HIN model files into a molecule and into the current molecule.
#include <memory>
#include <string>
#include <vector>

class TMolData;

// Lines that do not convert are passed over (an atom with its bonds, or a bond) and their
// indices added to damaged when given. Null when no atom was read.
std::unique_ptr<TMolData> MsiStringsToMolData(const std::vector<std::string>& lines,
                                              std::vector<int>* damaged = nullptr);
// Never null; bonds are perceived.
std::unique_ptr<TMolData> HinStringsToMolData(const std::vector<std::string>& lines,
                                              std::vector<int>* damaged = nullptr);

// Into the current molecule; true when a molecule was read. The MSI form records
// the undo snapshot "Open file", the HIN form none. Damaged lines as above.
bool msistringstomolecule(const std::vector<std::string>& lines, std::vector<int>* damaged = nullptr);
bool hinstringstomolecule(const std::vector<std::string>& lines, std::vector<int>* damaged = nullptr);
