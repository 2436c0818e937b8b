#pragma once
// VASP movie files: element symbols and counts, then frames of a cell matrix and
// fractional coordinates in fixed columns; one job per frame.
#include "results/file_kind_registry.h"

class TResultData;
class TParserList;

void ReadFromVaspMovieList(TResultData& data, const TParserList& list, int begline, int lastline);

// The file kind of ".vasp" structure series: its recognition and reader.
TFileKind VaspMovieFileKind();
