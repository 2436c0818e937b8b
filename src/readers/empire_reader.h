#pragma once
// The large multi-structure files of Empire, read forward through the big-file
// parser: runs of atom lines, each run one structure.
#include <string>
#include "results/file_kind_registry.h"

class TResultData;

// The container's FSourceFileSize holds the file size. showsource := whether the whole
// file was held in memory.
void AddMultXYZEmpireFromBigFile(TResultData& data, const std::string& filename, bool& showsource);

// Its file kind, read from the file itself.
TFileKind EmpireFileKind();

bool XYZfileisMultyStructEmpire(const TFileHead& head);
