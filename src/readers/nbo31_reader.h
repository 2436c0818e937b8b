#pragma once
// NBO basis files ("FILE31"): the coordinates and the basis set NBO writes
// for plotting orbitals, read into one job whose node stays hidden.
class TJobData;
class TParserList;

void ReadFromNBO31List(TJobData& job, const TParserList& list, int begline, int lastline);
