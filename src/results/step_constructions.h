#pragma once
// Vectors and planes built on a structure's atoms (from selected atoms, or through an atom
// perpendicular to the last vector or plane), and the ones a step keeps for the trajectory
// tools. Plain geometry: the scene shows them in the custom-vector and plane styles.
#include "foundation/geometry.h"

#include <optional>
#include <vector>

class TMolData;

struct TConstructionVector {
    TVect pos1;
    TVect vect; // from pos1 to the end
};

struct TConstructionPlane {
    TVect pos1, pos2, pos3, pos4; // corners in order around the plane

    TVect GetNormal() const;
    TVect GetCentCoord() const;
};

class TStepConstructions {
public:
    std::vector<TConstructionVector> vectors;
    std::vector<TConstructionPlane> planes;

    bool Empty() const { return vectors.empty() && planes.empty(); }
    void Clear();
};

// Best plane through the atoms (at least 3; else a message and none).
std::optional<TConstructionPlane> PlaneBySelected(const TMolData& mol, const std::vector<int>& selatoms);
// Vector through the atoms (at least 2, else a message and none): between two, or over the main
// axis of more. None when one of two atoms is out of range.
std::optional<TConstructionVector> VectorBySelected(const TMolData& mol, const std::vector<int>& selatoms);
// The following give none for an atom out of range.
std::optional<TConstructionPlane> PlanePerpToVectPass(const TMolData& mol, int selatom, const TConstructionVector& vect);
std::optional<TConstructionVector> VectPerpToPlanePass(const TMolData& mol, int selatom, const TConstructionPlane& plane);
std::optional<TVect> AtomProjectedOnPlane(const TMolData& mol, int selatom, const TConstructionPlane& plane);
std::optional<TVect> AtomProjectedOnVector(const TMolData& mol, int selatom, const TConstructionVector& vect);
// The plane through a vector, perpendicular to a plane of normal planenorm; none when they are parallel.
std::optional<TConstructionPlane> PlanePassThrVectPerpToPlane(const TVect& vectpos1, const TVect& vectvect,
                                                              const TVect& planenorm);
