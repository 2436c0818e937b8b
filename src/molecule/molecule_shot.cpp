#include "molecule/molecule_shot.h"

#include "molecule/current_molecule.h"

#include <utility>

TMoleculeShot::TMoleculeShot(TMolecule& mol) : FMol(mol), FCifMustBeRebuilt(mol.CurMolState.CifMustBeRebuilt), FChanges(mol.Changes) {
    FAtoms.reserve(static_cast<std::size_t>(mol.AtomsCount));
    for (int i = 0; i < mol.AtomsCount; ++i) {
        const TAtom& a = *mol.atoms[static_cast<std::size_t>(i)];
        FAtoms.push_back({a.pos, a.caption, a.FHide, a.FSpecHide});
    }
}

void TMoleculeShot::SetBondsAside() {
    if (FBondsAside) return;
    FBonds = std::exchange(FMol.bonds, TBondList{});
    FBondsCount = std::exchange(FMol.BondsCount, 0);
    FBondsAside = true;
}

void TMoleculeShot::CountBonds() {
    SetBondsAside();
    FMol.CountBonds(false);
}

TMoleculeShot::~TMoleculeShot() {
    if (FBondsAside) {
        FMol.bonds = std::move(FBonds);
        FMol.BondsCount = FBondsCount;
    }
    // The frame changed no atom's number: each has what it showed back.
    if (FMol.AtomsCount == static_cast<int>(FAtoms.size()))
        for (int i = 0; i < FMol.AtomsCount; ++i) {
            TAtom& a = *FMol.atoms[static_cast<std::size_t>(i)];
            const TAtomShown& s = FAtoms[static_cast<std::size_t>(i)];
            a.pos = s.pos;
            a.caption.Assign(s.caption);
            a.FHide = s.hide;
            a.FSpecHide = s.spechide;
        }
    FMol.CurMolState.CifMustBeRebuilt = FCifMustBeRebuilt;
    FMol.Changes = FChanges;
}
