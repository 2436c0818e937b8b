#pragma once
// VASP structure files POSCAR and CONTCAR (VASP 4 and 5 layouts, selective dynamics,
// direct or Cartesian positions, a negative scale giving the cell volume).
#include <string>
#include <string_view>

class TJobData;
class TParserList;

void ReadFromVaspCarList(TJobData& job, const TParserList& list, int begline, int lastline);

// The text before the first "#".
std::string CroppedString(std::string_view text);
