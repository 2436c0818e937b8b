#pragma once
// A polygon mesh (cavity surface or OFF file) kept with a step.
#include <optional>
#include <vector>

#include "foundation/arrays.h"

class TParserList;

struct TOffFaceRec {
    int vertcount = 0;
    int vertnums[8]{};
    std::optional<int> centvert; // the vertex added at the centre of a face of 3 corners or more
};

class TOffData {
public:
    TVectsArray FVertices;
    TVectsArray FNormals;
    std::vector<TOffFaceRec> FFaces;
    bool FSignificantReadError = false;
    bool FHasPlanes = false;

    int FacesCount() const { return static_cast<int>(FFaces.size()); }
    void SetFacesCount(int newcount) { FFaces.assign(static_cast<size_t>(newcount), TOffFaceRec{}); }
    // Reads an OFF mesh ("#" starts a comment); a file that cannot be read sets
    // FSignificantReadError. Conversion errors of numbers raise.
    void LoadFromList(const TParserList& list);

    void Clear() {
        FVertices.Clear();
        FNormals.Clear();
        FFaces.clear();
        FSignificantReadError = false;
        FHasPlanes = false;
    }
};
