#pragma once
// Load messages a file's jobs call for although they were read: lines that could not be
// read, and jobs that hold no atoms.
#include <string>

class TParserList;
class TResultData;

// The first damaged line of the jobs from firstjob on, and how many structures have
// some when more than one; without any, the first note of a job on what it read; else empty.
std::string DamagedJobsMessage(const TResultData& data, int firstjob);

// Why the jobs from firstjob on show nothing when none holds an atom, a mesh or a grid:
// the first reason a reader gave, else a plain statement; empty when one holds atoms.
std::string NoAtomsMessage(const TResultData& data, int firstjob);

// Why the lines of an input give no atoms, in the user's words (geom=check, a Z-matrix, none).
std::string InputNoCoordinatesReason(const TParserList& list, int begline, int lastline);
