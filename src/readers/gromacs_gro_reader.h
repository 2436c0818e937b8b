#pragma once
// GROMACS ".gro" coordinate files: frames of a title, an atom count, atom lines
// (atom name in word 2, positions in nm) and a box line.
#include "results/file_kind_registry.h"
#include "foundation/geometry.h"

#include <string>
#include <string_view>

class TResultData;
class TParserList;
class TJobData;

// Element of a GROMACS atom name: its first character, with the second when that is a
// lower-case letter, as a symbol; 0 when empty or no element ("OW" oxygen, "Cl" chlorine,
// "CL" and "CA" carbon).
int DecodeAtType(std::string_view name);
// The element of an atom line: an ion, a residue of one atom named as its atom with a
// two-letter element ("MN" "MN", "CL" "CL", "CA" "CA"), is that element; else DecodeAtType of
// word 2.
int GroElement(std::string_view line);
// One atom line: element by GroElement, position from the first three numbers holding a "."
// (plain decimals) times 10. False, with the position at the origin, when they do not convert.
bool ReadGroAtomLine(std::string_view line, int& element, TVect& pos);

// Every frame of a ".gro" file as a job, with a rectangular box as cell.
void AddMultXYZFromGromacsList(TResultData& data, const TParserList& list, int begline, int lastline);
// The first frame of a ".gro" file into a trajectory job: names, elements and positions.
void ReadFromGromacsGroList(TJobData& job, const TParserList& list);

// The file kind of GROMACS ".gro" files: its extension and reader.
TFileKind GromacsGroFileKind();
