#pragma once
// Turns or carries the atoms on one side of a bond from kept start positions, so that an
// interactive control can set any angle from the same start and go back to it.
#include <vector>

#include "foundation/geometry.h"

class TMolData;
class TAdvMolData;

class TGeometryRotator {
public:
    int FCount = 0;
    std::vector<TVect> FOldCoords;
    std::vector<TVect> FNewCoords;
    std::vector<int> FSelAtoms; // moving atoms, ascending
    TPosition FPosition;        // axis frame: origin at the first axis point, axis onto z
    TPosition FUnderPosition;
    TVect FRotPos1, FRotPos2;

    void Clear();
    void SetCount(int newcount);
    void PrepareSourceCoords(int newcount);
    void setoldcoord(int index, const TVect& Value);
    void SetRotPositions(const TVect& pos1, const TVect& pos2);
    void PrepareAllForSimpleRotation(const std::vector<int>& atoms, const std::vector<TVect>& coords,
                                     const std::vector<int>& bondatoms1, const std::vector<int>& bondatoms2,
                                     int rotatom1, int rotatom2);
    // The first and second selected atoms of moldata and all its bonds; beeps with fewer than two.
    void PrepareAllForSimpleRotationByMolData(const TAdvMolData& moldata);
    void PrepareForRotationByMolData(const TMolData& moldata, const std::vector<int>& rotatoms);
    void UpdateSelectedByBonds(const std::vector<int>& firstatoms, int redatom, const std::vector<int>& bondatoms1,
                               const std::vector<int>& bondatoms2);
    // New positions of the moving atoms: start positions turned about the axis (absolute angle).
    void RotateFromOrigin(double angle);
    void MoveRotateFromOrigin(const TVect& centpos, const TVect& pos1, const TVect& pos2, double angle);
    void RestoreOrigin();
    TVect GetNewCoord(int index) const { return FNewCoords[index]; }
    int GetSelAtomsCount() const { return int(FSelAtoms.size()); }
    int GetSelAtom(int index) const { return FSelAtoms[index]; }
    void AddSelAtom(int) {}
};
