/*
 * Shows two structures as one working molecule and lets atoms of either be erased. Erasing sets
 * flags in FMolsData and leaves the copies FStructA and FStructB as they are; ShowMol rebuilds the
 * molecule from copies and flags each time. The rebuild also renews NumInMainMol, the link by
 * which UpdateErasenBySelected gets from a selected atom back to its record. Until Start sets
 * FMol, no molecule is touched.
 */
#include "molecule/structures_combiner.h"

#include "molecule/current_molecule.h"
#include "molecule/atom_bond_objects.h"
#include "platform/notifier.h"

// Keeps a pointer to mol, which must outlive its use here, and copies the rest. The molecule is
// not rebuilt yet: that takes a call of ShowMol.
void TStructuresCombiner::Start(TMolecule& mol, const TMolData& a, const TMolData& b, const std::vector<int>& sela,
                                const std::vector<int>& selb) {
    FMol = &mol;
    FStructA = a;
    FStructB = b;
    FSelAtomsA = sela;
    FSelAtomsB = selb;
    InitMainMolsData();
    FShow = csBoth;
}

void TStructuresCombiner::InitMainMolsData() {
    TCombinerMolsData& d = FMolsData;
    d.ACount = FStructA.FAtomsCount;
    d.BCount = FStructB.FAtomsCount;
    d.AllCount = d.ACount + d.BCount;
    d.FAtomsAData.assign(d.ACount, {});
    d.FAtomsBData.assign(d.BCount, {});
    // The position in the selection becomes the caption number: a selection of 4, 2 labels atom 4
    // as 1A and atom 2 as 2A. Numbers out of range are skipped, and a repeated atom keeps its last
    // position.
    for (std::size_t k = 0; k < FSelAtomsA.size(); ++k)
        if (FSelAtomsA[k] >= 0 && FSelAtomsA[k] < d.ACount) d.FAtomsAData[FSelAtomsA[k]].NumInSelGroup = int(k);
    for (std::size_t k = 0; k < FSelAtomsB.size(); ++k)
        if (FSelAtomsB[k] >= 0 && FSelAtomsB[k] < d.BCount) d.FAtomsBData[FSelAtomsB[k]].NumInSelGroup = int(k);
}

void TStructuresCombiner::ShowMol(bool showerasenasdummies) {
    if (!FMol) return; // not started
    TMolecule& cur = *FMol;
    cur.DeselectAll();
    cur.ClearMolecule();
    // Old numbers of a structure that is now hidden would otherwise match atoms of the new
    // molecule.
    for (TCombinerAtomRec& r : FMolsData.FAtomsAData) r.NumInMainMol = -1;
    for (TCombinerAtomRec& r : FMolsData.FAtomsBData) r.NumInMainMol = -1;
    auto add = [&](const TMolData& mol, std::vector<TCombinerAtomRec>& recs, const char* letter) {
        for (int i = 0; i < mol.FAtomsCount; ++i) {
            TCombinerAtomRec& r = recs[i];
            if (r.Erasen && !showerasenasdummies) continue;
            cur.AddAtom(mol.FAtoms[i].Pos, r.Erasen ? 0 : mol.FAtoms[i].AtomType);
            r.NumInMainMol = cur.AtomsCount - 1;
            if (!r.Erasen)
                cur.atoms[r.NumInMainMol]->caption.ftext =
                    (r.NumInSelGroup >= 0 ? std::to_string(r.NumInSelGroup + 1) : std::string()) + letter;
        }
        for (int b = 0; b < mol.FBondsCount; ++b) {
            const TBondInfo& bd = mol.FBonds[b];
            int n1 = recs[bd.atom1].NumInMainMol, n2 = recs[bd.atom2].NumInMainMol;
            // A bond is dropped when either of its atoms was left out.
            if (n1 >= 0 && n2 >= 0) cur.AddBond(n1, n2, int(bd.bondtype));
        }
    };
    if (FShow != csOnlyB) add(FStructA, FMolsData.FAtomsAData, "A");
    if (FShow != csOnlyA) add(FStructB, FMolsData.FAtomsBData, "B");
    FMolsData.CorrectAtomsCount = cur.AtomsCount;
}

bool TStructuresCombiner::UpdateErasenBySelected() {
    if (!FMol) return false;
    const TMolecule& cur = *FMol;
    // NumInMainMol is valid just for the atom list that the last ShowMol built.
    if (cur.AtomsCount != FMolsData.CorrectAtomsCount) {
        qv::GetNotifier().ShowMessage(
            "When using this utility, you should not delete atoms on the main window via Del, or add new atoms.");
        return false;
    }
    for (int s : cur.selected.GetAsIntArray()) {
        for (TCombinerAtomRec& r : FMolsData.FAtomsAData)
            if (r.NumInMainMol == s) r.Erasen = true;
        for (TCombinerAtomRec& r : FMolsData.FAtomsBData)
            if (r.NumInMainMol == s) r.Erasen = true;
    }
    ShowMol(FShowErasen);
    return true;
}

void TStructuresCombiner::RestoreErasen() {
    for (TCombinerAtomRec& r : FMolsData.FAtomsAData) r.Erasen = false;
    for (TCombinerAtomRec& r : FMolsData.FAtomsBData) r.Erasen = false;
    ShowMol(FShowErasen);
}

bool TStructuresCombiner::Apply() {
    if (!FMol) return false;
    // The result takes in both structures even if one was hidden.
    FShow = csBoth;
    ShowMol(false);
    TMolecule& cur = *FMol;
    if (cur.GetCurMolData()->HasAtomsApart(0.5) &&
        !qv::GetNotifier().AskYesNo(
            "Warning: the united molecule contains atoms less than 0.5 Angs apart. Proceed anyway?", false))
        return false;
    // ShowMol copied the bonds inside A and inside B, but none between the two.
    cur.CountBonds(true);
    cur.ClearCaptions();
    return true;
}

void TStructuresCombiner::Cancel() {
    if (!FMol) return;
    FMol->ApplyMolData(FStructA);
}
