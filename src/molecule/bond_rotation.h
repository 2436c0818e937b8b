#pragma once
// Turning the part of a molecule beyond the bond between the first two selected atoms
// about that bond, always from the positions it had when the turn was prepared.
#include "molecule/geometry_rotator.h"

class TMolecule;

class TBondRotation {
public:
    // Takes mol as the start and works on it until the turn ends; the first selected atom's side stays.
    void Prepare(TMolecule& mol);
    bool Prepared() const { return FPrepared; }
    // Turns the group to the angle (degrees) from the start positions.
    void SetAngle(double degrees);
    // Records the step "Rotate atoms" when a turn was prepared, and ends it.
    void Confirm();
    // Whether the group was turned since the turn was prepared.
    bool Turned() const { return FPrepared && FDegrees != 0; }
    // Puts the atoms back where they started when a turn was prepared, and ends it.
    void Cancel();
    // Ends the turn and leaves the atoms as they are.
    void Clear();

private:
    void WriteNewCoords();
    TGeometryRotator FRotator;
    TMolecule* FMol = nullptr; // the molecule turned while prepared
    bool FPrepared = false;
    double FDegrees = 0; // the angle turned to
};
