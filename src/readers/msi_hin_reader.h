#pragma once
// Readers of MSI and HIN model files into a molecule data record (plain_molecule_files.h reads
// their files with them).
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
