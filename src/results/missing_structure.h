#pragma once
// A point an output names without its structure (an IRC point whose structures are in a file
// that is not beside the output): the step keeps its values without coordinates, the picture
// shows nothing for it, and its description says where the structure would be.
#include <string>
#include <string_view>

class TJobData;
class TStepGeometry;

// The beginning of the description line that says so.
inline constexpr std::string_view NoStructureNote = "The output holds no structure for this point";

// The step holds no coordinates while its job has atoms.
bool HoldsNoStructure(const TJobData& job, const TStepGeometry& g);
// The step's description line that says so (where the structure would be), else the note alone.
std::string NoStructureText(const TStepGeometry& g);
