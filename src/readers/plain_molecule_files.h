#pragma once
// XYZ-like texts, MSI and HIN files as single-structure jobs of the result
// container (Open multiple files, qvdump); the main window opens them itself.
class TResultData;
class TParserList;

void AddXyzMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline);
void AddMsiMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline);
void AddHinMoleculeFromList(TResultData& data, const TParserList& list, int begline, int lastline);
