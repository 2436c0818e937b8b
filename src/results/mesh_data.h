#pragma once
// A polygon mesh (cavity surface or OFF file) kept with a step.
#include <vector>

#include "foundation/arrays.h"

class TParserList;

struct TOffFaceRec {
    int vertcount = 0;
    int vertnums[8]{};
    bool hascentvert = false;
    int centvertnum = -1;
};

class TOffData {
public:
    TVectsArray FVertices;
    TVectsArray FNormals;
    int FFacesCount = 0;
    std::vector<TOffFaceRec> FFaces;
    bool FSignificantReadError = false;
    bool FHasPlanes = false;

    void SetFacesCount(int newcount) {
        FFacesCount = newcount;
        FFaces.assign(static_cast<size_t>(newcount), TOffFaceRec{});
    }
    // Reads an OFF mesh ("#" starts a comment); a file that cannot be read sets
    // FSignificantReadError. Conversion errors of numbers raise.
    void LoadFromList(const TParserList& list);

    void Clear() {
        FVertices.Clear();
        FNormals.Clear();
        FFacesCount = 0;
        FFaces.clear();
        FSignificantReadError = false;
        FHasPlanes = false;
    }
};
