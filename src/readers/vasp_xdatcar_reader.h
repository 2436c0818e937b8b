#pragma once
// VASP XDATCAR files: one cell, element symbols and counts, then configurations of
// fractional coordinates; one job per configuration, with the cell.
#include "results/file_kind_registry.h"

class TResultData;
class TParserList;

void AddVaspXDatCarMultXYZFromList(TResultData& data, const TParserList& list, int begline, int lastline);

// The file kind of VASP XDATCAR files: its recognition and reader.
TFileKind VaspXDatCarFileKind();
