// The current molecule as molecule data and back: copies of all, the visible or the
// selected atoms, and applying molecule data to the current molecule.
#include <algorithm>
#include <memory>
#include <vector>

#include "molecule/current_molecule.h"
#include "molecule/current_molecule_detail.h"
#include "molecule/mol_data.h"
#include "molecule/work_molecule.h"

// ---- Copies out

static void molFillFromCurrent(TMolData& res) {
    res.SetAtomsCapacity(AtomsCount);
    for (int i = 0; i < AtomsCount; ++i) res.AddAtom(atoms[i]->typ, atoms[i]->pos);
    for (int i = 0; i < BondsCount; ++i) {
        const TBond& b = *bonds[i];
        if (!b.FHide) res.AddBondCheck(b.Typ, b.Atom1, b.Atom2, false);
    }
}

std::unique_ptr<TMolData> GetCurMolData() {
    auto res = std::make_unique<TMolData>();
    molFillFromCurrent(*res);
    return res;
}

std::unique_ptr<TMoldataWithA> GetCurMolDataAsWithA() {
    auto res = std::make_unique<TMoldataWithA>();
    molFillFromCurrent(*res);
    return res;
}

std::unique_ptr<TMolDataSource> GetCurMolDataAsSource() {
    auto res = std::make_unique<TMolDataSource>();
    res->Assign(*GetCurMolData());
    return res;
}

std::unique_ptr<TMolDataWithRads> GetCurMolDataWithVanRadii(bool showerronzero) {
    auto res = std::make_unique<TMolDataWithRads>();
    molFillFromCurrent(*res);
    res->SetStandRadiiAsVanRadii1(showerronzero);
    return res;
}

std::unique_ptr<TAdvMolData> GetCurMolDataAsAdvData() {
    auto res = std::make_unique<TAdvMolData>();
    molFillFromCurrent(*res);
    res->SetSelectedAtoms(selected.GetAsIntArray());
    return res;
}

std::unique_ptr<TAdvMolData> GetMolDataOfChosenAtoms(const std::vector<int>& atomslist) {
    auto res = std::make_unique<TAdvMolData>();
    for (int n : atomslist)
        if (n >= 0 && n < AtomsCount) res->AddAtom(atoms[n]->typ, atoms[n]->pos);
    return res;
}

std::unique_ptr<TAdvMolData> GetCurVisibleMolData() {
    std::vector<int> list;
    for (int i = 0; i < AtomsCount; ++i)
        if (AtomIsVisible(i)) list.push_back(i);
    return GetMolDataOfChosenAtoms(list);
}

std::unique_ptr<TAdvMolData> GetSelectedMolData() { return GetMolDataOfChosenAtoms(selected.GetAsIntArray()); }

std::unique_ptr<TAdvMolData> GetSelectedOrAllMolData() {
    return selected.selnum > 0 ? GetSelectedMolData() : GetCurMolDataAsAdvData();
}

std::unique_ptr<TMolData> GetSelMolDataWithOldNewNumsAndBonds(std::vector<int>& oldnums, std::vector<int>& newnums) {
    auto all = GetCurMolData();
    return std::make_unique<TMolData>(all->GetSubUnitByAtomsArrayWithBondsAndNums(selected.GetAsIntArray(), oldnums, newnums));
}

std::vector<int> GetAllAtomsArray() {
    std::vector<int> res(AtomsCount);
    for (int i = 0; i < AtomsCount; ++i) res[i] = i;
    return res;
}

// ---- Copies in

bool AtomsInMolDataCorrespondToMolecule(const TMolData& moldata) {
    if (moldata.AtomsCount() != AtomsCount) return false;
    for (int i = 0; i < AtomsCount; ++i)
        if (moldata.Atom(i).AtomType != atoms[i]->typ) return false;
    return true;
}

bool BondsInMolDataCorrespondToMolecule(const TMolData& moldata) {
    if (moldata.BondsCount() != BondsCount) return false;
    for (int i = 0; i < BondsCount; ++i) {
        const TBondInfo& b = moldata.Bond(i);
        if (b.bondtype != bonds[i]->Typ || b.atom1 != bonds[i]->Atom1 || b.atom2 != bonds[i]->Atom2) return false;
    }
    return true;
}

void ApplyMolData_NoAutoUpdateKamera(const TMolData& moldata, bool clearvectors) {
    const bool a = AtomsInMolDataCorrespondToMolecule(moldata);
    const bool b = a && BondsInMolDataCorrespondToMolecule(moldata);
    if (!a) {
        if (clearvectors)
            ClearMolecule();
        else
            ClearMoleculeExceptShownVectors();
        {
            TBulkAddingGuard bulk; // AtomsChanged_NoLog below refreshes the labels once
            for (int i = 0; i < moldata.AtomsCount(); ++i) AddAtom(moldata.Atom(i).Pos, moldata.Atom(i).AtomType);
            molecules_detail::ReserveMoreBonds(moldata.BondsCount());
            for (int i = 0; i < moldata.BondsCount(); ++i) {
                const TBondInfo& bi = moldata.Bond(i);
                AddBond(bi.atom1, bi.atom2, bi.bondtype, false);
            }
        }
        AtomsChanged_NoLog(true);
    } else if (!b) {
        ApplyMolDataCoords(moldata);
        ClearBonds();
        const std::vector<bool> first = FirstBondOfEachPair({moldata.FBonds.data(), size_t(moldata.BondsCount())});
        molecules_detail::ReserveMoreBonds(int(std::count(first.begin(), first.end(), true)));
        for (int i = 0; i < moldata.BondsCount(); ++i)
            if (first[size_t(i)]) AddBond(moldata.Bond(i).atom1, moldata.Bond(i).atom2, moldata.Bond(i).bondtype, false);
        AtomsChanged_NoLog(false);
    } else {
        ApplyMolDataCoords(moldata);
    }
}

void ApplyMolData(const TMolData& moldata) {
    const bool wasempty = AtomsCount == 0;
    ApplyMolData_NoAutoUpdateKamera(moldata, true);
    if (wasempty && MoleculeView.shownanew) MoleculeView.shownanew();
}

void ApplyMolDataCoords(const TMolData& moldata) {
    const int n = std::min(moldata.AtomsCount(), AtomsCount);
    for (int i = 0; i < n; ++i) atoms[i]->pos = moldata.Atom(i).Pos;
    AtomsChanged_NoLog(false);
}

void ApplyMolDataBonds(const TMolData& moldata) {
    ClearBonds();
    molecules_detail::ReserveMoreBonds(moldata.BondsCount());
    for (int i = 0; i < moldata.BondsCount(); ++i) {
        const TBondInfo& bi = moldata.Bond(i);
        AddBond(bi.atom1, bi.atom2, bi.bondtype, false);
    }
}
