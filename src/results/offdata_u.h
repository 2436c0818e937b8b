#pragma once
// A polygon mesh (cavity surface or OFF file) kept with a step.
#include <vector>

#include "foundation/arrays.h"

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

    void Clear() {
        FVertices.Clear();
        FNormals.Clear();
        FFacesCount = 0;
        FFaces.clear();
    }
};
