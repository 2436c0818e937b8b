#pragma once
// VASP XDATCAR files: one cell, element symbols and counts, then configurations of
// fractional coordinates; one job per configuration, with the cell.
class TResultData;
class TParserList;

void AddVaspXDatCarMultXYZFromList(TResultData& data, const TParserList& list, int begline, int lastline);
