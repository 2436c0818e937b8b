#pragma once
// User vectors, planes and free labels shown with a structure. This holds the
// collection a step keeps; its elements, drawing and editing come with the scene.

class TShownVectors {
public:
    int FLabelsCount = 0;
    double FCurMolSize = 0;
    int FVectorsCount = 0;
    int FPlanesCount = 0;
    int FLastAddedPlanesCount = 0;

    void Clear() { FLabelsCount = FVectorsCount = FPlanesCount = FLastAddedPlanesCount = 0; }
};
