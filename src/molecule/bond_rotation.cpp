/*
 * Turns a group of atoms about a bond by copying types, positions and visible bonds into a rotator
 * and writing the results back. Prepare must come first; SetAngle may then be repeated, and
 * Confirm or Cancel ends the turn.
 */
#include "molecule/bond_rotation.h"

#include "molecule/current_molecule.h"

#include <cmath>

void TBondRotation::Prepare(TMolecule& mol) {
    FRotator.Clear();
    std::vector<int> types(mol.AtomsCount);
    std::vector<TVect> coords(mol.AtomsCount);
    for (int i = 0; i < mol.AtomsCount; ++i) {
        types[i] = mol.atoms[i]->typ;
        coords[i] = mol.atoms[i]->pos;
    }
    std::vector<int> b1, b2;
    for (int i = 0; i < mol.BondsCount; ++i) {
        // Hidden bonds do not connect atoms for the rotator.
        if (mol.bonds[i]->FHide) continue;
        b1.push_back(mol.bonds[i]->Atom1);
        b2.push_back(mol.bonds[i]->Atom2);
    }
    FRotator.PrepareAllForSimpleRotation(types, coords, b1, b2, mol.selected.AtomsFrom0(0), mol.selected.AtomsFrom0(1));
    // Only the pointer is kept, so the molecule must outlive the turn.
    FMol = &mol;
    FPrepared = true;
    FDegrees = 0;
}

void TBondRotation::WriteNewCoords() {
    TMolecule& mol = *FMol;
    for (int i = 0; i < FRotator.GetSelAtomsCount(); ++i) {
        const int a = FRotator.GetSelAtom(i);
        if (a >= 0 && a < mol.AtomsCount) mol.atoms[a]->pos = FRotator.GetNewCoord(a);
    }
}

void TBondRotation::SetAngle(double degrees) {
    if (!FPrepared) return;
    FDegrees = degrees;
    // No turn puts the atoms back where they started, to the last digit.
    if (degrees == 0) FRotator.RestoreOrigin();
    else FRotator.RotateFromOrigin(degrees * M_PI / 180.0);
    WriteNewCoords();
}

void TBondRotation::Confirm() {
    // The change is reported once here, not at each SetAngle.
    if (FPrepared) FMol->AtomsChanged(false, "Rotate atoms");
    Clear();
}

void TBondRotation::Cancel() {
    if (FPrepared) {
        FRotator.RestoreOrigin();
        WriteNewCoords();
    }
    Clear();
}

void TBondRotation::Clear() {
    FRotator.Clear();
    FMol = nullptr;
    FPrepared = false;
    FDegrees = 0;
}
