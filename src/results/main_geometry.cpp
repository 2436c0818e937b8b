#include "results/main_geometry.h"

TMainGeometry::~TMainGeometry() { Name.clear(); }

void TMainGeometry::Clear() {
    TStepGeometry::Clear();
    existing = false;
    fhide = false;
    TSourceCoordsRec& sc = SourceCoords(0);
    sc.Coords.clear();
    sc.Coords.shrink_to_fit();
}

void TMainGeometry::WatchExisting() { existing = HasOrient(0) || HasOrient(1) || fcount > 0; }

void TMainGeometry::ReadFromList(const TParserList& list, int begline, int lastline, const TIntArray& atoms) {
    TStepGeometry::ReadFromList(list, begline, lastline, atoms);
    WatchExisting();
}
