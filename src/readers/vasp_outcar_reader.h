#pragma once
// VASP main output OUTCAR: species, the lattice, positions and free energy of every ionic
// step, and the normal modes of the dynamical matrix (imaginary ones negative).
#include "results/file_kind_registry.h"
#include <string>
#include <string_view>
#include <vector>

class TJobData;
class TParserList;

void ReadFromVaspOutList(TJobData& job, const TParserList& list, int begline, int lastline);

// The three numbers of a direct-lattice line, also when two of them touch.
std::vector<std::string> SafeSeekStringsForLatVects(std::string_view line);

// The file kind of VASP OUTCAR files: its recognition and reader.
TFileKind VaspOutFileKind();
