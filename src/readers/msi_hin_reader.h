#pragma once
// Readers of MSI and HIN model files into a molecule data record and into a shown molecule.
#include <memory>
#include <string>
#include <vector>

class TMolData;
class TMolecule;

// Lines that do not convert are passed over (an atom with its bonds, or a bond) and their
// indices added to damaged when given. Null when no atom was read.
std::unique_ptr<TMolData> MsiStringsToMolData(const std::vector<std::string>& lines,
                                              std::vector<int>* damaged = nullptr);
// Never null; bonds are perceived.
std::unique_ptr<TMolData> HinStringsToMolData(const std::vector<std::string>& lines,
                                              std::vector<int>* damaged = nullptr);

// Into mol; true when a molecule was read. The MSI form records
// the undo snapshot "Open file", the HIN form none. Damaged lines as above.
bool msistringstomolecule(TMolecule& mol, const std::vector<std::string>& lines, std::vector<int>* damaged = nullptr);
bool hinstringstomolecule(TMolecule& mol, const std::vector<std::string>& lines, std::vector<int>* damaged = nullptr);
