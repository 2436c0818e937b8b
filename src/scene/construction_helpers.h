#pragma once
// Planes, vectors and projected points built from selected atoms of a molecule copy and the
// last plane or vector of a collection ("current" plane or vector), added to the collection in
// the custom styles. Atom numbers are 0-based indices into the molecule.
#include "molecule/mol_data.h"
#include "scene/shown_vectors.h"

#include <vector>

// Best plane through the atoms (at least 3; else a message and nothing added).
void hfObtainAddPlaneBySelected(TPicture& pic, const TMolData& mol, const std::vector<int>& selatoms, TShownVectors& vectors);
// Vector through the atoms (at least 2): between two, or over the main axis of more.
void hfObtainAddVectorBySelected(TPicture& pic, const TMolData& mol, const std::vector<int>& selatoms, TShownVectors& vectors);
// The following return false (and add nothing) when the collection has no current plane or vector.
bool hfObtainAddPlanePerpToVectPass(TPicture& pic, const TMolData& mol, int selatom, TShownVectors& vectors);
bool hfObtainAddVectPerpToPlanePass(TPicture& pic, const TMolData& mol, int selatom, TShownVectors& vectors);
void hfObtainAddPlanePassThrVectPerpToPlane(TPicture& pic, const TVect& vectpos1, const TVect& vectvect, const TVect& planenorm,
                                            TShownVectors& vectors);
bool hfObtainAddAtomProjectedOnPlane(const TMolData& mol, int selatom, const TShownVectors& vectors, TVect& respos);
bool hfObtainAddAtomProjectedOnVector(const TMolData& mol, int selatom, const TShownVectors& vectors, TVect& respos);
