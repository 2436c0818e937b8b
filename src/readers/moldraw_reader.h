#pragma once
// MolDraw ".mol" files: coordinates by atomic number, optional vibrational
// modes and atomic charges.
class TJobData;
class TParserList;

void ReadMol(TJobData& job, const TParserList& list, int begline, int lastline);
