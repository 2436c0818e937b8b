#include "molecule/bond_rotation.h"

#include "molecule/current_molecule.h"

#include <cmath>

void TBondRotation::Prepare() {
    FRotator.Clear();
    std::vector<int> types(AtomsCount);
    std::vector<TVect> coords(AtomsCount);
    for (int i = 0; i < AtomsCount; ++i) {
        types[i] = atoms[i]->typ;
        coords[i] = atoms[i]->pos;
    }
    std::vector<int> b1, b2;
    for (int i = 0; i < BondsCount; ++i) {
        if (bonds[i]->FHide) continue;
        b1.push_back(bonds[i]->Atom1);
        b2.push_back(bonds[i]->Atom2);
    }
    FRotator.PrepareAllForSimpleRotation(types, coords, b1, b2, selected.AtomsFrom0(0), selected.AtomsFrom0(1));
    FPrepared = true;
}

void TBondRotation::WriteNewCoords() {
    for (int i = 0; i < FRotator.GetSelAtomsCount(); ++i) {
        const int a = FRotator.GetSelAtom(i);
        if (a >= 0 && a < AtomsCount) atoms[a]->pos = FRotator.GetNewCoord(a);
    }
    if (MoleculeHooks.UpdatePic) MoleculeHooks.UpdatePic();
}

void TBondRotation::SetAngle(double degrees) {
    if (!FPrepared) return;
    FRotator.RotateFromOrigin(degrees * M_PI / 180.0);
    WriteNewCoords();
}

void TBondRotation::Confirm() {
    if (FPrepared) AtomsChanged(false, "Rotate atoms");
    FPrepared = false;
}

void TBondRotation::Cancel() {
    if (FPrepared) {
        FRotator.RestoreOrigin();
        WriteNewCoords();
    }
    FPrepared = false;
}

void TBondRotation::Clear() {
    FRotator.Clear();
    FPrepared = false;
}
