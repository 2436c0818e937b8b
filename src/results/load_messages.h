#pragma once
// Load messages a file's jobs call for although they were read: lines that could not be
// read, and jobs that hold no atoms.
#include <string>
#include <vector>

class TJobData;
class TParserList;
class TResultData;

// The first damaged line of the jobs from firstjob on, and how many structures have
// some when more than one; without any, the first note of a job on what it read (and how
// many structures have one when more than one), else the dummy atoms of the first job holding
// some; else empty.
std::string DamagedJobsMessage(const TResultData& data, int firstjob);

// The first job from firstjob on that did not finish (TJobData::FUnfinished), numbered among
// them when there are several, and how many did not when more than one; empty when all did.
std::string UnfinishedJobsMessage(const TResultData& data, int firstjob);

// What the user is told of count atoms without an element (dummy and ghost atoms, groups
// drawn as one atom): the labels the file gives them, each once and the first few of them,
// or none when not known.
std::string DummyAtomsNote(int count, const std::vector<std::string>& labels);
// The job's read note on its atoms of element 0, which the file labels so; a note the job
// has already is kept.
void NoteDummyAtoms(TJobData& job, const std::vector<std::string>& labels);

// Why the jobs from firstjob on show nothing when none holds an atom, a mesh or a grid:
// the first reason a reader gave, else a plain statement; empty when one holds atoms.
std::string NoAtomsMessage(const TResultData& data, int firstjob);

// The message for a file that gave no structure: the file's name, then the reason.
std::string NothingReadText(const std::string& name, const std::string& reason);

// Why the lines of an input give no atoms, in the user's words (geom=check, a Z-matrix, none).
std::string InputNoCoordinatesReason(const TParserList& list, int begline, int lastline);
