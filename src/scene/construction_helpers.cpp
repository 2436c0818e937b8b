/*
 * Builds planes, vectors and projected points from atoms and hands the new planes and vectors to a
 * TShownVectors collection. The geometry functions return an optional result, and an empty one
 * leaves the collection or the output argument as it was. Where a helper needs a plane or vector
 * from the collection, it takes the one added last, so the order of additions decides the outcome.
 */
#include "scene/construction_helpers.h"

#include "results/step_constructions.h"

void hfObtainAddPlaneBySelected(TPicture& pic, const TMolData& mol, const std::vector<int>& selatoms, TShownVectors& vectors) {
    if (const auto p = PlaneBySelected(mol, selatoms)) vectors.AddCustomNonStPlane(pic, *p);
}

void hfObtainAddVectorBySelected(TPicture& pic, const TMolData& mol, const std::vector<int>& selatoms, TShownVectors& vectors) {
    if (const auto v = VectorBySelected(mol, selatoms)) vectors.AddStandCustomVector(pic, *v);
}

// The count is checked first because the last index, FVectorsCount - 1, would be -1 in an empty
// collection. False also means that no plane could be built.
bool hfObtainAddPlanePerpToVectPass(TPicture& pic, const TMolData& mol, int selatom, TShownVectors& vectors) {
    if (vectors.FVectorsCount == 0) return false;
    const auto p = PlanePerpToVectPass(mol, selatom, vectors.Vector(vectors.FVectorsCount - 1));
    if (p) vectors.AddCustomNonStPlane(pic, *p);
    return p.has_value();
}

bool hfObtainAddVectPerpToPlanePass(TPicture& pic, const TMolData& mol, int selatom, TShownVectors& vectors) {
    if (vectors.FPlanesCount == 0) return false;
    const auto v = VectPerpToPlanePass(mol, selatom, vectors.Plane(vectors.FPlanesCount - 1));
    if (v) vectors.AddStandCustomVector(pic, *v);
    return v.has_value();
}

void hfObtainAddPlanePassThrVectPerpToPlane(TPicture& pic, const TVect& vectpos1, const TVect& vectvect, const TVect& planenorm,
                                            TShownVectors& vectors) {
    if (const auto p = PlanePassThrVectPerpToPlane(vectpos1, vectvect, planenorm)) vectors.AddCustomNonStPlane(pic, *p);
}

// The collection is only read here; respos is written on success alone, so the caller must test
// the result before using it.
bool hfObtainAddAtomProjectedOnPlane(const TMolData& mol, int selatom, const TShownVectors& vectors, TVect& respos) {
    if (vectors.FPlanesCount == 0) return false;
    const auto r = AtomProjectedOnPlane(mol, selatom, vectors.Plane(vectors.FPlanesCount - 1));
    if (r) respos = *r;
    return r.has_value();
}

bool hfObtainAddAtomProjectedOnVector(const TMolData& mol, int selatom, const TShownVectors& vectors, TVect& respos) {
    if (vectors.FVectorsCount == 0) return false;
    const auto r = AtomProjectedOnVector(mol, selatom, vectors.Vector(vectors.FVectorsCount - 1));
    if (r) respos = *r;
    return r.has_value();
}
