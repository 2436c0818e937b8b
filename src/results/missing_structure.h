#pragma once
// A point an output names without its structure (an IRC point whose structures are in a file
// that is not beside the output): the step keeps its values without coordinates, the picture
// shows nothing for it, and its description says where the structure would be.
#include <string>
#include <string_view>
#include <vector>

class TJobData;
class TResultData;
class TStepGeometry;

// The beginning of the description line that says so.
inline constexpr std::string_view NoStructureNote = "The output holds no structure for this point";

// The step holds no coordinates while its job has atoms.
bool HoldsNoStructure(const TJobData& job, const TStepGeometry& g);
// Whether step i holds a structure, without decoding it: a frame still in its file does.
bool StepHoldsStructure(const TJobData& job, int i);
// The step's description line that says so (where the structure would be), else the note alone.
std::string NoStructureText(const TStepGeometry& g);

// The steps that stand for a scan's points (the last step of each section), and the steps of
// section scannum (none when there is no such section).
std::vector<int> ScanPointSteps(const TJobData& job);
std::vector<int> SectionSteps(const TJobData& job, int scannum);
// The steps of a series that hold a structure: saves and animations of the series leave the
// others out.
std::vector<int> StepsWithStructures(const TJobData& job, const std::vector<int>& steps);
// What a save of the results' structures says when none of them holds atoms.
inline constexpr std::string_view NoStructuresToSaveText =
    "The structures in Data Explorer hold no atoms: there is nothing to save.";
// What a save of one structure says when it holds no atoms.
inline constexpr std::string_view EmptyStructureText = "The structure holds no atoms: there is nothing to save.";
// Why the job's main structure cannot be saved: EmptyStructureText, with where the output says the
// structure is when it is a point the output gives without it; empty when it holds atoms.
std::string MainStructureRefusal(const TJobData& job);
// What a save of the jobs' main structures says when none holds atoms: that, and where the output
// says the structure is when a job's main structure is a point the output gives without it.
std::string NoMainStructuresText(const TResultData& data);
// What a save or an animation (what: "save", "animate") of steps none of which holds a structure
// says: that, and where the output says the structures are.
std::string NoStructuresText(const TJobData& job, const std::vector<int>& steps, const std::string& what);
