#pragma once
// Text dumps of ADF's TAPE41 (orbital, density and potential grids) and of
// TAPE21 (one geometry).
#include "results/file_kind_registry.h"

class TResultData;
class TParserList;

// Appends a grid job per grid of the dump (or one job "Single point (T21)").
// A dump that stops with an error adds no job and gives the reason in the
// container's FNothingReadReason.
void AddTape41CubesFromList(TResultData& data, const TParserList& list, int begline, int lastline);
// Empties the container first.
void ReadTape41CubesFromList(TResultData& data, const TParserList& list);

// The file kind of ADF TAPE41/TAPE21 grids: its extensions and reader.
TFileKind Tape41FileKind();
