#pragma once
// Shared pieces of the GAMESS dynamics trajectory readers (BOMD IRC and TRJ files).
#include <cstdint>
#include <string>
#include <string_view>

class TJobData;
class TBigFilesParser;
class TStepGeometry;
class TVectsArray;

namespace gamessdyn {

// The characters of 1-based column `col`, `count` wide (shorter at the line's end).
std::string_view Cols(std::string_view line, int col, int count);
// A number of a fixed field; raises the conversion error.
double Num(std::string_view line, int col, int count);
// A number of a fixed field; false when it does not convert.
bool TryNum(std::string_view line, int col, int count, double& v);
// The last line of a run of lines with `ch` at 1-based column `col` starting at `first`.
std::int64_t RunEnd(TBigFilesParser& parser, std::int64_t first, char ch, int col);
// The step's only vector set, shown and named as vectors.
void SetVelocitySet(TStepGeometry& g, const TVectsArray& vel, const char* name);
// "N: Energy = E" for a step with an energy.
void NameByEnergy(TJobData& job, std::int64_t framenum);
// The job after the frames: bonds, scan section, names; a reading that failed is marked.
void FinishJob(TJobData& job, const char* sectionname, const char* jobname, bool failed);

} // namespace gamessdyn
