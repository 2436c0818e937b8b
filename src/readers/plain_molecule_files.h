#pragma once
// XYZ-like texts, MSI and HIN files as single-structure jobs of the result
// container (Open multiple files, qvdump); the main window opens them itself.
#include "results/file_kind_registry.h"
#include <string>
#include <vector>

class TResultData;
class TParserList;

// The lines of an XYZ-like text as its readers take them: atom lines whose numbers do not
// convert are blanked (so the atoms after them are read) and listed in damaged (0-based in list).
std::vector<std::string> XyzLinesWithoutDamage(const TParserList& list, int begline, int lastline,
                                               std::vector<int>& damaged);

void AddXyzMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline);
void AddMsiMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline);
void AddHinMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline);

// The file kinds of XYZ, MSI and HyperChem files: their recognition and readers.
TFileKind XyzFileKind();
TFileKind MsiFileKind();
TFileKind HinFileKind();
