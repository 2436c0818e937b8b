#pragma once
// Gaussian cube files: reading one grid or several orbitals on one grid
// into grid jobs, and writing one grid or all grids of a container.
#include "results/file_kind_registry.h"
#include <string>
#include <string_view>
#include <vector>

class TResultData;
class TParserList;

// Reads the cube whose header lies in [begline, lastline] and appends a grid
// job per orbital. A file that cannot be read adds no job and gives the reason
// (naming the line) in the container's FNothingReadReason.
void AddCubesFromList(TResultData& data, const TParserList& list, int begline, int lastline);
// The whole list (nothing for 7 lines or fewer).
void AddCubesFromList(TResultData& data, const TParserList& list);
void AddCubesFromFile(TResultData& data, const std::string& filename);

// Writes every grid job of the container into one multi-orbital cube file
// (an empty file when there is none). Grids whose layout differs from the
// first grid's are left out; their names are returned.
std::vector<std::string> SaveAllCubesToFile(const TResultData& data, const std::string& filename);
std::string AllCubesText(const TResultData& data, std::vector<std::string>& leftout);

namespace cubetext {
// One value of a cube file as "%13.5E" writes it (six to a line): a blank always stands
// before the sign, so readers that split at blanks read it. Sizes below 1E-99 and values
// that are no number are written as zero.
std::string CubeValueField(double v);
// A cube number: "E"/"e"/"D" exponents, a leading "+", and a Fortran exponent
// without its letter (1.000000-120). False when it is no number.
bool ParseCubeNumber(std::string_view w, double& v);
// The free-format words of a value line; two numbers that touch
// (-1.2E-02-3.4E-02) are two words.
void SplitValueWords(std::string_view line, std::vector<std::string_view>& words);
} // namespace cubetext

// The file kind of cube files: its recognition and reader.
TFileKind CubeFileKind();
