#pragma once
// NBO plot files (".32" to ".44") and ".nbo" outputs of the run whose FILE31
// job is already read: each becomes a hidden job, a plot file's with an
// orbital set in that job's basis.
#include <string>

class TResultData;
class TParserList;

// By kind: -1 ".nbo", 0 FILE31 and unknown, 1..10 ".32".."41", 12 ".43", 13 ".44".
extern const char* const StandardNBOFileNames[14];
extern const char* const StandardNBOOrbNames[14];
int NBOFileKind(const std::string& filename);

// Appends the job; true when an orbital set (or, for ".nbo", the NBO analysis) was read.
bool AddNBOCubeFromList(TResultData& data, const TParserList& list, int basicjobnum, int nbofiletype);
bool AddNBOCubeFromFile(TResultData& data, const std::string& filename, int basicjobnum, int& nbofiletype);
