#pragma once
// VASP structure files POSCAR and CONTCAR (VASP 4 and 5 layouts, selective dynamics,
// direct or Cartesian positions, a negative scale giving the cell volume).
#include "results/file_kind_registry.h"
#include <string>
#include <string_view>

class TJobData;
class TParserList;

void ReadFromVaspCarList(TJobData& job, const TParserList& list, int begline, int lastline);

// What the job says when the file names no elements of its atoms.
extern const char* const UnnamedElementsNote;

// The text before the first "#".
std::string CroppedString(std::string_view text);

// The layout of a POSCAR/CONTCAR, and a head that has it or an older layout of it.
bool FileHasPoscarLayout(const TFileHead& head);
bool FileIsVaspCar(const TFileHead& head);
// The file kind of POSCAR/CONTCAR files: its recognition and reader.
TFileKind VaspCarFileKind();
