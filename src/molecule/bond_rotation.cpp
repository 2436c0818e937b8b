#include "molecule/bond_rotation.h"

#include "molecule/current_molecule.h"

#include <cmath>

void TBondRotation::Prepare() {
    FRotator.Clear();
    std::vector<int> types(CurrentMolecule().AtomsCount);
    std::vector<TVect> coords(CurrentMolecule().AtomsCount);
    for (int i = 0; i < CurrentMolecule().AtomsCount; ++i) {
        types[i] = CurrentMolecule().atoms[i]->typ;
        coords[i] = CurrentMolecule().atoms[i]->pos;
    }
    std::vector<int> b1, b2;
    for (int i = 0; i < CurrentMolecule().BondsCount; ++i) {
        if (CurrentMolecule().bonds[i]->FHide) continue;
        b1.push_back(CurrentMolecule().bonds[i]->Atom1);
        b2.push_back(CurrentMolecule().bonds[i]->Atom2);
    }
    FRotator.PrepareAllForSimpleRotation(types, coords, b1, b2, CurrentMolecule().selected.AtomsFrom0(0), CurrentMolecule().selected.AtomsFrom0(1));
    FPrepared = true;
}

void TBondRotation::WriteNewCoords() {
    for (int i = 0; i < FRotator.GetSelAtomsCount(); ++i) {
        const int a = FRotator.GetSelAtom(i);
        if (a >= 0 && a < CurrentMolecule().AtomsCount) CurrentMolecule().atoms[a]->pos = FRotator.GetNewCoord(a);
    }
    if (CurrentMolecule().MoleculeHooks.UpdatePic) CurrentMolecule().MoleculeHooks.UpdatePic();
}

void TBondRotation::SetAngle(double degrees) {
    if (!FPrepared) return;
    FRotator.RotateFromOrigin(degrees * M_PI / 180.0);
    WriteNewCoords();
}

void TBondRotation::Confirm() {
    if (FPrepared) CurrentMolecule().AtomsChanged(false, "Rotate atoms");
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
