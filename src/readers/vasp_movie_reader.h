#pragma once
// VASP movie files: element symbols and counts, then frames of a cell matrix and
// fractional coordinates in fixed columns; one job per frame.
class TResultData;
class TParserList;

void ReadFromVaspMovieList(TResultData& data, const TParserList& list, int begline, int lastline);
